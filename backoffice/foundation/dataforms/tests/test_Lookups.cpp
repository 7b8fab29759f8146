/*
 * Drives the multiple-choice search, the two-button question and the first-user dialog as an
 * operator would. A modal call blocks until its dialog closes, so each test first hands
 * ModalDriver a handler that works on the dialog from inside, then makes the call and checks what
 * came back. The search dialog leaves its answer in the shared lookup results, which the tests set
 * beforehand to see whether it was written.
 */
#include "DataFormsFixture.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "MemTable.h"
#include "ModalDriver.h"
#include "TDeskDialogs.h"
#include "TMrvEdit.h"
#include "TWnDialogo.h"
#include "TWnSearchSelMultipla.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Runs on the demo data, whose TAB_CLI has the three rows with IDs 1, 2 and 3 that the tests count
// on.
class SelMultiplaTest : public DemoVenueTest {
protected:
    // Ticks the rows with these IDs through the grid's check column.
    static void tick(TWnSearchSelMultipla *d, const QList<int> &ids)
    {
        // Column 0 holds the ID and column 3 the check box. The tick is written through the model,
        // the way the grid does it. An ID that no row has ticks nothing and raises no error.
        DatasetTableModel *m = d->grid()->tableModel();
        for (int id : ids) {
            for (int r = 0; r < m->rowCount(); ++r) {
                if (m->value(r, 0).toInt() == id)
                    m->setData(m->index(r, 3), Qt::Checked, Qt::CheckStateRole);
            }
        }
    }
};

TEST_F(SelMultiplaTest, ReturnsTheTickedCodesInTheOrderShown)
{
    // One dialog object is run twice, which is how the test sees that the ticks of the first run
    // are gone in the second.
    TWnSearchSelMultipla dialog(cuvoro());
    dialog.TableName = QStringLiteral("TAB_CLI");
    dialog.lookups().results().SelectionResult.clear();
    ModalDriver::onNextModal([](QWidget *w) {
        auto *d = static_cast<TWnSearchSelMultipla *>(w);
        EXPECT_EQ(d->cdsSelezione().recordCount(), 3);
        // Ticked as 3, 1, 2 but returned as 1,2,3: the result follows the rows on show and not the
        // order of ticking.
        tick(d, {3, 1, 2});
        d->Conferma();
    });
    dialog.exec();
    EXPECT_EQ(dialog.lookups().results().SelectionResult, "1,2,3");
    EXPECT_EQ(dialog.lookups().results().SearchKind, 0);

    // In the description order the codes follow the descriptions; a reload unticks all.
    dialog.lookups().results().SelectionResult.clear();
    ModalDriver::onNextModal([](QWidget *w) {
        auto *d = static_cast<TWnSearchSelMultipla *>(w);
        d->SetOrder(TWnSearchSelMultipla::Descrizione);
        tick(d, {1, 2, 3});
        d->Conferma();
    });
    dialog.exec();
    // "Mensa aziendale...", "Studio notarile...", "Vendita al banco"
    EXPECT_EQ(dialog.lookups().results().SelectionResult, "2,3,1");
    // The search kind goes back with the codes: 0 for the order the dialog starts in, 2 once the
    // description order was chosen.
    EXPECT_EQ(dialog.lookups().results().SearchKind, 2);
}

