/*
 * Checks the badge module together with the customers module: what a new badge takes from its
 * customer, which codes are refused, how menus are described, and what a separate reader finds in
 * the database afterwards. The badge table follows the customers table given to setClienti, so the
 * current customer decides which badges are seen and which customer a new badge belongs to.
 */
#include "CustomerErrors.h"
#include "CustomersDb.h"
#include "SystemClock.h"
#include "TDmBadgeClienti.h"
#include "TDmFClienti.h"
#include "Table.h"

#include <QDate>

namespace {

class Badge : public CustomersDbTest {
protected:
    void SetUpDb() override
    {
        // Relation 'C' is the one marked here and customer 1 has it, while customer 2 has 'A'.
        // Both own a badge of 25, so a different default amount can come only from the relation.
        exec(QStringLiteral("INSERT INTO Cliente (ID, RAPPCONVENZIONATO) VALUES (1, 'C')"));
        exec(QStringLiteral("INSERT INTO MenuT (ID, DESCRIZIONE) VALUES ('M1', 'Menu pranzo')"));
        addCustomer(1, QStringLiteral("CONVENZIONATO"), 0, 0, QStringLiteral("C"));
        addCustomer(2, QStringLiteral("ALTRO"), 0, 0, QStringLiteral("A"));
        addBadge(11, 1, 25);
        addBadge(21, 2, 25);
    }
};

TEST_P(Badge, ANewBadgeOfAnAffiliatedCustomerTakesTheLastAmount)
{
    TDmFClienti clienti(db.get(), prompter);
    TDmBadgeClienti dm(db.get(), prompter);
    dm.setClienti(&clienti.TtClienti());
    Table &b = dm.TbBadge();
    ASSERT_EQ(b.recordCount(), 1);
    b.append();
    // The 25 comes from badge 11, the customer's existing one. Date and customer are filled in by
    // the append as well, since the test has set nothing yet.
    EXPECT_DOUBLE_EQ(b.value(QStringLiteral("IMPORTO")).toDouble(), 25);
    EXPECT_EQ(b.value(QStringLiteral("DATAATTRIBUZIONE")).toDate(), SystemClock::today());
    EXPECT_EQ(b.value(QStringLiteral("CLIENTE")).toInt(), 1);
    b.setValue(QStringLiteral("BADGE"), 12);
    b.setValue(QStringLiteral("NOME"), QStringLiteral("mario rossi"));
    b.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM Badge WHERE BADGE = 12")).toString(),
        QStringLiteral("MARIO ROSSI"));

    ASSERT_TRUE(clienti.TtClienti().locate(QStringLiteral("ID"), {2}));
    // Customer 1 has two badges by now, so a count of 1 shows that the badge table has moved along
    // to customer 2.
    ASSERT_EQ(b.recordCount(), 1);
    b.append();
    EXPECT_TRUE(b.value(QStringLiteral("IMPORTO")).isNull()
        || b.value(QStringLiteral("IMPORTO")).toDouble() == 0);
    // Closing during an insert discards the new badge.
    b.cancel();
    EXPECT_EQ(badgesOf(2), 1);
}

TEST_P(Badge, BadgeZeroIsRefusedAndTheMenuIsDescribed)
{
    TDmFClienti clienti(db.get(), prompter);
    TDmBadgeClienti dm(db.get(), prompter);
    dm.setClienti(&clienti.TtClienti());
    Table &b = dm.TbBadge();
    b.append();
    // BADGE was never set on the appended row, and that is enough for the refusal.
    expectPostRefused(b, TDmBadgeClienti::CodiceBadgeMancante);
    b.cancel();

    // Three cases: no code gives no text, "m1" finds the menu stored as 'M1', and an unknown code
    // gives four dots.
    EXPECT_EQ(dm.DescrizioneMenu(QString()), QString());
    EXPECT_EQ(dm.DescrizioneMenu(QStringLiteral("m1")), QStringLiteral("Menu pranzo"));
    EXPECT_EQ(dm.DescrizioneMenu(QStringLiteral("ZZ")), QStringLiteral("...."));
    dm.SetMenu(QStringLiteral("M1"));
    // SetMenu changes the row but does not post it, so the test posts before trying the same menu
    // again. Browse after the second call proves that no edit was started.
    EXPECT_EQ(b.state(), DatasetState::Edit);
    EXPECT_EQ(b.value(QStringLiteral("DESCRIZIONEMENU")).toString(), QStringLiteral("Menu pranzo"));
    b.post();
    // Choosing the menu the badge already has changes nothing.
    dm.SetMenu(QStringLiteral("M1"));
    EXPECT_EQ(b.state(), DatasetState::Browse);
}

TEST_P(Badge, ACustomerAndBadgeMadeHereAreWhatTheTillFindsWithItsCredit)
{
    TDmFClienti clienti(db.get(), prompter);
    Table &c = clienti.TtClienti();
    c.append();
    c.setValue(QStringLiteral("ID"), 40);
    c.setValue(QStringLiteral("RAGIONESOCIALE"), QStringLiteral("STUDIO VERDI"));
    c.setValue(QStringLiteral("FIDO"), 20);
    c.post();
    TDmBadgeClienti badge(db.get(), prompter);
    badge.setClienti(&c);
    Table &b = badge.TbBadge();
    // The customer is not set on the badge or on the payment below; both rely on customer 40 still
    // being current after its post.
    b.append();
    b.setValue(QStringLiteral("BADGE"), 4001);
    b.setValue(QStringLiteral("NOME"), QStringLiteral("luca verdi"));
    b.post();
    Table &v = clienti.TbVersa();
    v.append();
    v.setValue(QStringLiteral("CONTANTI"), 50);
    v.post();

    // The till's badge reading: the badge by its number, then its customer's balance
    // and credit, read as the touch program's tables read them (by key).
    Table tillBadge(db.get(), QStringLiteral("Badge"));
    tillBadge.open();
    ASSERT_TRUE(tillBadge.findKey({4001}));
    EXPECT_EQ(tillBadge.value(QStringLiteral("NOME")).toString(), QStringLiteral("LUCA VERDI"));
    const int cliente = tillBadge.value(QStringLiteral("CLIENTE")).toInt();
    EXPECT_EQ(cliente, 40);
    Table tillClienti(db.get(), QStringLiteral("Tab_cli"));
    tillClienti.open();
    ASSERT_TRUE(tillClienti.findKey({cliente}));
    // The payment of 50 has become the balance, and with the credit of 20 the customer can spend
    // 70.
    EXPECT_DOUBLE_EQ(tillClienti.value(QStringLiteral("LIQUIDITA")).toDouble()
            + tillClienti.value(QStringLiteral("FIDO")).toDouble(),
        70);
    EXPECT_EQ(tillClienti.value(QStringLiteral("RAGIONESOCIALE")).toString(),
        QStringLiteral("STUDIO VERDI"));
}

// GoogleTest runs parameterised tests only when they are instantiated, so the tests above depend
// on this line.
DESK_DB_INSTANTIATE(Badge);

} // namespace
