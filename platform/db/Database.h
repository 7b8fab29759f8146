#pragma once

#include "AliasParams.h"
#include "ColumnInfo.h"
#include "StoredTable.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

class RecordLocks;
class Session;

// One connection to the database of an alias. A program may open several
// aliases, and the same alias more than once (each Database is its own
// connection: a row edited on one is locked for the other).
//
// SQLite: the file of the alias in its data folder. PostgreSQL: one schema of
// one database; search_path makes unqualified names resolve in that schema.
// Table and field names match without regard to case on both drivers.
class Database : public QObject {
    Q_OBJECT
public:
    // A run of a statement that this connection keeps prepared for the next run
    // of the same SQL text (see execCached). Read its rows while the handle
    // lives: it is reset when the handle goes, so no read snapshot outlives it.
    class Statement {
    public:
        Statement(Statement &&other) noexcept = default;
        Statement &operator=(Statement &&other) noexcept = default;
        ~Statement();
        QSqlQuery &query() { return m_entry->query; }
        QSqlQuery *operator->() { return &m_entry->query; }

    private:
        friend class Database;
        struct Entry {
            QSqlQuery query;
            bool busy = false;
        };
        explicit Statement(std::shared_ptr<Entry> entry)
            : m_entry(std::move(entry))
        {
        }
        std::shared_ptr<Entry> m_entry;
    };

    // PostgreSQL: the link of a station that went away is given up after about
    // KeepaliveIdleS + KeepaliveCount * KeepaliveIntervalS seconds, and a
    // transaction of writes left idle for IdleInTransactionS ends its session,
    // so the row locks of a dead station go within about a minute.
    static constexpr int KeepaliveIdleS = 20;
    static constexpr int KeepaliveIntervalS = 10;
    static constexpr int KeepaliveCount = 3;
    static constexpr int IdleInTransactionS = 60;

    // PostgreSQL: a server that goes away (a restart, a network cut). The statement that
    // finds the link broken tells the session's connection observers once and throws
    // ConnectionLostError; from then on every use throws it at once, except that a use
    // due after the back-off (ReconnectFirstMs, doubling up to ReconnectMaxMs, never
    // less than twice the last try) first connects again: the session is set up anew
    // (schema, settings), statements are prepared again, the rows still in edit are
    // locked again (see RecordLocks::retake) and the observers hear that it is back.
    // A read outside a transaction whose link broke runs once more at once when the
    // server is already back; a write never runs twice. A transaction is gone with the
    // link: its statements and its commit throw until it is rolled back, which then
    // needs no server. SQLite never loses its file this way.
    static constexpr int ReconnectFirstMs = 250;
    static constexpr int ReconnectMaxMs = 2000;
    static constexpr int ReconnectTimeoutS = 2;

    // session: the engine state of the program that opens the connection; it
    // must outlive the Database.
    explicit Database(Session &session, QObject *parent = nullptr);
    ~Database() override;

    Session &session() const { return m_session; }

    // Opens the alias of the session's dbengine.ini. Throws DbError.
    void open(const QString &alias);
    void open(const AliasParams &params);
    // The parameters with the folder of a station's own database filled in:
    // the session's private directory, else the program's folder.
    AliasParams resolved(const AliasParams &params) const;
    // A station's temporary database: the SQLite file NAME.sqlite in the
    // session's private directory (throws when none is set).
    void openPrivate(const QString &name);
    // Releases this connection's record locks, rolls back an open transaction.
    void close();
    bool isOpen() const;

    QString alias() const { return m_params.name; }
    const AliasParams &params() const { return m_params; }
    DriverKind driver() const { return m_params.driver; }
    // PostgreSQL schema of the alias (lower case); empty on SQLite.
    QString schema() const;
    // SQLite database file; empty on PostgreSQL.
    QString filePath() const;
    QSqlDatabase connection() const;
    // Unique among the connections of every program on this machine; it is
    // also the name of the QSqlDatabase connection in this process.
    QString connectionId() const { return m_connectionId; }
    // True while the connection of that id is open in this process.
    static bool isLiveConnection(const QString &connectionId);
    QString serverVersion() const;

