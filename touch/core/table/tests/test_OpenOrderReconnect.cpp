#include "Database.h"
#include "DbError.h"
#include "HelperProcess.h"
#include "PrivatePgServer.h"
#include "SaleStation.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TableTestDb.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

const char *const kSeed[] = {
    ("INSERT INTO Cliente (ID, CODICECOPERTO, ID_TAV_MOD_ACQUI, ID_TAV_MOD_CUVODESK) "
     "VALUES (1, 3, -1, -1)"),
    "INSERT INTO T_iva (ID, IVA) VALUES (1, 10)",
    "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, IVA) VALUES (1, 'Pizza', 6, 1)",
    "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, IVA) VALUES (2, 'Birra', 4, 1)",
    "INSERT INTO Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD) VALUES (3, 'Coperto', 1.5)",
    "INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA) VALUES (1, 5)",
    "INSERT INTO T_tavolo (ID, FL_STATO, NR_OP_PROGRESSIVO) VALUES (6, 'L', 0)",
};

// The order the waiter is entering on table 6, which had none: Pizza x2, Birra x3 and
// two covers, three lines.
void enterOrder(TDmTouchTables &dm)
{
    int course = 0;
    addOrderElement(dm, course, QStringLiteral("1"), 1, 2, 6.0);
    addOrderElement(dm, course, QStringLiteral("2"), 1, 3, 4.0);
    addOrderElement(dm, course, QStringLiteral("3"), 1, 2, 1.5);
}

// Table 6 as the other stations see it: its open headers, the lines of each, and the
// operation its table row names.
struct Table6 {
    int headers = 0;
    int lines = 0;
    int operation = 0;
    int operationOfRow = 0;
};

Table6 table6(Database &cuvo)
{
    Table6 t;
    QSqlQuery h = cuvo.exec(QStringLiteral(
        "SELECT PROGRESSIVO FROM TempVenditat WHERE NTAVOLO = 6 AND FRAZIONAMENTO = 0"));
    while (h.next()) {
        ++t.headers;
        t.operation = h.value(QStringLiteral("PROGRESSIVO")).toInt();
    }
    QSqlQuery d = cuvo.exec(QStringLiteral(
        "SELECT COUNT(*) AS QUANTI FROM TempVenditad d JOIN TempVenditat t ON t.PROGRESSIVO = "
        "d.PROGRESSIVO AND t.FRAZIONAMENTO = d.FRAZIONAMENTO WHERE t.NTAVOLO = 6"));
    t.lines = d.next() ? d.value(QStringLiteral("QUANTI")).toInt() : -1;
    QSqlQuery r = cuvo.exec(QStringLiteral("SELECT NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = 6"));
    t.operationOfRow = r.next() ? r.value(QStringLiteral("NR_OP_PROGRESSIVO")).toInt() : -1;
    return t;
}

class KeptOrderTest : public TwoStationsTest {
protected:
    void SetUpStation(Database &cuvo) override
    {
        for (const char *sql : kSeed)
            cuvo.exec(QLatin1String(sql));
    }

    // Station 1 in the role; its last line.
    QByteArray runStation(const QString &role, const QStringList &arguments, bool killed)
    {
        TestSupport::HelperProcess *p = startStation(role, 1, arguments);
        EXPECT_TRUE(p->waitForExit(60000));
        if (killed) {
            EXPECT_EQ(p->process().exitStatus(), QProcess::CrashExit) << p->readAll().constData();
        }
        const QStringList lines = p->lines();
        return lines.isEmpty() ? QByteArray() : lines.last().toLatin1();
    }
};

} // namespace

// Station 1 enters table 6's order and saves it; the save ends the program at once (as
// SIGKILL or a power cut does) at the point named: "riga2" while its transaction has
// written line 2, "confermata" right after its commit, before the table row is written.
POS_HELPER_ROLE(salva_e_muori)
{
    JoinedTableStation s(arguments.at(0), arguments.at(1), FixedOrderSettings().cassa);
    const QString where = arguments.at(2);
    s.store.cameriereTav1000 = [] { return 0; };
    s.store.gestionePunti = [] { return false; };
    s.store.rigaSalvata = [where](int riga) {
        if (where == QLatin1String("riga2") && riga == 2)
            std::raise(SIGKILL);
    };
    s.store.comandaConfermata = [where] {
        if (where == QLatin1String("confermata"))
            std::raise(SIGKILL);
    };
    enterOrder(s.dm);
    TFieldsVenditat bill;
    bill.OPERATORE = 7;
    bill.IMPORTO = 27;
    QString stato;
    s.store.SalvaComanda(bill, 6, stato, false, false);
    TestSupport::say("SAVED");
    return 0;
}

