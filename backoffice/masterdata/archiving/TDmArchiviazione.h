#pragma once

#include "AliasParams.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

class Database;
struct TableDef;

// Moves old sales, invoices and payments out of the working database into history
// tables of one calendar year each (VenditaT_2025, M_FatturaT_2025, ...), and back.
//
// The history is a database of its own on the working database's engine: on SQLite the
// file storico.db in the history folder, on PostgreSQL the schema "<working schema>_storico"
// of the same database. Its tables are created from the catalogue's description of the
// table they keep, with every index.
//
// A run goes year by year and, inside a year, step by step (sales, invoices, deposit
// invoices, deposits, test bills). Each batch of a step (the sales of one day with their
// lines and variants, one invoice table of the year) is moved whole, so a run that is
// stopped, fails or is killed leaves every row either in the live tables or in the
// history (docs/ARCHIVING.md):
// - on PostgreSQL both are schemas of one database: the copy and the delete of a batch
//   are one transaction, reading one snapshot (done again when another session's write
//   to the batch's rows fails it);
// - on SQLite they are two files, which no transaction covers whole: the batch is noted
//   in STORICO_IN_CORSO of its live database, copied and committed in its destination,
//   then deleted from its source (only the rows the destination holds) with the note.
//   A batch left half done is finished by CompletaSospesi, which every run does first.
// Other programs may write the live tables meanwhile: a row is deleted from its source
// only as it was copied, and where a row is in both places the live one is the latest.
// Every step can be repeated. One run of a working database at a time (RunLock).
class TDmArchiviazione : public QObject {
    Q_OBJECT
public:
    enum class Direzione { Archiviazione = 0, Recupero = 1 };
    enum Passo { Vendite = 0, Fatture, FattureVersamenti, Versamenti, VenditeCP, NumeroPassi };

    // The period of one calendar year inside a run's period.
    struct PeriodoAnno {
        int anno = 0;
        QDate dal;
        QDate al;
        bool operator==(const PeriodoAnno &o) const = default;
    };

    // working: the sales, invoices and payments; prova: the test bills (none: step 4 has
    // nothing to do). Both stay owned by the caller and must outlive the module.
    TDmArchiviazione(Database &working, Database *prova, QObject *parent = nullptr);
    ~TDmArchiviazione() override;

    static QString TestoPasso(int passo);
    // Archiving: name + "_" + y; recovery: the name without "_" + y and without
    // everything from its first "CP" on (VenditaTCP_2003 gives VenditaT).
    static QString NomeTabellaStorico(const QString &name, Direzione direzione, int anno);
    // The years of a period, each with the part of the period that falls in it.
    static QList<PeriodoAnno> AnniDelPeriodo(const QDate &dal, const QDate &al);
    // Where the history of a working database is kept (see the class comment).
    static AliasParams HistoryParams(const AliasParams &working, const QString &folder);
    // [Archivi Storico] PathStorico, the program's folder + "ArcBackup/" when empty.
    static QString DefaultFolder(const QString &programFolder);

    // Finishes the batch that a run killed or failed half way left noted in a live
    // database (the working one, the test bills); nothing when there is none, or while
    // another program's run is going on (the note is its own).
    void CompletaSospesi();
    // Sales (headers) of the period in its source: the working tables for an archiving,
    // the history for a recovery; the test bills apart.
    struct Conteggio {
        int vendite = 0;
        int venditeCP = 0;
    };
    Conteggio ContaVendite(
        const QDate &dal, const QDate &al, const QString &folder, Direzione direzione);
    bool haConti() const { return m_prova != nullptr; }

    // Prepares a run over the period; throws on a period that ends before it starts, and
    // refuses (RefusedError) while another program archives or recovers the same
    // database. Finishes any batch left half done first.
    void Start(const QDate &dal, const QDate &al, const QString &folder, Direzione direzione);
    // Does the next slice of the run. False once the run is over (ended or cancelled).
    // A failure rolls its slice back and ends the run (then it throws).
    bool Step();
    // Start, then every step.
    void Run(const QDate &dal, const QDate &al, const QString &folder, Direzione direzione);

    void SetAnnulla(bool annulla) { m_annulla = annulla; }
    bool annullato() const { return m_annulla; }
    bool running() const { return m_running; }
    Direzione direzione() const { return m_direzione; }
    // Rows moved so far in this run, headers and lines alike.
    qint64 righeSpostate() const { return m_righe; }
    // The rows moved in this run, per step and working table, in the order first met.
    struct Spostate {
        int passo = 0;
        QString tabella;
        qint64 righe = 0;
        bool operator==(const Spostate &o) const = default;
    };
    const QList<Spostate> &spostate() const { return m_spostate; }

