#include "Database.h"

#include "DbEngineConfig.h"
#include "DbError.h"
#include "EventWait.h"
#include "ProgramFolder.h"
#include "RecordLocks.h"
#include "Session.h"
#include "SqlDialect.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QTimeZone>
#include <QtDebug>
#include <QtGlobal>
#include <mutex>
#include <sqlite3.h>

namespace {
// SQLite counts the memory it takes under one lock of the whole process, at every
// allocation: reads on connections of their own (ReadAside) would queue on it. The
// setting must come before the engine's first use in the process; later it is refused
// and changes nothing.
void configureSqliteOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { (void)sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

QAtomicInt g_serial;

bool isDdl(const QString &sql)
{
    const QString s = sql.trimmed().left(8).toUpper();
    return s.startsWith(QLatin1String("CREATE")) || s.startsWith(QLatin1String("DROP"))
        || s.startsWith(QLatin1String("ALTER"));
}
} // namespace

Database::Database(Session &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
}

Database::~Database()
{
    closeInDestructor("Database", [this] { close(); });
}

void Database::countTransactions()
{
    // A transaction held only for PostgreSQL row locks lasts as long as an edit on
    // the screen: not counted, or no wait could serve events while a row is edited.
    const bool open = m_userTransaction;
    if (open == m_counted)
        return;
    m_counted = open;
    if (open)
        OpenTransactions::opened();
    else
        OpenTransactions::closed();
}

QString Database::fail(const QString &operation, const QString &text) const
{
    return QStringLiteral("Database.%1: archivio %2: %3").arg(operation, m_params.name, text);
}

void Database::throwFailure(
    const QString &operation, const QSqlError &err, const QString &sql) const
{
    const QString code = err.nativeErrorCode();
    QString engine = err.databaseText().isEmpty() ? err.text() : err.databaseText();
    if (!code.isEmpty())
        engine += QStringLiteral(" [%1]").arg(code);
    // The statement is for the log only: the user reads what failed and the engine's reason.
    // A record held elsewhere is an ordinary event its retry loop waits on, not a failure.
    const bool lockWait = code == QLatin1String("55P03")
        || (m_params.driver == DriverKind::Sqlite
            && (code == QLatin1String("5") || code == QLatin1String("6")));
    if (!sql.isEmpty() && !lockWait)
        qWarning().noquote() << fail(operation, engine + QStringLiteral(" in: ") + sql.left(400));
    if (m_params.driver == DriverKind::Sqlite) {
        if (const auto fault = sqliteFileFault(code))
            throw ArchiveFileError(*fault,
                QStringLiteral("Database.%1: %2")
                    .arg(operation,
                        archiveFileMessage(*fault, m_params.name, m_params.filePath(), engine)),
                code);
    }
    const QString what = operation == QLatin1String("open")
        ? QStringLiteral("connessione non riuscita")
        : QStringLiteral("operazione non riuscita");
    throw DbError(fail(operation, what + QStringLiteral("\n\rDettaglio: ") + engine), code);
}

void Database::open(const QString &alias)
{
    DbEngineConfig config(m_session.configFileName());
    open(config.alias(alias));
}

void Database::open(const AliasParams &params)
{
    close();
    m_params = resolved(params);
    openConnection();
}

AliasParams Database::resolved(const AliasParams &params) const
{
    if (!params.stationOwn)
        return params;
    // A station without a private directory of its own keeps its work tables
    // in its program folder, which is its own too.
    AliasParams p = params;
    p.path = m_session.privateDir();
    if (p.path.isEmpty())
        p.path = ProgramFolder::path();
    return p;
}

void Database::openPrivate(const QString &name)
{
    const QString dir = m_session.privateDir();
    if (dir.isEmpty())
        throw DbError(
            QStringLiteral("Database.openPrivate (%1): directory privata non impostata").arg(name));
    AliasParams p;
    p.name = name;
    p.driver = DriverKind::Sqlite;
    p.path = dir;
    p.fileName = name + QStringLiteral(".sqlite");
    p.stationOwn = true;
    open(p);
}

void Database::openConnection()
{
    const int serial = g_serial.fetchAndAddRelaxed(1) + 1;
    m_connectionId
        = QStringLiteral("%1:%2:%3").arg(Session::hostName()).arg(Session::processId()).arg(serial);
    m_connectionName = m_connectionId;
    QSqlDatabase db;
    if (m_params.driver == DriverKind::Sqlite) {
        if (!QFileInfo(m_params.path).isDir())
            throw DbError(fail(QStringLiteral("open"),
                QStringLiteral("cartella dati \"%1\" non trovata").arg(m_params.path)));
        configureSqliteOnce();
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_params.filePath());
        // Another program's short write waits instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        if (!SqlDialect::isIdentifier(m_params.schema))
            throw DbError(fail(QStringLiteral("open"),
                QStringLiteral("schema \"%1\" non valido").arg(m_params.schema)));
        m_params.schema = m_params.schema.toLower();
        db = addPostgresConnection(m_connectionName, 10);
    }
    if (!db.open()) {
        const QSqlError err = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        m_connectionName.clear();
        throwFailure(QStringLiteral("open"), err, {});
    }
    m_locks = std::make_unique<RecordLocks>(*this);
    m_session.registerDatabase(this);
    try {
        if (m_params.driver == DriverKind::Sqlite) {
            // WAL lets the other programs read while one writes; FULL syncs
            // the log at every commit, so a registered sale survives a power
            // cut, not only a crash of the program.
            // A station's own work tables are rebuilt from the shared ones and
            // need no sync of their own.
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            exec(m_params.stationOwn ? QStringLiteral("PRAGMA synchronous=NORMAL")
                                     : QStringLiteral("PRAGMA synchronous=FULL"));
        } else {
            setUpPostgresSession();
        }
    } catch (...) {
        close();
        throw;
    }
}

