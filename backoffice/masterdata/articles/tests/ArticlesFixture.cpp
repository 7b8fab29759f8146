#include "ArticlesFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<Database> g_cuvoro;
std::unique_ptr<Database> g_config;

class VenueEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        g_config.reset();
        g_cuvoro.reset();
        g_dir.reset();
    }
};
} // namespace

void ArticlesTest::SetUpTestSuite()
{
    if (g_cuvoro)
        return;
    ::testing::AddGlobalTestEnvironment(new VenueEnvironment);
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    g_dir = std::make_unique<QTemporaryDir>();
    TestSupport::DemoVenueCopy venue(g_dir->path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    g_cuvoro = std::make_unique<Database>(TestSupport::session());
    g_cuvoro->open(QStringLiteral("CUVOMATEURO"));
    g_config = std::make_unique<Database>(TestSupport::session());
    g_config->open(QStringLiteral("CUVORCONFIGEURO"));
}

Database *ArticlesTest::cuvoro()
{
    return g_cuvoro.get();
}

Database *ArticlesTest::config()
{
    return g_config.get();
}

QString ArticlesTest::venueFolder()
{
    return g_dir ? g_dir->path() : QString();
}

QVariant ArticlesTest::scalar(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*g_cuvoro, sql, params);
}