    // The history database of the current run (open after Start).
    Database *history() const { return m_history.get(); }

signals:
    void annoStarted(int anno);
    // A step of the year begins (running), or ends: done or interrupted.
    void passoStarted(int passo);
    void passoFinished(int passo, bool interrotto);
    // Sales and test bills: headers moved of the step's total.
    void venditeProgress(int fatte, int totale);
    // The year's steps: 0 to 8, as the step list's gauge.
    void totaleProgress(int posizione);
    void finished(bool annullato);
    // A transaction of a move is about to commit (a batch takes one on PostgreSQL, three
    // on SQLite).
    void aboutToCommit();

private:
    // One part of a step: the sales of the year's period, moved a day at a time, or one
    // invoice or payment table of the year, moved whole.
    struct Slice {
        int passo = 0;
        QDate dal;
        QDate al;
        QString table; // tables only
        bool first = false;
        bool last = false;
        bool skip = false; // recovery of a year without history: the step only shows
    };
    // What is moved as a whole: the sales of a day (table empty), or the rows of a table
    // in a period.
    struct Batch {
        Direzione direzione = Direzione::Archiviazione;
        int passo = 0;
        int anno = 0;
        QDate dal;
        QDate al;
        QString table;
    };
    void planYear();
    void completeNoted();
    // True when the slice is done.
    bool runSlice(const Slice &slice);
    // Moves the next day of the period that has sales; true when none is left.
    bool runSales(const Slice &slice);
    void runTable(const Slice &slice);
    // Moves a batch; the headers (sales) or rows (tables) moved.
    qint64 moveBatch(const Batch &batch);
    struct BatchStatements;
    // Where a table of the batch is now, and where it goes.
    QString sourceOf(const Batch &b, const QString &table) const;
    QString destinationOf(const Batch &b, const QString &table) const;
    // The statements of a day of sales, with their lines and variants; of a table's rows.
    BatchStatements saleStatements(const Batch &b, bool split) const;
    void saleArchivingStatements(
        const Batch &b, bool split, const QStringList &children, BatchStatements &st) const;
    // One of the sale's line tables; the condition that its rows are in the history alike.
    QString saleChildArchivingStatements(
        const Batch &b, bool split, const QString &child, BatchStatements &st) const;
    void saleRecoveryStatements(
        const Batch &b, const QStringList &children, BatchStatements &st) const;
    BatchStatements tableStatements(const Batch &b, bool split) const;
    // Runs a batch's statements and commits them (split: a file at a time, noted first);
    // the rows each counted statement moved.
    QList<std::pair<QString, qint64>> commitBatch(
        Database &db, const Batch &b, bool split, const BatchStatements &st);
    void commitFile(Database &db, const std::function<void()> &work);
    static void ensureNoteTable(Database &db);
    void writeBatchNote(Database &db, const Batch &b) const;
    void count(int passo, const QString &table, qint64 rows);
    // Opens the history of a folder and makes it reachable from the live databases.
    void openHistory(const QString &folder, bool create);
    // The name of a table on the connection that moves it: the working table as it is,
    // the history table through the history's alias.
    QString historyName(const QString &table, bool cp, int anno) const;
    QString historyName(const QString &table, bool cp) const;
    void ensureHistoryTable(const QString &table, bool cp);
    bool historyHas(const QString &table, bool cp, int anno) const;
    int countHeaders(Database &db, const QString &headerTable, const QDate &dal, const QDate &al);
    Database &salesDb(int passo) const;
    void endRun();
    // One archiving or recovery of a working database at a time, among all its programs
    // and stations: held from a run's start to its end, and while CompletaSospesi works.
    // False when another run holds it.
    struct RunLock;
    bool lockRun();
    void unlockRun();

    Database &m_working;
    Database *m_prova;
    std::unique_ptr<Database> m_history;
    std::unique_ptr<RunLock> m_lock;
    Direzione m_direzione = Direzione::Archiviazione;
    QString m_folder;
    QList<PeriodoAnno> m_anni;
    int m_anno = -1;
    QList<Slice> m_slices;
    int m_slice = 0;
    int m_totale = 0;
    QDate m_cursor; // sales: the last day looked at
    bool m_started = false; // the current slice has begun
    int m_venditeFatte = 0;
    int m_venditeTotale = 0;
    bool m_annulla = false;
    bool m_running = false;
    qint64 m_righe = 0;
    QList<Spostate> m_spostate;
};