QSqlDatabase Database::addPostgresConnection(const QString &name, int connectTimeoutS) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(m_params.host);
    db.setPort(m_params.port);
    db.setDatabaseName(m_params.database);
    db.setUserName(m_params.user);
    db.setPassword(m_params.password);
    // The program's name shows in the engine's user list.
    QString program = QCoreApplication::applicationName();
    program.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    // Keepalives on our side notice a server that went away.
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=%2;"
                                        "keepalives_interval=%3;keepalives_count=%4")
                             .arg(connectTimeoutS)
                             .arg(KeepaliveIdleS)
                             .arg(KeepaliveIntervalS)
                             .arg(KeepaliveCount)
        + (program.isEmpty() ? QString() : QStringLiteral(";application_name=") + program));
    return db;
}

void Database::setUpPostgresSession()
{
    {
        {
            // One round trip for the whole set-up of the session.
            QStringList setup;
            setup << QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(m_params.schema)
                  << QStringLiteral("SET search_path TO %1, public").arg(m_params.schema);
            // A station that loses its power or its network inside a transaction
            // must not hold its row locks for the system's two hours: the server
            // probes the link, and gives up on a transaction of writes left idle
            // (rows held in edit are exempt: see RecordLocks).
            setup << QStringLiteral("SET tcp_keepalives_idle = %1").arg(KeepaliveIdleS)
                  << QStringLiteral("SET tcp_keepalives_interval = %1").arg(KeepaliveIntervalS)
                  << QStringLiteral("SET tcp_keepalives_count = %1").arg(KeepaliveCount)
                  << QStringLiteral("SET idle_in_transaction_session_timeout = %1")
                         .arg(IdleInTransactionS * 1000);
            // Qt sends timestamps as UTC instants: the session's zone must be
            // this machine's, so that a local time is stored as it was given.
            const QString zone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
            static const QRegularExpression zoneName(QStringLiteral("^[A-Za-z0-9_/+-]+$"));
            if (zoneName.match(zone).hasMatch())
                setup << QStringLiteral("SET TIME ZONE '%1'").arg(zone);
            execPositional(setup.join(QStringLiteral("; ")), {});
        }
    }
}

namespace {
qint64 monotonicMs()
{
    return QDeadlineTimer::current().deadline();
}
} // namespace

