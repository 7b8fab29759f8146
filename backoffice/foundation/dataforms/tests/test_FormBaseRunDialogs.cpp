/*
 * Lays out dialog rows in a line or a grid, without a mapper, and checks the order of the items,
 * the control each kind makes and the order Tab follows. DialogRow describes a control, LayOutLine
 * or LayOutFields makes it, and the returned FormFields finds it by the row's name. Two of the
 * tests hold the clock on a fixed day, which has to happen before the layout because the dates
 * take today's value when they are made. They also show the dialog before they follow the focus or
 * type.
 */
#include "FormBase.h"
#include "SystemClock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using FormBase::DialogRow;
using FormBase::RowKind;

namespace {
// The controls beside first in the order Tab visits them, from first on (a date edit's
// inner edit left out), joined by spaces.
std::string tabChain(QWidget *first)
{
    QStringList names;
    QWidget *w = first;
    do {
        // The focus chain is a ring, so walking on from first comes back to it, and that ends both
        // loops. The inner loop passes over widgets Tab does not stop at, such as labels, and over
        // those with another parent, such as the line edit inside a date edit.
        names << w->objectName();
        w = w->nextInFocusChain();
        while (w != first
            && (!(w->focusPolicy() & Qt::TabFocus) || w->parentWidget() != first->parentWidget()))
            w = w->nextInFocusChain();
    } while (w != first);
    return names.join(QLatin1Char(' ')).toStdString();
}
} // namespace

TEST(FormBaseRunDialogs, ALineCaptionsEachControlAndKeepsTheTableOrder)
{
    const ScopedSystemClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    QDialog dialog;
    auto *line = new QHBoxLayout(&dialog);
    const FormBase::FormFields made = FormBase::LayOutLine(&dialog, line, nullptr,
        {
            DialogRow(QStringLiteral("Esegui"), QStringLiteral("BtEsegui"), RowKind::PushButton, 0,
                QStringLiteral("Esegue il lavoro")),
            DialogRow(QStringLiteral("Dal"), QStringLiteral("EtDal"), RowKind::TypedDate, 100),
            DialogRow(QStringLiteral("Al"), QStringLiteral("DeAl"), RowKind::CalendarDate),
            DialogRow(QStringLiteral("Nr."), QStringLiteral("EtNumero"), RowKind::DigitsOnly, 60),
            DialogRow(QStringLiteral("Tutti"), QStringLiteral("CbTutti"), RowKind::Check),
            DialogRow(QStringLiteral("In corso"), QStringLiteral("LbStato"), RowKind::Caption),
            FormBase::StretchRow(2),
            DialogRow(QStringLiteral("Cartella"), QStringLiteral("EtCartella"), RowKind::ReadOnly),
        });

    // Button, caption, check box and the stretch carry no label of their own.
    QStringList items;
    // Writes the line out as text: controls by object name, labels by their caption. The cast
    // relies on every unnamed widget being a label, so a row added here without a name would break
    // it unless it makes one.
    for (int i = 0; i < line->count(); ++i) {
        QLayoutItem *item = line->itemAt(i);
        if (!item->widget()) {
            // A stretch has no widget, and its factor is kept by the layout; StretchRow(2)
            // therefore reads back as <stretch 2>.
            items << QStringLiteral("<stretch %1>").arg(line->stretch(i));
            continue;
        }
        const QString name = item->widget()->objectName();
        items << (name.isEmpty() ? static_cast<QLabel *>(item->widget())->text() : name);
    }
    EXPECT_EQ(items.join(QLatin1Char(' ')).toStdString(),
        "BtEsegui Dal EtDal Al DeAl Nr. EtNumero CbTutti LbStato <stretch 2> Cartella EtCartella");

    auto *button = qobject_cast<QPushButton *>(made.control(QStringLiteral("BtEsegui")));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Esegui");
    EXPECT_EQ(button->toolTip(), "Esegue il lavoro");
    // A dialog's button: Enter presses the focused one.
    EXPECT_TRUE(button->autoDefault());
    EXPECT_EQ(made.label(QStringLiteral("EtDal"))->text(), "Dal");
    EXPECT_EQ(made.label(QStringLiteral("EtDal"))->buddy(), made.edit(QStringLiteral("EtDal")));
    // The button shows its caption as its own text, so there is no separate label to find.
    EXPECT_EQ(made.label(QStringLiteral("BtEsegui")), nullptr);
    // A dialog row without a hint leaves the tooltip empty and does not fall back on its caption.
    EXPECT_EQ(made.edit(QStringLiteral("EtDal"))->toolTip(), "");
    EXPECT_EQ(made.check(QStringLiteral("CbTutti"))->text(), "Tutti");
    EXPECT_EQ(qobject_cast<QLabel *>(made.control(QStringLiteral("LbStato")))->text(), "In corso");
    EXPECT_TRUE(made.edit(QStringLiteral("EtCartella"))->isReadOnly());

    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // The labels, LbStato among them, drop out because they take no Tab focus. EtCartella stays
    // in: read-only forbids typing, not the focus.
    EXPECT_EQ(tabChain(button), "BtEsegui EtDal DeAl EtNumero CbTutti EtCartella");
}

