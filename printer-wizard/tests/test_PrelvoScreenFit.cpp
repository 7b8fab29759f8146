// The wizard at the screen sizes of a till and of the VNC default, without a window
// manager: on every page the window lies inside the screen, needs no scrolling, and every
// button, "Avanti" and "Chiudi" above all, can be reached. With POS_SHOTS_DIR set, each page is
// saved there as PNG.
#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "ScreenFit.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "TDmTouchTables.h"
#include "TFmWzdMain.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "WidgetDump.h"
#include "WindowFit.h"
#include "WizardWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QWheelEvent>
#include <memory>

namespace {

class PrelvoScreenFitTest : public WizardWindowFixture {
protected:
    // The filter watches every window from the wizard's own on.
    void SetUp() override
    {
        qApp->installEventFilter(&fit);
        WizardWindowFixture::SetUp();
    }
    void TearDown() override
    {
        window.reset();
        qApp->removeEventFilter(&fit);
        WizardWindowFixture::TearDown();
    }
    WindowFit fit;

    // Chooses the answer that turns on the pages behind the current one: a fiscal printer,
    // both document printers, sector printers.
    void openEveryPage()
    {
        static const QStringList answers {
            QStringLiteral("Sì"), QStringLiteral("sia la Ricevuta/Fattura che il Contro prova")};
        for (QRadioButton *b :
            window->pageWidget(window->currentPage())->findChildren<QRadioButton *>()) {
            if (answers.contains(b->text()) && b->isVisibleTo(window.get()) && !b->isChecked())
                b->click();
        }
    }
};

TEST_F(PrelvoScreenFitTest, EveryPageFitsTheScreen)
{
    window->show();
    int pages = 0;
    for (;;) {
        openEveryPage();
        ASSERT_TRUE(TestSupport::settle(window.get()));
        // The window keeps the size it opened with: a tall page does not push the buttons
        // below the screen's edge.
        EXPECT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()))
            << "page " << window->currentPage() << ": the window is "
            << window->frameGeometry().width() << "x" << window->frameGeometry().height();
        // Whole on the screen as it is, without scrolling to reach "Avanti".
        EXPECT_EQ(WindowFit::scrollAreaOf(window.get()), nullptr)
            << "page " << window->currentPage() << " needs scrolling";
        const QSize room = window->screen()->availableGeometry().size();
        const QSize least = window->minimumSizeHint();
        EXPECT_TRUE(least.width() <= room.width() && least.height() <= room.height())
            << "page " << window->currentPage() << " needs " << least.width() << "x"
            << least.height();
        ScreenFit::expectWhole(window.get(), QStringLiteral("page %1").arg(window->currentPage()));
        // The page list shows where the technician is.
        auto *list = window->findChild<QListWidget *>(QStringLiteral("routeMap"));
        ASSERT_NE(list, nullptr);
        const QRect item = list->visualItemRect(list->item(window->currentPage()));
        EXPECT_TRUE(list->viewport()->rect().contains(item))
            << "page " << window->currentPage() << " is out of the page list's sight";
        ScreenFit::shot(window.get(),
            QStringLiteral("prelvo-%1-%2.png")
                .arg(window->currentPage())
                .arg(ScreenFit::screenName()));
        WidgetDump::save(window.get(),
            QStringLiteral("prelvo-%1-%2.txt")
                .arg(window->currentPage())
                .arg(ScreenFit::screenName()));
        ++pages;
        const int before = window->currentPage();
        if (!window->Avanti() || window->currentPage() == before || pages > 40)
            break;
    }
    // Every page up to "Fine", the document printers' sheets and the sectors' pages too.
    EXPECT_EQ(window->currentPage(), int(WizardPages::Fine));
    EXPECT_GT(pages, 20);
}

} // namespace

namespace {

// Without a window manager the wizard's own "Chiudi" is the way out: it answers its
// shortcut from any page.
TEST_F(PrelvoScreenFitTest, ChiudiClosesTheWizardFromTheKeyboard)
{
    window->show();
    ASSERT_TRUE(TestSupport::settle(window.get()));
    QAbstractButton *chiudi = nullptr;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->text() == QStringLiteral("Chiudi"))
            chiudi = b;
    }
    ASSERT_NE(chiudi, nullptr);
    ASSERT_FALSE(chiudi->shortcut().isEmpty());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_C, Qt::AltModifier);
    // The button answers its shortcut with a short press, as a click.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }))
        << prompter.messages.join(QStringLiteral("; ")).toStdString();
}

