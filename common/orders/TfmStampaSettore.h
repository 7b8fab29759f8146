#pragma once

#include "MemTable.h"
#include "RawPrinterTarget.h"
#include "TAsciiPrinter.h"
#include "UIniParams.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>

class Database;
class IniFile;
class Query;
class Table;

// Prints the kitchen and bar tickets of one order, one ticket per print sector,
// on the printer configured for the sector ([Settore<n>] of the back-office INI)
// as raw text with Epson control codes.
//
// Use: SetIntestazione, then AddElemento for every element of the order in
// sequence (articles, their variants and messages, course breaks), then
// DoStampaSettori. The elements are sorted per sector by course level,
// grouping, line and entry order. The sectors and their printers are read once,
// when the object is created: a sector or printer added later needs a new one.
//
// Never shown: the name is the one the callers (handheld server, touch program,
// printer wizard) know it by.
class TfmStampaSettore : public QObject {
    Q_OBJECT
public:
    // db: an open connection to CUVOMATEURO; backOffice: the back-office INI the
    // sectors' settings are read from, at every order. Neither is owned.
    // Throws what the database and the INI accessors throw.
    TfmStampaSettore(Database &db, IniFile &backOffice, QObject *parent = nullptr);
    ~TfmStampaSettore() override;

    // Starts an order.
    void SetIntestazione(const QString &tavolo, const QString &cameriere, bool riepilogo,
        double sconto, const QString &prenotazioneOra, const QString &prenotazioneNome);
    // Tipo "A" article, "V" variant, "M" message, "I" course break; Sala is the
    // room of the table.
    void AddElemento(
        int id, int riga, const QString &tipo, double quantita, double prezzo, int sala);
    // Prints every sector's ticket. "Stampante non compatibile" when a printer
    // cannot take raw data (the later sectors are not printed); a sector without
    // an installed printer is skipped.
    void DoStampaSettori();

    // While one lives, the master data the orders read (articles, variants,
    // messages, the rooms' sector mappings) are read once for all the orders
    // printed meanwhile, as for a group of orders committed together; each
    // order alone reads them as they are at its printing.
    class LetturaGruppo {
    public:
        explicit LetturaGruppo(TfmStampaSettore &stampa);
        ~LetturaGruppo();
        LetturaGruppo(const LetturaGruppo &) = delete;
        LetturaGruppo &operator=(const LetturaGruppo &) = delete;

    private:
        TfmStampaSettore &m_stampa;
        bool m_esterna = false;
    };

    // The printing sectors (in memory) and the number of lines of the order
    // worked out for them.
    MemTable &CdsSettoreStampa() { return *m_cdsSettoreStampa; }
    qsizetype righeStampa() const { return m_righe.size(); }
    const TAsciiPrinter &asciiPrinter() const { return m_printer; }

    // The clock of the order's date and time (tests).
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    static constexpr int RaggruppamentoInterruzione = 2147483647;

private:
    struct Settori {
        int main = -1;
        int second = 0;
        int third = 0;
        int raggruppamento = 0;
    };
    struct Elemento {
        QString descrizione;
        QString formato;
        QString colore;
    };
    struct UltimoArticolo {
        int id = 0;
        int riga = 0;
        int livello = 0;
        int raggruppamento = 0;
        int inserimento = 0;
        double quantita = 0;
        double prezzo = 0;
        std::array<int, 3> settori {0, 0, 0};
        Elemento elemento;
    };
    // An element as added, worked out when the order is printed.
    struct ElementoOrdine {
        int id = 0;
        int riga = 0;
        QString tipo;
        double quantita = 0;
        double prezzo = 0;
        int sala = 0;
    };
    // The master data of an article or variant, read once per order.
    struct DatiAnagrafica {
        int settore = 0;
        int settore2 = 0;
        int settore3 = 0;
        int raggruppamento = 0;
        QString descrizione;
        QString formato;
        QString formatoRiepilogo;
        QString colore;
    };
    struct Riga {
        int settore = 0;
        int livello = 0;
        int raggruppamento = 0;
        int riga = 0;
        int inserimento = 0;
        QString tipo;
        int elemento = 0;
        double quantita = 0;
        double importo = 0;
        Elemento testo;
    };

