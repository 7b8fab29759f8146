#include "TDmArchiviazione.h"

#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "SchemaBuilder.h"
#include "SqlDialect.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlQuery>
#include <QThread>
#include <functional>

namespace {

const QString kHistoryAlias = QStringLiteral("CUVOSTORICO");
// The batch in progress of a move between two SQLite files, in its live database.
const QString kMarker = QStringLiteral("STORICO_IN_CORSO");

// The sale tables as the history names them, with their catalogue names.
struct SaleTable {
    const char *catalogue;
    const char *history;
};
constexpr SaleTable kHeader {"Venditat", "VenditaT"};
constexpr SaleTable kLines {"Venditad", "VenditaD"};
constexpr SaleTable kVariants {"M_Varianti", "M_Varianti"};

// The invoice and payment tables of steps 1 to 3, each with the date of its period.
struct DatedTable {
    int passo;
    const char *table;
    const char *dateField;
    bool timestamp;
};
constexpr DatedTable kDatedTables[] = {
    {TDmArchiviazione::Fatture, "M_FatturaT", "DATAOPERAZIONE", false},
    {TDmArchiviazione::Fatture, "M_FatturaD", "DATAOPERAZIONE", false},
    {TDmArchiviazione::FattureVersamenti, "M_FatturaTVersa", "DATAOPERAZIONE", false},
    {TDmArchiviazione::FattureVersamenti, "M_FatturaDVersa", "DATAOPERAZIONE", false},
    {TDmArchiviazione::Versamenti, "Versamenti", "DATAORAINSERIMENTO", true},
};

const DatedTable *datedTable(const QString &table)
{
    for (const DatedTable &t : kDatedTables) {
        if (table == QLatin1String(t.table))
            return &t;
    }
    return nullptr;
}

// The rows from `dal` to `al`, both days whole: the condition on the date field (with its
// table's alias, when the statement has one) and the bounds it binds. A timestamp stops
// before midnight after `al`.
struct PeriodCondition {
    QString condition;
    QVariantMap period;
};
PeriodCondition periodCondition(
    const QString &field, bool timestamp, const QDate &dal, const QDate &al)
{
    if (timestamp)
        return {QStringLiteral("%1 >= :DA AND %1 < :A").arg(field),
            {{QStringLiteral("DA"), QDateTime(dal, QTime(0, 0))},
                {QStringLiteral("A"), QDateTime(al.addDays(1), QTime(0, 0))}}};
    return {QStringLiteral("%1 >= :DA AND %1 <= :A").arg(field),
        {{QStringLiteral("DA"), dal}, {QStringLiteral("A"), al}}};
}

QString historyBaseName(const QString &catalogueName)
{
    for (const SaleTable &t : {kHeader, kLines, kVariants}) {
        if (catalogueName.compare(QLatin1String(t.catalogue), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.history);
    }
    return catalogueName;
}

const TableDef &catalogueTable(const QString &table, bool cp)
{
    const TableDef *def
        = Catalogue::instance().table(QLatin1String(cp ? Alias::Prova : Alias::Mat), table);
    if (!def)
        throw DbError(
            operationMessage(QStringLiteral("TDmArchiviazione"), QStringLiteral("PreparaTabelle"),
                QStringLiteral("tabella %1 sconosciuta al catalogo").arg(table)));
    return *def;
}

// "t.A, t.B, ..." or "A, B, ..." of a table's fields.
QString columnList(const TableDef &def, const QString &prefix = {})
{
    QStringList l;
    for (const FieldDef &f : def.fields)
        l << prefix + f.name;
    return l.join(QStringLiteral(", "));
}

// "d.K1 = s.K1 AND ..." over the table's key.
QString keyMatch(const TableDef &def, const QString &left, const QString &right)
{
    QStringList l;
    for (const QString &k : def.primaryKey)
        l << QStringLiteral("%1.%2 = %3.%2").arg(left, k, right);
    return l.join(QStringLiteral(" AND "));
}

// "t.K1, t.K2" of the table's key; "(t.K1, t.K2)" as one value.
QString keyColumns(const TableDef &def, const QString &prefix)
{
    QStringList l;
    for (const QString &k : def.primaryKey)
        l << prefix + k;
    return l.join(QStringLiteral(", "));
}

QString keyTuple(const TableDef &def, const QString &prefix)
{
    return QLatin1Char('(') + keyColumns(def, prefix) + QLatin1Char(')');
}

// True of the row `row` (an alias of the statement) when `other` holds a row of the same
// key with every field alike, null to null (SQLite's IS; the comparisons run on SQLite
// only).
QString sameRow(const TableDef &def, const QString &row, const QString &other)
{
    QStringList alike;
    for (const FieldDef &f : def.fields)
        alike << QStringLiteral("o.%1 IS %2.%1").arg(f.name, row);
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 o WHERE %2 AND %3)")
        .arg(other, keyMatch(def, QStringLiteral("o"), row), alike.join(QStringLiteral(" AND ")));
}

// Times a batch is tried when another program's writes keep conflicting with it.
constexpr int kConflictAttempts = 20;

// A transaction given up for a concurrent write to its rows (PostgreSQL: a serialization
// failure or a deadlock); done again it goes through.
bool isConflict(const DbError &e)
{
    return e.nativeCode() == QLatin1String("40001") || e.nativeCode() == QLatin1String("40P01");
}

void throwStep(const QString &operation, const QString &text, const std::exception &cause)
{
    throw DbError(operationMessage(QStringLiteral("TDmArchiviazione"), operation, text, cause));
}

} // namespace

