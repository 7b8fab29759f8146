/*
 * Drives the three bill dialogs through real widgets and key presses, and checks what the cashier
 * sees, which errors are raised and which result each dialog ends with. The fixture sets the
 * Italian locale and supplies a scripted prompter that collects the errors instead of showing
 * them. The part closing dialog also works on an in-memory header row, whose fields decide which
 * buttons it offers. Some tests save a picture of the dialog in the current directory, so a screen
 * and a writable directory are needed.
 */
#include "MemTable.h"
#include "ModalDriver.h"
#include "ScriptedPrompter.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The screen size goes into the name, so runs on different screens do not overwrite each other:
// "conto-diviso" on a 1024 by 768 screen becomes conto-diviso-1024x768.png. A failed save marks
// the test as failed but lets it go on.
void grab(QWidget &w, const QString &name)
{
    const QSize s = QApplication::primaryScreen()->size();
    const QString file = QDir::current().filePath(
        QStringLiteral("%1-%2x%3.png").arg(name).arg(s.width()).arg(s.height()));
    EXPECT_TRUE(w.grab().save(file)) << file.toStdString();
}

// The bill dialogs read and show amounts as an Italian till does.
class ContiDialoghi : public ::testing::Test {
protected:
    // The default locale holds for the whole process and is set before each test builds its
    // dialog. The expected texts depend on it: "1.025,00" has a point for thousands and a comma
    // for decimals.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    // The dialog shown on the screen.
    static void mostra(QWidget &d)
    {
        // A fatal assertion in a helper ends only the helper, so the tests wrap this call in
        // ASSERT_NO_FATAL_FAILURE to stop as well when the window does not appear.
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    }
    ScriptedPrompter prompter;
};

