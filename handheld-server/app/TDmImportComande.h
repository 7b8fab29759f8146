#pragma once

#include "ComandaAnagrafiche.h"
#include "ComandeSospese.h"
#include "LogMonitor.h"
#include "NestedScope.h"
#include "RigaTransazione.h"
#include "TfmStampaSettore.h"
#include "Transaction.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class ComandaParser;
class Database;
class Dataset;
class MemTable;
class PrezziComanda;
class ProgramIni;
class Session;
class QFile;
class Table;
class TDmModificaTavolo;
class TableStateNotifier;
class TSlipPrinter;

// The handheld server's data module: the shared sale tables on the alias
// CUVOMATEURO (DBIMPORTCOMANDE). It imports the handhelds' orders into the open
// orders of their tables, keeps the lines that could not be written in T_Errors
// and replays them after every import, writes the order files or feeds the
// sector printing, and notifies the table views of this PC of every change.
class TDmImportComande : public QObject {
    Q_OBJECT
public:
    // Sets the engine's private folder and opens the database; throws what the
    // database layer throws. session: the program's engine session, which outlives it;
    // settings: the run's INI files, read by the import and the modules built over it.
    TDmImportComande(Session &session, ProgramIni &settings, QObject *parent = nullptr);
    ~TDmImportComande() override;

    Database &DBIMPORTCOMANDE() { return *m_db; }
    ProgramIni &Settings() const { return m_settings; }
    // The test-bill database (CUVOPROVAEURO); null when the venue has no such alias.
    Database *DBCUVOPROVAEURO() { return m_dbProva.get(); }

    // The id of "WIN_MSG_TAVOLI" registered by the monitor window; 0: nothing is posted.
    void setTableMessageId(quint32 id) { m_tableMessageId = id; }
    quint32 tableMessageId() const { return m_tableMessageId; }

    // Where the operations list what they do (the monitor window's LbFile and
    // LbMonitor); shared with the table operations.
    void setLog(LogMonitor log) { m_log = std::move(log); }
    void Log(ListaMonitor lista, const QString &riga) const
    {
        if (m_log)
            m_log(lista, riga);
    }

    // The warning shown after an error that needs the maintenance tool; the
    // program wires a message box, tests record it. Unset: nothing is shown.
    void setAvviso(std::function<void(const QString &)> avviso) { m_avviso = std::move(avviso); }
    static QString testoAvviso();

    // Changed tables, one row per table (field TAVOLO) in order of insertion.
    MemTable &CDSTavInseriti() { return *m_tavInseriti; }
    void AggiungiTavoloInserito(int table);
    void SvuotaTavoliInseriti();

    // Posts the change of a table to the first back-office rooms view and touch rooms
    // screen (packed state) and, when its document kind is above 0, to the first
    // touch order screen (the kind).
    void NotifyTableWindows(int table);
    // State code + covers * 256 + joined seats * 65536 of the T_tavolo row; 0 when
    // the table has no row.
    qint32 PackTableState(int table);
    // T_tavolo.FL_TIPOCONTO; 0 when the table has no row.
    int GetTipoConto(int table);

    // --- order import
    // The order lines of the order being imported.
    Transazioni &CdsTransazioni();
    TDmModificaTavolo &ModificaTavolo() { return *m_modificaTavolo; }
    PrezziComanda &Prezzi() { return *m_prezzi; }

    // Imports one handheld order: parse, group, write the lines of its table
    // (unless the table is parked), then replay T_Errors. The whole import is
    // one transaction: on failure nothing of it stays written. False on failure
    // (logged to Errori.log, the warning shown). parcheggiato and normalizzata
    // get the parked flag of the order's table and the normalised order text.
    // chiave: the order's key (ComandeSospese); with one, the order's row in
    // T_COMANDE_PALMARI is written with its lines and the order waits in Sospese()
    // for its answer (a parked order, which writes none of its lines, does not).
    bool DoImportComande(const QString &palmare, const QString &testo, bool *parcheggiato = nullptr,
        QString *normalizzata = nullptr, const QString &chiave = {});
    // The orders waiting for their answer, and whether the one of a key is stored.
    ComandeSospese &Sospese() { return *m_sospese; }
    bool ComandaRegistrata(const QString &chiave);
    // A group of orders committed together: ApriLotto, DoImportComande for
    // each order (each in a step of its own: a failed order is undone alone and
    // returns false, the others stay), then ConfermaLotto, which commits them
    // all and only then notifies the tables they changed. A commit that fails
    // throws: nothing of the group is written. AnnullaLotto gives the group up.
    void ApriLotto();
    void ConfermaLotto();
    void AnnullaLotto();
    bool LottoAperto() const { return m_lotto.has_value(); }
    // The tables the last import changed (CDSTavInseriti's rows).
    QList<int> TavoliInseriti();