bool Database::isConnectionLoss(const QSqlError &error) const
{
    if (m_params.driver != DriverKind::Postgres || m_connectionName.isEmpty())
        return false;
    // Connection exceptions, and the server shutting down or not yet accepting.
    const QString code = error.nativeErrorCode();
    if (code.startsWith(QLatin1String("08")) || code == QLatin1String("57P01")
        || code == QLatin1String("57P02") || code == QLatin1String("57P03"))
        return true;
    if (!code.isEmpty())
        return false;
    // No SQLSTATE: the client library failed by itself. The link is gone when the
    // simplest statement fails the same way (in a spoilt transaction it fails with
    // a SQLSTATE of its own).
    QSqlQuery probe(QSqlDatabase::database(m_connectionName, false));
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    return probe.lastError().nativeErrorCode().isEmpty();
}

void Database::throwLost(const QString &detail, bool outcomeUnknown) const
{
    throw ConnectionLostError(
        ConnectionLostError::notice() + QStringLiteral("\n(%1: %2)").arg(m_params.name, detail), {},
        outcomeUnknown);
}

void Database::markLost(const QString &detail)
{
    if (m_lost)
        return;
    m_lost = true;
    // Nothing of an open transaction is left on the server; the caller ends it.
    if (m_userTransaction)
        m_transactionLost = true;
    m_lockTransaction = false;
    ++m_transactionEpoch;
    m_statements.clear();
    if (m_locks)
        m_locks->connectionLost();
    m_backoffMs = ReconnectFirstMs;
    m_nextAttemptMs = 0;
    qWarning("Database %s: collegamento al server perso: %s", qPrintable(m_params.name),
        qPrintable(detail));
    m_session.connectionChanged(m_params.name, m_connectionId, true);
}

void Database::checkConnection(const QSqlError &error)
{
    if (m_lost) {
        throwLost(error.text());
    }
    if (!isConnectionLoss(error))
        return;
    markLost(error.text());
    throwLost(error.text());
}

void Database::ensureConnected()
{
    if (!m_lost || m_reconnecting)
        return;
    if (m_transactionLost)
        throwLost(QStringLiteral("transazione interrotta dalla perdita del collegamento"));
    if (monotonicMs() < m_nextAttemptMs || !reconnect())
        throwLost(QStringLiteral("server non raggiungibile"));
}

bool Database::reconnect()
{
    if (!m_lost)
        return true;
    if (m_transactionLost || m_reconnecting)
        return false;
    const qint64 started = monotonicMs();
    const QString name = QStringLiteral("%1#%2").arg(m_connectionId).arg(++m_reconnects);
    bool up = false;
    {
        QSqlDatabase db = addPostgresConnection(name, ReconnectTimeoutS);
        up = db.open();
    }
    if (!up) {
        QSqlDatabase::removeDatabase(name);
        // A try that waits for its time-out (a network cut) is not repeated at once.
        const qint64 took = monotonicMs() - started;
        m_nextAttemptMs = monotonicMs() + qMax<qint64>(m_backoffMs, 2 * took);
        m_backoffMs = qMin(m_backoffMs * 2, ReconnectMaxMs);
        return false;
    }
    // The old link goes; the queries still made on it are of no more use.
    {
        QSqlDatabase old = QSqlDatabase::database(m_connectionName, false);
        old.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName = name;
    m_lost = false;
    m_reconnecting = true;
    try {
        setUpPostgresSession();
        if (m_locks)
            m_locks->retake();
    } catch (const DbError &e) {
        m_reconnecting = false;
        // Lost again at once: the next try comes after the back-off.
        markLost(QString::fromUtf8(e.what()));
        m_nextAttemptMs = monotonicMs() + m_backoffMs;
        return false;
    }
    m_reconnecting = false;
    qWarning("Database %s: collegamento al server ripristinato", qPrintable(m_params.name));
    m_session.connectionChanged(m_params.name, m_connectionId, false);
    emit connectionRestored();
    return true;
}

void Database::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // An unfinished transaction is undone; the one held only for row locks
        // holds posted work, which is kept.
        if (m_userTransaction)
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        else if (m_lockTransaction)
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        m_userTransaction = m_lockTransaction = false;
        countTransactions();
        ++m_transactionEpoch;
        if (m_locks)
            m_locks->releaseAll();
        m_statements.clear();
        db.close();
    }
    m_locks.reset();
    // A closed connection is no longer one whose server is away.
    if (m_lost)
        m_session.connectionChanged(m_params.name, m_connectionId, false);
    m_lost = m_transactionLost = false;
    m_attached.clear();
    invalidateSchemaCache();
    m_schemaChangedInTransaction = false;
    m_translated.clear();
    m_bound.clear();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_session.unregisterDatabase(this);
}

