/*
 * Checks how UnisciTavoli joins one table onto another and how DividiTavolo takes it off again.
 * The tests write tables, order headers and lines through RoomsTestDb, run the join, then compare
 * rows read back as text, with fields parted by | and - for null; tavoloRow gives state, main
 * table, joined seats, order and covers. Where nothing may change, a snapshot taken before the
 * call is compared with one taken after it. One test also starts a second process in the sala
 * role, which reports back the table numbers it hears on the bus.
 */
#include "BusWindow.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "LocalBus.h"
#include "RoomsTestDb.h"
#include "TableChange.h"
#include "TableErrors.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <unistd.h>

namespace {

// For joins that must go through: a refusal sets refused and raises EUnione, so the flag has to
// come back false.
void unisci(RoomsTestDb &db, int destinazione, int sorgente)
{
    bool refused = false;
    db.rooms->UnisciTavoli(refused, destinazione, sorgente);
    EXPECT_FALSE(refused);
}

// A trigger that makes one kind of write fail, as a full disk or a broken row would.
void failOn(RoomsTestDb &db, const QString &trigger)
{
    // ASSERT_TRUE needs a function that returns void, and a failure returns from this helper, not
    // from the test that called it.
    QSqlQuery q(db.cuvo().connection());
    ASSERT_TRUE(q.exec(trigger)) << q.lastError().text().toStdString();
}

// Table 2 with order 100 and table 4 (of the given state) with order 200, both headed.
void dueOrdini(RoomsTestDb &db, const QString &statoSorgente)
{
    db.tavolo(2, 1, 6, QStringLiteral("C"), 100);
    db.tavolo(4, 1, 4, statoSorgente, 200);
    // A merge works on both kinds of row: the table row says which order the table has, the header
    // carries that order's totals and goes away with the source order.
    db.testata(100, 2);
    db.testata(200, 4);
}

} // namespace

TEST(RoomsJoin, FreeTableOntoTableWithOrder)
{
    RoomsTestDb db;
    db.tavolo(2, 1, 6, QStringLiteral("C"), 100);
    db.tavolo(4, 1, 4);
    db.testata(100, 2);
    db.riga(100, 1, 3, 3, 1.5); // 3 covers (cover article 3 of the parameter row)
    unisci(db, 2, 4);
    // Table 2 now stands for 6 + 4 = 10 seats. Its covers are counted from the lines of order 100,
    // since the table was set up without a number of covers.
    EXPECT_EQ(db.tavoloRow(4), QStringLiteral("U|2|-|-|-"));
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("C|-|10|100|3"));
    EXPECT_TRUE(db.ui.calls.isEmpty());
}

TEST(RoomsJoin, MainTableBringsItsJoinedTables)
{
    RoomsTestDb db;
    db.tavolo(2, 1, 6, QStringLiteral("L"));
    db.tavolo(4, 1, 4, QStringLiteral("L"), 0, {{"NR_POSTI_UNIONE", 12}});
    db.tavolo(5, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 4}});
    db.tavolo(6, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 4}});
    // Table 4 already stands for 12 seats, its own 4 and the 8 of tables 5 and 6, so table 2 comes
    // to 6 + 12 = 18. Tables 5 and 6 must then point straight at 2, and table 4 gives up its
    // joined seats because it is a main table no longer.
    unisci(db, 2, 4);
    EXPECT_EQ(db.rows(QStringLiteral(
                  "SELECT ID, ID_TAVOLO_UNIONE FROM T_tavolo WHERE ID <> 2 ORDER BY ID")),
        QStringList({"4|2", "5|2", "6|2"}));
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("L|-|18|-|0"));
    EXPECT_EQ(db.tavoloRow(4), QStringLiteral("U|2|-|-|-"));
    EXPECT_EQ(db.rooms->GetTavoloPrincipale(6), 2);
}

