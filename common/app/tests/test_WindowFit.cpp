#include "ScreenFit.h"
#include "TestSupport.h"
#include "WindowFit.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

// Windows made for a larger screen, shown on the screen this run was given (800x600 and
// 1024x768) with the fitting the programs install.

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

class WindowFitTest : public ::testing::Test {
protected:
    void SetUp() override { qApp->installEventFilter(&m_fit); }
    void TearDown() override { qApp->removeEventFilter(&m_fit); }
    WindowFit m_fit;
};

// A form with its buttons placed by hand over 1000x700, as most back-office forms are.
struct HandPlacedForm : QDialog {
    HandPlacedForm()
    {
        resize(1000, 700);
        for (int i = 0; i < 4; ++i) {
            auto *b = new QPushButton(QStringLiteral("Tasto %1").arg(i), this);
            b->setGeometry(i % 2 ? 900 : 10, i / 2 ? 660 : 10, 90, 30);
            buttons << b;
        }
        hiddenButton = new QPushButton(QStringLiteral("Nascosto"), this);
        hiddenButton->setGeometry(400, 300, 90, 30);
        hiddenButton->hide();
    }
    QList<QPushButton *> buttons;
    QPushButton *hiddenButton;
};

TEST_F(WindowFitTest, AFormLargerThanTheScreenScrollsItsContent)
{
    HandPlacedForm form;
    form.move(-120, -50);
    form.setAttribute(Qt::WA_Moved);
    form.show();
    ASSERT_TRUE(TestSupport::settle(&form));
    const QStringList cut = ScreenFit::unreachable(&form);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(available().contains(form.frameGeometry()));
    const bool larger = available().width() < 1000 || available().height() < 700;
    QWidget *scroll = WindowFit::scrollAreaOf(&form);
    EXPECT_EQ(scroll != nullptr, larger);
    if (larger) {
        EXPECT_EQ(form.size(), QSize(1000, 700).boundedTo(available().size()));
        // The content keeps the size it was made for; the hand-placed buttons their
        // places in it, and the hidden one stays hidden.
        auto *area = qobject_cast<QScrollArea *>(scroll);
        ASSERT_NE(area, nullptr);
        EXPECT_GE(area->widget()->width(), 1000);
        EXPECT_GE(area->widget()->height(), 700);
        EXPECT_EQ(form.buttons.at(3)->parentWidget(), area->widget());
        EXPECT_EQ(form.buttons.at(3)->geometry(), QRect(900, 660, 90, 30));
        EXPECT_TRUE(form.buttons.at(3)->isVisibleTo(&form));
        EXPECT_FALSE(form.hiddenButton->isVisibleTo(&form));
    } else {
        EXPECT_EQ(form.size(), QSize(1000, 700));
    }
    ScreenFit::shot(&form, QStringLiteral("windowfit-hand-%1.png").arg(ScreenFit::screenName()));
    // Shown again, the form is not wrapped twice.
    form.hide();
    form.show();
    ASSERT_TRUE(TestSupport::settle(&form));
    EXPECT_EQ(form.findChildren<QScrollArea *>().size(), larger ? 1 : 0);
}

TEST_F(WindowFitTest, ALayoutThatCanShrinkShrinksWithoutScrolling)
{
    QDialog form;
    auto *grid = new QGridLayout(&form);
    for (int i = 0; i < 6; ++i)
        grid->addWidget(new QPushButton(QStringLiteral("Tasto %1").arg(i)), i / 3, i % 3);
    form.resize(1049, 680);
    form.show();
    ASSERT_TRUE(TestSupport::settle(&form));
    EXPECT_EQ(WindowFit::scrollAreaOf(&form), nullptr);
    EXPECT_EQ(form.size(), QSize(1049, 680).boundedTo(available().size()));
    EXPECT_TRUE(ScreenFit::unreachable(&form).isEmpty());
}

TEST_F(WindowFitTest, AFixedSizeLayoutTooLargeScrollsAndFitsTheScreen)
{
    QDialog form;
    auto *grid = new QGridLayout(&form);
    auto *last = new QPushButton(QStringLiteral("Chiudi"));
    auto *first = new QPushButton(QStringLiteral("Avanti"));
    first->setMinimumSize(700, 400);
    last->setMinimumSize(300, 300);
    grid->addWidget(first, 0, 0);
    grid->addWidget(last, 1, 1);
    form.setFixedSize(1100, 800);
    form.show();
    ASSERT_TRUE(TestSupport::settle(&form));
    EXPECT_NE(WindowFit::scrollAreaOf(&form), nullptr);
    EXPECT_TRUE(available().contains(form.frameGeometry()));
    const QStringList cut = ScreenFit::unreachable(&form);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    // The layout still manages its buttons inside the scrolled content.
    EXPECT_GE(last->geometry().right(), 1000);
}

TEST_F(WindowFitTest, ASmallDialogKeepsItsSizeAndIsCentredOverItsParent)
{
    QWidget owner;
    owner.setGeometry(available());
    owner.show();
    ASSERT_TRUE(TestSupport::settle(&owner));
    QDialog dialog(&owner);
    dialog.resize(300, 200);
    dialog.show();
    ASSERT_TRUE(TestSupport::settle(&dialog));
    EXPECT_EQ(dialog.size(), QSize(300, 200));
    EXPECT_LE((dialog.geometry().center() - available().center()).manhattanLength(), 2);
    EXPECT_EQ(WindowFit::scrollAreaOf(&dialog), nullptr);
}

// An error box: without the name of the operation that raised the error, inside the
// screen however long the path it names.
TEST_F(WindowFitTest, AnErrorBoxReadsAsTheOperatorsTextInsideTheScreen)
{
    const QString path
        = QStringLiteral("cassa/locale/demo/").repeated(8) + QStringLiteral("stampe/documenti.txt");
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Errore"),
        QStringLiteral("SaleDocumentPrinter.PrintSaleDocument: porta \"%1\" non trovata")
            .arg(path));
    box.show();
    ASSERT_TRUE(TestSupport::settle(&box));
    EXPECT_FALSE(box.text().contains(QStringLiteral("PrintSaleDocument")));
    EXPECT_EQ(
        box.text().remove(QChar(0x200B)), QStringLiteral("porta \"%1\" non trovata").arg(path));
    EXPECT_TRUE(available().contains(box.frameGeometry()));
    const QStringList cut = ScreenFit::unreachable(&box);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
    ScreenFit::shot(&box, QStringLiteral("windowfit-error-%1.png").arg(ScreenFit::screenName()));
}

} // namespace

// A dialog that closes gives the keyboard back: to the modal dialog still open under it,
// and then to the window the first dialog was opened over, with or without a parent.
TEST_F(WindowFitTest, AClosingDialogGivesTheKeyboardBackToTheWindowUnderIt)
{
    QWidget main;
    main.setGeometry(available());
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QDialog report; // opened from the menu without a parent, as the back office's forms are
    report.resize(300, 200);
    report.setModal(true);
    report.show();
    report.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&report));
    QDialog preview(&report);
    preview.resize(280, 180);
    preview.setModal(true);
    preview.show();
    preview.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&preview));
    QApplication::setActiveWindow(nullptr); // a bare X server: nobody activates the next
    preview.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return report.isActiveWindow(); }, 5000));
    QApplication::setActiveWindow(nullptr);
    report.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main.isActiveWindow(); }, 5000));
}