bool Database::isLiveConnection(const QString &connectionId)
{
    // Qt keeps the connections of the whole process, whichever session opened them.
    return !connectionId.isEmpty() && QSqlDatabase::contains(connectionId);
}

bool Database::isOpen() const
{
    return !m_connectionName.isEmpty();
}

QString Database::schema() const
{
    return m_params.driver == DriverKind::Postgres ? m_params.schema : QString();
}

QString Database::filePath() const
{
    return m_params.driver == DriverKind::Sqlite ? m_params.filePath() : QString();
}

QSqlDatabase Database::connection() const
{
    if (m_connectionName.isEmpty())
        throw DbError(fail(QStringLiteral("connection"), QStringLiteral("database non aperto")));
    const_cast<Database *>(this)->ensureConnected();
    return QSqlDatabase::database(m_connectionName, false);
}

QString Database::serverVersion() const
{
    if (!isOpen())
        return {};
    QSqlQuery q(connection());
    q.exec(m_params.driver == DriverKind::Sqlite ? QStringLiteral("SELECT sqlite_version()")
                                                 : QStringLiteral("SHOW server_version"));
    return q.next() ? q.value(0).toString() : QString();
}

RecordLocks &Database::locks()
{
    if (!m_locks)
        throw DbError(fail(QStringLiteral("locks"), QStringLiteral("database non aperto")));
    return *m_locks;
}

QString Database::qualify(const QString &alias, const QString &table) const
{
    if (alias.compare(m_params.name, Qt::CaseInsensitive) == 0)
        return table;
    const auto extra = m_extraAliases.constFind(alias.toUpper());
    const AliasParams other = extra != m_extraAliases.constEnd()
        ? *extra
        : resolved(DbEngineConfig(m_session.configFileName()).alias(alias));
    if (other.driver != m_params.driver)
        throw DbError(fail(QStringLiteral("translate"),
            QStringLiteral("l'alias %1 usa un altro driver").arg(alias)));
    if (other.driver == DriverKind::Postgres) {
        if (other.database != m_params.database || other.host != m_params.host
            || other.port != m_params.port)
            throw DbError(fail(QStringLiteral("translate"),
                QStringLiteral("l'alias %1 è su un altro database").arg(alias)));
        return other.schema.toLower() + QLatin1Char('.') + table;
    }
    const QString attachName = alias.toLower();
    if (!m_attached.contains(attachName)) {
        auto *self = const_cast<Database *>(this);
        self->execPositional(
            QStringLiteral("ATTACH DATABASE ? AS %1").arg(attachName), {other.filePath()});
        self->m_attached << attachName;
    }
    return attachName + QLatin1Char('.') + table;
}

void Database::addAlias(const AliasParams &params)
{
    m_extraAliases.insert(params.name.toUpper(), params);
    m_translated.clear();
    m_bound.clear();
}

QString Database::translate(const QString &sql) const
{
    // The same text translates the same way on one connection (an alias of
    // another database is attached once, for the connection's life).
    const auto it = m_translated.constFind(sql);
    if (it != m_translated.constEnd())
        return *it;
    const QString out = SqlDialect::translate(sql, m_params.driver,
        [this](const QString &alias, const QString &table) { return qualify(alias, table); });
    if (m_translated.size() >= 512)
        m_translated.clear();
    m_translated.insert(sql, out);
    return out;
}

