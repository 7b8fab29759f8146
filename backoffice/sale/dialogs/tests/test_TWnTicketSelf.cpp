#include "Dataset.h"
#include "TWnTicketSelf.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

class TicketSelfTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        exec("DELETE FROM Tab_tick");
        exec("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (801, 'Pasto Facile'), (802, 'Buon "
             "Pranzo')");
        m_testata = std::make_unique<Table>(&db(), "TempVenditat");
        m_testata->open();
        m_testata->append();
        m_testata->setValue("IMPORTONETTO", 30.0);
    }
    void TearDown() override
    {
        m_testata.reset();
        VenditaTest::TearDown();
    }
    // Keys as the cashier types them, each to the widget that has the focus then.
    static void type(const QString &keys)
    {
        for (const QChar c : keys) {
            QWidget *to = QApplication::focusWidget();
            ASSERT_NE(to, nullptr);
            QTest::keyClick(to, c.toLatin1());
        }
    }
    static void enter()
    {
        QWidget *to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr);
        QTest::keyClick(to, Qt::Key_Return);
    }
    std::unique_ptr<Table> m_testata;
};

// Enter walks the cells, sets the count of a face value to 1 and never closes the dialog;
// the totals row is in sight with the issuers above it.
TEST_P(TicketSelfTest, EnterWalksTheCellsAndNeverClosesTheDialog)
{
    TWnTicketSelf d(db(), *m_testata, true, &prompter);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_EQ(d.SG->rowCount(), 4);
    EXPECT_EQ(d.SG->currentRow(), 0);
    EXPECT_EQ(d.SG->currentColumn(), 1);

    type("5,29");
    enter();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.SG->currentColumn(), 2);
    EXPECT_EQ(d.SG->item(0, 1)->text(), "5,29");
    EXPECT_EQ(d.SG->item(0, 2)->text(), "1") << "Enter on a face value counts one ticket";
    EXPECT_EQ(d.SG->item(3, 10)->text(), "5,29");

    enter();
    EXPECT_TRUE(d.isVisible()) << "a second Enter must not close the dialog";
    EXPECT_EQ(d.SG->currentColumn(), 3);

    // A count typed over the 1; the last pair's Enter goes to the next issuer, the last
    // issuer's back to the first.
    d.SG->setCurrentCell(0, 2);
    type("3");
    enter();
    EXPECT_EQ(d.SG->item(0, 2)->text(), "3");
    d.SG->setCurrentCell(0, 8);
    enter();
    EXPECT_EQ(d.SG->currentRow(), 1);
    EXPECT_EQ(d.SG->currentColumn(), 1);
    type("8");
    enter();
    type("2");
    enter();
    d.SG->setCurrentCell(1, 8);
    enter();
    EXPECT_EQ(d.SG->currentRow(), 0);
    EXPECT_EQ(d.SG->currentColumn(), 1);
    EXPECT_EQ(d.SG->item(3, 10)->text(), "31,87");
    EXPECT_EQ(d.SG->item(3, 9)->text(), "5");

    // Every row, the totals too, within the grid and the dialog within the screen.
    QTableWidgetItem *totali = d.SG->item(d.SG->rowCount() - 1, 0);
    EXPECT_EQ(totali->text(), "Totali");
    EXPECT_TRUE(d.SG->viewport()->rect().contains(d.SG->visualItemRect(totali)));
    EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));

    d.BbOk->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(m_testata->value("IMPTICKET").toDouble(), 31.87);
    EXPECT_EQ(m_testata->value("NUMEROTICKET1").toInt(), 3);
    EXPECT_EQ(m_testata->value("DITTATICKET2").toInt(), 802);
    EXPECT_EQ(m_testata->value("NUMEROTICKET2").toInt(), 2);
}

// The grid's keys are the grid's own: a window over the dialog (a message, a search) keeps
// its Tab and its Enter.
TEST_P(TicketSelfTest, AWindowOverTheDialogKeepsItsKeys)
{
    TWnTicketSelf d(db(), *m_testata, true, &prompter);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QDialog sopra;
    auto *primo = new QLineEdit(&sopra);
    auto *secondo = new QLineEdit(&sopra);
    auto *l = new QVBoxLayout(&sopra);
    l->addWidget(primo);
    l->addWidget(secondo);
    bool confermato = false;
    QObject::connect(primo, &QLineEdit::returnPressed, &sopra, [&] { confermato = true; });
    sopra.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sopra));
    primo->setFocus();
    QTest::keyClick(primo, Qt::Key_Return);
    EXPECT_TRUE(confermato);
    QTest::keyClick(primo, Qt::Key_Tab);
    EXPECT_TRUE(secondo->hasFocus());
    EXPECT_EQ(d.SG->currentColumn(), 1) << "the grid did not move";
}

POS_INSTANTIATE_ON_ENGINES(TicketSelfTest);

} // namespace
