#include "Database.h"
#include "ModalDriver.h"
#include "Query.h"
#include "TWnRicercaBadge.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

namespace {

class RicercaBadgeTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        exec("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (9101, 1, 'Zanetti Anna'), "
             "(9105, 1, 'ZANETTI BRUNO'), (9110, 1, 'Zappa Carlo'), (9120, 1, 'Zanetti Anna')");
    }
    static int badge(TWnRicercaBadge &d) { return d.Badge().value("BADGE").toInt(); }
};

// Typing moves the list: a holder's name finds the names that begin with it whatever their
// case, in name then number order; a digit as the first key switches to the number order,
// which takes digits only and goes to the nearest number at or after the one typed.
TEST_P(RicercaBadgeTest, TypingMovesTheListByNameOrByNumber)
{
    TWnRicercaBadge d(db(), false);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_TRUE(d.RbNome->isChecked());
    EXPECT_EQ(d.LbRicerca->text(), "Nome");
    EXPECT_TRUE(d.EdRicerca->hasFocus());

    QTest::keyClicks(d.EdRicerca, "zanetti");
    EXPECT_EQ(d.Badge().recordCount(), 3);
    EXPECT_EQ(badge(d), 9101);
    QTest::keyClick(d.EdRicerca, Qt::Key_Down);
    EXPECT_EQ(badge(d), 9120) << "the same name follows the number";
    QTest::keyClick(d.EdRicerca, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(badge(d), 9105);
    QTest::keyClick(d.EdRicerca, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(badge(d), 9101);

    d.EdRicerca->clear();
    QTest::keyClicks(d.EdRicerca, "91");
    EXPECT_TRUE(d.RbBadge->isChecked());
    EXPECT_EQ(d.LbRicerca->text(), "Badge");
    QTest::keyClicks(d.EdRicerca, "0x2");
    EXPECT_EQ(d.EdRicerca->text(), "9102") << "a letter is dropped in the number order";
    EXPECT_EQ(badge(d), 9105);
    EXPECT_EQ(d.Badge().recordCount(), scalar("SELECT COUNT(*) AS V FROM Badge").toInt())
        << "the number order lists every badge";

    // Choosing the name order empties the search and goes to the first row.
    d.RbNome->click();
    EXPECT_TRUE(d.EdRicerca->text().isEmpty());
    EXPECT_TRUE(d.EdRicerca->hasFocus());
    const QSize s = QApplication::primaryScreen()->size();
    d.grab().save(QDir::current().filePath(
        QStringLiteral("ricerca-badge-%1x%2.png").arg(s.width()).arg(s.height())));
}

// Confirming gives the current badge; Esc and the exit button give none.
TEST_P(RicercaBadgeTest, ConfirmGivesTheCurrentBadgeAndEscNone)
{
    int numero = -1;
    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *d) {
        EXPECT_TRUE(d->RbBadge->isChecked());
        QTest::keyClicks(d->EdRicerca, "9106");
        QTest::keyClick(d->EdRicerca, Qt::Key_Return);
    });
    EXPECT_EQ(TWnRicercaBadge::SearchBadge(db(), numero, true), QDialog::Accepted);
    EXPECT_EQ(numero, 9110);

    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *d) {
        QTest::keyClicks(d->EdRicerca, "zap");
        QTest::keyClick(d->EdRicerca, Qt::Key_Escape);
    });
    EXPECT_EQ(TWnRicercaBadge::SearchBadge(db(), numero, false), QDialog::Rejected);
    EXPECT_EQ(numero, 0);

    ModalDriver::whenShown<TWnRicercaBadge>([](TWnRicercaBadge *d) {
        QTest::keyClicks(d->EdRicerca, "nessuno");
        d->BTN_OK->click();
    });
    EXPECT_EQ(TWnRicercaBadge::SearchBadge(db(), numero, false), QDialog::Accepted);
    EXPECT_EQ(numero, 0) << "an empty list chooses nothing";
}

POS_INSTANTIATE_ON_ENGINES(RicercaBadgeTest);

} // namespace
