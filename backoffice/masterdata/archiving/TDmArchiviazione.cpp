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
#include <QSqlQuery>

namespace {

const QString kHistoryAlias = QStringLiteral("CUVOSTORICO");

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

void TDmArchiviazione::Start(
    const QDate &dal, const QDate &al, const QString &folder, Direzione direzione)
{
    if (m_running)
        throw DbError(operationMessage(QStringLiteral("TDmArchiviazione"), QStringLiteral("Start"),
            QStringLiteral("un'elaborazione è già in corso")));
    m_anni = AnniDelPeriodo(dal, al);
    if (m_anni.isEmpty())
        throw DbError(QStringLiteral("Il periodo non è valido: la data \"Al\" precede la data "
                                     "\"Dal\" o manca"));
    m_direzione = direzione;
    m_folder = folder;
    const AliasParams params = HistoryParams(m_working.params(), folder);
    m_history.reset();
    const bool sqlite = params.driver == DriverKind::Sqlite;
    const bool haveHistory = !sqlite || QFileInfo::exists(params.filePath());
    if (direzione == Direzione::Archiviazione && sqlite && !QDir().mkpath(params.path))
        throw DbError(QStringLiteral("Impossibile creare la cartella dello storico %1")
                          .arg(QDir::toNativeSeparators(params.path)));
    // A recovery from a folder without history finds nothing to bring back, and makes
    // no empty history file there either.
    if (direzione == Direzione::Archiviazione || haveHistory) {
        m_history = std::make_unique<Database>(m_working.session());
        m_history->open(params);
        m_working.addAlias(params);
        if (m_prova)
            m_prova->addAlias(params);
    }
    m_anno = -1;
    m_slices.clear();
    m_slice = 0;
    m_annulla = false;
    m_righe = 0;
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

QString TDmArchiviazione::historyName(const QString &table, bool cp) const
{
    const int anno = m_anni.at(m_anno).anno;
    const QString base = historyBaseName(table) + (cp ? QStringLiteral("CP") : QString());
    return QStringLiteral(":%1:%2").arg(
        kHistoryAlias, NomeTabellaStorico(base, Direzione::Archiviazione, anno));
}

bool TDmArchiviazione::historyHas(const QString &table, bool cp) const
{
    if (!m_history)
        return false;
    const QString name = historyName(table, cp).section(QLatin1Char(':'), 2);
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
            if ((cp && !m_prova) || (!archiving && !historyHas(header, cp))) {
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
    auto source = [&](const SaleTable &t) {
        const QString name = QLatin1String(t.catalogue);
        return archiving ? name : historyName(name, cp);
    };
    auto destination = [&](const SaleTable &t) {
        const QString name = QLatin1String(t.catalogue);
        return archiving ? historyName(name, cp) : name;
    };
    // Lines and variants whose history table is missing (a recovery) stay where they are.
    QList<SaleTable> children;
    for (const SaleTable &t : {kLines, kVariants}) {
        if (archiving || historyHas(QLatin1String(t.catalogue), cp))
            children << t;
    }
    // The next day with sales: the empty days of the period cost one look-up in all.
    QSqlQuery next
        = db.exec(QStringLiteral("SELECT MIN(t.DATAINSERIMENTO) AS D FROM %1 t "
                                 "WHERE t.DATAINSERIMENTO >= :DA AND t.DATAINSERIMENTO < :A")
                      .arg(source(kHeader)),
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
    const QVariantMap period {{QStringLiteral("DA"), QDateTime(day, QTime(0, 0))},
        {QStringLiteral("A"), QDateTime(day.addDays(1), QTime(0, 0))}};
    const QString inPeriod = QStringLiteral("t.DATAINSERIMENTO >= :DA AND t.DATAINSERIMENTO < :A");
    const TableDef &headerDef = catalogueTable(QLatin1String(kHeader.catalogue), cp);

    // The names of another database are reached before the transaction (SQLite attaches
    // them, which it cannot do inside one).
    for (const SaleTable &t : QList<SaleTable> {kHeader} + children) {
        db.translate(QStringLiteral("SELECT 1 FROM %1").arg(source(t)));
        db.translate(QStringLiteral("SELECT 1 FROM %1").arg(destination(t)));
    }

    int headers = 0;
    try {
        // Any failure gives up the whole day: no statement needs a savepoint of its own.
        StatementSavepointsOff whole(db);
        Transaction tx(db);
        for (const SaleTable &t : children) {
            const TableDef &def = catalogueTable(QLatin1String(t.catalogue), cp);
            QSqlQuery copy = db.exec(
                QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t JOIN %5 c "
                               "ON c.PROGRESSIVO = t.PROGRESSIVO AND c.FRAZIONAMENTO = "
                               "t.FRAZIONAMENTO WHERE %6 AND NOT EXISTS (SELECT 1 FROM %1 d "
                               "WHERE %7)")
                    .arg(destination(t), columnList(def), columnList(def, QStringLiteral("c.")),
                        source(kHeader), source(t), inPeriod,
                        keyMatch(def, QStringLiteral("d"), QStringLiteral("c"))),
                period);
            m_righe += copy.numRowsAffected();
        }
        QSqlQuery copy = db.exec(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 t WHERE %5 AND NOT EXISTS "
                           "(SELECT 1 FROM %1 d WHERE %6)")
                .arg(destination(kHeader), columnList(headerDef),
                    columnList(headerDef, QStringLiteral("t.")), source(kHeader), inPeriod,
                    keyMatch(headerDef, QStringLiteral("d"), QStringLiteral("t"))),
            period);
        m_righe += copy.numRowsAffected();
        for (const SaleTable &t : children) {
            db.exec(QStringLiteral("DELETE FROM %1 WHERE (PROGRESSIVO, FRAZIONAMENTO) IN "
                                   "(SELECT t.PROGRESSIVO, t.FRAZIONAMENTO FROM %2 t WHERE %3)")
                        .arg(source(t), source(kHeader), inPeriod),
                period);
        }
        QSqlQuery del = db.exec(
            QStringLiteral("DELETE FROM %1 WHERE DATAINSERIMENTO >= :DA AND DATAINSERIMENTO < :A")
                .arg(source(kHeader)),
            period);
        headers = del.numRowsAffected();
        tx.commit();
    } catch (const std::exception &e) {
        throwStep(cp ? QStringLiteral("ArchiviaVenditeCP") : QStringLiteral("ArchiviaVendite"),
            QStringLiteral("Tabella %1 non cancellata")
                .arg(source(kHeader).section(QLatin1Char(':'), -1)),
            e);
    }
    m_venditeFatte += qMax(0, headers);
    emit venditeProgress(m_venditeFatte, m_venditeTotale);
    return day >= slice.al;
}

void TDmArchiviazione::runTable(const Slice &slice)
{
    const DatedTable *t = datedTable(slice.table);
    const bool archiving = m_direzione == Direzione::Archiviazione;
    const QString table = slice.table;
    auto advance = [this] {
        ++m_totale;
        emit totaleProgress(m_totale);
    };
    if (!archiving && !historyHas(table, false)) {
        advance();
        return;
    }
    const QString source = archiving ? table : historyName(table, false);
    const QString destination = archiving ? historyName(table, false) : table;
    const QString field = QLatin1String(t->dateField);
    QVariantMap period;
    QString condition;
    if (t->timestamp) {
        period = {{QStringLiteral("DA"), QDateTime(slice.dal, QTime(0, 0))},
            {QStringLiteral("A"), QDateTime(slice.al.addDays(1), QTime(0, 0))}};
        condition = QStringLiteral("%1 >= :DA AND %1 < :A").arg(field);
    } else {
        period = {{QStringLiteral("DA"), slice.dal}, {QStringLiteral("A"), slice.al}};
        condition = QStringLiteral("%1 >= :DA AND %1 <= :A").arg(field);
    }
    QSqlQuery count = m_working.exec(
        QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE %2").arg(source, condition), period);
    if (!count.next() || count.value(QStringLiteral("N")).toInt() == 0) {
        advance();
        return;
    }
    if (archiving)
        ensureHistoryTable(table, false);
    m_working.translate(QStringLiteral("SELECT 1 FROM %1").arg(destination));
    const TableDef &def = catalogueTable(table, false);
    try {
        StatementSavepointsOff whole(m_working);
        Transaction tx(m_working);
        QSqlQuery copy = m_working.exec(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 s WHERE %5 AND NOT EXISTS "
                           "(SELECT 1 FROM %1 d WHERE %6)")
                .arg(destination, columnList(def), columnList(def, QStringLiteral("s.")), source,
                    condition, keyMatch(def, QStringLiteral("d"), QStringLiteral("s"))),
            period);
        m_righe += copy.numRowsAffected();
        m_working.exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(source, condition), period);
        tx.commit();
    } catch (const std::exception &e) {
        throwStep(QStringLiteral("CancellaRighe"),
            QStringLiteral("Tabella %1 non cancellata").arg(source.section(QLatin1Char(':'), -1)),
            e);
    }
    advance();
}