TDmArchiviazione::TDmArchiviazione(Database &working, Database *prova, QObject *parent)
    : QObject(parent)
    , m_working(working)
    , m_prova(prova)
{
}

TDmArchiviazione::~TDmArchiviazione() = default;

// SQLite: a lock file beside the working database (a dead holder's lock is taken over);
// PostgreSQL: an advisory lock of the working connection's session (a dead holder's
// session ends with it).
struct TDmArchiviazione::RunLock {
    std::unique_ptr<QLockFile> file;
    Database *db = nullptr;
    QString key;

    ~RunLock()
    {
        if (db) {
            closeInDestructor("TDmArchiviazione", [this] {
                db->exec(QStringLiteral("SELECT pg_advisory_unlock(hashtext(:K)) AS OK"),
                    {{QStringLiteral("K"), key}});
            });
        }
    }
};

bool TDmArchiviazione::lockRun()
{
    if (m_lock)
        return true;
    auto lock = std::make_unique<RunLock>();
    if (m_working.driver() == DriverKind::Sqlite) {
        lock->file = std::make_unique<QLockFile>(
            m_working.filePath() + QStringLiteral(".archiviazione.lock"));
        lock->file->setStaleLockTime(0);
        if (!lock->file->tryLock(0)) {
            if (lock->file->error() == QLockFile::LockFailedError)
                return false;
            throw DbError(
                operationMessage(QStringLiteral("TDmArchiviazione"), QStringLiteral("Start"),
                    QStringLiteral("impossibile creare %1")
                        .arg(QDir::toNativeSeparators(lock->file->fileName()))));
        }
    } else {
        const QString key = QStringLiteral("archiviazione:") + m_working.schema();
        QSqlQuery q
            = m_working.exec(QStringLiteral("SELECT pg_try_advisory_lock(hashtext(:K)) AS OK"),
                {{QStringLiteral("K"), key}});
        if (!q.next() || !q.value(QStringLiteral("OK")).toBool())
            return false;
        lock->db = &m_working;
        lock->key = key;
    }
    m_lock = std::move(lock);
    return true;
}

void TDmArchiviazione::unlockRun()
{
    m_lock.reset();
}

QString TDmArchiviazione::TestoPasso(int passo)
{
    static const char *const texts[]
        = {"Vendite", "Fatture", "Fatture versamenti", "Versamenti", "Vendite CP"};
    return passo >= 0 && passo < NumeroPassi ? QString::fromLatin1(texts[passo]) : QString();
}

QString TDmArchiviazione::NomeTabellaStorico(const QString &name, Direzione direzione, int anno)
{
    const QString suffix = QStringLiteral("_%1").arg(anno);
    if (direzione == Direzione::Archiviazione)
        return name + suffix;
    QString n = name;
    if (n.endsWith(suffix))
        n.chop(suffix.size());
    const qsizetype cp = n.indexOf(QLatin1String("CP"));
    return cp >= 0 ? n.left(cp) : n;
}

QList<TDmArchiviazione::PeriodoAnno> TDmArchiviazione::AnniDelPeriodo(
    const QDate &dal, const QDate &al)
{
    QList<PeriodoAnno> anni;
    if (!dal.isValid() || !al.isValid() || al < dal)
        return anni;
    for (int y = dal.year(); y <= al.year(); ++y)
        anni.append(
            {y, y == dal.year() ? dal : QDate(y, 1, 1), y == al.year() ? al : QDate(y, 12, 31)});
    return anni;
}

AliasParams TDmArchiviazione::HistoryParams(const AliasParams &working, const QString &folder)
{
    AliasParams p;
    p.name = kHistoryAlias;
    p.driver = working.driver;
    if (working.driver == DriverKind::Sqlite) {
        p.path = QDir::cleanPath(QDir(folder).absolutePath());
        p.fileName = QStringLiteral("storico.db");
    } else {
        p.host = working.host;
        p.port = working.port;
        p.database = working.database;
        p.user = working.user;
        p.password = working.password;
        p.schema = working.schema.toLower() + QStringLiteral("_storico");
    }
    return p;
}

QString TDmArchiviazione::DefaultFolder(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("ArcBackup")) + QLatin1Char('/');
}

void TDmArchiviazione::openHistory(const QString &folder, bool create)
{
    const AliasParams params = HistoryParams(m_working.params(), folder);
    m_history.reset();
    const bool sqlite = params.driver == DriverKind::Sqlite;
    const bool haveHistory = !sqlite || QFileInfo::exists(params.filePath());
    if (create && sqlite && !QDir().mkpath(params.path))
        throw DbError(QStringLiteral("Impossibile creare la cartella dello storico %1")
                          .arg(QDir::toNativeSeparators(params.path)));
    // A recovery from a folder without history finds nothing to bring back, and makes
    // no empty history file there either.
    if (!create && !haveHistory)
        return;
    m_history = std::make_unique<Database>(m_working.session());
    m_history->open(params);
    m_working.addAlias(params);
    if (m_prova)
        m_prova->addAlias(params);
    if (sqlite) {
        // The live connections attach the history now (a name of its alias is enough),
        // and every commit there reaches the disk before the rows it took are deleted
        // from their source.
        for (Database *db : {&m_working, m_prova}) {
            if (db) {
                db->translate(QStringLiteral("SELECT 1 FROM :%1:sqlite_master").arg(kHistoryAlias));
                db->exec(QStringLiteral("PRAGMA %1.synchronous=FULL").arg(kHistoryAlias.toLower()));
            }
        }
    }
}

