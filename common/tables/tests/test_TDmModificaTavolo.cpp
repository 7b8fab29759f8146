#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "DbNotices.h"
#include "HelperProcess.h"
#include "MainDbTest.h"
#include "OperationError.h"
#include "RowHolder.h"
#include "Session.h"
#include "TDmModificaTavolo.h"
#include "TableChangeAnnouncer.h"
#include "TableLockDbTest.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSet>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <climits>
#include <csignal>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>
#include <sys/types.h>

namespace {

const QString kAlias = QString::fromLatin1(Alias::Mat);

struct Blocco {
    int mod, subord, acqui;
    bool operator==(const Blocco &o) const
    {
        return mod == o.mod && subord == o.subord && acqui == o.acqui;
    }
};

std::ostream &operator<<(std::ostream &os, const Blocco &b)
{
    return os << "{CUVODESK " << b.mod << ", SUBORD " << b.subord << ", ACQUI " << b.acqui << "}";
}

// The second program of the tests below (roles of this test binary), on an alias of
// a dbengine.ini:
//   hold INI ALIAS TABLE KEY MS   puts one row in edit, prints "LOCKED", keeps it
//                                 MS ms (0: until killed), cancels, prints "RELEASED"
//   number INI ALIAS CASSA COUNT  prints "READY", waits for a line on stdin, then
//                                 takes COUNT sale numbers of till CASSA, one a line
//   claim INI ALIAS CASSA T S     a sale station of till CASSA claims table T (and
//                                 second table S, -1 none): prints "CLAIMED" or
//                                 "REFUSED"; each line on stdin then releases
//                                 ("RELEASED") or claims again; runs until killed
int number(Database &db, const QStringList &args)
{
    TDmModificaTavolo dm(&db);
    TestSupport::say("READY");
    std::string go;
    std::getline(std::cin, go);
    const int cassa = args.at(0).toInt();
    const int count = args.at(1).toInt();
    for (int i = 0; i < count; ++i)
        TestSupport::say(QByteArray::number(dm.GetNuovoProgressivoCassa(1, cassa, true)));
    return 0;
}

int claim(Database &db, const QStringList &args)
{
    TDmModificaTavolo dm(&db);
    dm.SetPostazione(args.at(0).toInt());
    const int tavolo = args.at(1).toInt();
    const int secondo = args.at(2).toInt();
    bool held = false;
    for (;;) {
        if (!held) {
            held = dm.BloccaTavolo(TDmModificaTavolo::Lato::Cassa, tavolo, secondo);
            TestSupport::say(held ? "CLAIMED" : "REFUSED");
        } else {
            held = !dm.SbloccaTavolo(TDmModificaTavolo::Lato::Cassa);
            TestSupport::say(held ? "ERROR release" : "RELEASED");
        }
        std::string line;
        if (!std::getline(std::cin, line)) {
            for (;;)
                QThread::sleep(1);
        }
    }
}

std::unique_ptr<Database> openAlias(const QStringList &args)
{
    return TestSupport::TempAliases::openIn(TestSupport::session(), args.at(0), args.at(1));
}

} // namespace

POS_HELPER_ROLE(hold)
{
    return TestSupport::holdRowInEdit(arguments);
}

POS_HELPER_ROLE(number)
{
    return number(*openAlias(arguments), arguments.mid(2));
}

POS_HELPER_ROLE(claim)
{
    return claim(*openAlias(arguments), arguments.mid(2));
}

namespace {

// The parameter row ID 1 free of locks.
class ModificaTavoloTest : public TableLockDbTest {
protected:
    void setBlocco(const Blocco &b)
    {
        m_db->exec(
            QStringLiteral("UPDATE Cliente SET ID_TAV_MOD_CUVODESK = :M, "
                           "ID_TAV_SUBORD_CUVODESK = :S, ID_TAV_MOD_ACQUI = :A WHERE ID = 1"),
            {{QStringLiteral("M"), b.mod}, {QStringLiteral("S"), b.subord},
                {QStringLiteral("A"), b.acqui}});
    }

