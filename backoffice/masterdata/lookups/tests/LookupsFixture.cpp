/*
 * Gives each lookup test its own copy of the demo venue in a temporary folder, opens the main
 * database on it and closes it again afterwards.
 */
#include "LookupsFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QLocale>
#include <QSqlQuery>

void LookupsTest::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    ASSERT_TRUE(m_dir.isValid());
    TestSupport::DemoVenueCopy venue(m_dir.path());
    // Set before the database is opened, so that the alias below resolves to the copy.
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    m_db = std::make_unique<Database>(TestSupport::session());
    m_db->open(QStringLiteral("CUVOMATEURO"));
}

void LookupsTest::TearDown()
{
    m_db.reset();
}

void LookupsTest::exec(const QString &sql, const QVariantMap &params)
{
    m_db->exec(sql, params);
}

QVariant LookupsTest::scalar(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*m_db, sql, params);
}