TEST_F(ContiDialoghi, PersonalisedBillAsksForCoversAndAnAmount)
{
    TFRM_CONTOPERS d(prompter);
    ASSERT_NO_FATAL_FAILURE(mostra(d));
    // Letters are dropped from the covers.
    QTest::keyClicks(d.EdNumCop, "a4b");
    EXPECT_EQ(d.EdNumCop->text(), "4");
    struct Caso {
        const char *coperti, *importo, *errore;
    } casi[] = {
        {"", "100", "ATTENZIONE !!!\n\rOccorre inserire il num. coperti"},
        {"0", "100", "ATTENZIONE !!!\n\rOccorre inserire il num. coperti"},
        {"4", "./:;", "ATTENZIONE !!!\n\rOccorre inserire l'importo totale"},
        {"4", "", "ATTENZIONE !!!\n\rOccorre inserire l'importo totale"},
    };
    // The errors are cleared for each case and compared as a whole list, so a second message would
    // fail too. setText fills the fields without key presses, which lets "./:;" get in whatever
    // the typing filter does. Zero covers count as none, and separators alone as a missing amount.
    for (const Caso &c : casi) {
        prompter.errors.clear();
        d.EdNumCop->setText(c.coperti);
        d.EdImpPers->setText(c.importo);
        d.BitBtn1->click();
        EXPECT_EQ(prompter.errors, QStringList {QString::fromUtf8(c.errore)}) << c.importo;
        EXPECT_TRUE(d.isVisible()) << "wrong input keeps the dialog open";
    }
    // A lone separator is no number: its own error, the dialog stays.
    prompter.errors.clear();
    d.EdImpPers->setText(",");
    d.BitBtn1->click();
    // Only the number of errors is checked here, not the wording.
    EXPECT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(d.isVisible());

    d.EdNumCop->setText("4");
    d.EdImpPers->clear();
    d.EdImpPers->setFocus();
    QTest::keyClicks(d.EdImpPers, "100,50");
    grab(d, "conto-personalizzato");
    // Enter passes the covers' filter (not the amount's) to the default button OK.
    QTest::keyClick(d.EdImpPers, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    d.EdNumCop->setFocus();
    QTest::keyClick(d.EdNumCop, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.coperti(), 4);
    // The comma typed in "100,50" is the decimal separator, hence 100.5.
    EXPECT_DOUBLE_EQ(d.importo(), 100.5);
}

TEST_F(ContiDialoghi, DividedBillShowsTheSharePerBill)
{
    // With no number of bills yet the field shows the whole total, 1025.
    TFRM_CONTODIV d(prompter, 1025);
    ASSERT_NO_FATAL_FAILURE(mostra(d));
    EXPECT_EQ(d.EdTotLire->text(), "1.025,00");
    d.BitBtn1->click();
    EXPECT_EQ(prompter.errors, QStringList {"ATTENZIONE !!!\n\rOccorre inserire il num. conti"});
    EXPECT_TRUE(d.isVisible());
    // After the refusal the focus is back in the field to fill, so the "2" can be typed at once.
    EXPECT_TRUE(d.EdNumConti->hasFocus());
    QTest::keyClicks(d.EdNumConti, "2");
    d.MostraQuota();
    // 1025 / 2 = 512.5, shown as 513: the share is a whole amount, and two shares cover the total.
    EXPECT_EQ(d.EdTotLire->text(), "513,00");
    grab(d, "conto-diviso");
    QTest::keyClick(d.EdNumConti, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.conti(), 2);
}

// As a cashier types: the number, then Tab shows the share before OK.
TEST_F(ContiDialoghi, TabLeavesTheNumberOfBillsAndShowsTheShare)
{
    TFRM_CONTODIV d(prompter, 25);
    ASSERT_NO_FATAL_FAILURE(mostra(d));
    d.activateWindow();
    // The window system may grant the activation later, so the focus is awaited for up to ten
    // seconds; without it the Tab below would have no reliable starting point.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d.EdNumConti->hasFocus(); }, 10000));
    QTest::keyClicks(d.EdNumConti, "2");
    QTest::keyClick(d.EdNumConti, Qt::Key_Tab);
    EXPECT_FALSE(d.EdNumConti->hasFocus());
    EXPECT_TRUE(d.BitBtn1->hasFocus());
    // 25 / 2 = 12.5 becomes 13. Tab alone brings the share up; MostraQuota is not called by the
    // test.
    EXPECT_EQ(d.EdTotLire->text(), "13,00");
    EXPECT_TRUE(prompter.errors.isEmpty());
    // Back with Shift+Tab, another number, Tab again.
    QTest::keyClick(d.BitBtn1, Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(d.EdNumConti->hasFocus());
    // Selected first so that "3" replaces the "2" instead of being added to it.
    d.EdNumConti->selectAll();
    QTest::keyClicks(d.EdNumConti, "3");
    QTest::keyClick(d.EdNumConti, Qt::Key_Tab, Qt::NoModifier);
    // 25 / 3 is about 8.33 and 9 is expected, which shows that the share is rounded up and not to
    // the nearest whole.
    EXPECT_EQ(d.EdTotLire->text(), "9,00");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.conti(), 3);
}

TEST_F(ContiDialoghi, PartClosingChoicesFollowThePartHeader)
{
    MemTable h;
    for (const char *c : {"TIPODOCUMENTO", "CLIENTEBUONO", "CLIENTEBADGE", "CLIENTEINTESTA"})
        h.addField(QLatin1String(c),
            QLatin1String(c) == QLatin1String("TIPODOCUMENTO") ? FieldKind::Alpha : FieldKind::Long,
            2);
    h.open();
    h.append();
    h.setValue("TIPODOCUMENTO", "RI");
    h.post();
    {
        // Starts at a value no empty field would give: -1 at the end would mean the customer
        // search was never called, while the expected 0 is the header's still empty customer.
        int chiesto = -1;
        // The first flag decides whether the "last operation" check box is shown, the second
        // whether BtBnPark is enabled. The search hook receives the current customer by reference,
        // replaces it with 12 and returns true to accept it.
        TFRM_CHIUSURAFRAZ d(true, false, h, [&](int &cliente, QWidget *) {
            chiesto = cliente;
            cliente = 12;
            return true;
        });
        ASSERT_NO_FATAL_FAILURE(mostra(d));
        EXPECT_TRUE(d.BtBnIntestaDoc->isVisible());
        EXPECT_TRUE(d.CBUltimaOp->isVisible());
        EXPECT_FALSE(d.CBUltimaOp->isChecked());
        EXPECT_FALSE(d.BtBnPark->isEnabled());
        grab(d, "chiusura-parte");
        // One click does the whole job: the search runs, the chosen customer goes into the header
        // and the dialog ends with Ok.
        d.BtBnIntestaDoc->click();
        EXPECT_EQ(chiesto, 0);
        EXPECT_EQ(d.result(), TFRM_CHIUSURAFRAZ::Ok);
        EXPECT_EQ(h.value("CLIENTEINTESTA").toInt(), 12);
        h.cancel();
    }
    // The check box comes back through the show routine; the caller acts on the result.
    bool ultimo = false;
    // Must be set up before ShowChiusuraFraz, which does not return until the dialog is closed;
    // the steps inside run while it is open.
    ModalDriver::whenShown<TFRM_CHIUSURAFRAZ>([](TFRM_CHIUSURAFRAZ *d) {
        d->CBUltimaOp->setFocus();
        QTest::keyClick(d->CBUltimaOp, Qt::Key_Space);
        d->BtBnPark->click(); // disabled: nothing
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->BitBtn1, Qt::Key_Space);
    });
    // The empty search hook is enough here, as the customer button is not pressed.
    EXPECT_EQ(TFRM_CHIUSURAFRAZ::ShowChiusuraFraz(ultimo, true, false, h, {}),
        int(TFRM_CHIUSURAFRAZ::Ok));
    EXPECT_TRUE(ultimo);

    // A test bill, or a voucher's customer: no customer button.
    h.edit();
    h.setValue("TIPODOCUMENTO", "CP");
    h.post();
    // This dialog and the next are never shown, and isVisible() would be false for all their
    // widgets; isHidden() tells which ones the constructor itself has hidden.
    TFRM_CHIUSURAFRAZ prova(false, true, h, {});
    EXPECT_TRUE(prova.BtBnIntestaDoc->isHidden());
    EXPECT_TRUE(prova.CBUltimaOp->isHidden());
    EXPECT_TRUE(prova.BtBnPark->isEnabled());
    h.edit();
    // The type goes back to "RI", which had the customer button above, so only the voucher's
    // customer can be the reason it is hidden now.
    h.setValue("TIPODOCUMENTO", "RI");
    h.setValue("CLIENTEBUONO", 3);
    h.post();
    TFRM_CHIUSURAFRAZ buono(false, true, h, {});
    EXPECT_TRUE(buono.BtBnIntestaDoc->isHidden());
}