    // The state before a case: the fields as given, and the station's tables
    // claimed by a sale station (this program's lock module).
    void setPrima(const Blocco &b)
    {
        m_db->exec(QStringLiteral("DELETE FROM T_BLOCCHI_TAVOLO"));
        if (b.mod != -1 || b.subord != -1) {
            setBlocco({-1, -1, -1});
            ASSERT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, b.mod, b.subord));
        }
        setBlocco(b);
    }

    // The tables claimed now, as the claims table holds them ("5", "9S").
    QStringList claims()
    {
        QStringList out;
        QSqlQuery q = m_db->exec(QStringLiteral(
            "SELECT ID_TAVOLO, FL_SECONDO FROM T_BLOCCHI_TAVOLO ORDER BY ID_TAVOLO"));
        while (q.next())
            out << q.value(QStringLiteral("ID_TAVOLO")).toString()
                    + (q.value(QStringLiteral("FL_SECONDO")).toString() == QLatin1String("S") ? "S"
                                                                                              : "");
        return out;
    }

    // A line to a helper, and its answer.
    static QByteArray tell(QProcess *p, const QByteArray &line = "\n")
    {
        p->write(line);
        QByteArray out;
        while (!out.contains('\n') && p->waitForReadyRead(20000))
            out += p->readAllStandardOutput();
        return out.trimmed();
    }

    Blocco blocco()
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID_TAV_MOD_CUVODESK, "
                                                "ID_TAV_SUBORD_CUVODESK, ID_TAV_MOD_ACQUI "
                                                "FROM Cliente WHERE ID = 1"));
        EXPECT_TRUE(q.next());
        return {q.value(QStringLiteral("ID_TAV_MOD_CUVODESK")).toInt(),
            q.value(QStringLiteral("ID_TAV_SUBORD_CUVODESK")).toInt(),
            q.value(QStringLiteral("ID_TAV_MOD_ACQUI")).toInt()};
    }

    void setContatori(int cassa, const QVariant &progressivo, const QVariant &nonStampate)
    {
        m_db->exec(QStringLiteral("DELETE FROM TAB_NUMV WHERE CASSA = :C"),
            {{QStringLiteral("C"), cassa}});
        m_db->exec(QStringLiteral("INSERT INTO TAB_NUMV (CASSA, PROGRESSIVOVENDITA, "
                                  "NR_OPNONSTAMPATE) VALUES (:C, :P, :N)"),
            {{QStringLiteral("C"), cassa}, {QStringLiteral("P"), progressivo},
                {QStringLiteral("N"), nonStampate}});
    }

    // PROGRESSIVOVENDITA and NR_OPNONSTAMPATE of a till, kVuoto for an empty
    // field; an empty list when the till has no row.
    static constexpr int kVuoto = -999;
    QList<int> contatori(int cassa)
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT PROGRESSIVOVENDITA, NR_OPNONSTAMPATE "
                                                "FROM TAB_NUMV WHERE CASSA = :C"),
            {{QStringLiteral("C"), cassa}});
        if (!q.next())
            return {};
        return {q.value(QStringLiteral("PROGRESSIVOVENDITA")).isNull()
                ? kVuoto
                : q.value(QStringLiteral("PROGRESSIVOVENDITA")).toInt(),
            q.value(QStringLiteral("NR_OPNONSTAMPATE")).isNull()
                ? kVuoto
                : q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt()};
    }

    void addVendita(const QString &tabella, int progressivo, int frazionamento)
    {
        m_db->exec(QStringLiteral("INSERT INTO %1 (PROGRESSIVO, FRAZIONAMENTO) VALUES (:P, :F)")
                       .arg(tabella),
            {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    }

    QProcess *holdRow(const QString &table, int key, int ms)
    {
        return startHelper({QStringLiteral("hold"), m_ini, kAlias, table, QString::number(key),
                               QString::number(ms)},
            "LOCKED");
    }
};

struct CasoBlocco {
    const char *nome;
    Blocco prima;
    int lato, tavolo, sottoTavolo; // sottoTavolo -2: release the side
    bool concesso;
    Blocco dopo;
};

TEST_P(ModificaTavoloTest, SidesTestOnlyTheOtherSidesFields)
{
    const CasoBlocco casi[] = {
        {"handheld meets a sale station's table", {12, -1, -1}, 1, 12, -1, false, {12, -1, -1}},
        {"handheld meets the second table of a join", {7, 12, -1}, 1, 12, -1, false, {7, 12, -1}},
        {"handheld's second table meets a join", {7, 12, -1}, 1, 5, 12, false, {7, 12, -1}},
        {"handheld's second table is not compared with the station's table", {12, -1, -1}, 1, 5, 12,
            true, {12, -1, 5}},
        {"handheld does not test its own field", {-1, -1, 5}, 1, 5, -1, true, {-1, -1, 5}},
        {"station meets the handheld's table", {-1, -1, 12}, 0, 12, -1, false, {-1, -1, 12}},
        {"station's second table meets the handheld's", {-1, -1, 12}, 0, 7, 12, false,
            {-1, -1, 12}},
        {"station takes another table meanwhile", {-1, -1, 12}, 0, 7, -1, true, {7, -1, 12}},
        {"a station claims again what it holds", {12, 3, -1}, 0, 12, -1, true, {12, -1, -1}},
        {"station writes both tables of a join", {-1, -1, 4}, 0, 7, 9, true, {7, 9, 4}},
        {"station's release leaves the handheld's claim", {7, 9, 12}, 0, 0, -2, true, {-1, -1, 12}},
        {"handheld's release leaves the station's claims", {7, 9, 12}, 1, 0, -2, true, {7, 9, -1}},
        {"no third side", {-1, -1, -1}, 2, 7, -1, false, {-1, -1, -1}},
    };
    for (const CasoBlocco &c : casi) {
        SCOPED_TRACE(c.nome);
        setPrima(c.prima);
        QElapsedTimer clock;
        clock.start();
        const bool concesso = c.sottoTavolo == -2
            ? m_dm->SbloccaTavolo(static_cast<TDmModificaTavolo::Lato>(c.lato))
            : m_dm->BloccaTavolo(
                static_cast<TDmModificaTavolo::Lato>(c.lato), c.tavolo, c.sottoTavolo);
        EXPECT_EQ(concesso, c.concesso);
        EXPECT_EQ(blocco(), c.dopo);
        // A refusal answers at the first try, long before the time-out.
        EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2);
    }
}