    // The original engine's SQL translated for this driver (see SqlDialect).
    QString translate(const QString &sql) const;
    // Makes ":ALIAS:TABLE" reach a database that dbengine.ini does not list (the
    // history of the archiving): on the same engine, on PostgreSQL in the same
    // database. Before the first statement that names it.
    void addAlias(const AliasParams &params);
    QList<AliasParams> addedAliases() const { return m_extraAliases.values(); }
    // Runs one statement with :NAME parameters bound. A failed statement inside
    // a transaction leaves the transaction usable. Throws DbError.
    QSqlQuery exec(const QString &sql, const QVariantMap &params = {});
    // The same with positional "?" values, SQL already translated.
    QSqlQuery execPositional(const QString &sql, const QVariantList &values);
    // The same two on a statement kept prepared per SQL text: a statement run
    // again costs no parsing (SQLite) and no PREPARE round trip (PostgreSQL; one
    // without parameters runs there as it is, a round trip every time).
    // A statement still in use by a handle is not shared: a second run of the
    // same text meanwhile gets a statement of its own.
    Statement execCached(const QString &sql, const QVariantMap &params = {});
    Statement execPositionalCached(const QString &sql, const QVariantList &values);

    // On PostgreSQL every statement inside a transaction runs under a savepoint,
    // so that a failure leaves the transaction usable, as on the original
    // engine. A transaction that is given up as a whole on any failure can do
    // without them (two round trips fewer a statement): off, a failed statement
    // spoils the rest of the transaction. A row held by another session is no
    // failure (record locks read with SKIP LOCKED).
    void setStatementSavepoints(bool on) { m_statementSavepoints = on; }

    // The operator whose name the audit stamp writes on this connection's rows (UTENTE);
    // the program that logs an operator in sets it on its connections, empty elsewhere.
    void setOperatorName(const QString &name) { m_operatorName = name; }
    QString operatorName() const { return m_operatorName; }
    bool statementSavepoints() const { return m_statementSavepoints; }

    // SQLite: every commit syncs the log to disk (the shared databases; a
    // station's own work tables do without).
    bool syncedCommits() const
    {
        return m_params.driver == DriverKind::Sqlite && !m_params.stationOwn;
    }

    // Tables of this database and their structure (names as stored).
    QStringList tableNames() const;
    bool hasTable(const QString &table) const;
    // The stored spelling of a table name given in any letter case; empty when missing.
    QString tableName(const QString &table) const;
    QList<ColumnInfo> columns(const QString &table) const;
    // The columns of a table by their name in upper case; empty when the table
    // is missing. Kept until the structure cache is dropped.
    const QHash<QString, ColumnInfo> &columnsByUpperName(const QString &table) const;
    QStringList primaryKey(const QString &table) const;
    QList<IndexInfo> indexes(const QString &table) const;
    // All the catalogue says of a stored table (SqlDialect::readStructure): the column
    // types, defaults and required flags, every index with its options.
    StoredTable structure(const QString &table) const;
    // Forget cached structure (after DDL run through the QSqlDatabase itself).
    void invalidateSchemaCache() const;
    // Tells the engine how large these tables are now, after a bulk of rows went in:
    // PostgreSQL plans a kept statement once, and a plan made while a table was nearly
    // empty reads the whole table until the engine's own statistics catch up. Missing
    // tables are skipped; nothing to do on SQLite, which keeps no statistics here.
    void refreshStatistics(const QStringList &tables);

    // One short write transaction; nesting is refused. See also Transaction.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_userTransaction; }
    // Changes whenever a transaction begins or ends and whenever work of the
    // open one is undone in part (a step rolled back): what a caller learnt
    // under the row locks of its transaction holds while this stays the same.
    quint64 transactionEpoch() const { return m_transactionEpoch; }
    // Used by Savepoint: a step of the transaction was rolled back.
    void stepRolledBack() { ++m_transactionEpoch; }

    // Makes posted changes of a table visible to the other programs: nothing
    // to do on either driver, a commit already is (SQLite in WAL mode, every
    // commit synced). Kept where the behaviour asks for it. Never throws.
    void flushTable(const QString &table);

    RecordLocks &locks();

    // True while the link to the server is lost (see above).
    bool connectionLost() const { return m_lost; }
    // Tries now to connect again when the link is lost and no lost transaction waits to
    // be rolled back; true when the link is up.
    bool reconnect();
    // For a statement run straight on connection(): a failure that means the link is
    // gone is noted as a lost connection and thrown as ConnectionLostError; any other
    // failure returns here.
    void checkConnection(const QSqlError &error);

signals:
    // The link lost earlier is up again (the session's observers are told as well).
    void connectionRestored();

