#include "TouchKeysFixture.h"

#include "Database.h"
#include "DemoVenueCopy.h"
#include "RowWrite.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"

#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<Database> g_touch;
std::unique_ptr<Database> g_cuvoro;

class VenueEnvironment : public ::testing::Environment {
public:
    void TearDown() override
    {
        g_touch.reset();
        g_cuvoro.reset();
        g_dir.reset();
    }
};

QStringList positions(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("ID_CODICE")).toString() + QLatin1Char('@')
                + q.value(QStringLiteral("CD_ORDINAMENTO")).toString();
    return out;
}
} // namespace

void TouchKeysTest::SetUpTestSuite()
{
    if (g_touch)
        return;
    ::testing::AddGlobalTestEnvironment(new VenueEnvironment);
    g_dir = std::make_unique<QTemporaryDir>();
    TestSupport::DemoVenueCopy venue(g_dir->path());
    TestSupport::session().setConfigFileName(venue.engineConfigFile());
    g_touch = std::make_unique<Database>(TestSupport::session());
    g_touch->open(QStringLiteral("CUVOTAPEURO"));
    g_cuvoro = std::make_unique<Database>(TestSupport::session());
    g_cuvoro->open(QStringLiteral("CUVOMATEURO"));
}

void TouchKeysTest::SetUp()
{
    g_touch->exec(QStringLiteral("DELETE FROM A_ELEMENTI"));
    g_touch->exec(QStringLiteral("DELETE FROM A_GRUPPI"));
}

Database *TouchKeysTest::touch()
{
    return g_touch.get();
}

Database *TouchKeysTest::cuvoro()
{
    return g_cuvoro.get();
}

void TouchKeysTest::insert(Database *db, const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(*db, table, values);
}

QVariant TouchKeysTest::scalar(Database *db, const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*db, sql, params);
}

QStringList TouchKeysTest::gruppi()
{
    return positions(g_touch->exec(QStringLiteral(
        "SELECT ID_CODICE, CD_ORDINAMENTO FROM A_GRUPPI ORDER BY CD_ORDINAMENTO, ID_CODICE")));
}

QStringList TouchKeysTest::elementi(int gruppo)
{
    return positions(
        g_touch->exec(QStringLiteral("SELECT ID_CODICE, CD_ORDINAMENTO FROM A_ELEMENTI WHERE "
                                     "CA_GRUPPO = :G ORDER BY CD_ORDINAMENTO, ID_CODICE"),
            {{QStringLiteral("G"), gruppo}}));
}

void TouchKeysTest::groups(int n)
{
    for (int g = 1; g <= n; ++g) {
        insert(g_touch.get(), QStringLiteral("A_GRUPPI"),
            {{QStringLiteral("ID_CODICE"), g * 10},
                {QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Gruppo %1").arg(g)},
                {QStringLiteral("CD_ORDINAMENTO"), g}, {QStringLiteral("CD_COLORE"), 0xFFFFFF}});
        for (int e = 1; e <= 3; ++e)
            insert(g_touch.get(), QStringLiteral("A_ELEMENTI"),
                {{QStringLiteral("CA_GRUPPO"), g * 10}, {QStringLiteral("ID_CODICE"), e},
                    {QStringLiteral("ID_CODELEM"), QString::number(e)},
                    {QStringLiteral("CD_ORDINAMENTO"), e}, {QStringLiteral("CT_CATEGORIA"), 1},
                    {QStringLiteral("CD_COLORE"), 0xFFFFFF}});
    }
}