TEST_F(SelMultiplaTest, SearchesWhileTypingAndTicksOrUnticksEverything)
{
    TWnSearchSelMultipla dialog(cuvoro());
    dialog.TableName = QStringLiteral("TAB_CLI");
    // A marker text that must still be there after the dialog is left without confirming.
    dialog.lookups().results().SelectionResult = QStringLiteral("invariato");
    ModalDriver::onNextModal([](QWidget *w) {
        auto *d = static_cast<TWnSearchSelMultipla *>(w);
        MemTable &sel = d->cdsSelezione();
        // The code order takes digits only.
        QTest::keyClicks(d->MrvEdit1(), QStringLiteral("x3"));
        EXPECT_EQ(d->MrvEdit1()->text(), "3");
        EXPECT_EQ(sel.value(QStringLiteral("ID")).toInt(), 3);
        // With this order the edit takes letters too, and an O is enough to reach the row with ID
        // 2.
        d->SetOrder(TWnSearchSelMultipla::RagioneSociale);
        QTest::keyClicks(d->MrvEdit1(), QStringLiteral("O"));
        EXPECT_EQ(sel.value(QStringLiteral("ID")).toInt(), 2);
        // The arrow moves the table's current row although the focus stays in the edit; Ctrl+Home
        // takes it to the first.
        QTest::keyClick(d->MrvEdit1(), Qt::Key_Down);
        EXPECT_EQ(sel.value(QStringLiteral("ID")).toInt(), 3);
        QTest::keyClick(d->MrvEdit1(), Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(sel.recNo(), 1);
        d->SelezionaTutti();
        int ticked = 0;
        for (sel.first(); !sel.eof(); sel.next())
            ticked += sel.value(QStringLiteral("FL_SCELTO")).toBool() ? 1 : 0;
        EXPECT_EQ(ticked, 3);
        // The counting loop has left the table past its last row, so record 1 here shows that
        // clearing the ticks also goes back to the top.
        d->AnnullaSelezione();
        EXPECT_EQ(sel.recNo(), 1);
        for (sel.first(); !sel.eof(); sel.next())
            EXPECT_FALSE(sel.value(QStringLiteral("FL_SCELTO")).toBool());
        // Leaving does not touch the result.
        d->findChild<QPushButton *>(QStringLiteral("SpeedButton5"))->click();
    });
    dialog.exec();
    EXPECT_EQ(dialog.lookups().results().SelectionResult, "invariato");
    // Nothing ticked: the empty text.
    dialog.lookups().results().SelectionResult.clear();
    ModalDriver::onNextModal(
        [](QWidget *w) { static_cast<TWnSearchSelMultipla *>(w)->Conferma(); });
    dialog.exec();
    EXPECT_EQ(dialog.lookups().results().SelectionResult, "");
}

// The answer is 1 for the second button and 0 for the first or for closing the window, so a caller
// can't tell a closed window from the first choice.
TEST(ChoiceDialog, TheSecondButtonAnswersOneAndEverythingElseZero)
{
    ModalDriver::onNextModal([](QWidget *w) {
        auto *d = static_cast<TWnDialogo *>(w);
        EXPECT_EQ(d->windowTitle(), "Messaggio");
        EXPECT_EQ(d->Bt_1->text(), "Fattura");
        EXPECT_EQ(d->Bt_2->text(), "Ricevuta");
        d->Bt_2->click();
    });
    EXPECT_EQ(ShowChoiceDialog(QStringLiteral("Che documento?"), QStringLiteral("Fattura"),
                  QStringLiteral("Ricevuta")),
        1);
    ModalDriver::onNextModal([](QWidget *w) { static_cast<TWnDialogo *>(w)->Bt_1->click(); });
    EXPECT_EQ(ShowChoiceDialog(QStringLiteral("?"), QStringLiteral("A"), QStringLiteral("B")), 0);
    // The close box answers as the first button.
    ModalDriver::onNextModal([](QWidget *w) { w->close(); });
    EXPECT_EQ(ShowChoiceDialog(QStringLiteral("?"), QStringLiteral("A"), QStringLiteral("B")), 0);
}

// The first user, typed as the operator does with Enter at the end: two passwords that
// differ are refused with the dialog left open, then the login comes back in capitals.
TEST(DeskDialogs, TheFirstUserIsTakenOnceItsPasswordsAgree)
{
    QStringList refusals;
    ModalDriver::onNextModal([&](QWidget *w) {
        // Each edit is emptied first, because the confirmation is typed a second time. A missing
        // edit ends only this helper, not the whole test.
        const auto type = [w](const char *name, const char *text) {
            auto *edit = w->findChild<QLineEdit *>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(text));
        };
        type("EdLOGIN", "mario");
        type("EdNOME", "Mario Rossi");
        type("EdPASSWORD", "segreta");
        type("EdCONFERMA", "segreto");
        auto *confirm = w->findChild<QLineEdit *>(QStringLiteral("EdCONFERMA"));
        ASSERT_NE(confirm, nullptr);
        // The refusal box opens while the Enter below is being handled, so its handler has to be
        // in place before the key is sent.
        ModalDriver::onNextModal([&](QWidget *box) {
            refusals << qobject_cast<QMessageBox *>(box)->text();
            static_cast<QDialog *>(box)->done(0);
        });
        QTest::keyClick(confirm, Qt::Key_Return);
        ASSERT_TRUE(w->isVisible());
        // Only the confirmation is typed again; the other fields must have kept their text.
        type("EdCONFERMA", "segreta");
        QTest::keyClick(confirm, Qt::Key_Return);
    });
    TDeskDialogs dialogs;
    TDeskPrompter::FirstUser user;
    ASSERT_TRUE(dialogs.askFirstUser(user));
    EXPECT_EQ(refusals, QStringList {QStringLiteral("Le due password non coincidono.")});
    // Capitals are applied to the login alone; the name and the password come back as typed.
    EXPECT_EQ(user.login, "MARIO");
    EXPECT_EQ(user.name, "Mario Rossi");
    EXPECT_EQ(user.password, "segreta");
}

} // namespace