// The rooms views of the venue (a rooms screen of another program on the bus) hear of
// every table the join changes, the tables that follow their main table included, and of
// every table the rooms reset frees.
TEST(RoomsJoin, TheJoinAndTheRoomsResetTellTheRoomsViews)
{
    QTemporaryDir bus;
    ASSERT_TRUE(bus.isValid());
    LocalBus::setFolder(bus.path());
    TestSupport::HelperProcess sala;
    // The helper is a process of its own and does not see the setFolder call above, so it gets the
    // same folder through its environment.
    sala.setEnvironment(QStringLiteral("POS_BUS_DIR"), bus.path());
    ASSERT_TRUE(sala.startRole(QStringLiteral("sala"), {}));
    // The join may start only once the other process has its window on the bus, or its first
    // changes would be announced to nobody.
    ASSERT_EQ(sala.readLine().trimmed(), "PRONTO");
    QList<int> sentiti;
    const auto sentitiTutti = [&](const QList<int> &tavoli) {
        // Polls for up to 10 seconds, because the messages come from another process in their own
        // time. Numbers pile up in sentiti from one poll to the next; repeats and other tables do
        // no harm, a missing table does.
        return TestSupport::waitFor(
            [&] {
                // Drains what has arrived until a read comes back empty. mid(7) cuts the seven
                // characters of "TAVOLO " with its blank, so "TAVOLO 5" gives 5.
                for (QByteArray r = sala.readLine(20); !r.isEmpty(); r = sala.readLine(20))
                    sentiti << r.trimmed().mid(7).toInt();
                for (int t : tavoli)
                    if (!sentiti.contains(t))
                        return false;
                return true;
            },
            10000);
    };
    {
        RoomsTestDb db;
        db.tavolo(2, 1, 6, QStringLiteral("L"));
        db.tavolo(4, 1, 4, QStringLiteral("L"), 0, {{"NR_POSTI_UNIONE", 12}});
        db.tavolo(5, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 4}});
        db.tavolo(6, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 4}});
        db.tavolo(7, 1, 4, QStringLiteral("C"));
        unisci(db, 2, 4);
        EXPECT_TRUE(sentitiTutti({2, 4, 5, 6})) << sentiti.size();
        sentiti.clear();
        db.rooms->PulisciSale();
        EXPECT_TRUE(sentitiTutti({2, 4, 5, 6, 7})) << sentiti.size();
    }
    // The helper's read of its standard input now meets the end of file, which is its signal to
    // quit.
    sala.process().closeWriteChannel();
    // Must come before bus goes out of scope, as QTemporaryDir then removes the folder.
    LocalBus::setFolder(QString());
}

// A rooms screen of another program as the bus reaches it: "TAVOLO <table>" for each
// change it is told of; at start "PRONTO". Ends with its standard input.
POS_HELPER_ROLE(sala)
{
    Q_UNUSED(arguments);
    QCoreApplication &app = *QCoreApplication::instance();
    BusWindow finestra(TableChange::SaleTouchClass);
    QObject::connect(
        &finestra, &BusWindow::messagePosted, &app, [](quint32, qint64 wParam, qint64) {
            // The changed table's number travels in wParam; the other two values of the message
            // are not used here.
            TestSupport::say("TAVOLO " + QByteArray::number(wParam));
        });
    // Said once the window exists and the signal is connected. If registering failed, the test
    // reads another word than PRONTO and stops there.
    TestSupport::say(finestra.isRegistered() ? "PRONTO" : "ERROR finestra non registrata");
    QSocketNotifier fine(0, QSocketNotifier::Read);
    QObject::connect(&fine, &QSocketNotifier::activated, &app, [&app] {
        char c = 0;
        // Zero is the end of the input and a negative result an error; both end the process. A
        // byte that does arrive is read and dropped, and the helper goes on listening.
        if (::read(0, &c, 1) <= 0)
            app.quit();
    });
    // Both the window's signal and the notifier need a running event loop, so nothing is heard
    // before this call.
    return QCoreApplication::exec();
}