TEST_P(ModificaTavoloTest, EmptyLockFieldsHoldNoTable)
{
    m_db->exec(QStringLiteral("UPDATE Cliente SET ID_TAV_MOD_CUVODESK = NULL, "
                              "ID_TAV_SUBORD_CUVODESK = NULL, ID_TAV_MOD_ACQUI = NULL"));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 0, -1));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 3, -1));
    EXPECT_EQ(blocco(), (Blocco {3, -1, 0}));
}

TEST_P(ModificaTavoloTest, MissingParameterRowFailsAtOnce)
{
    m_db->exec(QStringLiteral("DELETE FROM Cliente"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 12, -1));
    EXPECT_FALSE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Cassa));
    EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2);
}

TEST_P(ModificaTavoloTest, RowHeldByAnotherProgramTimesOutWithoutBlockingEvents)
{
    setBlocco({-1, -1, 4});
    // Held for longer than the wait: the claim must end on its own clock.
    holdRow(QStringLiteral("Cliente"), 1, 9000);

    bool timerServed = false;
    int numeroAnnidato = 0;
    // A call started from an event served during the wait must neither stop
    // nor restart the waiting call's clock.
    QTimer::singleShot(800, [&] {
        timerServed = true;
        numeroAnnidato = m_dm->GetNuovoProgressivoCassa(1, 4, true);
    });
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 12, -1));
    const qint64 elapsed = clock.elapsed();
    EXPECT_GE(elapsed, TDmModificaTavolo::TimeOutMs - 500);
    EXPECT_LT(elapsed, 8000) << "the wait did not end on its own time-out";
    EXPECT_TRUE(timerServed);
    EXPECT_EQ(numeroAnnidato, 41);
    EXPECT_EQ(blocco(), (Blocco {-1, -1, 4}));
}

