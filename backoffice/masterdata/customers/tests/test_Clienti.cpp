/*
 * Checks how the customers module keeps badges in step with their customer, and how it treats
 * codes, ticket amounts and failing writes. Each test seeds rows through SQL, drives the module's
 * customer table as a form would, and then counts rows in the database. Scripted answers stand for
 * the operator, and the prompter's list of questions shows whether anything was asked.
 */
#include "CustomerErrors.h"
#include "CustomersDb.h"
#include "DbError.h"
#include "TDmFClienti.h"
#include "Table.h"
#include "TempAliases.h"

namespace {

class Clienti : public CustomersDbTest { };

TEST_P(Clienti, ACodeChangeMovesTheBadgesAndANewCustomerMovesNone)
{
    addCustomer(7, QStringLiteral("ROSSI SRL"));
    addCustomer(8, QStringLiteral("BIANCHI SPA"));
    addBadge(101, 7);
    addBadge(102, 7);
    addBadge(201, 8);
    TDmFClienti dm(db.get(), prompter);
    Table &c = dm.TtClienti();
    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {7}));
    c.edit();
    c.setValue(QStringLiteral("ID"), 9);
    c.post();
    // Both badges of 7 must follow to 9. Customer 8 and its badge are there to show that the move
    // is limited to the changed code.
    EXPECT_EQ(badgesOf(7), 0);
    EXPECT_EQ(badgesOf(9), 2);

    // An insert right after a code change shows that the earlier change is not applied again: 8
    // keeps its badge and 20 gets none.
    c.append();
    c.setValue(QStringLiteral("ID"), 20);
    c.post();
    EXPECT_EQ(badgesOf(8), 1);
    EXPECT_EQ(badgesOf(20), 0);
}

TEST_P(Clienti, CodeZeroIsRefusedAndTheRowStaysInInsert)
{
    TDmFClienti dm(db.get(), prompter);
    Table &c = dm.TtClienti();
    c.append();
    c.setValue(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("SENZA CODICE"));
    // The code was never set. The refusal is announced by exactly one beep, counted below.
    expectPostRefused(c, TDmFClienti::CodiceErrato);
    EXPECT_EQ(prompter.beeps, 1);
}

TEST_P(Clienti, DeletingACustomerWithBadgesAsksFirst)
{
    addCustomer(5, QStringLiteral("CON BADGE"));
    addBadge(51, 5);
    addCustomer(6, QStringLiteral("SENZA BADGE"));
    TDmFClienti dm(db.get(), prompter);
    Table &c = dm.TtClienti();

    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {5}));
    // Refusing aborts the deletion before anything is written, so both the customer and its badge
    // remain; accepting, further down, removes both.
    prompter.answers = {false};
    EXPECT_THROW(c.deleteRecord(), AbortError);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tab_cli WHERE ID = 5")).toInt(), 1);
    EXPECT_EQ(badgesOf(5), 1);

    prompter.answers = {true};
    c.deleteRecord();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tab_cli WHERE ID = 5")).toInt(), 0);
    EXPECT_EQ(badgesOf(5), 0);
    // The list of questions grows across both attempts, so the same text is expected twice.
    EXPECT_EQ(prompter.questions,
        QStringList({TDmFClienti::BadgeCollegati, TDmFClienti::BadgeCollegati}));

    // Without badges nothing is asked here.
    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {6}));
    c.deleteRecord();
    EXPECT_EQ(prompter.questions.size(), 2);
}