TEST(FormBaseRunDialogs, EachDialogKindMakesItsControl)
{
    const ScopedSystemClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
    QDialog dialog;
    auto *line = new QHBoxLayout(&dialog);
    const FormBase::FormFields made = FormBase::LayOutLine(&dialog, line, nullptr,
        {
            DialogRow({}, QStringLiteral("EtData"), RowKind::TypedDate, 110),
            DialogRow({}, QStringLiteral("DeData"), RowKind::CalendarDate),
            DialogRow({}, QStringLiteral("EtCifre"), RowKind::DigitsOnly, 90),
        });
    // The layout gives the controls their final size once the dialog is shown; the width of 90
    // read at the end depends on it.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // A typed date starts on today, takes a date's length and keeps its width.
    QLineEdit *typed = made.edit(QStringLiteral("EtData"));
    EXPECT_EQ(typed->text(), "09/03/2026");
    EXPECT_EQ(typed->maxLength(), 10);
    EXPECT_EQ(typed->minimumWidth(), 110);
    EXPECT_EQ(typed->maximumWidth(), 110);
    // Today's text already fills the ten characters allowed, so without clearing it the keys typed
    // next would be refused.
    typed->clear();
    QTest::keyClicks(typed, QStringLiteral("1x/2"));
    // The letter is dropped while digits and the slash pass: 1x/2 becomes 1/2.
    EXPECT_EQ(typed->text(), "1/2");

    auto *calendar = qobject_cast<QDateEdit *>(made.control(QStringLiteral("DeData")));
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->date(), QDate(2026, 3, 9));
    EXPECT_EQ(calendar->displayFormat(), "dd/MM/yyyy");
    EXPECT_TRUE(calendar->calendarPopup());

    QLineEdit *digits = made.edit(QStringLiteral("EtCifre"));
    QTest::keyClicks(digits, QStringLiteral("12a3"));
    // This kind lets only the digits through, so 12a3 leaves 123.
    EXPECT_EQ(digits->text(), "123");
    EXPECT_EQ(digits->width(), 90);
}

TEST(FormBaseRunDialogs, AGridPlacesCaptionsButtonsAndWideCheckBoxesWhereTheRowsSay)
{
    QWidget parent;
    auto *grid = new QGridLayout(&parent);
    const FormBase::FormFields made = FormBase::LayOutFields(&parent, grid, nullptr,
        {
            DialogRow(QStringLiteral("Periodo"), QStringLiteral("LbPeriodo"), RowKind::Caption, 0,
                {}, 0, 0),
            DialogRow(
                QStringLiteral("Dal"), QStringLiteral("EtDal"), RowKind::TypedDate, 0, {}, 1, 0),
            DialogRow(QStringLiteral("Cerca"), QStringLiteral("BtCerca"), RowKind::PushButton, 0,
                {}, 1, 3),
            DialogRow(
                QStringLiteral("Tutti"), QStringLiteral("CbTutti"), RowKind::Check, 0, {}, 2, 1, 3),
            FormBase::StretchRow(),
        });
    // Looks the widget up by object name and returns its row, column and column span. A name that
    // is not in the grid gives -1, -1, 0.
    const auto place = [grid](const char *name) {
        const int index = grid->indexOf(grid->parentWidget()->findChild<QWidget *>(name));
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        return QList<int>({row, column, columns});
    };
    EXPECT_EQ(place("LbPeriodo"), QList<int>({0, 0, 1}));
    // The row asked for column 0, but the label stands there and the edit moves one to the right.
    // Caption, button and check box have no label and stand exactly where their rows say.
    EXPECT_EQ(place("EtDal"), QList<int>({1, 1, 1}));
    EXPECT_EQ(place("BtCerca"), QList<int>({1, 3, 1}));
    EXPECT_EQ(place("CbTutti"), QList<int>({2, 1, 3}));
    EXPECT_EQ(made.label(QStringLiteral("EtDal"))->text(), "Dal");
    EXPECT_EQ(made.label(QStringLiteral("LbPeriodo")), nullptr);
    // The caption, the date's label and edit, the button and the check box: a stretch
    // row belongs to a line only.
    EXPECT_EQ(grid->count(), 5);
}