// Enter prints the part and goes on, from wherever the focus is, also from "Rettifica",
// "Cambia documento" and the customer button: never back to the bill. Esc corrects it.
TEST_F(ContiDialoghi, EnterPrintsThePartAndEscCorrectsTheBill)
{
    MemTable h;
    for (const char *c : {"TIPODOCUMENTO", "CLIENTEBUONO", "CLIENTEBADGE", "CLIENTEINTESTA"})
        h.addField(QLatin1String(c),
            QLatin1String(c) == QLatin1String("TIPODOCUMENTO") ? FieldKind::Alpha : FieldKind::Long,
            2);
    h.open();
    h.append();
    h.setValue("TIPODOCUMENTO", "RI");
    h.post();
    using Fuoco = QWidget *(*)(TFRM_CHIUSURAFRAZ &);
    // Each case names the widget to focus, the key and the expected result. BtBnPark is the
    // exception among the buttons: Enter there gives Ignore, its own result, while on the others
    // it gives Ok.
    const struct {
        Fuoco fuoco; // none: as the dialog opens
        int tasto;
        int risultato;
    } casi[] = {{nullptr, Qt::Key_Return, TFRM_CHIUSURAFRAZ::Ok},
        {nullptr, Qt::Key_Enter, TFRM_CHIUSURAFRAZ::Ok},
        {[](TFRM_CHIUSURAFRAZ &d) -> QWidget * { return d.BitBtn2; }, Qt::Key_Return,
            TFRM_CHIUSURAFRAZ::Ok},
        {[](TFRM_CHIUSURAFRAZ &d) -> QWidget * { return d.BtBnAnnulla; }, Qt::Key_Return,
            TFRM_CHIUSURAFRAZ::Ok},
        {[](TFRM_CHIUSURAFRAZ &d) -> QWidget * { return d.BtBnIntestaDoc; }, Qt::Key_Return,
            TFRM_CHIUSURAFRAZ::Ok},
        {[](TFRM_CHIUSURAFRAZ &d) -> QWidget * { return d.BtBnPark; }, Qt::Key_Return,
            TFRM_CHIUSURAFRAZ::Ignore},
        {[](TFRM_CHIUSURAFRAZ &d) -> QWidget * { return d.CBUltimaOp; }, Qt::Key_Return,
            TFRM_CHIUSURAFRAZ::Ok},
        {nullptr, Qt::Key_Escape, TFRM_CHIUSURAFRAZ::Cancel}};
    for (const auto &c : casi) {
        bool chiesto = false;
        // Both flags are on, so that the check box and BtBnPark can take the focus. The assignment
        // in the hook records the call and returns true at once. A new dialog for each case keeps
        // one result from showing up in the next.
        TFRM_CHIUSURAFRAZ d(true, true, h, [&](int &, QWidget *) { return chiesto = true; });
        ASSERT_NO_FATAL_FAILURE(mostra(d));
        if (c.fuoco)
            c.fuoco(d)->setFocus();
        QWidget *w = QApplication::focusWidget();
        // Fatal, because the next lines use the pointer.
        ASSERT_NE(w, nullptr);
        const std::string dove = w->objectName().toStdString();
        QTest::keyClick(w, Qt::Key(c.tasto));
        EXPECT_FALSE(d.isVisible()) << dove;
        EXPECT_EQ(d.result(), c.risultato) << dove << " key " << c.tasto;
        // Enter on the customer button must close with Ok without opening the search, so the hook
        // may not have run in any case.
        EXPECT_FALSE(chiesto) << dove;
    }
}

} // namespace
