#pragma once

#include "OrderRecords.h"

#include <QList>
#include <QObject>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <utility>

class Database;
class TDmOpenOrder;
class TestBillStore;
class TDmTouchLookup;
class TDmTouchTables;
class TouchOrderUi;
class TouchRegistrationSettings;

// The sale registration of the touch program: turns the order being edited (the work
// table M_COMANDA_TOUCH of TDmTouchTables) and the bill record into a closed sale of
// CUVORO (Venditat, Venditad, M_Varianti) with its sale number and receipt or invoice
// number, removes the table's open order, frees the table, charges the badge customer
// and lowers the stock; it files test bills in the test-bill database, holds the till's
// counters and recalls a closed sale into the order.
//
// The registration of one sale is one transaction of CUVORO: when any step fails, the
// open order, the counters, the table, the customer and the stock stay as they were and
// nothing is half closed. Document output and the export are the program's: it sets the
// hooks below, which run after the sale is committed.
class TDmRegistraVendita : public QObject {
    Q_OBJECT
public:
    // dm, openOrder and the numbering under it must share one connection to CUVORO: the
    // close runs in a transaction of it, and the numbering joins it.
    TDmRegistraVendita(TDmTouchTables &dm, TDmTouchLookup &lookup, TDmOpenOrder &openOrder,
        TestBillStore &sondeo, const TouchRegistrationSettings &settings, TouchOrderUi &ui,
        QObject *parent = nullptr);

    // ---- hooks wired by the program; each runs only when set.
    // The bill log, written before the printing test of every printing close.
    std::function<void(const TFieldsVenditat &bill)> ScriviLogConto;
    // The document of the committed sale (preConto: print a pre-bill in place of the
    // fiscal receipt). Unset, a printing close tells the operator that the sale was
    // registered without its document; a failure of it is told the same way.
    std::function<void(int numero, const QString &tipoDocumento, bool preConto,
        long double restoBuono, const QString &tipoConto)>
        StampaDocumento;
    // The whole order to the order-printing program: table, discount amount, the
    // file-extension flag, the last flag (or the order's typed-by-hand flag), operator.
    std::function<void(
        int tavolo, long double importoScontato, bool estensioneFile, bool flag, int operatore)>
        EsportaComanda;
    // The closed sale to the order-printing program.
    std::function<void(int numero, int frazionamento, long double importoBuono, int cassa)>
        EsportaVendita;
    // The invoice database of the back office ([Database] DBName), whose customer-invoice
    // numerator sale invoices share under one numbering; unset: CUVORO.
    std::function<Database *()> DatabaseFatture;

    // ---- the close
    // print: "Stampa e Chiudi", "Intesta doc. e chiudi", "Parcheggia e stampa"; park:
    // "Parcheggia e stampa" only. The bill gets PROGRESSIVO, DATAINSERIMENTO,
    // FL_DIGITATA_A_MANO and NR_OPNONSTAMPATE. A bill closed for good (FL_CHIUSURA "S")
    // is refused with the error box; an invoice without a customer is refused with
    // RefusedError, no number drawn. A printing close of a fiscal receipt stores the sale
    // with DOCUMENTOSTAMPATO "N": the document output marks it printed once the printer
    // confirms it. A RefusedError of the document output is shown as it stands. A close that would
    // free its table while handheld lines are parked for it is refused with ERighePalmari (nothing
    // written): the order takes them in first. Throws (ESalvaComanda for the number, else
    // std::runtime_error) with nothing changed. Once the sale is committed nothing
    // throws: a document, an export or a test-bill filing that fails is told to the
    // operator through the error box.
    void ChiusuraOperazioneNorm(bool stampa, bool parcheggia, long double subtotale,
        TFieldsVenditat &bill, int tavolo, const QString &tipoPrecedente);

    // ---- counters of the till
    // The next free sale number of the till (numbers held by an open or closed sale are
    // skipped); -1 after the time-out. Joins an open transaction of CUVORO.
    int GetNuovoProgressivo();
    // The till's last sale number, the counter unchanged (the till followed by 0 without row).
    int GetUltimoProgressivo();
    // The till's next unprinted-receipt number; -1 after the time-out.
    int IncOpNonStampate();
    // The next receipt ("RI", Tab_numr) or invoice ("FA", Tab_numf) number, 1 on an empty
    // table; 0 for any other kind. Joins an open transaction of CUVORO.
    int GetNuovoNumeroDocumento(const QString &tipoDocumento);
    // TAB_CASS.IVA of the till, 0 without row.
    double GetIvaCassa();

    // ---- sales
    // The document number of a closed sale: the invoice number of an "FA", the receipt
    // number of a printed "RI"; 0 otherwise (kind empty when the sale is missing).
    int GetNumeroDocumento(int numero, QString &tipoDocumento);
    // A test bill paid with a badge of an affiliated customer, meal tickets or a voucher
    // becomes an unprinted receipt; false when it does not apply.
    bool ConvertiCPInRicevuta(int numero, int clienteBadge, int &nonStampate, long double buono,
        long double ticket, int badge);
    // Copies the closed sale (numero, 1) into the sale tables of `target`.
    void CopiaInArchivioProva(int numero, Database &target);
    // Every row of the sale (FRAZIONAMENTO 0 to 99) of one of the sale tables; errors
    // are swallowed. Joins an open transaction of `db`.
    void EliminaRigheOperazione(const QString &tabella, int numero, Database &db);
    // The sale's Venditat, Venditad and M_Varianti rows of CUVORO.
    void EliminaVendita(int numero);
    // Loads a closed sale back into the order: its header into the bill (badge payment
    // and points given back), its lines and variants into the work table. With
    // cercaProva the test-bill database is searched too. False (error box) when missing.
    [[nodiscard]] bool RichiamaOperazione(
        TFieldsVenditat &bill, int numero, int &portata, bool cercaProva);
    // The voucher article row ([Esportazione] ArticoloBuono; 0 = off) of the order: when
    // the badge and the meal tickets pay more than the net amount, the difference (in
    // cents) becomes an article row of the voucher, priced at it, and `importo` gets it;
    // otherwise `importo` is 0 and the order's first voucher row is removed.
    void SetRigaBuono(long double &importo, long double impBadge, long double impTicket,
        long double importoNetto);
    // Removes the order's first voucher article row.
    void EliminaRigaBuono();