TEST_P(ModificaTavoloTest, RowReleasedWithinTheWaitIsClaimed)
{
    QProcess *p = holdRow(QStringLiteral("Cliente"), 1, 2000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 12, -1));
    EXPECT_GE(clock.elapsed(), 1000) << "claimed while the other program held the row";
    EXPECT_EQ(blocco(), (Blocco {-1, -1, 12}));
    // The other program let the row go by itself (its end may already have
    // been served during the wait).
    QByteArray out = p->readAllStandardOutput();
    QElapsedTimer deadline;
    deadline.start();
    while (!out.contains("RELEASED") && deadline.elapsed() < 10000) {
        p->waitForReadyRead(100);
        out += p->readAllStandardOutput();
    }
    EXPECT_TRUE(out.contains("RELEASED")) << out.constData();
}

TEST_P(ModificaTavoloTest, SaleNumberSkipsOpenOrdersAndClosedBills)
{
    setContatori(1, 41, 0);
    addVendita(QStringLiteral("TempVenditat"), 142, 0);
    addVendita(QStringLiteral("Venditat"), 143, 1);
    // Neither a part of a split bill nor the closed copy of an open order counts.
    addVendita(QStringLiteral("Venditat"), 145, 2);
    addVendita(QStringLiteral("TempVenditat"), 145, 1);
    // Till 2's first number is taken as well.
    addVendita(QStringLiteral("Venditat"), 21, 1);

    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 1, true), 144);
    EXPECT_EQ(contatori(1).value(0), 44);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 1, true), 145);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 2, true), 22);
    EXPECT_TRUE(m_dm->EsisteProgressivo(43, 1));
    EXPECT_FALSE(m_dm->EsisteProgressivo(45, 1));
}

TEST_P(ModificaTavoloTest, NewTillStartsAtOneAndKeepsItsCounterInStep)
{
    addVendita(QStringLiteral("Venditat"), 31, 1);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 3, true), 32);
    EXPECT_EQ(contatori(3), (QList<int> {2, 0}));
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 3, true), 33);

    // A row whose counter was never written starts from 1 as well.
    setContatori(5, QVariant(), QVariant());
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 5, true), 51);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 5, false), 1);
}

TEST_P(ModificaTavoloTest, SecondCounterCountsOperationsPrintedLater)
{
    setContatori(2, 41, 7);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(0, 2, false), 8);
    EXPECT_EQ(contatori(2), (QList<int> {41, 8}));

    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(0, 6, false), 1);
    EXPECT_EQ(contatori(6), (QList<int> {0, 1}));
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(0, 6, false), 2);
}

TEST_P(ModificaTavoloTest, NumberPastThirtyTwoBitsIsRefusedAndTheCounterKept)
{
    // Till 2: "2" + "147483647" is the largest number there is.
    setContatori(2, 147483646, 0);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 2, true), INT_MAX);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 2, true), -1);
    EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2)
        << "a lasting failure is not retried";
    EXPECT_EQ(contatori(2).value(0), 147483647);

    setContatori(7, 0, INT_MAX);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 7, false), -1);
    EXPECT_EQ(contatori(7).value(1), INT_MAX);

    EXPECT_EQ(TDmModificaTavolo::NumeroVendita(2, 157), 2157);
    EXPECT_EQ(TDmModificaTavolo::NumeroVendita(0, 157), 157);
    EXPECT_EQ(TDmModificaTavolo::NumeroVendita(3, 2147483647), 0);
}

TEST_P(ModificaTavoloTest, NumberTimesOutWhileAnotherProgramHoldsTheCounter)
{
    setContatori(1, 41, 0);
    holdRow(QStringLiteral("TAB_NUMV"), 1, 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 1, true), -1);
    EXPECT_GE(clock.elapsed(), TDmModificaTavolo::TimeOutMs - 500);
    EXPECT_EQ(contatori(1).value(0), 41);
    // Another till's row is free meanwhile.
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 2, true), 21);
}

TEST_P(ModificaTavoloTest, NumberInsideTheCallersTransactionGoesWithIt)
{
    setContatori(1, 41, 0);
    // The connection's first record lock is taken outside the transaction that
    // is rolled back below (on SQLite that first lock sets up the lock table).
    setContatori(2, 0, 0);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 2, true), 21);
    {
        Transaction tx(*m_db);
        EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 1, true), 142);
        tx.rollback();
    }
    EXPECT_EQ(contatori(1).value(0), 41);
    EXPECT_EQ(m_dm->GetNuovoProgressivoCassa(1, 1, true), 142);
}