    // Where the format and colour flags of one kind of element are in a
    // dataset's fields (-1: not there).
    struct CampiStile {
        std::array<int, 8> formato {-1, -1, -1, -1, -1, -1, -1, -1};
        int colore = -1;
        int nero = -1;
    };

    void FormCreate();
    void ElaboraElemento(const ElementoOrdine &e);
    void CaricaAnagrafiche();
    void LeggiPerId(const QString &sql, const QList<int> &ids, const QString &tipo,
        QHash<int, DatiAnagrafica> *out);
    void CaricaSettori();
    void ApriTabelle();
    int SettoreSalaTavolo(const QString &tavolo);
    Settori SettoriArticolo(int id, int sala, Elemento *articolo);
    Elemento DatiVariante(int id, int *settore);
    Elemento DatiMessaggio(int id);
    Elemento MessaggioLivello(int *id);
    static CampiStile campiStile(const Dataset &row, const QString &suffix);
    static QString CodiceFormato(Dataset &row, const CampiStile &campi);
    static QString CodiceColore(Dataset &row, const CampiStile &campi);
    void AllineaLivello(int settore, int riga, int inserimento);
    void AggiungiRiga(const Riga &r);
    // The line of a variant or message of the last article, and that line on
    // every sector of the article.
    Riga RigaTestoArticolo(int id, int riga, const QString &tipo) const;
    void elaboraArticolo(const ElementoOrdine &e);
    void elaboraVariante(const ElementoOrdine &e);
    void AggiungiAiSettoriArticolo(Riga r);
    bool SettoreInStampa(int settore);
    bool StampaPrezzi(int settore);
    // The sector's settings are read once for its ticket.
    void SelezionaSettore(int settore, const ParametriSettore &parametri);
    void CaricaModello(const QString &path);
    void ChiudiTicket(int settore, double totale, bool prezzi, const ParametriSettore &parametri,
        QStringList ticket);
    void StampaSettore(
        int settore, int stampante, const QStringList &righe, const ParametriSettore &parametri);

    Database *m_db = nullptr;
    IniFile *m_backOffice = nullptr;
    std::unique_ptr<Table> m_tblSettori;
    // The statements that read the articles and variants of an order by ID.
    QString m_sqlArticoli;
    QString m_sqlVarianti;
    std::unique_ptr<Table> m_tblMessaggi;
    std::unique_ptr<Query> m_tblSettoreSala;
    std::unique_ptr<Query> m_qryRiepilogoTavolo;
    std::unique_ptr<MemTable> m_cdsSettoreStampa;
    CampiStile m_stileMessaggi;
    QList<RawPrinterTarget> m_stampanti;
    TAsciiPrinter m_printer;
    QStringList m_memoBase;
    QStringList m_intestazione;
    std::function<QDateTime()> m_clock;

    // The order.
    int m_livello = 0;
    int m_inserimento = 1;
    QString m_tavolo;
    QString m_cameriere;
    QString m_dataOra;
    bool m_riepilogo = false;
    double m_sconto = 0;
    int m_settoreSala = -1;
    // The lines of the order, sorted by sector, course level, grouping, line
    // and entry (in the order added among equals) when they are printed.
    QList<Riga> m_righe;
    // The course level each printing sector has reached.
    QHash<int, int> m_livelliSettore;
    QList<ElementoOrdine> m_elementi;
    QHash<int, DatiAnagrafica> m_articoli;
    QHash<int, DatiAnagrafica> m_varianti;
    QHash<int, QHash<int, int>> m_settoriSala;
    // In a group (LetturaGruppo): the keys already looked for, found or not,
    // and the messages read.
    bool m_nelGruppo = false;
    QSet<int> m_articoliLetti;
    QSet<int> m_variantiLette;
    bool m_messaggiLetti = false;
    void dimenticaAnagrafiche();
    UltimoArticolo m_ultimo;
    QString m_descrizioneSettore;
};
