/*
 * Checks the touch buttons and the hint a table button shows. Clicks, enter and leave events are
 * synthetic and go straight to the widget, so no real pointer is needed. The hint is reached
 * through free functions and could outlive a test, so the fixture hides it at teardown. On entry a
 * table button looks at its state and at hintAttivo, and calls hintText only if both allow it.
 */
#include "TableHint.h"
#include "TouchButtons.h"
#include "TouchDialogSettings.h"
#include "TouchFolder.h"

#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {
// sendEvent delivers at once and does not take ownership, so the event can live on the stack and
// the effect can be checked on the next line.
void sendEnter(QWidget *w)
{
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(w, &enter);
}

void sendLeave(QWidget *w)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(w, &leave);
}
} // namespace

TEST(TouchButtons, RowButtonsNeverHighlightUnderThePointer)
{
    const TColor95Button::Options rest = TColor95Button::boRepeatable
        | TColor95Button::boDitherPattern | TColor95Button::boAutoBlackWhiteText;
    TTavoloColor95Button tavolo;
    TMrvColor95Button elemento;
    TDettTicketColor95Button ticket;
    TOperatoreColor95Button operatore;
    // The list's type is spelled out because four different pointer types would not deduce one.
    for (TColor95Button *b :
        std::initializer_list<TColor95Button *> {&tavolo, &elemento, &ticket, &operatore}) {
        EXPECT_FALSE(b->options().testFlag(TColor95Button::boShowMouseFocus));
        b->setOptions(b->options() | rest);
        EXPECT_TRUE(b->autoRepeat()); // the other options still work
    }
    TColor95Button plain;
    TSaladxfColorButton sala;
    EXPECT_TRUE(plain.options().testFlag(TColor95Button::boShowMouseFocus));
    EXPECT_TRUE(sala.options().testFlag(TColor95Button::boShowMouseFocus));
    sala.setLines({"Sala", "12 tavoli"});
    EXPECT_EQ(sala.text(), "Sala\n12 tavoli");
}

TEST(TouchButtons, GroupedButtonsKeepOneDown)
{
    QWidget parent;
    TColor95Button a("A", &parent), b("B", &parent), c("C", &parent), other("X", &parent);
    for (TColor95Button *x : {&a, &b, &c})
        x->setGroupIndex(1);
    other.setGroupIndex(2);
    other.setDown(true);
    parent.show();
    QTest::mouseClick(&a, Qt::LeftButton);
    EXPECT_TRUE(a.isDown());
    QTest::mouseClick(&b, Qt::LeftButton);
    EXPECT_FALSE(a.isDown());
    EXPECT_TRUE(b.isDown());
    QTest::mouseClick(&b, Qt::LeftButton); // pressed again it stays down
    EXPECT_TRUE(b.isDown());
    // Setting a button down from code releases its group mate just as a click does.
    c.setDown(true);
    EXPECT_FALSE(b.isDown());
    EXPECT_TRUE(other.isDown()); // another group is left alone
}

class TableHintTest : public ::testing::Test {
protected:
    void TearDown() override { HideTableHint(); }
    // A table button whose hint text is the table's order.
    TTavoloColor95Button *tableButton(QWidget *room)
    {
        auto *b = new TTavoloColor95Button(room);
        b->hintText = [this](int tavolo, const QString &nome, QString &hint) {
            asked.append(tavolo);
            hint += "Tavolo " + nome + "\r\n 2  Acqua";
        };
        // Read at each call, so the button follows the INI and not a value saved when it was
        // built.
        b->hintAttivo
            = [this] { return TouchDialogSettings::GetVisualizzaHintTavolo(folder.ini()); };
        return b;
    }
    TouchFolder folder;
    QList<int> asked;
};

TEST_F(TableHintTest, BusyTableShowsItsOrderAndLeavingHidesIt)
{
    folder.writeSaleIni("[Generale]\r\nVisualizzaHintTavolo=1\r\n");
    QWidget room;
    room.resize(300, 200);
    auto *free = tableButton(&room);
    free->idTavolo = 3;
    free->flStato = "L";
    auto *busy = tableButton(&room);
    busy->setText("12");
    busy->idTavolo = 12;
    busy->flStato = "C";
    busy->move(100, 0);
    room.show();

    sendEnter(free);
    EXPECT_FALSE(IsTableHintShowing());
    EXPECT_TRUE(asked.isEmpty());

    sendEnter(busy);
    ASSERT_TRUE(IsTableHintShowing());
    EXPECT_EQ(asked, QList<int> {12});
    QLabel *hint = CurrentTableHint();
    EXPECT_EQ(hint->text(), "Tavolo 12\n 2  Acqua");
    EXPECT_TRUE(hint->font().fixedPitch());
    EXPECT_LE(hint->width(), 300);
    // With the room's origin at (0, 0) on screen the button is at (100, 0), so the hint stands at
    // x = 100 + 50 + 12 = 162 and y = 0 + 10 + 12 = 22.
    EXPECT_EQ(hint->pos(), busy->mapToGlobal(QPoint(50, 10)) + QPoint(12, 12));

    sendLeave(free); // leaving any table button hides the hint
    EXPECT_FALSE(IsTableHintShowing());
}

// No sale INI is written here, so the setting is off, and even a table in state C is not asked for
// its order.
TEST_F(TableHintTest, NoHintWithoutTheSetting)
{
    QWidget room;
    auto *busy = tableButton(&room);
    busy->flStato = "C";
    room.show();
    sendEnter(busy);
    EXPECT_FALSE(IsTableHintShowing());
    EXPECT_TRUE(asked.isEmpty());
}
