#include "ArticlesFixture.h"

#include "Database.h"
#include "SharedDemoVenue.h"
#include "SqlHelpers.h"

#include <QLocale>

void ArticlesTest::SetUpTestSuite()
{
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    cuvoro();
    config();
}

Database *ArticlesTest::cuvoro()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVOMATEURO"));
}

Database *ArticlesTest::config()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVORCONFIGEURO"));
}

QString ArticlesTest::venueFolder()
{
    return TestSupport::SharedDemoVenue::folder();
}

QVariant ArticlesTest::scalar(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*cuvoro(), sql, params);
}