QString Database::translatedAndBound(
    const QString &sql, const QVariantMap &params, QVariantList *values)
{
    // The text is parsed for its parameters once; each run only picks the values.
    auto it = m_bound.constFind(sql);
    if (it == m_bound.constEnd()) {
        const QString translated = translate(sql);
        const QStringList names = SqlDialect::parameterNames(translated);
        QVariantMap probe;
        for (qsizetype i = 0; i < names.size(); ++i)
            probe.insert(names.at(i), int(i));
        QVariantList order;
        BoundText bound;
        bound.sql = SqlDialect::bindParameters(translated, probe, &order);
        for (const QVariant &n : std::as_const(order))
            bound.names << names.at(n.toInt());
        if (m_bound.size() >= 512)
            m_bound.clear();
        it = m_bound.insert(sql, bound);
    }
    for (const QString &name : it->names) {
        auto value = params.constFind(name);
        if (value == params.constEnd()) {
            for (auto p = params.cbegin(); p != params.cend(); ++p) {
                if (p.key().compare(name, Qt::CaseInsensitive) == 0) {
                    value = p;
                    break;
                }
            }
            if (value == params.constEnd())
                throw DbError(
                    QStringLiteral("SqlDialect.bindParameters: parametro :%1 senza valore")
                        .arg(name));
        }
        values->append(*value);
    }
    return it->sql;
}

QSqlQuery Database::exec(const QString &sql, const QVariantMap &params)
{
    QVariantList values;
    const QString bound = translatedAndBound(sql, params, &values);
    QSqlQuery q = execPositional(bound, values);
    if (isDdl(sql))
        invalidateSchemaCache();
    return q;
}