void TDmArchiviazione::CompletaSospesi()
{
    const bool locked = m_lock != nullptr;
    if (!lockRun())
        return;
    try {
        completeNoted();
    } catch (...) {
        if (!locked)
            unlockRun();
        throw;
    }
    if (!locked)
        unlockRun();
}

void TDmArchiviazione::completeNoted()
{
    for (Database *db : {&m_working, m_prova}) {
        if (!db || db->params().driver != DriverKind::Sqlite)
            continue;
        // Another program may have made the note's table since this one last looked.
        db->invalidateSchemaCache();
        if (!db->hasTable(kMarker))
            continue;
        QSqlQuery q = db->exec(QStringLiteral("SELECT DIREZIONE, PASSO, ANNO, DAL, AL, TABELLA, "
                                              "CARTELLA FROM %1")
                                   .arg(kMarker));
        if (!q.next())
            continue;
        Batch b;
        b.direzione = q.value(QStringLiteral("DIREZIONE")).toInt() == 1 ? Direzione::Recupero
                                                                        : Direzione::Archiviazione;
        b.passo = q.value(QStringLiteral("PASSO")).toInt();
        b.anno = q.value(QStringLiteral("ANNO")).toInt();
        b.dal = QDate::fromString(q.value(QStringLiteral("DAL")).toString(), Qt::ISODate);
        b.al = QDate::fromString(q.value(QStringLiteral("AL")).toString(), Qt::ISODate);
        b.table = q.value(QStringLiteral("TABELLA")).toString();
        const QString folder = q.value(QStringLiteral("CARTELLA")).toString();
        q.finish();
        // A batch of the test bills is noted in their database: it needs them open.
        const bool mine = (b.passo == VenditeCP) == (db == m_prova);
        if (b.passo < 0 || b.passo >= NumeroPassi || !b.dal.isValid() || !b.al.isValid() || !mine) {
            db->exec(QStringLiteral("DELETE FROM %1").arg(kMarker));
            continue;
        }
        openHistory(folder, false);
        if (!m_history) {
            // No history: nothing was copied there nor deleted from it.
            db->exec(QStringLiteral("DELETE FROM %1").arg(kMarker));
            continue;
        }
        moveBatch(b);
    }
}

TDmArchiviazione::Conteggio TDmArchiviazione::ContaVendite(
    const QDate &dal, const QDate &al, const QString &folder, Direzione direzione)
{
    Conteggio c;
    const QList<PeriodoAnno> anni = AnniDelPeriodo(dal, al);
    if (anni.isEmpty())
        return c;
    const QString header = QLatin1String(kHeader.catalogue);
    if (direzione == Direzione::Archiviazione) {
        c.vendite = countHeaders(m_working, header, dal, al);
        c.venditeCP = m_prova ? countHeaders(*m_prova, header, dal, al) : 0;
        return c;
    }
    openHistory(folder, false);
    if (!m_history)
        return c;
    for (const PeriodoAnno &y : anni) {
        if (historyHas(header, false, y.anno))
            c.vendite += countHeaders(m_working, historyName(header, false, y.anno), y.dal, y.al);
        if (m_prova && historyHas(header, true, y.anno))
            c.venditeCP += countHeaders(*m_prova, historyName(header, true, y.anno), y.dal, y.al);
    }
    return c;
}

void TDmArchiviazione::Start(
    const QDate &dal, const QDate &al, const QString &folder, Direzione direzione)
{
    if (m_running)
        throw RefusedError(operationMessage(QStringLiteral("TDmArchiviazione"),
            QStringLiteral("Start"), QStringLiteral("un'elaborazione è già in corso")));
    m_anni = AnniDelPeriodo(dal, al);
    if (m_anni.isEmpty())
        throw RefusedError(QStringLiteral("Il periodo non è valido: la data \"Al\" precede la "
                                          "data \"Dal\" o manca"));
    if (!lockRun())
        throw RefusedError(QStringLiteral("Un'archiviazione o un recupero dello storico è già "
                                          "in corso su questo archivio: riprovare al termine"));
    try {
        completeNoted();
        m_direzione = direzione;
        m_folder = folder;
        openHistory(folder, direzione == Direzione::Archiviazione);
    } catch (...) {
        unlockRun();
        throw;
    }
    m_anno = -1;
    m_slices.clear();
    m_slice = 0;
    m_annulla = false;
    m_righe = 0;
    m_spostate.clear();
    m_running = true;
}

void TDmArchiviazione::Run(
    const QDate &dal, const QDate &al, const QString &folder, Direzione direzione)
{
    Start(dal, al, folder, direzione);
    while (Step()) { }
}

bool TDmArchiviazione::Step()
{
    if (!m_running)
        return false;
    if (m_annulla) {
        if (m_slice < m_slices.size() && (m_started || !m_slices.at(m_slice).first))
            emit passoFinished(m_slices.at(m_slice).passo, true);
        endRun();
        return false;
    }
    if (m_slice >= m_slices.size()) {
        if (++m_anno >= m_anni.size()) {
            endRun();
            return false;
        }
        planYear();
        emit annoStarted(m_anni.at(m_anno).anno);
        emit totaleProgress(0);
        return true;
    }
    Slice &s = m_slices[m_slice];
    bool done = false;
    try {
        done = runSlice(s);
    } catch (...) {
        endRun();
        throw;
    }
    if (!done)
        return true;
    if (s.last) {
        if (s.passo == Vendite)
            m_totale = 3;
        else if (s.passo == VenditeCP)
            m_totale = 8;
        emit totaleProgress(m_totale);
        emit passoFinished(s.passo, false);
    }
    ++m_slice;
    m_started = false;
    return true;
}