    // ---- state of the last close
    int NumeroVendita() const { return m_numeroVendita; }
    const TFieldsVenditat &VenditaChiusa() const { return m_vendita; }
    int TavoloChiusura() const { return m_tavolo; }
    int RigaVendita() const { return m_riga; }
    // Loyalty figures of the last badge customer (previous balance before the close).
    int SaldoPuntiPrecedente() const { return m_saldoPrecedente; }
    double PuntiGuadagnati() const { return m_puntiGuadagnati; }
    double PuntiSpesi() const { return m_puntiSpesi; }

private:
    // What a close does, decided before it writes.
    struct Chiusura {
        bool stampa = false;
        bool parcheggia = false;
        bool keep = false; // the sale stays the table's open order (parked)
        bool preConto = false; // a receipt parked: printed as a pre-bill
        bool scontrinoInAttesa = false; // see salvaTestataVendita's inAttesa
        long double subtotale = 0;
        int tavolo = 0;
        QString tipo; // the document kind
        QString daEsportare; // [Esporta Comanda] the kind exported, not printed
    };
    // The close's transaction: the header, the lines, the open order and the table, the
    // badge customer. Gives the sale's number; saldoPrecedente receives the customer's
    // points before the close. Nothing stays written on a failure.
    int registraChiusura(const Chiusura &c, TFieldsVenditat &nuovo, int &saldoPrecedente);
    // The document, the export and the clean-up of a registered sale, each failure told.
    void dopoRegistrazione(const Chiusura &c, int numero, TFieldsVenditat &bill);
    void flushVendita();
    // inAttesa: a fiscal receipt, stored not printed until the printer confirms it.
    int salvaTestataVendita(
        TFieldsVenditat &bill, int tavolo, long double subtotale, bool stampa, bool inAttesa);
    void controllaIntestatario(const TFieldsVenditat &bill);
    // The parts of the header's save: the sale's number (its old rows cleared when it
    // is written again), the values of the bill, and the document's number and dates.
    int numeroTestata(TFieldsVenditat &bill);
    QVariantMap valoriTestata(TFieldsVenditat &bill, long double subtotale, bool stampa);
    bool parteDiContoDiviso();
    void numeraDocumento(
        TFieldsVenditat &bill, QVariantMap &values, int numero, bool nuova, bool stampa);
    void salvaRighe(int numero, bool parcheggia);
    // nuova: the sale has no stored lines, variants or messages yet (nothing to rewrite);
    // conFigli: the line is followed by its variants or messages.
    void salvaRigaVendita(int numero, const QSqlRecord &riga, bool parcheggia, double &qtaRiga,
        bool nuova, bool conFigli);
    void salvaVarianteVendita(int numero, const QSqlRecord &riga, double qtaRiga, bool nuova);
    void salvaMessaggioVendita(int numero, const QSqlRecord &riga, bool nuova);
    void setFlagVariantiMessaggi(int numero);
    // The rows of a sale written for the first time wait here and go in together, before
    // any statement that reads or changes them and at the end of the lines.
    struct RigheNuove {
        QList<QVariantMap> venditad;
        QList<QVariantMap> varianti;
        QList<QVariantMap> messaggi;
    };
    void scriviRigheNuove();
    // One row of a sale's lines, variants or messages under its key: queued in nuove for a
    // new sale; otherwise written now, over the stored row or as a new one.
    void salvaRiga(const QString &tabella, QVariantMap v, const QVariantMap &key, bool nuova,
        QList<QVariantMap> &nuove);
    // The stock the lines take off (article, whole units), in line order, taken off
    // together at the end of the lines.
    void scaricaGiacenze();
    void controllaRighePalmari(const TFieldsVenditat &bill, int tavolo);
    void liberaTavolo(int tavolo, int numero);
    void aggiornaCliente(const TFieldsVenditat &bill, bool restituisci);
    void emettiDocumento(
        int numero, const QString &tipo, bool preConto, const TFieldsVenditat &bill);
    void completaChiusura(bool keep, bool stampa, TFieldsVenditat &bill, int tavolo);
    void archiviaContoProva(bool keep, TFieldsVenditat &bill);
    // The open order's DATAINSERIMENTO (its first part's); invalid without the order.
    QVariant aperturaComanda(int numero);
    QDateTime dataEmissione(int numero);
    bool caricaVendita(Database &db, TFieldsVenditat &bill, int numero, int &portata);
    void eliminaRigaBuono(int articolo);

    TDmTouchTables &m_dm;
    TDmTouchLookup &m_lookup;
    TDmOpenOrder &m_open;
    TestBillStore &m_sondeo;
    const TouchRegistrationSettings &m_settings;
    TouchOrderUi &m_ui;
    Database &m_cuvo;
    Database &m_temp;
    int m_cassa;

    int m_numeroVendita = 0;
    TFieldsVenditat m_vendita;
    int m_tavolo = 0;
    int m_riga = 0;
    RigheNuove m_righeNuove;
    QList<std::pair<int, qint64>> m_scarichi;
    int m_saldoPrecedente = 0;
    double m_puntiGuadagnati = 0;
    double m_puntiSpesi = 0;
};
