#include "CustomerErrors.h"
#include "CustomersDb.h"
#include "TDmBadgeClienti.h"
#include "TDmFClienti.h"
#include "Table.h"

#include <QDate>

namespace {

class Badge : public CustomersDbTest {
protected:
    void SetUp() override
    {
        CustomersDbTest::SetUp();
        if (IsSkipped())
            return;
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
    EXPECT_DOUBLE_EQ(b.value(QStringLiteral("IMPORTO")).toDouble(), 25);
    EXPECT_EQ(b.value(QStringLiteral("DATAATTRIBUZIONE")).toDate(), QDate::currentDate());
    EXPECT_EQ(b.value(QStringLiteral("CLIENTE")).toInt(), 1);
    b.setValue(QStringLiteral("BADGE"), 12);
    b.setValue(QStringLiteral("NOME"), QStringLiteral("mario rossi"));
    b.post();
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM Badge WHERE BADGE = 12")).toString(),
        QStringLiteral("MARIO ROSSI"));

    ASSERT_TRUE(clienti.TtClienti().locate(QStringLiteral("ID"), {2}));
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
    try {
        b.post();
        FAIL() << "badge 0 was posted";
    } catch (const ECodice &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TDmBadgeClienti::CodiceBadgeMancante);
    }
    EXPECT_EQ(b.state(), DatasetState::Insert);
    b.cancel();

    EXPECT_EQ(dm.DescrizioneMenu(QString()), QString());
    EXPECT_EQ(dm.DescrizioneMenu(QStringLiteral("m1")), QStringLiteral("Menu pranzo"));
    EXPECT_EQ(dm.DescrizioneMenu(QStringLiteral("ZZ")), QStringLiteral("...."));
    dm.SetMenu(QStringLiteral("M1"));
    EXPECT_EQ(b.state(), DatasetState::Edit);
    EXPECT_EQ(b.value(QStringLiteral("DESCRIZIONEMENU")).toString(), QStringLiteral("Menu pranzo"));
    b.post();
    // Choosing the menu the badge already has changes nothing.
    dm.SetMenu(QStringLiteral("M1"));
    EXPECT_EQ(b.state(), DatasetState::Browse);
}

DESK_DB_INSTANTIATE(Badge);

} // namespace