// A refusal shows in three ways: EUnione with its exact text, refused set to true, and a database
// equal to the snapshot. Table 4 has order 100 with a line in all the cases, even when its state
// says free or reserved, so a join that slipped through would have something to move.
TEST(RoomsJoin, RefusalsChangeNothing)
{
    struct Case {
        const char *sorgente, *destinazione;
        int dest;
        const char *messaggio;
    };
    // Expected where messaggio is null: table 3 is already joined to table 9, and a joined table
    // cannot take in another.
    const QString unito
        = QString::fromUtf8("Impossibile effettuare l'unione\n\rIl tavolo 3 è unito al tavolo 9");
    const Case cases[] = {
        {"C", "L", 3,
            "Impossibile effettuare l'unione\n\rIl tavolo 4 ha una comanda e il tavolo 3 è "
            "libero: un tavolo con una comanda si unisce solo a un tavolo con una comanda."},
        {"T", "R", 3,
            "Impossibile effettuare l'unione\n\rIl tavolo 4 ha una comanda e il tavolo 3 è "
            "riservato: un tavolo con una comanda si unisce solo a un tavolo con una comanda."},
        {"R", "L", 3,
            "Impossibile effettuare l'unione\n\rIl tavolo 4 è riservato e il tavolo 3 è "
            "libero: un tavolo riservato si unisce solo a un tavolo riservato o con una "
            "comanda."},
        {"L", "L", 4, "Non e' possibile unire il tavolo nr. 4 con se' stesso!"},
        {"L", "L", 77, "Tavolo nr. 77 inesistente o non presente in sala!"},
        {"L", "U", 3, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.sorgente) + "->" + c.destinazione);
        RoomsTestDb db;
        db.tavolo(9, 1, 4);
        db.tavolo(4, 1, 4, QString::fromLatin1(c.sorgente), 100);
        // State U needs a main table to point at; the other states get an invalid QVariant, which
        // is written as null.
        db.tavolo(3, 1, 4, QString::fromLatin1(c.destinazione), 0,
            {{"ID_TAVOLO_UNIONE",
                QString::fromLatin1(c.destinazione) == QLatin1String("U") ? QVariant(9)
                                                                          : QVariant()}});
        db.testata(100, 4);
        db.riga(100, 1, 1, 1, 6.0);
        const QStringList prima = db.snapshot();
        bool refused = false;
        try {
            db.rooms->UnisciTavoli(refused, c.dest, 4);
            ADD_FAILURE() << "no refusal";
        } catch (const EUnione &e) {
            EXPECT_EQ(e.message(), c.messaggio ? QString::fromUtf8(c.messaggio) : unito);
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(db.snapshot(), prima);
    }
}

TEST(RoomsJoin, TwoOrdersMerge)
{
    RoomsTestDb db;
    db.exec(db.cuvo(), QStringLiteral("UPDATE Tab_arti SET FL_MODIFICABILE = 'S' WHERE ID = 3"));
    dueOrdini(db, QStringLiteral("T"));
    db.riga(100, 1, 1, 2, 6.0, {10}, {20});
    db.riga(100, 2, 2, 1, 4.0);
    db.riga(100, 3, 3, 1, 1.5);
    // Equal to line 1: summed. Other variants: new line. Modifiable article: new line.
    db.riga(200, 1, 1, 3, 6.0, {10}, {20}, {{"NR_TRANSAZIONE", 55}, {"FL_RECORDESPORTATO", "S"}});
    db.riga(200, 2, 1, 1, 6.0, {12}, {}, {{"IVA", 10}});
    db.riga(200, 3, 3, 2, 1.5);
    db.riga(200, 4, 2, 1, 4.0, {}, {}, {{"FL_PREZZOVARIATO", "S"}, {"PREZZOUNITARIO", 3.0}});
    // A handheld line parked for the source, one for another table.
    for (int tavolo : {4, 7})
        db.exec(db.cuvo(),
            QStringLiteral("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, QUANTITA) "
                           "VALUES (3, %1, 2, 1)")
                .arg(tavolo));
    unisci(db, 2, 4);

    EXPECT_EQ(db.rows(QStringLiteral("SELECT ID_TAVOLO FROM T_Errors ORDER BY AUTOINC")),
        QStringList({"2", "7"}))
        << "the source's parked line follows the joined order";
    EXPECT_EQ(db.righe(100), QStringList({"1|1|5", "2|2|1", "3|3|1", "4|1|1", "5|3|2", "6|2|1"}));
    // The summed line takes the transaction number and the exported flag of the source line, so
    // neither is lost when that line goes.
    EXPECT_EQ(db.rows(QStringLiteral("SELECT NR_TRANSAZIONE, FL_RECORDESPORTATO FROM TempVenditad "
                                     "WHERE PROGRESSIVO = 100 AND RIGA = 1")),
        QStringList({"55|S"}));
    EXPECT_EQ(
        db.rows(QStringLiteral("SELECT IVA, FL_PREZZOVARIATO, PREZZOUNITARIO FROM TempVenditad "
                               "WHERE PROGRESSIVO = 100 AND RIGA IN (4, 6) ORDER BY RIGA")),
        QStringList({"10|-|6", "-|S|3"}));
    EXPECT_EQ(db.figli(100), QStringList({"V|1|10", "V|4|12", "M|1|20"}));
    EXPECT_TRUE(db.righe(200).isEmpty());
    EXPECT_TRUE(db.figli(200).isEmpty());
    EXPECT_TRUE(
        db.rows(QStringLiteral("SELECT * FROM TempVenditat WHERE PROGRESSIVO = 200")).isEmpty());
    // 5*6 + 4 + 1.5 + 6 + 2*1.5 + 3
    EXPECT_EQ(db.rows(QStringLiteral(
                  "SELECT IMPORTO, IMPORTONETTO, IMPCONTANTI, SUBTOTALE FROM TempVenditat "
                  "WHERE PROGRESSIVO = 100")),
        QStringList({"47.5|47.5|47.5|47.5"}));
    // Covers: article 3 quantity 3; the source ended its table, so does the destination.
    EXPECT_EQ(db.tavoloRow(2), QStringLiteral("T|-|10|100|3"));
    EXPECT_EQ(db.tavoloRow(4), QStringLiteral("U|2|-|-|-"));
    // The progress window is opened with the number of source lines, 4, and moves one step for
    // each.
    EXPECT_EQ(db.ui.calls,
        QStringList({"show:Unione tavoli in corso...:4", "step", "step", "step", "step", "close"}));
}

