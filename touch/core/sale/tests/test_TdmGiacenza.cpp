/*
 * Checks the copying of warehouse quantities into the sale articles: when a refresh is due, what
 * it writes, what it reports and how it behaves on failure. The fixture brings both databases to a
 * known state, and the tests then choose the interval through ProssimoAggQtaGG. Most go through
 * run(), which fixes the clock; the last two build TdmGiacenza themselves to listen to
 * stockProgress during the refresh. Results are read back from TAB_ARTI and from the calls
 * recorded by the scripted windows.
 */
#include "ClickProbe.h"
#include "Database.h"
#include "SaleTestVenue.h"
#include "SystemClock.h"
#include "TdmGiacenza.h"
#include "TempAliases.h"

#include <QSqlQuery>
#include <QThread>
#include <gtest/gtest.h>

namespace {
// Three stock-managed articles (one without a warehouse link) and one that is not.
class Giacenza : public ::testing::Test {
protected:
    void SetUp() override
    {
        cuvoro.open(QStringLiteral("CUVOMATEURO"));
        magaz.open(QStringLiteral("MAGAZZINOEURO"));
        QSqlQuery q = cuvoro.exec("SELECT ID FROM TAB_ARTI ORDER BY ID");
        while (q.next() && ids.size() < 4)
            ids << q.value(QStringLiteral("ID")).toInt();
        // The tests index ids up to 3, so a venue with fewer articles must stop here.
        ASSERT_EQ(ids.size(), 4);
        // Every existing type is switched off before type 9 is added, so that exactly the articles
        // given type 9 below are stock-managed.
        cuvoro.exec("UPDATE TAB_TIPR SET GIACENZA = 'N'");
        cuvoro.exec(
            "INSERT INTO TAB_TIPR (ID, DESCRIZIONE, GIACENZA) VALUES (9, 'Magazzino', 'S')");
        // Clearing DATAUC and QUANTITAUC lets a test tell an article that was written from one
        // left alone.
        cuvoro.exec("UPDATE TAB_ARTI SET TIPOPRODOTTO = 1, DATAUC = NULL, QUANTITAUC = 0");
        for (int n = 0; n < 3; ++n)
            cuvoro.exec("UPDATE TAB_ARTI SET TIPOPRODOTTO = 9 WHERE ID = :ID", {{"ID", ids[n]}});
        magaz.exec("DELETE FROM M_SALDI");
        magaz.exec("DELETE FROM A_LINK_CUVODESK_MAGAZZINO");
        // Only the first two articles get a balance and a link: ids[0] has 10.5 and ids[1] has 21.
        // ids[2] is stock-managed without a link, and ids[3] keeps type 1.
        for (int n = 0; n < 2; ++n) {
            const QString code = QStringLiteral("MAG%1").arg(n);
            magaz.exec("INSERT INTO M_SALDI (ID_ARTICOLO, NR_GIACENZA_ATTUALE) VALUES (:C, :Q)",
                {{"C", code}, {"Q", 10.5 * (n + 1)}});
            magaz.exec("INSERT INTO A_LINK_CUVODESK_MAGAZZINO (ID_CODICE_CUVODESK, "
                       "CT_CODICE_MAGAZZINO, ID_TIPO) "
                       "VALUES (:A, :C, 'A')",
                {{"A", ids[n]}, {"C", code}});
        }
        venue.setSale("Magazzino", "AliasMagazzino", "MAGAZZINOEURO");
    }

    // The quantity is at index 0 and the date of the last update at index 1.
    QVariantList article(int id)
    {
        QSqlQuery q
            = cuvoro.exec("SELECT QUANTITAUC, DATAUC FROM TAB_ARTI WHERE ID = :ID", {{"ID", id}});
        q.next();
        return {q.value(QStringLiteral("QUANTITAUC")), q.value(QStringLiteral("DATAUC"))};
    }

    // Each call builds a new TdmGiacenza, so what carries over from one run to the next is in the
    // databases and the settings. The given time is returned for comparison with the stored date.
    QDateTime run(const QDateTime &now)
    {
        TdmGiacenza giacenza(venue.ini(), &cuvoro, ui);
        giacenza.setClock([now] { return now; });
        giacenza.RefreshGiacenza();
        return now;
    }

    // venue stays the first member: its constructor configures the session that the two databases
    // use, and members are built in this order and destroyed in reverse.
    SaleTestVenue venue;
    Database cuvoro {TestSupport::session()};
    Database magaz {TestSupport::session()};
    QList<int> ids;
    ScriptedStartupUi ui;
};
} // namespace

TEST_F(Giacenza, RefreshCopiesTheWarehouseQuantities)
{
    // With an interval of 0 the refresh is due at once.
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "0");
    const QDateTime now = run(QDateTime(QDate(2024, 3, 17), QTime(9, 30)));
    EXPECT_EQ(article(ids[0])[0].toDouble(), 10.5);
    EXPECT_EQ(article(ids[1])[0].toDouble(), 21.0);
    EXPECT_EQ(article(ids[2])[0].toDouble(), 0.0); // no link row
    // The article without a link gets the date as well, since it took part in the refresh with
    // quantity 0.
    for (int n = 0; n < 3; ++n)
        EXPECT_EQ(article(ids[n])[1].toDateTime(), now);
    EXPECT_TRUE(article(ids[3])[1].isNull()); // not stock-managed
    EXPECT_EQ(ui.calls,
        QStringList(
            {"progress 3", "progress end", "message 2: Giacenza aggiornata correttamente"}));
    EXPECT_EQ(ui.steps, 3);
}

