#pragma once

#include "InvoiceDbSource.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Database;
class SqlFragment;

// What the print dialogs pass to an invoice report.
struct TParametriStampaFatture {
    bool TutteLeFatture = false; // "Tutte le fatture" (else only the unprinted ones)
    bool SegnaStampate = true; // mark the printed invoices as printed
    int Anno = 0;
    int DaNumero = 0;
    int ANumero = 0;
    int Cliente = 0; // 0: every customer
};

// What an invoice print looks like, from the back office's settings.
struct TFattureLook {
    QColor bandColor; // [Stampa Default] ColorBandeIntesta; invalid: none
    double frameWidth = 0.2; // millimetres
    QString printer; // [Stampa Default] StampanteDefault
    QString logoFile; // [Personalizzazioni] LogoFatture
};

// The issuer (the venue), an invoiced customer or a meal-ticket issuer, with the lines
// every invoice prints of it.
struct FatturaSoggetto {
    bool found = false;
    int id = 0;
    QString ragioneSociale, via, telefono;
    QString indirizzo; // postcode, town and province
    QString pivaCf; // VAT number and tax code line
    // Customer and issuer only.
    QString pagamento; // payment method's description
    QString banca, iban;
    QString note; // DD_NOTE_CLIENTE or DD_NOTE_DITTA
    bool stampaNote = false; // FL_STAMPA_NOTE = "S"
    double convenzione = 0; // IM_CONVFATTURA
    bool dichiarazione136 = false; // FL_PRINT_DL_136_10 = "S"
    // The venue only.
    QString rigaAggiuntiva, letteraFattura, messaggio;
    bool stampaAnno = false;
};

// One header of M_FatturaT (or M_FatturaTVersa) with its calculated fields.
struct FatturaTestata {
    int anno = 0;
    int numero = 0;
    int cliente = 0;
    QDate data;
    double lordo = 0; // LORDOIVA1
    double codiceIva = 0; // IVA1
    double sconto = 0; // percent
    QString tipoStampa; // FT_TIPOSTAMPA
    QString tipoElaborazione; // FTTIPOELABORAZIONE
    QString stampata; // FT_STAMPA
    // Calculated.
    double aliquota = 0; // rate of IVA1 in percent
    double totaleScontato = 0;
    double imponibile = 0;
    double iva = 0;
    QString numeroStampato; // NR_FATT_PERS

    bool provvisoria() const { return tipoElaborazione == QLatin1String("P"); }
};

// One line of M_FatturaD (or M_FatturaDVersa) with its calculated fields.
struct FatturaRiga {
    int anno = 0;
    int numero = 0;
    int nrRiga = 0;
    int quantita = 0;
    double importo = 0;
    QVariant nrRicevuta; // receipt number
    QVariant dataRicevuta;
    QVariant codiceBadge;
    QVariant numeroOperazione; // the sale's operation number
    int servizio = 0; // NR_RICEVUTAEURO: a service kind, below 1 when none
    double valoreFacciale = 0; // NR_RICEVUTAEURO on ticket invoices: the tickets' face value
    QVariant nota; // BL_NOTA
    // Calculated.
    QString descrizione; // RICEVUTA
    double importoTotale = 0; // IMPORTOTOT ("O" invoices)
};

// --- The calculations every invoice layout prints (pure, so tests can reach them) ---

// An amount written with three decimals and read back.
double RoundToThousandths(double value);
// TOTALESCONTATO, IMPONIBILE and IVA of the header from LORDOIVA1, SCONTO and the rate.
void CalcolaTotaliFattura(FatturaTestata &t);
// NR_FATT_PERS.
QString NumeroFatturaStampato(
    int numero, int anno, const QString &tipoStampa, const QString &lettera, bool stampaAnno);
// The postcode, town and province line.
QString RigaIndirizzo(const QVariant &cap, const QString &comune, const QString &provincia);
// The VAT number and tax code line.
QString RigaPivaCf(const QString &piva, const QString &codiceFiscale);
// The description of an invoice line of that kind; servizio gives a service kind's
// description. fiscalReceiptAlways: a line without a receipt number always takes the
// fiscal-receipt texts (the line texts editor's rule).
QString DescrizioneRiga(const QString &tipoStampa, const FatturaRiga &riga,
    const std::function<QString(int)> &servizio, bool fiscalReceiptAlways = false);