    // Writes every row of the source (CdsTransazioni, or T_Errors on replay: with
    // soloTavolo, only the rows of that table and of the tables joined to it).
    // Runs inside the caller's transaction.
    void ImportaTransazioni(const QString &palmare, bool replay, int soloTavolo = 0);

    void UpdateStatoTavolo(int tavolo, int progressivo);
    void UpdateOperazioneTavolo(
        int tavolo, int progressivo, const QString &palmare, int frazionamento);
    // Records the current source row as failed with the code (3 lock refused,
    // 4 lock release failed, 5 no sale number).
    void RegistraErrore(bool replay, int codice);
    bool IsTavoloParcheggiato(int tavolo);
    // Replays the lines kept in T_Errors (after an order's own lines).
    void RiprendiErrori(const QString &palmare);
    // T_Errors holds rows.
    bool HasErrori();
    // The lines parked in T_Errors for a table (and the tables joined to it), replayed
    // once no sale station holds it, in a transaction of their own; the table views
    // are told after the commit. The tables the replay changed; none when nothing is
    // parked for the table, a station still holds it, it is parked, or it failed
    // (logged and warned as an import is).
    QList<int> RiprendiErroriTavolo(int tavolo);
    // An import or a group of orders is running: a replay has to wait for its end.
    bool ImportInCorso() const { return m_importInCorso || m_lotto.has_value(); }

    // Appends one line to <program folder>/<title><suffisso>.
    void ScriviLog(const QString &riga, const QString &suffisso);
    // The Errori.log line of an operation: "[date time][number][operation]" + text.
    void ScriviErrore(int numero, const QString &operazione, const QString &testo);
    // TESSARO<n> gives n (1 when empty or not a number); 1 without the word.
    static int GetNumeroPalmare(const QString &palmare);

    // --- order files and sector printing
    // Writes the order file of the text into the export folder ("<first token>.
    // <EstensioneFile>", or ".DT3" for a test bill).
    void EsportaComanda(const QString &testo, bool contoProva);
    void StampaComandaSettori(const QString &testo);
    // The display form of a table number: "T" + three digits + the rest of
    // T_tavolo.ID_ALTERNATIVO; empty when that is empty or there is no row.
    QString GetTestoTavolo(int tavolo);
    // While one lives, the orders printed read the master data of their
    // tickets once for all (a group of orders committed together is printed
    // in one go); alone, each order reads them as they are at its printing.
    class StampeGruppo : public NestedScope {
    public:
        explicit StampeGruppo(TDmImportComande &dm);
    };
    // The summary slip on the test-bill printer (created on first use).
    TSlipPrinter &SlipPrinter();
    // The sector printing (created on first use).
    TfmStampaSettore &StampaSettore();

private:
    bool locateTavolo(int table);
    void scriviTavolo(const std::function<void()> &valori);
    bool trovaTestata(int progressivo, int frazionamento);
    struct RigaSorgente;
    struct Sorgente;
    static RigaSorgente leggiRiga(const RigaTransazione &linea);
    int tavoloDellaRiga(const RigaSorgente &riga, bool replay);
    void listaMonitor(const QString &riga) const { Log(ListaMonitor::LbMonitor, riga); }
    void controlloOperazione(int tavolo, int *progressivo, int *frazionamento);
    void ImportaRiga(Sorgente &sorgente, const RigaSorgente &riga, const QString &palmare,
        bool replay, int tavolo, int *progressivo, int frazionamento);
    void InserisciRiga(const RigaSorgente &riga, bool replay, int tavolo);
    int InserisciArticolo(const RigaSorgente &riga, bool replay, int tavolo, int *articolo);
    void registraTesto(const QString &palmare, const QString &testo, const QDateTime &adesso);
    void rifiutaSeOccupato(bool nelLotto) const;
    void importaTesto(const QString &palmare, const QString &testo, const QDateTime &adesso,
        bool *parcheggiato, QString *normalizzata);
    void notificaImportati(bool nelLotto);
    // DoImportComande's order written in its transaction, or in its step of the group
    // (passo), and held back under chiave unless it is parked; what the caller asked to
    // know of it is told even when it fails.
    void scriviComanda(const QString &palmare, const QString &testo, const QDateTime &adesso,
        const QString &chiave, bool *parcheggiato, QString *normalizzata,
        std::optional<Savepoint> &passo, std::optional<Transaction> &transazione);
    // A failed order undone whole: its step or its transaction, the handheld's claim and
    // the tables it touched.
    void annullaComanda(std::optional<Savepoint> &passo, std::optional<Transaction> &transazione);
    QString testoCameriereStampato(int cameriere);
    int intestaStampa(TfmStampaSettore &stampa, const QString &t, int cameriere);
    int prossimaRiga(const QVariantMap &chiave, const std::pair<int, int> &testata);
    void mostraTavoliBloccati();
    void chiudiTransazioni(bool replay, int righe);
    void fineImportazione(int righe, Sorgente *sorgentePrima);
    void InserisciVarianti(const RigaSorgente &riga, int numeroRiga);
    void InserisciMessaggi(const RigaSorgente &riga, int numeroRiga, int articolo);
    void InserisciTesto(const QString &tabella, const QString &campoCodice, int codice,
        int rigaTesto, int rigaArticolo, QVariantMap valori);
    void SegnaRigaConTesti(int numeroRiga);
    QVariantMap chiaveTestata() const;
    void AggiornaTotaliTavolo();
    // The totals of the current table, kept for the end of the import.
    void SegnaTotaliTavolo();
    void AggiornaTotaliSegnati();
    void erroreOperazione(int numero, const QString &operazione, const std::exception &e);
    void mostraAvvisi();
    void chiudiLotto();
    // The order's row in T_COMANDE_PALMARI, in the import's transaction, in place
    // of the handheld's earlier ones; and the order waiting for its answer.
    void registraComanda(const QString &chiave, const QString &palmare);
    void sospendiComanda(const QString &chiave, const QString &palmare, const QString &testo,
        const QString &normalizzata);
    // Before a commit: the orders it may store are on disk.
    void scriviSospese();