namespace {
// A statement that only reads, and takes no row lock: run once more after a lost link
// it changes nothing twice.
bool isPlainRead(const QString &sql)
{
    const QString head = sql.trimmed().left(7).toUpper();
    if (!head.startsWith(QLatin1String("SELECT")) && !head.startsWith(QLatin1String("WITH"))
        && !head.startsWith(QLatin1String("SHOW")))
        return false;
    return !sql.contains(QLatin1String(" FOR UPDATE"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String(" FOR SHARE"), Qt::CaseInsensitive);
}
} // namespace

template<typename Run> auto Database::withReadRetry(const QString &sql, Run run)
{
    // Only the statement that found the link broken tries again, at once: a use while
    // the link is known lost waits for the back-off like any other.
    const bool wasLost = m_lost;
    try {
        return run();
    } catch (const ConnectionLostError &) {
        if (wasLost || !isPlainRead(sql) || !reconnect())
            throw;
    }
    return run();
}

QSqlQuery Database::execPositional(const QString &sql, const QVariantList &values)
{
    return withReadRetry(sql, [&] {
        QSqlQuery q(connection());
        // A forward-only PostgreSQL result is fetched row by row and lost when the
        // next statement runs (a savepoint, a look-up): fetch it whole there.
        q.setForwardOnly(m_params.driver == DriverKind::Sqlite);
        run(q, sql, values, values.isEmpty() ? RunMode::Direct : RunMode::Prepare);
        return q;
    });
}

Database::Statement Database::execCached(const QString &sql, const QVariantMap &params)
{
    QVariantList values;
    const QString bound = translatedAndBound(sql, params, &values);
    if (isDdl(sql)) {
        // Structure changes are rare and invalidate every kept statement.
        Statement st(std::make_shared<Statement::Entry>());
        st.query() = execPositional(bound, values);
        invalidateSchemaCache();
        return st;
    }
    return execPositionalCached(bound, values);
}

Database::Statement Database::execPositionalCached(const QString &sql, const QVariantList &values)
{
    return withReadRetry(sql, [&] { return execPositionalCachedOnce(sql, values); });
}

Database::Statement Database::execPositionalCachedOnce(
    const QString &sql, const QVariantList &values)
{
    if (values.isEmpty() && m_params.driver == DriverKind::Postgres) {
        // Nothing to bind: the text runs as it is in one round trip, where keeping it
        // prepared would cost a PREPARE the first time and save nothing after.
        Statement st(std::make_shared<Statement::Entry>());
        st.query() = execPositional(sql, values);
        return st;
    }
    std::shared_ptr<Statement::Entry> entry = m_statements.value(sql);
    RunMode mode = RunMode::Prepared;
    if (!entry || entry->busy) {
        // A statement still being read (a nested run of the same text) keeps
        // its rows: this run gets a statement of its own.
        const bool keep = !entry;
        entry = std::make_shared<Statement::Entry>();
        entry->query = QSqlQuery(connection());
        entry->query.setForwardOnly(m_params.driver == DriverKind::Sqlite);
        mode = RunMode::Prepare;
        if (keep) {
            if (m_statements.size() >= 256)
                m_statements.clear();
            m_statements.insert(sql, entry);
        }
    }
    entry->busy = true;
    Statement st(entry);
    try {
        run(entry->query, sql, values, mode);
    } catch (...) {
        // A statement that failed is prepared again next time.
        if (m_statements.value(sql) == entry)
            m_statements.remove(sql);
        throw;
    }
    return st;
}

Database::Statement::~Statement()
{
    if (!m_entry)
        return;
    m_entry->query.finish();
    m_entry->busy = false;
}

void Database::run(QSqlQuery &q, const QString &sql, const QVariantList &values, RunMode mode)
{
    // On PostgreSQL a failed statement spoils the whole transaction: a
    // savepoint keeps the transaction usable, as on the original engine.
    const bool guard
        = m_params.driver == DriverKind::Postgres && inAnyTransaction() && m_statementSavepoints;
    if (guard)
        QSqlQuery(connection()).exec(QStringLiteral("SAVEPOINT pos_stmt"));
    bool ok = false;
    if (mode == RunMode::Direct) {
        ok = q.exec(sql);
    } else {
        ok = mode == RunMode::Prepared || q.prepare(sql);
        if (ok) {
            for (qsizetype i = 0; i < values.size(); ++i)
                q.bindValue(int(i), SqlDialect::toDb(values.at(i), m_params.driver));
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError err = q.lastError();
        if (isConnectionLoss(err)) {
            // The statement and the server log keep the details; the user reads the notice.
            const QString detail = err.text().trimmed().isEmpty()
                ? QStringLiteral("nessun collegamento al server")
                : err.text().trimmed();
            qWarning("Database %s: %s in: %s", qPrintable(m_params.name), qPrintable(detail),
                qPrintable(sql.left(400)));
            markLost(detail);
            throwLost(detail);
        }
        if (guard) {
            QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK TO SAVEPOINT pos_stmt"));
            ++m_transactionEpoch;
        }
        throwFailure(QStringLiteral("exec"), err, sql);
    }
    if (guard)
        QSqlQuery(connection()).exec(QStringLiteral("RELEASE SAVEPOINT pos_stmt"));
}

QStringList Database::tableNames() const
{
    if (!m_tableCache.isEmpty())
        return m_tableCache;
    auto *self = const_cast<Database *>(this);
    QSqlQuery q = m_params.driver == DriverKind::Sqlite
        ? self->execPositional(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') "
                           "AND name NOT LIKE 'sqlite_%' ORDER BY name"),
            {})
        // The relations that information_schema.tables lists, read from the
        // catalogue itself: the view costs tens of milliseconds per connection.
        : self->execPositional(
            QStringLiteral(
                "SELECT c.relname FROM pg_class c "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "WHERE n.nspname = ? AND c.relkind IN ('r', 'v', 'f', 'p') "
                "AND (pg_has_role(c.relowner, 'USAGE') "
                "OR has_table_privilege(c.oid, "
                "'SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER') "
                "OR has_any_column_privilege(c.oid, 'SELECT, INSERT, UPDATE, REFERENCES')) "
                "ORDER BY c.relname"),
            {m_params.schema});
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    m_tableCache = names;
    return names;
}

QString Database::tableName(const QString &table) const
{
    QString name = table;
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    const QString key = name.toLower();
    if (const auto it = m_tableByLower.constFind(key); it != m_tableByLower.constEnd())
        return *it;
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The second time for a table created since the cache was filled.
        if (attempt == 1)
            m_tableCache.clear();
        m_tableByLower.clear();
        for (const QString &t : tableNames()) {
            if (!m_tableByLower.contains(t.toLower()))
                m_tableByLower.insert(t.toLower(), t);
        }
        if (const auto it = m_tableByLower.constFind(key); it != m_tableByLower.constEnd())
            return *it;
    }
    return {};
}

QString Database::storedTableName(const QString &table, const char *operation) const
{
    const QString name = tableName(table);
    if (name.isEmpty())
        throw DbError(fail(QString::fromLatin1(operation),
            QStringLiteral("tabella \"%1\" non trovata").arg(table)));
    return name;
}