TEST_F(Giacenza, NegativeIntervalNeverRefreshes)
{
    // No interval is set here, so the one the settings already give applies.
    run(QDateTime(QDate(2024, 3, 17), QTime(9, 30)));
    EXPECT_TRUE(ui.calls.isEmpty());
    EXPECT_TRUE(article(ids[0])[1].isNull());
}

TEST_F(Giacenza, IntervalCountsWholeDaysFromTheOldestUpdate)
{
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "7");
    const QDateTime last(QDate(2024, 3, 10), QTime(18, 0));
    cuvoro.exec("UPDATE TAB_ARTI SET DATAUC = :D", {{"D", last}});
    // From 10 to 16 March is 6 days, one short of 7, even at the last second of the day.
    run(QDateTime(QDate(2024, 3, 16), QTime(23, 59, 59)));
    EXPECT_TRUE(ui.calls.isEmpty());
    EXPECT_EQ(article(ids[0])[1].toDateTime(), last);
    // One second later the date is 17 March and the 7 days are reached, although only 6 days and 6
    // hours have passed since 18:00 on the 10th. Dates are counted, not spans of 24 hours.
    const QDateTime now = run(QDateTime(QDate(2024, 3, 17), QTime(0, 0)));
    EXPECT_EQ(article(ids[0])[1].toDateTime(), now);
    EXPECT_EQ(article(ids[0])[0].toDouble(), 10.5);
}

TEST_F(Giacenza, NoStockArticlesIsReported)
{
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "0");
    // This switches type 9 off too, leaving no stock-managed article.
    cuvoro.exec("UPDATE TAB_TIPR SET GIACENZA = 'N'");
    run(SystemClock::now());
    EXPECT_EQ(ui.calls,
        QStringList({"message 2: Attenzione! Nessun articolo impostato per gestire la giacenza\r\n"
                     "Aggiornamento giacenza terminato"}));
}

TEST_F(Giacenza, UnreachableWarehouseLeavesTheQuantities)
{
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "0");
    venue.setSale("Magazzino", "AliasMagazzino", "NESSUNALIAS");
    run(SystemClock::now());
    // Must hold before calls[0] is read below, so it ends the test when it fails.
    ASSERT_EQ(ui.calls.size(), 1);
    EXPECT_TRUE(ui.calls[0].startsWith(
        "message 1: Attenzione! Impossibile connettersi al database di magazzino\r\n"
        "Messaggio di errore: "))
        << qPrintable(ui.calls[0]);
    // The error text in the middle comes from the database layer, so only the fixed beginning and
    // end are compared.
    EXPECT_TRUE(ui.calls[0].endsWith("\r\nAggiornamento giacenza non eseguito"));
    EXPECT_TRUE(article(ids[0])[1].isNull());
}

// The quantities are written in one transaction that serves no events: a touch made
// meanwhile reaches its button only once the refresh is over, and every step of the
// progress is told while the transaction holds the work.
TEST_F(Giacenza, RefreshServesNoInputAndWritesInOneTransaction)
{
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "0");
    ClickProbe probe(0);
    TdmGiacenza giacenza(venue.ini(), &cuvoro, ui);
    QList<int> steps;
    bool alwaysInTransaction = true;
    // The lambda is called directly, within the emitting call, so inTransaction() shows the state
    // at the very moment of each step.
    QObject::connect(&giacenza, &TdmGiacenza::stockProgress, [&](int done, int total) {
        steps << done;
        EXPECT_EQ(total, 3);
        alwaysInTransaction = alwaysInTransaction && cuvoro.inTransaction();
        // Long enough for the click's timer to be due during the refresh.
        QThread::msleep(10);
    });
    giacenza.RefreshGiacenza();
    EXPECT_EQ(steps, QList<int>({1, 2, 3}));
    EXPECT_TRUE(alwaysInTransaction);
    EXPECT_FALSE(cuvoro.inTransaction());
    // Even with three pauses of 10 ms the click's timer has not fired, because no event loop ran
    // during the refresh.
    EXPECT_FALSE(probe.fired());
    EXPECT_EQ(probe.clicks(), 0);
    // Now the events are served, and the waiting click arrives exactly once: it was delayed, not
    // lost.
    probe.deliver();
    EXPECT_EQ(probe.clicks(), 1);
}

// A warehouse that fails half way leaves every article as it was, none half written.
TEST_F(Giacenza, AFailureHalfWayWritesNothing)
{
    venue.setSale("Magazzino", "ProssimoAggQtaGG", "0");
    TdmGiacenza giacenza(venue.ini(), &cuvoro, ui);
    // The link table disappears after the first article is done, so the failure strikes with one
    // article handled and two still to come.
    QObject::connect(&giacenza, &TdmGiacenza::stockProgress, [&](int done, int) {
        if (done == 1)
            giacenza.dbMagaz()->exec("DROP TABLE A_LINK_CUVODESK_MAGAZZINO");
    });
    EXPECT_ANY_THROW(giacenza.RefreshGiacenza());
    EXPECT_FALSE(cuvoro.inTransaction());
    // ids[0] is the telling one: its step was already reported, yet it must show the empty date
    // and the 0 from SetUp again.
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(article(ids[n])[1].isNull()) << n;
        EXPECT_EQ(article(ids[n])[0].toDouble(), 0.0) << n;
    }
}