TEST_P(Clienti, PointsDefaultAndTicketFaceValues)
{
    // The third amount is 0 although the fourth is 9, which lets the test see where the list of
    // amounts ends.
    exec(QStringLiteral(
        "INSERT INTO Tab_tick (ID, RAGIONESOCIALE, IMPORTO1, IMPORTO2, IMPORTO3, IMPORTO4) "
        "VALUES (3, 'DITTA', 5.29, 7, 0, 9)"));
    exec(QStringLiteral("INSERT INTO Tab_tick (ID, RAGIONESOCIALE) VALUES (5, 'ALFA')"));
    addCustomer(1, QStringLiteral("UNO"));
    TDmFClienti dm(db.get(), prompter);
    QStringList ditte;
    for (const TDmFClienti::DittaTicket &d : dm.DitteTicket())
        ditte << QStringLiteral("%1 %2").arg(d.id).arg(d.ragioneSociale);
    // The names sort opposite to the codes, so an order by code would give 3 before 5 and fail.
    EXPECT_EQ(ditte, QStringList({"5 ALFA", "3 DITTA"})) << "by name";
    // Set before the append, because the new row takes 0.5 as its default ratio.
    dm.setGestionePunti(true, 0.5);
    Table &c = dm.TtClienti();
    c.append();
    EXPECT_DOUBLE_EQ(c.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble(), 0.5);
    c.cancel();

    // The list opens with 0 and stops at the first amount of zero: 5.29 and 7 are taken, 0 ends
    // it, and the 9 behind it is left out. An unknown company gives just the opening 0.
    EXPECT_EQ(dm.ImportiTicket(3), QList<double>({0.0, 5.29, 7.0}));
    EXPECT_EQ(dm.ImportiTicket(99), QList<double>({0.0}));
    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {1}));
    dm.SetDittaTicket(3);
    // Comes after the company, since choosing a company sets the amount number back to 0, as the
    // check after SetDittaTicket(4) shows. Number 2 is the amount 7 in the list above.
    dm.SetImportoTicket(2);
    c.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_IM_TICKET FROM Tab_cli WHERE ID = 1")).toInt(), 2);
    dm.SetDittaTicket(4);
    EXPECT_EQ(c.value(QStringLiteral("NR_IM_TICKET")).toInt(), 0);
    // A negative credit is accepted and stored unchanged.
    c.setValue(QStringLiteral("FIDO"), -100);
    c.post();
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT FIDO FROM Tab_cli WHERE ID = 1")).toDouble(), -100);
}

// The customer row is stored either way; a badge write that fails after it reaches the
// caller with the database's reason instead of passing for done.
TEST_P(Clienti, ABadgeWriteThatFailsAfterTheCustomerReachesTheCaller)
{
    addCustomer(7, QStringLiteral("ROSSI SRL"));
    addBadge(101, 7);
    addCustomer(5, QStringLiteral("CON BADGE"));
    addBadge(51, 5);
    // The failures are set up after the seeding, and cover the two writes the module makes on
    // badges: the update for a changed code and the delete for a removed customer.
    TestSupport::failWrites(*db, QStringLiteral("Badge"), QStringLiteral("UPDATE"));
    TestSupport::failWrites(*db, QStringLiteral("Badge"), QStringLiteral("DELETE"));
    TDmFClienti dm(db.get(), prompter);
    Table &c = dm.TtClienti();

    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {7}));
    c.edit();
    c.setValue(QStringLiteral("ID"), 9);
    try {
        c.post();
        ADD_FAILURE() << "the badges' failure passed for done";
    } catch (const std::exception &e) {
        const QString what = QString::fromUtf8(e.what());
        // The message must carry both the step that failed and the database's own reason.
        EXPECT_TRUE(what.contains(QStringLiteral("TDmFClienti.AfterPostCliente"))) << e.what();
        EXPECT_TRUE(what.contains(QStringLiteral("guasto"))) << e.what();
    }
    // The customer already has code 9 while badge 101 still points to 7, so the two writes do not
    // succeed or fail together.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tab_cli WHERE ID = 9")).toInt(), 1);
    EXPECT_EQ(badgesOf(7), 1);

    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {5}));
    prompter.answers = {true};
    try {
        c.deleteRecord();
        ADD_FAILURE() << "the badges' failure passed for done";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("guasto"))) << e.what();
    }
    EXPECT_EQ(badgesOf(5), 1);
    // The next post of another customer does not take the failed change along.
    ASSERT_TRUE(c.locate(QStringLiteral("ID"), {9}));
    c.edit();
    c.setValue(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("ROSSI SPA"));
    // Badge updates still fail here, so a leftover change from 7 to 9 would try to move badge 101
    // and throw. Only the name differs in this post, and it has to go through.
    EXPECT_NO_THROW(c.post());
}

DESK_DB_INSTANTIATE(Clienti);

} // namespace
