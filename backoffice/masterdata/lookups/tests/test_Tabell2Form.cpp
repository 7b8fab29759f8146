/*
 * Checks the form where the document counters are corrected: which pages can be changed, how a
 * typed number is posted and how the year arrows count. The form tests press the real controls and
 * read the tables back with SQL, while the year rule is tested as a plain function with a fixed
 * date.
 */
#include "Database.h"
#include "DatasetNavigator.h"
#include "LookupsFixture.h"
#include "SystemClock.h"
#include "TFRM_TABELL2.h"
#include "Table.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class Tabell2FormTest : public LookupsTest {
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        form = std::make_unique<TFRM_TABELL2>(&db(), nullptr, &prompter);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The form uses the fixture's database, so it goes first.
        form.reset();
        LookupsTest::TearDown();
    }
    QLineEdit *edit(const char *field)
    {
        // Searches the current page only, so setPage() must come first; a field not on that page
        // gives null.
        return form->pages()->currentWidget()->findChild<QLineEdit *>(
            QStringLiteral("DB_") + QLatin1String(field));
    }
    std::unique_ptr<TFRM_TABELL2> form;
};

TEST(Tabell2, TheYearArrowsStartFromTodayWithoutAYear)
{
    // A fixed date keeps the results stable: no year or an unreadable one starts from 2026, giving
    // 2027 or 2025, while 2019 ignores today.
    const QDate today(2026, 12, 17);
    EXPECT_EQ(TFRM_TABELL2::AnnoSuccessivo(QVariant(), 1, today), 2027);
    EXPECT_EQ(TFRM_TABELL2::AnnoSuccessivo(QStringLiteral("abc"), -1, today), 2025);
    EXPECT_EQ(TFRM_TABELL2::AnnoSuccessivo(2019, 1, today), 2020);
    EXPECT_EQ(TFRM_TABELL2::AnnoSuccessivo(2019, -1, today), 2018);
}

TEST_F(Tabell2FormTest, CountersAreCorrectedByHandExceptTheCashDesks)
{
    // The cash desks' counters are shown only.
    form->setPage(0);
    EXPECT_FALSE(edit("PROGRESSIVOVENDITA")->isEnabled());
    EXPECT_FALSE(form->findChild<DatasetNavigator *>(QStringLiteral("DB_NAV3"))->isEnabled());

    form->setPage(1);
    QLineEdit *e = edit("PROGRESSIVO");
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("120"));
    form->findChild<DatasetNavigator *>(QStringLiteral("DB_NAV1"))
        ->button(DatasetNavigator::Post)
        ->click();
    EXPECT_EQ(scalar(QStringLiteral("SELECT PROGRESSIVO FROM Tab_numr")).toInt(), 120);

    // Year arrows on the customer invoices, and a change left unposted is lost on closing.
    form->setPage(3);
    // With no year stored, the first arrow starts from the current year.
    exec(QStringLiteral("UPDATE T_numfatture SET ANNO = NULL"));
    form->TB(3)->refresh();
    form->findChild<QPushButton *>(QStringLiteral("BtnAnnoSu"))->click();
    EXPECT_EQ(form->TB(3)->value(QStringLiteral("ANNO")).toInt(), SystemClock::today().year() + 1);
    form->findChild<QPushButton *>(QStringLiteral("BtnAnnoGiu"))->click();
    form->findChild<QPushButton *>(QStringLiteral("BtnAnnoGiu"))->click();
    // One step up and two down end one year before the current one.
    EXPECT_EQ(form->TB(3)->value(QStringLiteral("ANNO")).toInt(), SystemClock::today().year() - 1);
    form->reject();
    EXPECT_TRUE(prompter.questions.isEmpty());
    // The year is still NULL, so the arrows had changed only the unposted row.
    EXPECT_TRUE(scalar(QStringLiteral("SELECT ANNO FROM T_numfatture")).isNull());
}

} // namespace