bool Database::hasTable(const QString &table) const
{
    return !tableName(table).isEmpty();
}

QList<ColumnInfo> Database::columns(const QString &table) const
{
    return shape(storedTableName(table, "columns")).columns;
}

Database::TableShape Database::shapeOf(const StoredTable &stored, bool withIndexes)
{
    TableShape shape;
    shape.stored = stored;
    for (const StoredColumn &c : stored.columns)
        shape.columns << ColumnInfo {c.name, c.kind, c.size};
    shape.primaryKey = stored.primaryKey;
    for (const StoredIndex &i : stored.indexes) {
        IndexInfo ix;
        ix.name = i.name;
        ix.fields = i.fields;
        ix.unique = i.unique;
        ix.primary = i.primary;
        ix.caseInsensitive = i.caseInsensitive;
        shape.indexes << ix;
    }
    shape.indexesRead = withIndexes;
    return shape;
}

const Database::TableShape &Database::shape(const QString &storedName) const
{
    const QString key = storedName.toLower();
    if (m_params.driver == DriverKind::Sqlite) {
        auto it = m_shapes.constFind(key);
        if (it == m_shapes.constEnd()) {
            const QList<StoredTable> read = SqlDialect::readStructure(
                connection(), m_params.driver, {}, storedName, SqlDialect::StructureDetail::Kinds);
            it = m_shapes.insert(key, shapeOf(read.value(0), false));
        }
        return *it;
    }
    // The back office opens dozens of tables at start: one read of the whole
    // schema costs less than two round trips for each of them.
    if (!m_catalogueRead)
        readPostgresCatalogue();
    auto it = m_shapes.constFind(key);
    if (it == m_shapes.constEnd()) {
        // A table another connection created since the catalogue was read.
        readPostgresCatalogue();
        it = m_shapes.constFind(key);
        if (it == m_shapes.constEnd())
            it = m_shapes.insert(key, shapeOf(StoredTable(), true));
    }
    return *it;
}

const Database::TableShape &Database::shapeWithIndexes(const QString &storedName) const
{
    const TableShape &s = shape(storedName);
    return s.indexesRead ? s : fullShape(storedName);
}

const Database::TableShape &Database::fullShape(const QString &storedName) const
{
    const TableShape &s = shape(storedName);
    if (s.full)
        return s;
    const QList<StoredTable> read = SqlDialect::readStructure(connection(), m_params.driver,
        m_params.driver == DriverKind::Postgres ? m_params.schema : QString(), storedName,
        SqlDialect::StructureDetail::Full);
    TableShape &kept = m_shapes[storedName.toLower()];
    kept = shapeOf(read.value(0), true);
    kept.full = true;
    return kept;
}

void Database::readPostgresCatalogue() const
{
    m_shapes.clear();
    for (const StoredTable &t : SqlDialect::readStructure(connection(), m_params.driver,
             m_params.schema, {}, SqlDialect::StructureDetail::Kinds))
        m_shapes.insert(t.name.toLower(), shapeOf(t, true));
    m_catalogueRead = true;
}

const QHash<QString, ColumnInfo> &Database::columnsByUpperName(const QString &table) const
{
    auto it = m_columnsByUpper.constFind(table);
    if (it != m_columnsByUpper.constEnd())
        return *it;
    QHash<QString, ColumnInfo> byName;
    if (hasTable(table)) {
        for (const ColumnInfo &c : columns(table))
            byName.insert(c.name.toUpper(), c);
    }
    return *m_columnsByUpper.insert(table, byName);
}

QStringList Database::primaryKey(const QString &table) const
{
    return shape(storedTableName(table, "columns")).primaryKey;
}

QList<IndexInfo> Database::indexes(const QString &table) const
{
    return shapeWithIndexes(storedTableName(table, "indexes")).indexes;
}

StoredTable Database::structure(const QString &table) const
{
    return fullShape(storedTableName(table, "structure")).stored;
}