void TDmArchiviazione::endRun()
{
    unlockRun();
    m_running = false;
    m_started = false;
    m_slices.clear();
    m_slice = 0;
    emit finished(m_annulla);
}

void TDmArchiviazione::planYear()
{
    const PeriodoAnno &y = m_anni.at(m_anno);
    m_slices.clear();
    m_slice = 0;
    m_started = false;
    m_totale = 0;
    auto addSales = [&](int passo) {
        m_slices.append({passo, y.dal, y.al, QString(), true, true, false});
    };
    addSales(Vendite);
    for (int passo = Fatture; passo <= Versamenti; ++passo) {
        QList<const DatedTable *> tables;
        for (const DatedTable &t : kDatedTables) {
            if (t.passo == passo)
                tables << &t;
        }
        for (qsizetype i = 0; i < tables.size(); ++i)
            m_slices.append({passo, y.dal, y.al, QLatin1String(tables.at(i)->table), i == 0,
                i == tables.size() - 1, false});
    }
    addSales(VenditeCP);
}

Database &TDmArchiviazione::salesDb(int passo) const
{
    return passo == VenditeCP ? *m_prova : m_working;
}

QString TDmArchiviazione::historyName(const QString &table, bool cp, int anno) const
{
    const QString base = historyBaseName(table) + (cp ? QStringLiteral("CP") : QString());
    return QStringLiteral(":%1:%2").arg(
        kHistoryAlias, NomeTabellaStorico(base, Direzione::Archiviazione, anno));
}

QString TDmArchiviazione::historyName(const QString &table, bool cp) const
{
    return historyName(table, cp, m_anni.at(m_anno).anno);
}

bool TDmArchiviazione::historyHas(const QString &table, bool cp, int anno) const
{
    if (!m_history)
        return false;
    const QString name = historyName(table, cp, anno).section(QLatin1Char(':'), 2);
    return m_history->hasTable(name);
}

void TDmArchiviazione::ensureHistoryTable(const QString &table, bool cp)
{
    const QString name = historyName(table, cp).section(QLatin1Char(':'), 2);
    if (!m_history->hasTable(name)) {
        TableDef def = catalogueTable(table, cp);
        def.name = name;
        def.aliases = {kHistoryAlias};
        try {
            SchemaBuilder builder(*m_history);
            builder.createTables({&def});
        } catch (const std::exception &e) {
            throwStep(QStringLiteral("CreaTabellaStorico"),
                QStringLiteral("tabella %1 non creata").arg(name), e);
        }
        m_history->invalidateSchemaCache();
    }
}

int TDmArchiviazione::countHeaders(
    Database &db, const QString &headerTable, const QDate &dal, const QDate &al)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM %1 "
                                         "WHERE DATAINSERIMENTO >= :DA AND DATAINSERIMENTO < :A")
                              .arg(headerTable),
        {{QStringLiteral("DA"), QDateTime(dal, QTime(0, 0))},
            {QStringLiteral("A"), QDateTime(al.addDays(1), QTime(0, 0))}});
    return q.next() ? q.value(QStringLiteral("N")).toInt() : 0;
}

bool TDmArchiviazione::runSlice(const Slice &slice)
{
    const bool sales = slice.passo == Vendite || slice.passo == VenditeCP;
    const bool starting = !m_started;
    m_started = true;
    if (starting && slice.first) {
        m_cursor = slice.dal.addDays(-1);
        emit passoStarted(slice.passo);
        if (sales) {
            m_venditeFatte = 0;
            m_venditeTotale = 0;
        }
        // Whether the step has anything to do is seen once, at its start; the
        // history tables it needs are made then, outside any transaction.
        bool skip = false;
        const bool cp = slice.passo == VenditeCP;
        const bool archiving = m_direzione == Direzione::Archiviazione;
        if (sales) {
            const QString header = QLatin1String(kHeader.catalogue);
            if ((cp && !m_prova)
                || (!archiving && !historyHas(header, cp, m_anni.at(m_anno).anno))) {
                skip = true;
            } else {
                const PeriodoAnno &y = m_anni.at(m_anno);
                Database &db = salesDb(slice.passo);
                m_venditeTotale
                    = countHeaders(db, archiving ? header : historyName(header, cp), y.dal, y.al);
                skip = m_venditeTotale == 0;
                if (!skip && archiving) {
                    for (const SaleTable &t : {kHeader, kLines, kVariants})
                        ensureHistoryTable(QLatin1String(t.catalogue), cp);
                }
            }
            emit venditeProgress(0, m_venditeTotale);
        }
        if (sales) {
            m_slices[m_slice].skip = skip;
            // The step's start is a step of its own, so the operator sees it begin.
            return skip;
        }
    }
    if (slice.skip)
        return true;
    if (sales)
        return runSales(slice);
    runTable(slice);
    return true;
}