// Station 1 starting again: the order its last run left waiting lands on its table.
POS_HELPER_ROLE(riprendi)
{
    JoinedTableStation s(arguments.at(0), arguments.at(1), FixedOrderSettings().cassa);
    s.store.cameriereTav1000 = [] { return 0; };
    s.store.gestionePunti = [] { return false; };
    const bool landed = s.store.RiprendiComandaSospesa();
    TestSupport::say("RIPRESA " + QByteArray(landed ? "1" : "0") + ' '
        + QByteArray::number(s.store.ComandaSospesa() ? 1 : 0));
    return 0;
}

// An order being saved when the program is killed is on its table once after the next
// start: never lost, never twice (a save killed after its commit stored it already, under
// a number the table row does not name yet).
TEST_P(KeptOrderTest, OrderOfAKilledSaveLandsOnItsTableOnceAtTheNextStart)
{
    for (const char *where : {"riga2", "confermata"}) {
        SCOPED_TRACE(where);
        m_station->cuvo().exec(QStringLiteral("DELETE FROM TempVenditad"));
        m_station->cuvo().exec(QStringLiteral("DELETE FROM TempVenditat"));
        m_station->cuvo().exec(QStringLiteral(
            "UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = 0 WHERE ID = 6"));
        EXPECT_EQ(runStation(QStringLiteral("salva_e_muori"), {QLatin1String(where)}, true),
            QByteArray());
        const Table6 before = table6(m_station->cuvo());
        EXPECT_EQ(before.operationOfRow, 0) << "killed before the table row was written";

        EXPECT_EQ(runStation(QStringLiteral("riprendi"), {}, false), "RIPRESA 1 0");
        const Table6 after = table6(m_station->cuvo());
        EXPECT_EQ(after.headers, 1);
        EXPECT_EQ(after.lines, 3);
        EXPECT_GT(after.operation, 0);
        EXPECT_EQ(after.operationOfRow, after.operation);
        if (before.headers == 1) {
            EXPECT_EQ(after.operation, before.operation) << "the order the commit stored";
        }

        // A second start finds nothing waiting and changes nothing.
        EXPECT_EQ(runStation(QStringLiteral("riprendi"), {}, false), "RIPRESA 0 0");
        const Table6 again = table6(m_station->cuvo());
        EXPECT_EQ(again.headers, 1);
        EXPECT_EQ(again.lines, 3);
    }
}

POS_INSTANTIATE_ON_ENGINES(KeptOrderTest);

// The venue's PostgreSQL server goes away while the waiter leaves table 6's order: the
// save fails as a lost connection and the order waits; once the server is back the same
// exit (the order screen tries it again by itself) lands it on its table, once.
TEST(KeptOrderReconnect, OrderSavedWhileTheServerIsAwayLandsOnceItIsBack)
{
    POS_SKIP_WITHOUT_PRIVATE_PG();
    TestSupport::PrivatePgServer server;
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    TestSupport::PrivatePgServer::ServerEnvironment env(server);
    TestSupport::SaleStation station(DriverKind::Postgres, QStringLiteral("privpg"));
    for (const char *sql : kSeed)
        station.cuvo().exec(QLatin1String(sql));

    FixedOrderSettings settings;
    ScriptedOrderUi ui;
    TDmTouchLookup lookup(&station.cuvo(), settings);
    TDmTouchTables dm({&station.touch(), &station.cuvo(), &station.temp(), &station.prova()},
        lookup, settings, ui);
    TDmModificaTavolo numeri(&station.cuvo());
    ProgramIni ini;
    TDmOpenOrder store(ini, dm, lookup, station.cuvo(), numeri, settings.cassa);
    store.cameriereTav1000 = [] { return 0; };
    store.gestionePunti = [] { return false; };
    enterOrder(dm);

    ASSERT_TRUE(server.stop());
    TFieldsVenditat bill;
    bill.OPERATORE = 7;
    QString stato;
    EXPECT_THROW(store.SalvaComanda(bill, 6, stato, false, false), ConnectionLostError);
    EXPECT_TRUE(store.ComandaSospesa());
    EXPECT_THROW(store.SalvaComanda(bill, 6, stato, false, false), ConnectionLostError);

    ASSERT_TRUE(server.start());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            try {
                store.SalvaComanda(bill, 6, stato, false, false);
                return true;
            } catch (const ConnectionLostError &) {
                return false;
            }
        },
        10000));
    EXPECT_FALSE(store.ComandaSospesa());
    EXPECT_EQ(stato, QStringLiteral("C"));
    const Table6 t = table6(station.cuvo());
    EXPECT_EQ(t.headers, 1);
    EXPECT_EQ(t.lines, 3);
    EXPECT_EQ(t.operation, bill.PROGRESSIVO);
    EXPECT_EQ(t.operationOfRow, bill.PROGRESSIVO);
}
