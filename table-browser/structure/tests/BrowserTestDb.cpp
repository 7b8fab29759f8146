/*
 * Prepares the databases of one test: the aliases are registered with the session before prepare()
 * runs, so a suite can open them there.
 */
#include "BrowserTestDb.h"

#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QSqlQuery>

void BrowserTestDb::SetUp()
{
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam());
    m_aliases->useInSession(TestSupport::session());
    prepare();
}

std::unique_ptr<Database> BrowserTestDb::openAlias(const QString &alias)
{
    m_aliases->add(alias, QStringLiteral("data-") + alias.toLower());
    return TestSupport::TempAliases::open(TestSupport::session(), alias);
}

void BrowserTestDb::run(Database &db, const QStringList &statements)
{
    for (const QString &s : statements)
        db.exec(s);
    // The statements may have changed tables, so a cached schema could be stale.
    db.invalidateSchemaCache();
}

// -1 means no value, distinct from a count of 0.
int BrowserTestDb::count(Database &db, const QString &sql)
{
    const QVariant q = SqlHelpers::primo(db, sql);
    return q.isValid() ? q.toInt() : -1;
}