bool TDmArchiviazione::runSales(const Slice &slice)
{
    const bool cp = slice.passo == VenditeCP;
    const bool archiving = m_direzione == Direzione::Archiviazione;
    Database &db = salesDb(slice.passo);
    const QString header = QLatin1String(kHeader.catalogue);
    const QString source = archiving ? header : historyName(header, cp);
    // The next day with sales: the empty days of the period cost one look-up in all.
    QSqlQuery next
        = db.exec(QStringLiteral("SELECT MIN(t.DATAINSERIMENTO) AS D FROM %1 t "
                                 "WHERE t.DATAINSERIMENTO >= :DA AND t.DATAINSERIMENTO < :A")
                      .arg(source),
            {{QStringLiteral("DA"), QDateTime(m_cursor.addDays(1), QTime(0, 0))},
                {QStringLiteral("A"), QDateTime(slice.al.addDays(1), QTime(0, 0))}});
    const QDateTime first = next.next()
        ? SqlDialect::fromDb(next.value(QStringLiteral("D")), FieldKind::Timestamp).toDateTime()
        : QDateTime();
    next.finish();
    if (!first.isValid())
        return true;
    const QDate day = first.date();
    m_cursor = day;
    const qint64 headers
        = moveBatch({m_direzione, slice.passo, m_anni.at(m_anno).anno, day, day, QString()});
    m_venditeFatte += int(headers);
    emit venditeProgress(m_venditeFatte, m_venditeTotale);
    return day >= slice.al;
}

void TDmArchiviazione::runTable(const Slice &slice)
{
    const DatedTable *t = datedTable(slice.table);
    const bool archiving = m_direzione == Direzione::Archiviazione;
    const QString table = slice.table;
    const int anno = m_anni.at(m_anno).anno;
    auto advance = [this] {
        ++m_totale;
        emit totaleProgress(m_totale);
    };
    if (!archiving && !historyHas(table, false, anno)) {
        advance();
        return;
    }
    const QString source = archiving ? table : historyName(table, false);
    const PeriodCondition inPeriod
        = periodCondition(QLatin1String(t->dateField), t->timestamp, slice.dal, slice.al);
    QSqlQuery count = m_working.exec(
        QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(source, inPeriod.condition),
        inPeriod.period);
    const bool empty = !count.next() || count.value(QStringLiteral("N")).toInt() == 0;
    count.finish();
    if (empty) {
        advance();
        return;
    }
    if (archiving)
        ensureHistoryTable(table, false);
    moveBatch({m_direzione, slice.passo, anno, slice.dal, slice.al, table});
    advance();
}

void TDmArchiviazione::count(int passo, const QString &table, qint64 rows)
{
    if (rows <= 0)
        return;
    m_righe += rows;
    for (Spostate &s : m_spostate) {
        if (s.passo == passo && s.tabella == table) {
            s.righe += rows;
            return;
        }
    }
    // A step's headers are told first, though their lines leave before them.
    qsizetype at = m_spostate.size();
    if (table == QLatin1String(kHeader.catalogue)) {
        for (qsizetype i = 0; i < m_spostate.size(); ++i) {
            if (m_spostate.at(i).passo == passo) {
                at = i;
                break;
            }
        }
    }
    m_spostate.insert(at, {passo, table, rows});
}

// The statements of a batch and what they bind: the copies commit in the destination, the
// deletes in the source.
struct TDmArchiviazione::BatchStatements {
    struct Statement {
        QString sql;
        QString counted; // the working table whose moved rows it counts, or empty
    };
    QList<Statement> copies, deletes;
    QVariantMap period;
    QString operation;
    QString sourceTable;
};

QString TDmArchiviazione::sourceOf(const Batch &b, const QString &table) const
{
    return b.direzione == Direzione::Archiviazione
        ? table
        : historyName(table, b.passo == VenditeCP, b.anno);
}

QString TDmArchiviazione::destinationOf(const Batch &b, const QString &table) const
{
    return b.direzione == Direzione::Archiviazione
        ? historyName(table, b.passo == VenditeCP, b.anno)
        : table;
}

namespace {

// "a.PROGRESSIVO = b.PROGRESSIVO AND a.FRAZIONAMENTO = b.FRAZIONAMENTO": one sale's rows.
QString saleKey(const QString &left, const QString &right)
{
    return QStringLiteral("%1.PROGRESSIVO = %2.PROGRESSIVO AND "
                          "%1.FRAZIONAMENTO = %2.FRAZIONAMENTO")
        .arg(left, right);
}

} // namespace

// Other programs go on writing the live tables while a batch moves; the history tables are
// written by the archiving alone. So wherever a row is in both places, the live one is the
// latest:
// - an archiving copies every live row of the batch, in place of an older copy the history
//   may hold, and deletes from the live tables only the rows that are still as it copied
//   them. On PostgreSQL the copy and the delete read one snapshot (see commitBatch), which
//   is that check. On SQLite the delete commits apart from the copy and compares: a row
//   goes only when the history holds it alike, a sale only when its header, lines and
//   variants all are. A row written meanwhile stays live, and the next run moves it with
//   its value;
// - a recovery copies only what the live tables lack, and deletes from the history the
//   rows (a sale: the whole sale) that the live tables hold.
TDmArchiviazione::BatchStatements TDmArchiviazione::saleStatements(const Batch &b, bool split) const
{
    const bool archiving = b.direzione == Direzione::Archiviazione;
    const bool cp = b.passo == VenditeCP;
    BatchStatements st;
    st.period = periodCondition(QStringLiteral("t.DATAINSERIMENTO"), true, b.dal, b.al).period;
    st.operation = cp ? QStringLiteral("ArchiviaVenditeCP") : QStringLiteral("ArchiviaVendite");
    st.sourceTable = sourceOf(b, QLatin1String(kHeader.catalogue));
    // Lines and variants whose history table is missing (a recovery) stay where they are.
    QStringList children;
    for (const SaleTable &t : {kLines, kVariants}) {
        const QString name = QLatin1String(t.catalogue);
        if (archiving || historyHas(name, cp, b.anno))
            children << name;
    }
    if (archiving)
        saleArchivingStatements(b, split, children, st);
    else
        saleRecoveryStatements(b, children, st);
    return st;
}