// The lines of a badge/voucher invoice its grouped print shows (gruppi 1 or 2: the
// grouping lines of the run and the lines not grouped); empty for any other value.
SqlFragment GroupingLineCondition(int gruppi);

struct TotaliConvenzione {
    double sconto = 0, lordo = 0, imponibile = 0, iva = 0, netto = 0;
};
// The totals of a badge/voucher invoice over the convention amounts of its lines.
TotaliConvenzione CalcolaTotaliConvenzione(
    double convenzione, double lordo, double sconto, double aliquota);

struct TotaliDoppioSconto {
    double sconto2 = 0, imponibile = 0, totale = 0, iva = 0;
};
// A second fixed discount of 9.10 percent on the discounted total, the VAT on top.
TotaliDoppioSconto CalcolaDoppioSconto(double totaleScontato, double aliquota);

// The data of the invoice prints: the headers of the print in hand, the master data that
// decorate them (venue, customers and meal-ticket issuers, payment methods, banks, VAT
// rates, service kinds, footnote messages) and the lines of each invoice. Created once at
// start-up; every report reopens the master data before it prints.
//
// The invoice tables are read on the database of [Database] DBName (setInvoiceDatabase),
// the deposit lines, service kinds and messages on the main database.
class TDmRpFatture : public QObject {
    Q_OBJECT
public:
    explicit TDmRpFatture(Database *cuvoro, QObject *parent = nullptr);

    void setInvoiceDatabase(std::function<Database *()> invoiceDb)
    {
        m_invoiceDb.set(std::move(invoiceDb));
    }
    Database &invoiceDb() const { return m_invoiceDb.get(); }
    Database &mainDb() const { return *m_db; }

    // The master data read afresh; a table that cannot be read leaves its data empty.
    void RiapriTabelle();

    // The headers of the SELECT (the lines joined by blanks); a failed open leaves them
    // empty. The calculated fields are filled.
    void ApriTestate(const QStringList &select);
    const QList<FatturaTestata> &Testate() const { return m_testate; }
    QString sqlTestate() const { return m_sqlTestate; }

    // The lines of the headers opened (of M_FatturaD, or of M_FatturaDVersa for
    // deposits), in the order given; condition selects the lines of a badge/voucher
    // invoice that print (see LineCondition). A failed open leaves no lines.
    enum class Ordine { KeyOrder, TicketValue, Receipt };
    void ApriRighe(bool versamenti, int gruppi, Ordine ordine);
    // The lines of one invoice (empty when none or not opened).
    QList<FatturaRiga> Righe(int anno, int numero) const;

    // The marking UPDATE; returns the rows marked, throws DbError.
    int SegnaStampate(const QStringList &update);

    const FatturaSoggetto &Ditta() const { return m_ditta; }
    bool DittaConRagioneSociale() const { return !m_ditta.ragioneSociale.trimmed().isEmpty(); }
    // Tab_cli or Tab_tick row of that key (found false when missing).
    FatturaSoggetto Cliente(int id) const;
    FatturaSoggetto Ticket(int id) const;

    double GetAliquotaIva(double codice) const;
    QString GetDescrizioneServizio(int codice) const;
    QString GetMessaggioFattura(int codice) const;
    // The convention amount of a line of a customer: quantity x IM_CONVFATTURA when that
    // is above 0, else 0.
    static double GetImportoConvenzione(const FatturaRiga &riga, const FatturaSoggetto &cliente);

private:
    FatturaSoggetto readParty(const QString &table, int id) const;
    FatturaTestata readHeader(class Dataset &q) const;

    Database *m_db;
    InvoiceDbSource m_invoiceDb;
    FatturaSoggetto m_ditta;
    QHash<int, double> m_aliquote;
    QHash<int, QString> m_servizi;
    QHash<int, QString> m_messaggi;
    QHash<QString, QString> m_pagamenti;
    struct Banca {
        QString descrizione, iban;
    };
    QHash<int, Banca> m_banche;
    mutable QHash<int, FatturaSoggetto> m_clienti, m_ticket;
    QList<FatturaTestata> m_testate;
    QString m_sqlTestate;
    QHash<QPair<int, int>, QList<FatturaRiga>> m_righe;
};
