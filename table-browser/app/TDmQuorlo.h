#pragma once

#include "QuorloPrompter.h"
#include "QuorloSqlTable.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Database;
class Session;
class Dataset;
class IniFile;
class Table;
class Query;

namespace quorlo {

// The table browser's data: the open source (an alias or a folder), its tables, the
// browsed table with find and replace, emptying and deleting tables, the transaction
// of the source, the SQL tab's statements and filter, the engine's facts and the
// settings file.
class TDmQuorlo : public QObject {
    Q_OBJECT
public:
    // session: the program's engine session; the browser's connection is opened on it.
    TDmQuorlo(Session &session, QuorloPrompter &prompter, QObject *parent = nullptr);
    ~TDmQuorlo() override;

    static QString ApplicationTitle() { return QStringLiteral("Quorlo 32"); }

    // --- settings ([Settaggi], [Percorsi], [Ultimi dati] of NomeFileIni())
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    bool confermaRecord = true;
    QStringList cartelleVisitate;
    bool ultimoIndiceAlias = true;
    int ultimoAlias = 0;
    int ultimaTabella = 0;
    // The window's placement and the width of the table list, as the window saved them.
    QString posizioneFinestra;
    int larghezzaTabelle = 0;

    // --- source
    // Connects to an alias, or to a folder when no alias is given; with neither, nothing.
    // Throws DbError (the source is then closed).
    void ConnettiDatabase(const QString &alias, const QString &folder);
    Database *database() const;
    bool isConnected() const;
    QString sourceText() const { return m_sourceText; }
    bool isFolderSource() const { return m_isFolder; }
    // The tables of the source (CaricaListaTabelle), sorted, without the lock table.
    QStringList CaricaListaTabelle();
    QStringList tabelle() const { return m_tables; }
    // After a change of source: reopens the table of the same name when the new source
    // has one; else closes it. True when a table is open.
    bool RiapriTabella();

    // --- the browsed table (TB_EXPLTABLE)
    Table *table() const { return m_table.get(); }
    void ApriTabella(const QString &name);
    void ChiudiTabella();
    QString tableName() const { return m_tableName; }
    // "Quorlo 32 - " + source + "\" + table, " - in transaction" while one is open.
    QString Caption() const;
    // Index names of the table: "<indice primario>" first.
    QStringList NomiIndici() const;
    void ImpostaIndice(const QString &name);
    // Fields of the table that belong to an index.
    QStringList CampiIndicizzati() const;

    // --- exclusive access ("Accesso esclusivo"): while on, the browsed table is open for
    // this program alone. PostgreSQL: an ACCESS EXCLUSIVE lock on the table, held by a
    // transaction this connection keeps open. SQLite: the database's write lock, held by a
    // transaction this connection keeps open (no other program writes; they still read the
    // last committed state). On both the grid's changes are committed when the access is
    // switched off, the table changes or the menu's Commit runs. Switching on reopens an open
    // table; when another program holds the table, throws DbError with the reason and leaves the
    // access off (and the table open as before on SQLite; closed on PostgreSQL, where the other
    // program's lock keeps readers out too).
    // On SQLite, whose lock is the whole database's, switching on asks first
    // (AvvisoEsclusivoDatabase); answered No, the access stays off.
    void ImpostaEsclusivo(bool on);
    static QString AvvisoEsclusivoDatabase(const QString &file);
    bool esclusivo() const { return m_exclusive; }

    // --- find and replace on a field of a dataset
    struct Ricerca {
        QString field;
        QString text;
        bool matchCase = false;
        bool wholeWord = false;
    };
    bool Trova(Dataset &ds, const Ricerca &r);
    // Replaces the current match, or the next one found, after asking.
    bool Sostituisci(Dataset &ds, const Ricerca &r, const QString &replacement);
    // Replaces every match without asking, each record once; the count replaced.
    int SostituisciTutto(Dataset &ds, const Ricerca &r, const QString &replacement);
    bool CorrisponeCorrente(Dataset &ds, const Ricerca &r) const;

    // --- emptying and deleting tables, each after two questions
    bool SvuotaTabelle(const QStringList &names);
    bool CancellaTabelle(const QStringList &names);

