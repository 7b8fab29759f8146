/*
 * Opens the shared demo venue's main and configuration databases before each test, and gives the
 * tests short helpers that read one value by SQL and post a row through a dataset.
 */
#include "ArticlesFixture.h"

#include "Database.h"
#include "Dataset.h"
#include "SharedDemoVenue.h"
#include "SqlHelpers.h"

#include <QLocale>

void ArticlesTest::SetUp()
{
    // Comes first, so that text such as "7,00" is formatted the same on a machine with another
    // locale.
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

void ArticlesTest::postNew(
    Dataset &dataset, std::initializer_list<std::pair<const char *, QVariant>> values)
{
    dataset.append();
    for (const auto &[field, value] : values)
        dataset.setValue(QLatin1String(field), value);
    dataset.post();
}

QVariant ArticlesTest::scalar(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*cuvoro(), sql, params);
}