void TDmArchiviazione::saleArchivingStatements(
    const Batch &b, bool split, const QStringList &children, BatchStatements &st) const
{
    const bool cp = b.passo == VenditeCP;
    auto source = [&](const QString &table) { return sourceOf(b, table); };
    auto destination = [&](const QString &table) { return destinationOf(b, table); };
    const QString inPeriod
        = periodCondition(QStringLiteral("t.DATAINSERIMENTO"), true, b.dal, b.al).condition;
    const QString header = QLatin1String(kHeader.catalogue);
    const TableDef &headerDef = catalogueTable(header, cp);
    const QString t = QStringLiteral("t");
    QString alike = sameRow(headerDef, t, destination(header));
    for (const QString &child : children)
        alike += saleChildArchivingStatements(b, split, child, st);
    st.copies.append(
        {QStringLiteral("DELETE FROM %1 AS d WHERE %2 IN (SELECT %3 FROM %4 t "
                        "WHERE %5)")
                .arg(destination(header), keyTuple(headerDef, QStringLiteral("d.")),
                    keyColumns(headerDef, QStringLiteral("t.")), source(header), inPeriod),
            QString()});
    st.copies.append(
        {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t WHERE %5")
                .arg(destination(header), columnList(headerDef),
                    columnList(headerDef, QStringLiteral("t.")), source(header), inPeriod),
            QString()});
    if (!split) {
        // The lines and variants first, found by their headers.
        st.deletes.append(
            {QStringLiteral("DELETE FROM %1 AS t WHERE %2").arg(source(header), inPeriod), header});
    } else {
        // The headers first: a sale leaves only when all of it is as it was copied.
        st.deletes.prepend({QStringLiteral("DELETE FROM %1 AS t WHERE %2 AND %3")
                                .arg(source(header), inPeriod, alike),
            header});
    }
}

QString TDmArchiviazione::saleChildArchivingStatements(
    const Batch &b, bool split, const QString &child, BatchStatements &st) const
{
    const bool cp = b.passo == VenditeCP;
    auto source = [&](const QString &table) { return sourceOf(b, table); };
    auto destination = [&](const QString &table) { return destinationOf(b, table); };
    const QString inPeriod
        = periodCondition(QStringLiteral("t.DATAINSERIMENTO"), true, b.dal, b.al).condition;
    const PeriodCondition soldHistory
        = periodCondition(QStringLiteral("h.DATAINSERIMENTO"), true, b.dal, b.al);
    const QString header = QLatin1String(kHeader.catalogue);
    const QString t = QStringLiteral("t");
    const TableDef &def = catalogueTable(child, cp);
    // The history's older copy of a live sale's lines goes: the sale is copied whole again.
    st.copies.append({QStringLiteral("DELETE FROM %1 AS d WHERE (d.PROGRESSIVO, "
                                     "d.FRAZIONAMENTO) IN (SELECT t.PROGRESSIVO, "
                                     "t.FRAZIONAMENTO FROM %2 t WHERE %3)")
                          .arg(destination(child), source(header), inPeriod),
        QString()});
    st.copies.append(
        {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t JOIN %5 c "
                        "ON %6 WHERE %7")
                .arg(destination(child), columnList(def), columnList(def, QStringLiteral("c.")),
                    source(header), source(child), saleKey(QStringLiteral("c"), t), inPeriod),
            QString()});
    // The sale's lines, live and in the history, are the same set.
    const QString ofSale = saleKey(QStringLiteral("x"), t);
    const QString alike = QStringLiteral(" AND (SELECT COUNT(*) FROM %1 x WHERE %3) = (SELECT "
                                         "COUNT(*) FROM %2 x WHERE %3) AND NOT EXISTS (SELECT 1 "
                                         "FROM %1 x WHERE %3 AND NOT %4)")
                              .arg(source(child), destination(child), ofSale,
                                  sameRow(def, QStringLiteral("x"), destination(child)));
    if (!split) {
        st.deletes.append({QStringLiteral("DELETE FROM %1 AS c WHERE (c.PROGRESSIVO, "
                                          "c.FRAZIONAMENTO) IN (SELECT t.PROGRESSIVO, "
                                          "t.FRAZIONAMENTO FROM %2 t WHERE %3)")
                               .arg(source(child), source(header), inPeriod),
            child});
        return alike;
    }
    // Once its header has gone, the sale's lines go as the history holds them.
    st.deletes.append({QStringLiteral("DELETE FROM %1 AS c WHERE (c.PROGRESSIVO, "
                                      "c.FRAZIONAMENTO) IN (SELECT h.PROGRESSIVO, "
                                      "h.FRAZIONAMENTO FROM %2 h WHERE %3 AND NOT "
                                      "EXISTS (SELECT 1 FROM %4 t WHERE %5)) AND %6")
                           .arg(source(child), destination(header), soldHistory.condition,
                               source(header), saleKey(t, QStringLiteral("h")),
                               sameRow(def, QStringLiteral("c"), destination(child))),
        child});
    return alike;
}

