/*
 * Fills the two touch-layout tables for the tests and reads their order back with plain SQL, so an
 * expectation is compared with what is stored and not with what a dataset under test holds in
 * memory. The reading helpers turn a row into one short string, which lets a whole layout be
 * checked as a single list.
 */
#include "TouchKeysFixture.h"

#include "Database.h"
#include "RowWrite.h"
#include "SharedDemoVenue.h"
#include "SqlHelpers.h"

#include <QSqlQuery>
#include <QStringList>

namespace {
// Walks a query that has not been advanced yet; it must select both columns. Group 50 at position
// 3 becomes "50@3", and no rows give an empty list.
QStringList positions(QSqlQuery q)
{
    QStringList out;
    while (q.next())
        out << q.value(QStringLiteral("ID_CODICE")).toString() + QLatin1Char('@')
                + q.value(QStringLiteral("CD_ORDINAMENTO")).toString();
    return out;
}
} // namespace

void TouchKeysTest::SetUp()
{
    // Elements go before groups, so that no element is left without its group between the two
    // statements.
    touch()->exec(QStringLiteral("DELETE FROM A_ELEMENTI"));
    touch()->exec(QStringLiteral("DELETE FROM A_GRUPPI"));
}

Database *TouchKeysTest::touch()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVOTAPEURO"));
}

Database *TouchKeysTest::cuvoro()
{
    return TestSupport::SharedDemoVenue::database(QStringLiteral("CUVOMATEURO"));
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
    // ID_CODICE breaks ties, so two groups sharing a position still come out in a fixed order.
    return positions(touch()->exec(QStringLiteral(
        "SELECT ID_CODICE, CD_ORDINAMENTO FROM A_GRUPPI ORDER BY CD_ORDINAMENTO, ID_CODICE")));
}

QStringList TouchKeysTest::elementi(int gruppo)
{
    return positions(
        touch()->exec(QStringLiteral("SELECT ID_CODICE, CD_ORDINAMENTO FROM A_ELEMENTI WHERE "
                                     "CA_GRUPPO = :G ORDER BY CD_ORDINAMENTO, ID_CODICE"),
            {{QStringLiteral("G"), gruppo}}));
}

void TouchKeysTest::groups(int n)
{
    for (int g = 1; g <= n; ++g) {
        // IDs are ten times the position, so code that mixes up the two fails visibly: group 3 is
        // ID 30 at position 3.
        insert(touch(), QStringLiteral("A_GRUPPI"),
            {{QStringLiteral("ID_CODICE"), g * 10},
                {QStringLiteral("DD_DESCRIZIONE"), QStringLiteral("Gruppo %1").arg(g)},
                {QStringLiteral("CD_ORDINAMENTO"), g}, {QStringLiteral("CD_COLORE"), 0xFFFFFF}});
        // Element IDs start again at 1 in every group: a row is identified only by CA_GRUPPO
        // together with ID_CODICE.
        for (int e = 1; e <= 3; ++e)
            insert(touch(), QStringLiteral("A_ELEMENTI"),
                {{QStringLiteral("CA_GRUPPO"), g * 10}, {QStringLiteral("ID_CODICE"), e},
                    {QStringLiteral("ID_CODELEM"), QString::number(e)},
                    {QStringLiteral("CD_ORDINAMENTO"), e}, {QStringLiteral("CT_CATEGORIA"), 1},
                    {QStringLiteral("CD_COLORE"), 0xFFFFFF}});
    }
}