TEST_P(ModificaTavoloTest, TwoProgramsNumberingAtOnceNeverShareANumber)
{
    constexpr int perProgramma = 25;
    setContatori(1, 0, 0);
    const int giaUsati[] = {13, 17, 130};
    for (int n : giaUsati)
        addVendita(QStringLiteral("Venditat"), n, 1);

    QList<QProcess *> programmi;
    for (int i = 0; i < 2; ++i)
        programmi << startHelper({QStringLiteral("number"), m_ini, kAlias, QStringLiteral("1"),
                                     QString::number(perProgramma)},
            "READY");
    for (QProcess *p : programmi)
        p->write("go\n");

    QSet<int> numeri;
    int dati = 0;
    for (QProcess *p : programmi) {
        ASSERT_TRUE(p->waitForFinished(60000));
        const QList<QByteArray> righe = p->readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(righe.size(), perProgramma);
        for (const QByteArray &r : righe) {
            const int n = r.trimmed().toInt();
            EXPECT_GT(n, 0) << "a program did not get its number: " << r.constData();
            EXPECT_FALSE(numeri.contains(n)) << "number handed out twice: " << n;
            numeri.insert(n);
            ++dati;
        }
    }
    EXPECT_EQ(dati, 2 * perProgramma);
    for (int n : giaUsati)
        EXPECT_FALSE(numeri.contains(n)) << n;
    // Every counter value was handed out once, the used ones skipped.
    EXPECT_EQ(contatori(1).value(0), 2 * perProgramma + 3);
}

// Two sale stations: each one's claim is its own. The other station's table is
// refused to this one as the handheld's is, the handheld import refuses it too,
// and once the other station's process is killed its claim is void at once.
TEST_P(ModificaTavoloTest, AnotherStationsClaimHoldsUntilReleasedOrItsProgramDies)
{
    QProcess *altra = startHelper({QStringLiteral("claim"), m_ini, kAlias, QStringLiteral("2"),
                                      QStringLiteral("5"), QStringLiteral("9")},
        "CLAIMED");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 7, 9));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 5, -1));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 9, -1));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 8, 9));
    EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2) << "a refusal waits for nothing";
    // The handheld's second table meets only a station's second table.
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 8, 5));
    EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 7, -1));
    EXPECT_EQ(m_dm->TavoliBloccati(), (QList<int> {5, 7, 9}));
    EXPECT_EQ(claims(), (QStringList {"5", "7", "9S"}));
    EXPECT_TRUE(m_dm->TavoloBloccato(7));
    EXPECT_FALSE(m_dm->TavoloBloccato(8));

    // Released by the other station: free for this one, which now refuses it to the other.
    EXPECT_EQ(tell(altra), QByteArray("RELEASED"));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    EXPECT_EQ(claims(), (QStringList {"5"}));
    EXPECT_EQ(tell(altra), QByteArray("REFUSED"));
    EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Cassa));
    EXPECT_EQ(tell(altra), QByteArray("CLAIMED"));

    // The other station dies holding table 5 and table 9.
    ::kill(pid_t(altra->processId()), SIGKILL);
    ASSERT_TRUE(altra->waitForFinished(10000));
    clock.restart();
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 9, -1));
    EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2)
        << "a dead station's claim is void at once";
    EXPECT_EQ(claims(), (QStringList {"5"}));
    EXPECT_EQ(blocco(), (Blocco {5, -1, -1}));
}

TEST_P(ModificaTavoloTest, AStationClearsWhatAnEarlierRunLeftAtItsStart)
{
    const auto claim = [&](int tavolo, const QString &host, qint64 pid) {
        m_db->exec(
            QStringLiteral("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, "
                           "DD_HOST, NR_PID, DD_AVVIO_PROCESSO) VALUES (:T, 'N', 3, :H, :P, '1')"),
            {{QStringLiteral("T"), tavolo}, {QStringLiteral("H"), host},
                {QStringLiteral("P"), pid}});
    };
    // This machine's earlier run (its process is gone), and a station on another
    // machine, whose process cannot be looked at from here.
    claim(3, Session::hostName(), 999999999);
    claim(4, QStringLiteral("altra-cassa"), 4242);
    m_dm->SetPostazione(3);
    EXPECT_EQ(claims(), (QStringList {"4"}));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 3, -1));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 4, -1));
    // A claim now names the station's till.
    EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 6, -1));
    QSqlQuery q
        = m_db->exec(QStringLiteral("SELECT NR_CASSA FROM T_BLOCCHI_TAVOLO WHERE ID_TAVOLO = 6"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("NR_CASSA")).toInt(), 3);
}

