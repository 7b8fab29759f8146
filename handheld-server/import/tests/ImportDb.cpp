#include "ImportDb.h"

#include "Catalogue.h"
#include "DbEngineConfig.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "SchemaBuilder.h"
#include "Session.h"
#include "TestSupport.h"
#include "UApplication.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>

namespace {

QAtomicInt g_counter;

// The locators' missing-file messages are expected here (no dialog in tests).
struct SilentSink : IniMessageSink {
    void showMessage(const QString &) override { }
};

} // namespace

std::string importDriverLabel(const ::testing::TestParamInfo<DriverKind> &info)
{
    return info.param == DriverKind::Sqlite ? "Sqlite" : "Postgres";
}

void ImportDb::SetUp()
{
    if (GetParam() == DriverKind::Postgres && qEnvironmentVariableIsEmpty("POS_PG_PORT"))
        GTEST_SKIP() << "POS_PG_PORT not set: no private PostgreSQL server";
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    Registry::setMachineFolder(m_dir.filePath(QStringLiteral("registry")));
    ResetApplicationIni();
    m_sink = std::make_unique<SilentSink>();
    SetIniMessageSink(m_sink.get());

    const QString ini = m_dir.filePath(QStringLiteral("dbengine.ini"));
    Session::instance().setConfigFileName(ini);
    AliasParams p;
    p.name = QString::fromLatin1(Alias::Mat);
    p.driver = GetParam();
    if (GetParam() == DriverKind::Sqlite) {
        p.path = m_dir.filePath(QStringLiteral("data"));
        QDir().mkpath(p.path);
    } else {
        p.host = qEnvironmentVariable("POS_PG_HOST", QStringLiteral("127.0.0.1"));
        p.port = qEnvironmentVariable("POS_PG_PORT").toInt();
        p.user = qEnvironmentVariable("POS_PG_USER", QStringLiteral("postgres"));
        p.database = QStringLiteral("postgres");
        p.schema = QStringLiteral("imp%1_%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(g_counter.fetchAndAddRelaxed(1));
        m_schema = p.schema;
    }
    DbEngineConfig(ini).addAlias(p);
    m_db = std::make_unique<Database>();
    m_db->open(p.name);
}

void ImportDb::TearDown()
{
    if (m_db && !m_schema.isEmpty())
        m_db->exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(m_schema));
    m_db.reset();
    ResetApplicationIni();
    SetIniMessageSink(nullptr);
    Registry::setMachineFolder(QString());
}

void ImportDb::createTables(const QStringList &tables)
{
    const Catalogue &catalogue = Catalogue::instance();
    QList<const TableDef *> defs;
    for (const QString &name : tables) {
        const TableDef *def = catalogue.table(QString::fromLatin1(Alias::Mat), name);
        ASSERT_NE(def, nullptr) << name.toStdString();
        defs << def;
    }
    SchemaBuilder builder(m_db->connection(),
        GetParam() == DriverKind::Sqlite ? SqlDriver::SQLite : SqlDriver::PostgreSQL, m_schema);
    builder.createTables(defs);
    m_db->invalidateSchemaCache();
}

void ImportDb::insert(const QString &table, const QVariantMap &values)
{
    QStringList names;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        names << it.key();
    m_db->exec(QStringLiteral("insert into %1 (%2) values (:%3)")
                   .arg(table, names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))),
        values);
}

void ImportDb::writeFile(const QString &name, const QByteArray &text)
{
    TestSupport::writeFile(m_dir.filePath(name), text);
}