void Database::refreshStatistics(const QStringList &tables)
{
    if (m_params.driver != DriverKind::Postgres)
        return;
    QStringList names;
    for (const QString &table : tables) {
        // Stored names are plain identifiers; quoted for the letter case they keep.
        const QString stored = tableName(table);
        if (!stored.isEmpty())
            names << QLatin1Char('"') + stored + QLatin1Char('"');
    }
    if (!names.isEmpty())
        exec(QStringLiteral("ANALYZE ") + names.join(QStringLiteral(", ")));
}

void Database::invalidateSchemaCache() const
{
    // Kept statements may name a table whose structure changed.
    m_statements.clear();
    m_tableByLower.clear();
    m_shapes.clear();
    m_catalogueRead = false;
    m_columnsByUpper.clear();
    m_tableCache.clear();
    // A rollback takes the change back (PostgreSQL's DDL is transactional).
    if (inAnyTransaction())
        m_schemaChangedInTransaction = true;
}

void Database::startTransaction()
{
    if (m_userTransaction)
        throw DbError(fail(QStringLiteral("startTransaction"),
            QStringLiteral("transazione già aperta: le transazioni non si annidano")));
    if (m_lockTransaction || (m_locks && m_locks->count() > 0))
        throw DbError(fail(QStringLiteral("startTransaction"),
            QStringLiteral("righe in modifica su questa connessione: "
                           "confermare o annullare prima della transazione")));
    // IMMEDIATE takes SQLite's write lock now, so the transaction cannot fail
    // half way for another writer.
    execPositional(m_params.driver == DriverKind::Sqlite ? QStringLiteral("BEGIN IMMEDIATE")
                                                         : QStringLiteral("BEGIN"),
        {});
    m_userTransaction = true;
    countTransactions();
    ++m_transactionEpoch;
}

void Database::commit()
{
    if (!m_userTransaction)
        throw DbError(fail(QStringLiteral("commit"), QStringLiteral("nessuna transazione aperta")));
    m_userTransaction = false;
    countTransactions();
    ++m_transactionEpoch;
    const bool schemaChanged = m_schemaChangedInTransaction;
    m_schemaChangedInTransaction = false;
    if (m_transactionLost) {
        // Gone with the link before it was committed: nothing of it was stored.
        m_transactionLost = false;
        if (schemaChanged)
            invalidateSchemaCache();
        emit rolledBack();
        throwLost(QStringLiteral("transazione non confermata"));
    }
    try {
        execPositional(QStringLiteral("COMMIT"), {});
    } catch (const ConnectionLostError &e) {
        // The link broke during the commit itself: stored or not, nobody can say.
        if (schemaChanged)
            invalidateSchemaCache();
        emit rolledBack();
        throw ConnectionLostError(QString::fromUtf8(e.what()), e.nativeCode(), true);
    } catch (...) {
        QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
        if (schemaChanged)
            invalidateSchemaCache();
        m_locks->transactionEnded();
        emit rolledBack();
        throw;
    }
    m_locks->transactionEnded();
    emit committed();
}

void Database::rollback()
{
    if (!m_userTransaction)
        throw DbError(
            fail(QStringLiteral("rollback"), QStringLiteral("nessuna transazione aperta")));
    m_userTransaction = false;
    countTransactions();
    ++m_transactionEpoch;
    const bool schemaChanged = m_schemaChangedInTransaction;
    m_schemaChangedInTransaction = false;
    if (schemaChanged)
        invalidateSchemaCache();
    if (m_transactionLost || m_lost) {
        // The server dropped the transaction with the link: nothing left to undo.
        m_transactionLost = false;
        emit rolledBack();
        return;
    }
    try {
        execPositional(QStringLiteral("ROLLBACK"), {});
    } catch (const ConnectionLostError &) {
        // Gone with the link: the server undid the transaction, as a rollback would.
        m_transactionLost = false;
        emit rolledBack();
        return;
    } catch (...) {
        m_locks->transactionEnded();
        emit rolledBack();
        throw;
    }
    m_locks->transactionEnded();
    emit rolledBack();
}

void Database::flushTable(const QString &table)
{
    // In WAL mode a commit is visible to every other connection at once and,
    // with synchronous=FULL, on disk: a checkpoint here would only copy the
    // log into the database file on every write. SQLite checkpoints by itself.
    Q_UNUSED(table);
}