// A station on another machine: on PostgreSQL its claim lives as long as the
// database session it was written on.
TEST_P(ModificaTavoloTest, AStationOnAnotherMachineHoldsWhileItsSessionLives)
{
    if (GetParam() != DriverKind::Postgres)
        GTEST_SKIP() << "PostgreSQL only: SQLite serves one machine";
    auto altra = std::make_unique<Database>(TestSupport::session());
    altra->open(kAlias);
    QSqlQuery s = altra->exec(QStringLiteral(
        "SELECT pg_backend_pid() AS PID, (extract(epoch from backend_start) * 1000000)::bigint "
        "AS AVVIO "
        "FROM pg_stat_activity WHERE pid = pg_backend_pid()"));
    ASSERT_TRUE(s.next());
    m_db->exec(
        QStringLiteral("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, "
                       "DD_HOST, NR_PID, DD_AVVIO_PROCESSO, NR_PID_SESSIONE, "
                       "DD_AVVIO_SESSIONE) VALUES (8, 'N', 2, 'altra-cassa', 4242, '1', :P, :A)"),
        {{QStringLiteral("P"), s.value(QStringLiteral("PID"))},
            {QStringLiteral("A"), s.value(QStringLiteral("AVVIO")).toString()}});
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 8, -1));
    EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 8, -1));
    altra.reset();
    // The server ends the session as soon as it reads the closed link.
    QElapsedTimer clock;
    clock.start();
    bool libero = false;
    while (!libero && clock.elapsed() < 10000)
        libero = m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 8, -1);
    EXPECT_TRUE(libero);
    EXPECT_TRUE(claims().isEmpty());
}

// Inside a transaction the handheld side claims once per table and releases at
// the end of each order: the lock row stays held for the whole transaction, and
// what it knew of the row goes with a step rolled back.
TEST_P(ModificaTavoloTest, HandheldClaimsInOneTransactionKeepTheRowUntilItEnds)
{
    QProcess *altra = startHelper({QStringLiteral("claim"), m_ini, kAlias, QStringLiteral("2"),
                                      QStringLiteral("5"), QStringLiteral("-1")},
        "CLAIMED");
    {
        Transaction tx(*m_db);
        EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 6, -1));
        EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
        EXPECT_FALSE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 5, -1));
        EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 7, -1));
        EXPECT_EQ(m_dm->TavoliBloccati(), (QList<int> {5}));
        EXPECT_EQ(blocco(), (Blocco {5, -1, 7}));

        // The station cannot release meanwhile: the row is still held.
        altra->write("\n");
        EXPECT_FALSE(altra->waitForReadyRead(1500)) << altra->readAllStandardOutput().constData();

        // A step rolled back takes back the release it made: the next release
        // writes it again instead of taking the field as already free.
        {
            Savepoint step(*m_db);
            EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
            EXPECT_EQ(blocco(), (Blocco {5, -1, -1}));
            step.rollback();
        }
        EXPECT_EQ(blocco(), (Blocco {5, -1, 7}));
        EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
        tx.commit();
    }
    QByteArray risposta;
    while (!risposta.contains('\n') && altra->waitForReadyRead(20000))
        risposta += altra->readAllStandardOutput();
    EXPECT_EQ(risposta.trimmed(), QByteArray("RELEASED"));
    EXPECT_EQ(blocco(), (Blocco {-1, -1, -1}));

    // The next transaction reads the claims again: table 5 is free now.
    Transaction tx(*m_db);
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 5, -1));
    EXPECT_TRUE(m_dm->TavoliBloccati().isEmpty());
    EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
    tx.commit();
    EXPECT_EQ(blocco(), (Blocco {-1, -1, -1}));
}