    // The transaction of this connection was committed (its changes are now seen by
    // the other programs) or rolled back.
    void committed();
    void rolledBack();

public:
    // Used by RecordLocks: a transaction held only for PostgreSQL row locks.
    bool inAnyTransaction() const { return m_userTransaction || m_lockTransaction; }
    void setLockTransaction(bool open) { m_lockTransaction = open; }

private:
    // Keeps the count of this thread's open write transactions (see EventWait) in step.
    void countTransactions();
    QString qualify(const QString &alias, const QString &table) const;
    void openConnection();
    // A QPSQL connection of the alias under the name, not yet open.
    QSqlDatabase addPostgresConnection(const QString &name, int connectTimeoutS) const;
    // The set-up of a new PostgreSQL session: schema, search_path, keepalives, zone.
    void setUpPostgresSession();
    // PostgreSQL: the failure says the server is gone (checked with a probe when the
    // client library gave no SQLSTATE).
    bool isConnectionLoss(const QSqlError &error) const;
    void markLost(const QString &detail);
    [[noreturn]] void throwLost(const QString &detail, bool outcomeUnknown = false) const;
    // Before a statement: a lost link is connected again when that is due; throws
    // ConnectionLostError while it stays lost.
    void ensureConnected();
    // Runs a statement on a fresh query of the connection, once more when a read outside
    // a transaction lost its link and the server was already back.
    template<typename Run> auto withReadRetry(const QString &sql, Run run);
    QString fail(const QString &operation, const QString &text) const;
    // The failure of the engine: an ArchiveFileError for a SQLite file fault, else a DbError,
    // each with the engine's text on a detail line; the statement, when there is one, goes
    // to the log only.
    [[noreturn]] void throwFailure(
        const QString &operation, const QSqlError &err, const QString &sql) const;
    // tableName() of a table that must be there; DbError of the operation otherwise.
    QString storedTableName(const QString &table, const char *operation) const;
    Statement execPositionalCachedOnce(const QString &sql, const QVariantList &values);
    enum class RunMode { Direct, Prepare, Prepared };
    void run(QSqlQuery &q, const QString &sql, const QVariantList &values, RunMode mode);
    QString translatedAndBound(const QString &sql, const QVariantMap &params, QVariantList *values);

    Session &m_session;
    AliasParams m_params;
    QString m_connectionName;
    QString m_connectionId;
    QString m_operatorName;
    bool m_userTransaction = false;
    quint64 m_transactionEpoch = 0;
    bool m_statementSavepoints = true;
    bool m_lockTransaction = false;
    bool m_counted = false;
    bool m_lost = false;
    bool m_transactionLost = false;
    bool m_reconnecting = false;
    int m_reconnects = 0;
    int m_backoffMs = ReconnectFirstMs;
    qint64 m_nextAttemptMs = 0;
    QStringList m_attached;
    QHash<QString, AliasParams> m_extraAliases;
    std::unique_ptr<RecordLocks> m_locks;
    // The structure of one stored table, kept per connection until the
    // structure cache is dropped: as read, and in the terms of columns() and indexes().
    struct TableShape {
        StoredTable stored;
        QList<ColumnInfo> columns;
        QStringList primaryKey;
        QList<IndexInfo> indexes;
        bool indexesRead = false;
        bool full = false; // read with every detail (SqlDialect::StructureDetail::Full)
    };
    static TableShape shapeOf(const StoredTable &stored, bool withIndexes);
    // The shape of a stored table (lower-case key) read from the engine's catalogue.
    const TableShape &shape(const QString &storedName) const;
    // SQLite reads a table's indexes only when asked for them.
    const TableShape &shapeWithIndexes(const QString &storedName) const;
    const TableShape &fullShape(const QString &storedName) const;
    // PostgreSQL: the shape of every table of the schema, in two queries.
    void readPostgresCatalogue() const;
    mutable QHash<QString, TableShape> m_shapes;
    mutable bool m_catalogueRead = false;
    mutable bool m_schemaChangedInTransaction = false;
    mutable QHash<QString, QHash<QString, ColumnInfo>> m_columnsByUpper;
    mutable QStringList m_tableCache;
    mutable QHash<QString, QString> m_tableByLower;
    mutable QHash<QString, std::shared_ptr<Statement::Entry>> m_statements;
    mutable QHash<QString, QString> m_translated;
    // Per SQL text with :NAME parameters: the positional text and the parameter
    // of each "?" in order (upper case).
    struct BoundText {
        QString sql;
        QStringList names;
    };
    QHash<QString, BoundText> m_bound;
};
