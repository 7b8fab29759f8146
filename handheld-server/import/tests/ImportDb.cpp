/*
 * Prepares and removes the temporary program folder and database around each import test. SetUp
 * points the global folder settings at the temporary directory, creates the database and then
 * calls the suite's SetUpDb. The helpers need the open m_db or the folder.
 */
#include "ImportDb.h"

#include "Catalogue.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "SchemaBuilder.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "UApplication.h"

void ImportDb::SetUp()
{
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    ASSERT_TRUE(m_dir.isValid());
    ProgramFolder::setPath(m_dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    Registry::setMachineFolder(m_dir.filePath(QStringLiteral("registry")));

    m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam(), m_dir.path());
    m_aliases->useInSession(TestSupport::session());
    m_schema = m_aliases->add(QString::fromLatin1(Alias::Mat), QStringLiteral("data")).schema;
    m_db = TestSupport::TempAliases::open(TestSupport::session(), QString::fromLatin1(Alias::Mat));
    SetUpDb();
}

void ImportDb::TearDown()
{
    // The database is closed before the aliases it was opened through go away.
    m_db.reset();
    m_aliases.reset();
    Registry::setMachineFolder(QString());
}

void ImportDb::createTables(const QStringList &tables)
{
    const Catalogue &catalogue = Catalogue::instance();
    QList<const TableDef *> defs;
    for (const QString &name : tables) {
        const TableDef *def = catalogue.table(QString::fromLatin1(Alias::Mat), name);
        // A failed assertion leaves only this function; the calling test runs on.
        ASSERT_NE(def, nullptr) << name.toStdString();
        defs << def;
    }
    SchemaBuilder builder(m_db->connection(), GetParam(), m_schema);
    builder.createTables(defs);
    // The connection was used directly, so the Database must forget the schema it had read.
    m_db->invalidateSchemaCache();
}

void ImportDb::insert(const QString &table, const QVariantMap &values)
{
    QStringList names;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        names << it.key();
    // Keys A and B give "(A, B) values (:A, :B)"; the map must not be empty.
    m_db->exec(QStringLiteral("insert into %1 (%2) values (:%3)")
                   .arg(table, names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))),
        values);
}

void ImportDb::writeFile(const QString &name, const QByteArray &text)
{
    TestSupport::writeFile(m_dir.filePath(name), text);
}
