#include "SearchTestDb.h"

#include "Catalogue.h"
#include "DatabaseSchema.h"
#include "DbEngineConfig.h"
#include "RowWrite.h"
#include "Session.h"
#include "TSearchSource.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

namespace {
QAtomicInt g_counter;
}

bool SearchTestDb::available(DriverKind driver)
{
    return driver == DriverKind::Sqlite || !qEnvironmentVariableIsEmpty("POS_PG_PORT");
}

SearchTestDb::SearchTestDb(DriverKind driver)
{
    const QString ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
    Session::instance().setConfigFileName(ini);
    AliasParams p;
    p.name = QLatin1String(Alias::Mat);
    p.driver = driver;
    if (driver == DriverKind::Sqlite) {
        p.path = m_dir.filePath(QStringLiteral("cuvomateuro"));
        QDir().mkpath(p.path);
    } else {
        p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
        p.database = QStringLiteral("postgres");
        m_schema = QStringLiteral("search%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1));
        p.schema = m_schema;
    }
    DbEngineConfig(ini).addAlias(p);
    m_cuvo = std::make_unique<Database>();
    m_cuvo->open(QLatin1String(Alias::Mat));
    createSchema(*m_cuvo);

    const QList<QPair<int, QVariant>> articles
        = {{1, "Pizza margherita"}, {2, "Panino"}, {3, "Spaghetti"}, {4, "Pasta al pomodoro"},
            {5, "Acqua"}, {6, "Patatine"}, {7, QVariant()}, {8, "Sconto 50%"}};
    for (const auto &[id, descr] : articles)
        insert(QStringLiteral("Tab_arti"), {{"ID", id}, {"DESCRIZIONE", descr}});
    const QList<QPair<int, QString>> variants = {
        {5, "Senza sale"}, {50, "Doppia"}, {150, "Olio"}, {501, "Generica A"}, {600, "Generica B"}};
    for (const auto &[id, descr] : variants)
        insert(QStringLiteral("T_varianti"),
            {{"ID", id}, {"DESCRIZIONE", descr}, {"DESCRIZIONEBREVE", descr.left(15)}});
    const QList<QPair<int, QString>> operators
        = {{100, "Più"}, {200, "Meno"}, {300, "Poco"}, {400, "Tanto"}};
    for (const auto &[id, descr] : operators)
        insert(QStringLiteral("T_Opera_var"), {{"ID", id}, {"DESCRIZIONE", descr}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 1}, {"RAGIONESOCIALE", "Rossi"}, {"DESCRIZIONE", "Rossi srl"},
            {"FLAGCLIENTEBUONO", "S"}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 2}, {"RAGIONESOCIALE", "Bianchi"}, {"DESCRIZIONE", "Bianchi spa"},
            {"FLAGCLIENTEBUONO", "N"}});
    insert(QStringLiteral("Tab_cli"),
        {{"ID", 3}, {"RAGIONESOCIALE", "Verdi"}, {"DESCRIZIONE", "Verdi snc"},
            {"FLAGCLIENTEBUONO", "S"}});
    insert(QStringLiteral("Badge"), {{"BADGE", 10}, {"CLIENTE", 1}, {"NOME", "Mario"}});
    SetSearchDatabase(m_cuvo.get());
}

SearchTestDb::~SearchTestDb()
{
    SetSearchDatabase(nullptr);
    if (!m_schema.isEmpty())
        m_cuvo->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
    m_cuvo->close();
}

void SearchTestDb::insert(const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*m_cuvo, table, values);
}