void TDmArchiviazione::saleRecoveryStatements(
    const Batch &b, const QStringList &children, BatchStatements &st) const
{
    const bool cp = b.passo == VenditeCP;
    auto source = [&](const QString &table) { return sourceOf(b, table); };
    auto destination = [&](const QString &table) { return destinationOf(b, table); };
    const QString inPeriod
        = periodCondition(QStringLiteral("t.DATAINSERIMENTO"), true, b.dal, b.al).condition;
    const QString header = QLatin1String(kHeader.catalogue);
    const TableDef &headerDef = catalogueTable(header, cp);
    const QString t = QStringLiteral("t");
    const QString live = QStringLiteral("EXISTS (SELECT 1 FROM %1 x WHERE %2)")
                             .arg(destination(header), saleKey(QStringLiteral("x"), t));
    for (const QString &child : children) {
        const TableDef &def = catalogueTable(child, cp);
        // A sale that is live already is not brought back over its latest state.
        st.copies.append(
            {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t JOIN %5 c ON %6 "
                            "WHERE %7 AND NOT %8 AND NOT EXISTS (SELECT 1 FROM %1 d "
                            "WHERE %9)")
                    .arg(destination(child), columnList(def), columnList(def, QStringLiteral("c.")),
                        source(header), source(child), saleKey(QStringLiteral("c"), t), inPeriod,
                        live, keyMatch(def, QStringLiteral("d"), QStringLiteral("c"))),
                QString()});
        st.deletes.append({QStringLiteral("DELETE FROM %1 AS c WHERE (c.PROGRESSIVO, "
                                          "c.FRAZIONAMENTO) IN (SELECT t.PROGRESSIVO, "
                                          "t.FRAZIONAMENTO FROM %2 t WHERE %3 AND %4)")
                               .arg(source(child), source(header), inPeriod, live),
            child});
    }
    st.copies.append(
        {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t WHERE %5 AND "
                        "NOT %6")
                .arg(destination(header), columnList(headerDef),
                    columnList(headerDef, QStringLiteral("t.")), source(header), inPeriod, live),
            QString()});
    st.deletes.append(
        {QStringLiteral("DELETE FROM %1 AS t WHERE %2 AND %3").arg(source(header), inPeriod, live),
            header});
}

// The rows of one invoice or payment table in the period (a table the list knows).
TDmArchiviazione::BatchStatements TDmArchiviazione::tableStatements(
    const Batch &b, bool split) const
{
    const bool archiving = b.direzione == Direzione::Archiviazione;
    auto source = [&](const QString &table) { return sourceOf(b, table); };
    auto destination = [&](const QString &table) { return destinationOf(b, table); };
    const DatedTable *dt = datedTable(b.table);
    const PeriodCondition inPeriod = periodCondition(
        QStringLiteral("s.") + QLatin1String(dt->dateField), dt->timestamp, b.dal, b.al);
    const QString &condition = inPeriod.condition;
    BatchStatements st;
    st.period = inPeriod.period;
    const TableDef &def = catalogueTable(b.table, false);
    st.operation = QStringLiteral("CancellaRighe");
    st.sourceTable = source(b.table);
    const QString s = QStringLiteral("s");
    if (archiving) {
        st.copies.append(
            {QStringLiteral("DELETE FROM %1 AS d WHERE %2 IN (SELECT %3 FROM %4 s "
                            "WHERE %5)")
                    .arg(destination(b.table), keyTuple(def, QStringLiteral("d.")),
                        keyColumns(def, QStringLiteral("s.")), source(b.table), condition),
                QString()});
        st.copies.append(
            {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 s WHERE %5")
                    .arg(destination(b.table), columnList(def),
                        columnList(def, QStringLiteral("s.")), source(b.table), condition),
                QString()});
        st.deletes.append(
            {split ? QStringLiteral("DELETE FROM %1 AS s WHERE %2 AND %3")
                         .arg(source(b.table), condition, sameRow(def, s, destination(b.table)))
                   : QStringLiteral("DELETE FROM %1 AS s WHERE %2").arg(source(b.table), condition),
                b.table});
        return st;
    }
    const QString live = QStringLiteral("EXISTS (SELECT 1 FROM %1 d WHERE %2)")
                             .arg(destination(b.table), keyMatch(def, QStringLiteral("d"), s));
    st.copies.append(
        {QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 s WHERE %5 AND "
                        "NOT %6")
                .arg(destination(b.table), columnList(def), columnList(def, QStringLiteral("s.")),
                    source(b.table), condition, live),
            QString()});
    st.deletes.append({QStringLiteral("DELETE FROM %1 AS s WHERE %2 AND %3")
                           .arg(source(b.table), condition, live),
        b.table});
    return st;
}

// One transaction of the connection, writing one database file.
void TDmArchiviazione::commitFile(Database &db, const std::function<void()> &work)
{
    StatementSavepointsOff whole(db);
    Transaction tx(db);
    work();
    emit aboutToCommit();
    tx.commit();
}