// Enter, as a cashier moves on: "Avanti >" from a page, or the button the focus is on.
TEST_F(PrelvoScreenFitTest, EnterPressesAvantiOrTheFocusedButton)
{
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const auto enter = [this] {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), Qt::Key_Return);
    };
    enter();
    EXPECT_EQ(window->currentPage(), WizardPages::Fiscale)
        << prompter.messages.join(QStringLiteral("; ")).toStdString();
    QAbstractButton *indietro = nullptr;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->text() == QStringLiteral("< &Indietro"))
            indietro = b;
    }
    ASSERT_NE(indietro, nullptr);
    indietro->setFocus();
    enter();
    EXPECT_EQ(window->currentPage(), WizardPages::Benvenuto);
}

} // namespace

namespace {

// A page opens at its top, also after the page before it was scrolled down.
TEST_F(PrelvoScreenFitTest, EachPageOpensAtItsTop)
{
    window->show();
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("pageArea"));
    ASSERT_NE(area, nullptr);
    // The layout page scrolled down, then "Avanti" to the pagination page.
    for (int steps = 0; window->currentPage() != WizardPages::RFLayout && steps < 40; ++steps) {
        openEveryPage();
        ASSERT_TRUE(window->Avanti());
    }
    ASSERT_EQ(window->currentPage(), int(WizardPages::RFLayout));
    ASSERT_TRUE(TestSupport::settle(window.get()));
    if (area->verticalScrollBar()->maximum() == 0)
        GTEST_SKIP() << "the layout page is whole without scrolling on this screen";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    ASSERT_GT(area->verticalScrollBar()->value(), 0);
    ASSERT_TRUE(window->Avanti());
    ASSERT_TRUE(TestSupport::settle(window.get()));
    EXPECT_EQ(window->currentPage(), int(WizardPages::RFImpaginazione));
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
}

} // namespace

namespace {

// The layout page as the technician scrolls it with the wheel: the page moves, the columns
// under the pointer keep their values; the shorter page after it needs no scroll bar; Esc
// asks to leave.
TEST_F(PrelvoScreenFitTest, TheWheelScrollsTheLayoutAndEscAsksToLeave)
{
    window->show();
    auto *area = window->findChild<QScrollArea *>(QStringLiteral("pageArea"));
    ASSERT_NE(area, nullptr);
    for (int steps = 0; window->currentPage() != WizardPages::RFLayout && steps < 40; ++steps) {
        openEveryPage();
        ASSERT_TRUE(window->Avanti());
    }
    ASSERT_EQ(window->currentPage(), int(WizardPages::RFLayout));
    ASSERT_TRUE(TestSupport::settle(window.get()));
    QWidget *page = window->pageWidget(WizardPages::RFLayout);
    QList<QSpinBox *> spins;
    for (QSpinBox *s : page->findChildren<QSpinBox *>())
        if (s->isVisibleTo(page))
            spins << s;
    ASSERT_FALSE(spins.isEmpty());
    for (QSpinBox *s : spins) {
        const int before = s->value();
        const QPoint at(s->width() / 2, s->height() / 2);
        QWheelEvent wheel(QPointF(at), QPointF(s->mapToGlobal(at)), QPoint(), QPoint(0, -120 * 3),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &wheel);
        EXPECT_EQ(s->value(), before) << s->objectName().toStdString();
    }
    // The page after it is short: without the layout page's scroll bar.
    ASSERT_TRUE(window->Avanti());
    ASSERT_TRUE(TestSupport::settle(window.get()));
    QWidget *next = window->pageWidget(window->currentPage());
    if (next->minimumSizeHint().height() < area->viewport()->height()) {
        EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "page " << window->currentPage();
    }

    prompter.answer = false;
    prompter.messages.clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : window.get(), Qt::Key_Escape);
    EXPECT_EQ(prompter.messages,
        QStringList {QStringLiteral("?: Si desidera abbandonare la procedura?")});
    EXPECT_TRUE(window->isVisible());
}

} // namespace