// A claim the transaction releases before it ends is refused as any claim, but
// its field is not written: nobody can read it while the row is held. Outside a
// transaction it is written as BloccaTavolo's.
TEST_P(ModificaTavoloTest, AClaimReleasedInItsTransactionLeavesTheFieldAlone)
{
    setPrima({5, -1, 9});
    {
        Transaction tx(*m_db);
        EXPECT_FALSE(m_dm->BloccaTavoloNelPasso(TDmModificaTavolo::Lato::Palmari, 5, -1));
        EXPECT_TRUE(m_dm->BloccaTavoloNelPasso(TDmModificaTavolo::Lato::Palmari, 6, -1));
        EXPECT_TRUE(m_dm->BloccaTavoloNelPasso(TDmModificaTavolo::Lato::Palmari, 7, -1));
        EXPECT_EQ(blocco(), (Blocco {5, -1, 9}));
        // The release writes what was stored before the transaction over.
        EXPECT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
        EXPECT_EQ(blocco(), (Blocco {5, -1, -1}));
        tx.commit();
    }
    EXPECT_TRUE(m_dm->BloccaTavoloNelPasso(TDmModificaTavolo::Lato::Palmari, 7, -1));
    EXPECT_EQ(blocco(), (Blocco {5, -1, 7}));
}

// The handheld lines parked for a table (and the tables joined to it) are counted under
// the lock row, which then stays held to the end of the caller's transaction: nobody
// changes a claim meanwhile, so no import can park another line for it.
TEST_P(ModificaTavoloTest, ParkedLinesAreCountedUnderTheLockRowUntilTheTransactionEnds)
{
    m_db->exec(QStringLiteral("INSERT INTO T_tavolo (ID, FL_STATO, ID_TAVOLO_UNIONE) VALUES "
                              "(5, 'C', 0), (6, 'U', 5), (8, 'L', 0)"));
    for (int tavolo : {5, 6, 8, 5})
        m_db->exec(QStringLiteral("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, "
                                  "QUANTITA) VALUES (3, :T, 1, 1)"),
            {{QStringLiteral("T"), tavolo}});
    EXPECT_THROW((void)m_dm->RighePalmariInAttesa(5), OperationError);

    QProcess *altra = startHelper({QStringLiteral("claim"), m_ini, kAlias, QStringLiteral("2"),
                                      QStringLiteral("9"), QStringLiteral("-1")},
        "CLAIMED");
    {
        Transaction tx(*m_db);
        EXPECT_EQ(m_dm->RighePalmariInAttesa(5), 3);
        EXPECT_EQ(m_dm->RighePalmariInAttesa(8), 1);
        EXPECT_EQ(m_dm->RighePalmariInAttesa(7), 0);
        altra->write("\n");
        EXPECT_FALSE(altra->waitForReadyRead(1500)) << altra->readAllStandardOutput().constData();
        tx.commit();
    }
    QByteArray risposta;
    while (!risposta.contains('\n') && altra->waitForReadyRead(20000))
        risposta += altra->readAllStandardOutput();
    EXPECT_EQ(risposta.trimmed(), QByteArray("RELEASED"));
}

// The lines parked for a table that an order left are handed to the order's new table,
// under the lock row inside the caller's transaction; the other tables' lines stay, and a
// rollback leaves them all where they were.
TEST_P(ModificaTavoloTest, ParkedLinesFollowAnOrderToItsNewTable)
{
    for (int tavolo : {5, 8, 5})
        m_db->exec(QStringLiteral("INSERT INTO T_Errors (ID_ERRORE, ID_TAVOLO, ID_ARTICOLO, "
                                  "QUANTITA) VALUES (3, :T, 1, 1)"),
            {{QStringLiteral("T"), tavolo}});
    const auto tavoli = [&] {
        QList<int> out;
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID_TAVOLO FROM T_Errors ORDER BY AUTOINC"));
        while (q.next())
            out << q.value(QStringLiteral("ID_TAVOLO")).toInt();
        return out;
    };
    EXPECT_THROW((void)m_dm->SpostaRighePalmari(5, 9), OperationError);
    {
        Transaction tx(*m_db);
        EXPECT_EQ(m_dm->SpostaRighePalmari(5, 9), 2);
        EXPECT_EQ(tavoli(), (QList<int> {9, 8, 9}));
    }
    EXPECT_EQ(tavoli(), (QList<int> {5, 8, 5})) << "a rollback kept the move";
    {
        Transaction tx(*m_db);
        EXPECT_EQ(m_dm->SpostaRighePalmari(5, 9), 2);
        EXPECT_EQ(m_dm->SpostaRighePalmari(7, 9), 0);
        tx.commit();
    }
    EXPECT_EQ(tavoli(), (QList<int> {9, 8, 9}));
}