QList<std::pair<QString, qint64>> TDmArchiviazione::commitBatch(
    Database &db, const Batch &b, bool split, const BatchStatements &st)
{
    const bool archiving = b.direzione == Direzione::Archiviazione;
    const QString &operation = st.operation;
    const QString &sourceTable = st.sourceTable;
    // The rows each statement moved, counted once the batch holds.
    QList<std::pair<QString, qint64>> pending;
    auto run = [&](const QList<BatchStatements::Statement> &statements) {
        for (const BatchStatements::Statement &s : statements) {
            QSqlQuery q = db.exec(s.sql, st.period);
            if (!s.counted.isEmpty())
                pending.append({s.counted, qMax(0, q.numRowsAffected())});
        }
    };
    auto writeNote = [&] { writeBatchNote(db, b); };
    auto clearNote = [&] { db.exec(QStringLiteral("DELETE FROM %1").arg(kMarker)); };
    auto commitWhole = [&](const std::function<void()> &work) { commitFile(db, work); };

    bool copied = false;
    try {
        if (!split) {
            // One database: the copy and the delete commit together, all read in one
            // snapshot. A row that another program changes or deletes meanwhile fails the
            // batch, which is then done again from the start.
            for (int attempt = 1;; ++attempt) {
                pending.clear();
                try {
                    commitWhole([&] {
                        db.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"));
                        run(st.copies);
                        run(st.deletes);
                    });
                    break;
                } catch (const DbError &e) {
                    if (attempt >= kConflictAttempts || !isConflict(e))
                        throw;
                }
                QThread::msleep(qMin(5 * attempt, 100));
            }
        } else {
            ensureNoteTable(db);
            // Two files: the batch is noted before its rows are anywhere but in their
            // source, and forgotten only once the delete has committed.
            if (archiving) {
                commitWhole(writeNote);
                commitWhole([&] { run(st.copies); });
                copied = true;
                commitWhole([&] {
                    run(st.deletes);
                    clearNote();
                });
            } else {
                commitWhole([&] {
                    writeNote();
                    run(st.copies);
                });
                copied = true;
                commitWhole([&] { run(st.deletes); });
                commitWhole(clearNote);
            }
        }
    } catch (const std::exception &e) {
        // A copy that failed was rolled back whole: the batch is in its source alone.
        if (!copied && archiving && split) {
            try {
                clearNote();
            } catch (const std::exception &) {
                // The note stays: the next run tries the batch again, which is harmless.
            }
        }
        throwStep(operation,
            QStringLiteral("Tabella %1 non cancellata")
                .arg(sourceTable.section(QLatin1Char(':'), -1)),
            e);
    }
    return pending;
}

void TDmArchiviazione::ensureNoteTable(Database &db)
{
    if (db.hasTable(kMarker))
        return;
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (ID INTEGER PRIMARY KEY, "
                           "DIREZIONE INTEGER NOT NULL, PASSO INTEGER NOT NULL, "
                           "ANNO INTEGER NOT NULL, DAL TEXT NOT NULL, AL TEXT NOT "
                           "NULL, TABELLA TEXT, CARTELLA TEXT NOT NULL)")
                .arg(kMarker));
    db.invalidateSchemaCache();
}

void TDmArchiviazione::writeBatchNote(Database &db, const Batch &b) const
{
    const QVariantMap note {
        {QStringLiteral("DIREZIONE"), b.direzione == Direzione::Archiviazione ? 0 : 1},
        {QStringLiteral("PASSO"), b.passo}, {QStringLiteral("ANNO"), b.anno},
        {QStringLiteral("DAL"), b.dal.toString(Qt::ISODate)},
        {QStringLiteral("AL"), b.al.toString(Qt::ISODate)}, {QStringLiteral("TABELLA"), b.table},
        {QStringLiteral("CARTELLA"), m_history ? m_history->params().path : m_folder}};
    db.exec(QStringLiteral("DELETE FROM %1").arg(kMarker));
    db.exec(QStringLiteral("INSERT INTO %1 (ID, DIREZIONE, PASSO, ANNO, DAL, AL, TABELLA, "
                           "CARTELLA) VALUES (1, :DIREZIONE, :PASSO, :ANNO, :DAL, :AL, "
                           ":TABELLA, :CARTELLA)")
                .arg(kMarker),
        note);
}

qint64 TDmArchiviazione::moveBatch(const Batch &b)
{
    const bool sales = b.table.isEmpty();
    if (!sales && !datedTable(b.table))
        return 0;
    Database &db = sales ? salesDb(b.passo) : m_working;
    // One transaction covers both ends on PostgreSQL; on SQLite the batch is committed
    // a file at a time (see the class comment).
    const bool split = db.params().driver == DriverKind::Sqlite;
    const BatchStatements st = sales ? saleStatements(b, split) : tableStatements(b, split);

    // The names of another database are reached before any transaction (SQLite attaches
    // them, which it cannot do inside one).
    for (const QList<BatchStatements::Statement> *list : {&st.copies, &st.deletes}) {
        for (const BatchStatements::Statement &s : *list)
            db.translate(s.sql);
    }

    const QList<std::pair<QString, qint64>> pending = commitBatch(db, b, split, st);
    qint64 moved = 0;
    const QString movedTable = sales ? QLatin1String(kHeader.catalogue) : b.table;
    for (const auto &[table, rows] : pending) {
        count(b.passo, table, rows);
        if (table == movedTable)
            moved += rows;
    }
    return moved;
}