TEST(RoomsJoin, SourceWithoutLinesLeavesTablesAlone)
{
    RoomsTestDb db;
    dueOrdini(db, QStringLiteral("C"));
    db.riga(100, 1, 1, 1, 6.0);
    const QStringList prima = db.snapshot();
    // Order 200 has a header but no lines. That is no refusal, as unisci checks, yet even the
    // table rows stay unjoined.
    unisci(db, 2, 4);
    EXPECT_EQ(db.snapshot(), prima);
}

TEST(RoomsJoin, FailureInTheMiddleOfAMergeLeavesBothOrders)
{
    RoomsTestDb db;
    dueOrdini(db, QStringLiteral("C"));
    db.riga(100, 1, 1, 2, 6.0);
    db.riga(200, 1, 1, 3, 6.0); // summed into line 1 first
    db.riga(200, 2, 2, 1, 4.0, {10});
    db.riga(200, 3, 3, 1, 1.5); // its insert fails
    failOn(db,
        QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON TempVenditad WHEN NEW.ARTICOLO = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END"));
    const QStringList prima = db.snapshot();
    bool refused = false;
    EXPECT_THROW(db.rooms->UnisciTavoli(refused, 2, 4), DbError);
    // A database failure is told by DbError alone; refused is kept for the refusals.
    EXPECT_FALSE(refused);
    EXPECT_EQ(db.snapshot(), prima);
    EXPECT_EQ(db.ui.calls.last(), QStringLiteral("close"));
    EXPECT_FALSE(db.cuvo().inTransaction());
}

TEST(RoomsJoin, JoinsACallersTransaction)
{
    RoomsTestDb db;
    db.tavolo(2, 1, 6);
    db.tavolo(4, 1, 4);
    // With a transaction already open, the join must neither commit nor close it. The caller's
    // rollback then still takes table 4 back to free.
    db.cuvo().startTransaction();
    unisci(db, 2, 4);
    EXPECT_TRUE(db.cuvo().inTransaction());
    db.cuvo().rollback();
    EXPECT_EQ(db.tavoloRow(4), QStringLiteral("L|-|-|-|-"));
}

TEST(RoomsJoin, SplitOff)
{
    struct Case {
        bool quintoUnito;
        const char *principale;
    };
    for (const Case &c : {Case {false, "C|-|-|100|-"}, Case {true, "C|-|9|100|-"}}) {
        RoomsTestDb db;
        db.tavolo(
            2, 1, 6, QStringLiteral("C"), 100, {{"NR_POSTI_UNIONE", c.quintoUnito ? 13 : 10}});
        db.tavolo(4, 1, 4, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 2}});
        if (c.quintoUnito)
            db.tavolo(5, 1, 3, QStringLiteral("U"), 0, {{"ID_TAVOLO_UNIONE", 2}});
        // Table 4 takes its 4 seats along: 10 - 4 = 6 is just table 2's own seats, so the joined
        // number becomes null. With table 5 still joined, 13 - 4 = 9 remains, 6 + 3.
        db.rooms->DividiTavolo(4, 2);
        EXPECT_EQ(db.tavoloRow(4), QStringLiteral("L|-|-|-|-"));
        EXPECT_EQ(db.tavoloRow(2), QString::fromLatin1(c.principale));
    }
}