// On PostgreSQL the tables a station lets go, and the changes told inside a transaction
// once it commits, reach every program of the database as notices; a rollback tells none.
TEST_P(ModificaTavoloTest, TheTablesAStationLetsGoAreAnnouncedThroughTheDatabase)
{
    if (GetParam() != DriverKind::Postgres)
        GTEST_SKIP() << "SQLite has no notices: its venue runs on one PC";
    const std::unique_ptr<Database> altroPc
        = TestSupport::TempAliases::open(TestSupport::session(), kAlias);
    DbNotices::Listener ascolto(*altroPc, TableChangeAnnouncer::noticeName());
    ASSERT_TRUE(ascolto.listening());
    QList<int> sentiti;
    QObject::connect(&ascolto, &DbNotices::Listener::notice, [&](const QString &testo, bool) {
        TableChangeAnnouncer::Notizia n;
        ASSERT_TRUE(TableChangeAnnouncer::leggiPayload(testo, &n)) << testo.toStdString();
        EXPECT_EQ(n.pid, QCoreApplication::applicationPid());
        sentiti << n.tavolo;
    });
    m_dm->SetPostazione(1);
    ASSERT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 5, -1));
    ASSERT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 7, 8));
    EXPECT_TRUE(TestSupport::waitFor([&] { return sentiti == QList<int> {5}; })) << sentiti.size();
    ASSERT_TRUE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Cassa));
    EXPECT_TRUE(TestSupport::waitFor([&] { return sentiti == (QList<int> {5, 7, 8}); }));

    {
        Transaction tx(*m_db);
        TableChangeAnnouncer::of(*m_db).Annuncia(3);
        tx.rollback();
    }
    {
        Transaction tx(*m_db);
        TableChangeAnnouncer::of(*m_db).Annuncia(4);
        tx.commit();
    }
    EXPECT_TRUE(TestSupport::waitFor([&] { return sentiti.size() == 4; }));
    EXPECT_EQ(sentiti, (QList<int> {5, 7, 8, 4}));
}

POS_INSTANTIATE_ON_ENGINES(ModificaTavoloTest);

} // namespace

TEST_P(ModificaTavoloTest, AnArchiveThatCannotBeWrittenIsNoBusyTable)
{
    if (m_db->driver() != DriverKind::Sqlite)
        GTEST_SKIP() << "the state of a SQLite file";
    // The engine refuses every write as it does on a file or folder without write permission.
    m_db->exec(QStringLiteral("PRAGMA query_only = 1"));
    for (const auto lato : {TDmModificaTavolo::Lato::Cassa, TDmModificaTavolo::Lato::Palmari}) {
        QElapsedTimer clock;
        clock.start();
        try {
            (void)m_dm->BloccaTavolo(lato, 12, -1);
            ADD_FAILURE() << "taken for a busy table";
        } catch (const ArchiveFileError &e) {
            EXPECT_EQ(e.fault(), ArchiveFileError::Fault::ReadOnly);
            EXPECT_TRUE(e.message().contains(QStringLiteral("non può essere scritto"))) << e.what();
        }
        // Told at once: no wait for a lock that will never come.
        EXPECT_LT(clock.elapsed(), TDmModificaTavolo::TimeOutMs / 2);
    }
    EXPECT_THROW((void)m_dm->GetNuovoProgressivoCassa(0, 1, true), ArchiveFileError);
    // The release on the way out of a failed operation only reports it.
    EXPECT_FALSE(m_dm->SbloccaTavolo(TDmModificaTavolo::Lato::Cassa));
    m_db->exec(QStringLiteral("PRAGMA query_only = 0"));
    EXPECT_TRUE(m_dm->BloccaTavolo(TDmModificaTavolo::Lato::Cassa, 12, -1));
}