    // Order file writing.
    void ApriFileEsportazione(const QString &primoToken, bool contoProva);
    void CopiaFileEsportazione();
    void scriviRigaFile(const QString &riga);
    int settoreArticolo(int articolo, int tavolo);
    int salaTavolo(int tavolo);
    double fattoreRiga(const QStringList &token, int indice, double *frazione);

    ProgramIni &m_settings;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Database> m_dbProva;
    std::unique_ptr<Table> m_ttTavolo;
    std::unique_ptr<TableStateNotifier> m_tableState;
    std::unique_ptr<Table> m_ttTestata;
    std::unique_ptr<MemTable> m_tavInseriti;
    std::unique_ptr<ComandaAnagrafiche> m_anagrafiche;
    std::unique_ptr<ComandaParser> m_parser;
    std::unique_ptr<PrezziComanda> m_prezzi;
    std::unique_ptr<TDmModificaTavolo> m_modificaTavolo;
    std::unique_ptr<TfmStampaSettore> m_stampaSettore;
    std::unique_ptr<TSlipPrinter> m_slip;
    std::unique_ptr<ComandeSospese> m_sospese;
    std::function<void(const QString &)> m_avviso;
    LogMonitor m_log;
    quint32 m_tableMessageId = 0;

    int m_tavoloLetto = -1;
    QVariantList m_testataLetta;

    // What an import reads of the venue's master data and takes as known for
    // the rest of its transaction (the group's, when in one): the articles'
    // VAT and description, single fields of the parameter row, the tables
    // with no row. The import writes none of them; SQLite shows a transaction
    // nothing newer anyway. And the last line the transaction wrote to each
    // order header, which the next line follows, and T_Errors found empty
    // (until the transaction adds a row). Forgotten when the next transaction
    // starts.
    struct Articolo {
        bool trovato = false;
        double iva = 0;
        QString descrizione;
    };
    struct Noti {
        QHash<int, Articolo> articoli;
        QHash<QString, QVariant> cliente;
        QSet<int> tavoliMancanti;
        QHash<std::pair<int, int>, int> ultimaRiga;
        // T_Errors was found empty.
        bool senzaErrori = false;
    };
    Noti m_noti;
    QVariant campoCliente(const QString &campo);

    // The running import.
    bool m_importInCorso = false;
    bool m_avvisoInSospeso = false;
    int m_tavoloCorrente = 0;
    bool m_erroreBlocco = false;
    bool m_erroreNumero = false;
    int m_ultimoProgressivo = 0;
    int m_listinoCorrente = 0;
    QString m_palmare;
    Sorgente *m_sorgente = nullptr;
    QList<int> m_notifiche;
    struct TotaliSegnati {
        int tavolo = 0;
        QVariantList chiave;
    };
    QList<TotaliSegnati> m_totaliSegnati;
    // The open group of orders: its transaction, the tables to notify once
    // it is committed, and the course messages read once for all its orders.
    struct Lotto {
        Lotto(Database &db, ComandaAnagrafiche &anagrafiche)
            : transazione(db)
            , lettura(anagrafiche)
        {
        }
        Transaction transazione;
        ComandaAnagrafiche::LetturaGruppo lettura;
        QList<int> notifiche;
    };
    std::optional<Lotto> m_lotto;
    bool m_lottoGuasto = false;

    // The printing of a group (StampeGruppo): the sector printing's reading
    // for the group, once it prints, and the waiters' names read.
    bool m_stampeGruppo = false;
    std::unique_ptr<TfmStampaSettore::LetturaGruppo> m_letturaStampe;
    QHash<int, QString> m_camerieriStampati;

    // The order file being written.
    std::unique_ptr<QFile> m_file;
    QString m_cartellaEsportazione;
};
