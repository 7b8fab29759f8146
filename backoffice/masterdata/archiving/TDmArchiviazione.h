#pragma once

#include "AliasParams.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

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
// invoices, deposits, test bills). Each slice of a step (the sales of one day, one
// invoice table of the year) is copied and deleted from its source in one transaction,
// so a run that is stopped, fails or is killed leaves every row either in the working
// tables or in the history. A row already in the destination is not copied again, so
// running the same period again finishes a move that was interrupted.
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

    // Prepares a run over the period; throws on a period that ends before it starts.
    void Start(const QDate &dal, const QDate &al, const QString &folder, Direzione direzione);
    // Does the next slice of the run. False once the run is over (ended or cancelled).
    // A failure rolls its slice back and ends the run (then it throws).
    bool Step();
    // Start, then every step.
    void Run(const QDate &dal, const QDate &al, const QString &folder, Direzione direzione);

    void SetAnnulla(bool annulla) { m_annulla = annulla; }
    bool annullato() const { return m_annulla; }
    bool running() const { return m_running; }
    // Rows moved so far in this run, headers and lines alike.
    qint64 righeSpostate() const { return m_righe; }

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

private:
    // One part of a step: the sales of the year's period, moved a day at a time (each
    // day with its lines and variants in one transaction), or one invoice or payment
    // table of the year, in one transaction.
    struct Slice {
        int passo = 0;
        QDate dal;
        QDate al;
        QString table; // tables only
        bool first = false;
        bool last = false;
        bool skip = false; // recovery of a year without history: the step only shows
    };
    void planYear();
    // True when the slice is done.
    bool runSlice(const Slice &slice);
    // Moves the next day of the period that has sales; true when none is left.
    bool runSales(const Slice &slice);
    void runTable(const Slice &slice);
    // The name of a table on the connection that moves it: the working table as it is,
    // the history table through the history's alias.
    QString historyName(const QString &table, bool cp) const;
    void ensureHistoryTable(const QString &table, bool cp);
    bool historyHas(const QString &table, bool cp) const;
    int countHeaders(Database &db, const QString &headerTable, const QDate &dal, const QDate &al);
    Database &salesDb(int passo) const;
    void endRun();

    Database &m_working;
    Database *m_prova;
    std::unique_ptr<Database> m_history;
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
};