    // --- transaction of the source
    void StartTransaction();
    void Commit();
    void Rollback();
    bool inTransaction() const;
    enum class Isolamento { DirtyRead, ReadCommitted, RepeatableRead };
    void ImpostaIsolamento(Isolamento level);
    Isolamento isolamento() const { return m_isolation; }

    // --- SQL tab
    // The dataset the SQL grid shows: the live table, the statement's rows or the filter.
    Dataset *datasetSql() const { return m_sqlShown; }
    bool datasetSqlLive() const;
    // Runs a statement with a result. A query on one table ("SELECT * FROM table" or a list
    // of its fields, a condition, an order of its fields) opens the table itself for
    // editing; anything else opens read-only.
    void OpenSQL(const QString &sql);
    // The fields the statement lists, in its order, when the result is live; empty for
    // every field (or a read-only result, which has only its own).
    QStringList campiSql() const { return m_sqlFields; }
    // Runs a statement without a result; the table list is read again.
    void ExecSQL(const QString &sql);
    void DisattivaSQL();
    QString SqlAutomatica() const;
    void EseguiFiltro(const QString &condition);
    void CancellaFiltro();
    // Query options of the SQL grid, for its live results (the table itself or the
    // filter): cached edits, and the fields an update's WHERE compares.
    void ImpostaCachedUpdates(bool on);
    bool cachedUpdates() const { return m_liveSql->cachedUpdates(); }
    void ImpostaUpdateMode(QuorloSqlTable::UpdateMode mode);
    // Constrained: a live result's posted rows must still meet the query's WHERE.
    void ImpostaConstrained(bool on);
    bool constrained() const { return m_liveSql->constrained(); }
    QuorloSqlTable::UpdateMode updateMode() const { return m_liveSql->updateMode(); }
    // AutoCalcFields of the results (on at start): off, a calculated field of the record
    // being edited keeps its value until the record is posted or cancelled.
    void ImpostaAutoCalcFields(bool on);
    bool autoCalcFields() const;
    // UniDirectional: the results are read forward only (no going back to an earlier
    // record). A change applies from the next statement or filter run.
    void ImpostaUniDirectional(bool on) { m_uniDirectional = on; }
    bool uniDirectional() const { return m_uniDirectional; }
    int modificheInSospeso() const;
    // Kept edits are applied together or dropped together; closing the results (and
    // switching the cached edits off) asks which.
    void ApplicaModifiche();
    void AnnullaModifiche();

    // --- engine facts
    // The lines of the version tab, a tab after each caption.
    QStringList CaricaInfoBde();
    // The engine's driver files: size, date, time and name separated by tabs.
    QStringList DettagliFile() const;
    static QString DettaglioFile(const QString &path);

private:
    bool RicercaInTabella(Dataset &ds, const Ricerca &r, int limit, int *passed);
    void SvuotaTabella(const QString &name);
    void CancellaTabella(const QString &name);
    QString checkedTable(const QString &name) const;
    void apriTabellaCon(const QString &stored);
    void prendiEsclusivo(const QString &stored);
    void lasciaEsclusivo();
    void riprendiEsclusivo();
    void closeSql();
    // The datasets the SQL grid may show.
    QList<Dataset *> sqlDatasets() const;
    void chiediModificheInSospeso();
    std::unique_ptr<IniFile> openIni() const;

    QuorloPrompter &m_prompter;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<QuorloSqlTable> m_liveSql;
    std::unique_ptr<QuorloSqlTable> m_filterTable;
    std::unique_ptr<Query> m_query;
    Dataset *m_sqlShown = nullptr;
    QStringList m_sqlFields;
    QString m_sourceText;
    bool m_isFolder = false;
    QString m_tableName;
    QStringList m_tables;
    bool m_uniDirectional = false;
    Isolamento m_isolation = Isolamento::ReadCommitted;
    bool m_exclusive = false;
    // The lock is held now (on PostgreSQL: on m_exclusiveTable).
    bool m_exclusiveHeld = false;
    QString m_exclusiveTable;
};

} // namespace quorlo
