/*
 * Lays out rows in a grid and in a form layout, without a mapper, and checks where each control
 * lands, what it is named and which caption belongs to it. Builders such as SpinRow and OptionRow
 * describe the rows, LayOutFields or LayOutColumn turns them into widgets, and the returned
 * FormFields finds each one by its field. Places in a grid are read back through cellOf, those in
 * a form layout through the role lambda or itemAt. Dates in the period rows are compared with the
 * day SystemClock gives.
 */
#include "FormBase.h"
#include "SystemClock.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>

using FormBase::CaptionRow;
using FormBase::FormField;
using FormBase::OptionRow;
using FormBase::SpinRow;

namespace {
// Where a widget stands in a grid: row, column, column span.
struct Cell {
    // The defaults stand for a widget that is not in the grid. No real cell has row -1 or span 0,
    // so a misplaced widget fails the comparison instead of passing for cell 0, 0.
    int row = -1;
    int column = -1;
    int span = 0;
    bool operator==(const Cell &) const = default;
};

// A widget outside the grid has index -1 and keeps the defaults of Cell. The row span is read only
// because getItemPosition() asks for it; it takes no part in the comparison.
Cell cellOf(QGridLayout *grid, QWidget *widget)
{
    Cell c;
    int rowSpan = 0;
    const int index = grid->indexOf(widget);
    if (index >= 0)
        grid->getItemPosition(index, &c.row, &c.column, &rowSpan, &c.span);
    return c;
}
} // namespace

// A report's grid of selections: a spin box with its caption, an option over the columns
// asked for, a caption alone for the controls the screen places beside it.
TEST(FormBaseRows, AGridLaysOutSpinBoxesOptionsAndCaptionsWhereTheRowsSay)
{
    QWidget form;
    auto *grid = new QGridLayout(&form);
    // A caption takes the row's own column and its control the next one. The year therefore fills
    // columns 0 and 1 of the first row, and this spin box, moved to column 2, fills 2 and 3.
    FormField to = SpinRow(QStringLiteral("a: "), QStringLiteral("RxEtFattA"), 0, 999999999);
    to.column = 2;
    // A time without a caption stands beside the date before it.
    FormField date = FormBase::DateRow(
        QStringLiteral("Periodo dal"), QStringLiteral("DATA"), QStringLiteral("DEInizio"), false);
    // Date and time are both sent to row 4. The date's caption and edit take columns 0 and 1,
    // which leaves column 2 free for the time.
    date.row = 4;
    FormField time = FormBase::TimeRow(QStringLiteral("ORA"), QStringLiteral("00.00"));
    time.row = 4;
    time.column = 2;
    // With no mapper the controls are bound to no record and show only what their rows give them,
    // such as the 00.00 of the time.
    const FormBase::FormFields made = FormBase::LayOutFields(&form, grid, nullptr,
        {
            SpinRow(QStringLiteral("Anno"), QStringLiteral("EtAnno"), 1900, 9999, 80,
                QStringLiteral("Anno delle fatture")),
            to,
            CaptionRow(1, 0, QStringLiteral("Cliente"), QStringLiteral("cliente")),
            OptionRow(QStringLiteral("Segna stampate"), QStringLiteral("FLAGST"),
                QStringLiteral("CBFlagSt"), 2, 0, 4),
            OptionRow(QStringLiteral("Dettaglio"), QStringLiteral("DETTAGLIO"), {}, 3, 1, 1),
            date,
            time,
        });

    auto *year = qobject_cast<QSpinBox *>(made.control(QStringLiteral("EtAnno")));
    ASSERT_NE(year, nullptr);
    EXPECT_EQ(year->objectName(), "EtAnno");
    EXPECT_EQ(year->minimum(), 1900);
    EXPECT_EQ(year->maximum(), 9999);
    EXPECT_EQ(year->maximumWidth(), 80);
    EXPECT_EQ(year->toolTip(), "Anno delle fatture");
    EXPECT_EQ(cellOf(grid, year), (Cell {0, 1, 1}));
    ASSERT_NE(made.label(QStringLiteral("EtAnno")), nullptr);
    EXPECT_EQ(made.label(QStringLiteral("EtAnno"))->text(), "Anno");
    EXPECT_EQ(made.label(QStringLiteral("EtAnno"))->buddy(), year);

    auto *last = qobject_cast<QSpinBox *>(made.control(QStringLiteral("RxEtFattA")));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->maximum(), 999999999);
    EXPECT_EQ(cellOf(grid, last), (Cell {0, 3, 1}));
    EXPECT_EQ(cellOf(grid, made.label(QStringLiteral("RxEtFattA"))), (Cell {0, 2, 1}));
    // Without a hint the caption is the status text, as for every row.
    EXPECT_EQ(last->toolTip(), "a:");

    auto *caption = qobject_cast<QLabel *>(made.control(QStringLiteral("cliente")));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), "Cliente");
    // The lookup goes by the row's field, here cliente; the object name is a separate matter and
    // stays empty because the row gives none.
    EXPECT_TRUE(caption->objectName().isEmpty());
    EXPECT_EQ(cellOf(grid, caption), (Cell {1, 0, 1}));

    QCheckBox *mark = made.check(QStringLiteral("FLAGST"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->text(), "Segna stampate");
    EXPECT_EQ(mark->objectName(), "CBFlagSt");
    // The last three values of an option's row are its row, column and span. Its text belongs to
    // the check box, so no cell is set aside for a label: 2, 0, 4 starts right at column 0.
    EXPECT_EQ(cellOf(grid, mark), (Cell {2, 0, 4}));
    QCheckBox *detail = made.check(QStringLiteral("DETTAGLIO"));
    ASSERT_NE(detail, nullptr);
    // An option is named by its row's name alone, never after its field.
    EXPECT_TRUE(detail->objectName().isEmpty());
    EXPECT_EQ(cellOf(grid, detail), (Cell {3, 1, 1}));

    QLineEdit *from = made.edit(QStringLiteral("DATA"));
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->objectName(), "DEInizio");
    EXPECT_EQ(cellOf(grid, from), (Cell {4, 1, 1}));
    ASSERT_NE(made.label(QStringLiteral("DATA")), nullptr);
    EXPECT_EQ(made.label(QStringLiteral("DATA"))->text(), "Periodo dal");
    QLineEdit *hhmm = made.edit(QStringLiteral("ORA"));
    ASSERT_NE(hhmm, nullptr);
    EXPECT_EQ(hhmm->text(), "00.00");
    EXPECT_EQ(cellOf(grid, hhmm), (Cell {4, 2, 1}));
    // With no caption there is no label, and the edit moves into the row's own column. Had an
    // empty label been made, the edit would stand in column 3.
    EXPECT_EQ(made.label(QStringLiteral("ORA")), nullptr);
    EXPECT_EQ(grid->itemAtPosition(4, 3), nullptr);
}

// In a column an option stands across the row, where a check box of a record stands in
// the field column; a spin box has its caption beside it; a caption fills its row.
TEST(FormBaseRows, AColumnPutsOptionsAcrossTheRowAndSpinBoxesBesideTheirCaption)
{
    QWidget form;
    auto *column = new QFormLayout(&form);
    const FormBase::FormFields made = FormBase::LayOutColumn(&form, column, nullptr,
        {
            SpinRow(QStringLiteral("Colonne"), QStringLiteral("SeColonne"), 1, 2, 60),
            OptionRow(QStringLiteral("Usa stampante conti"), QStringLiteral("CONTI")),
            FormBase::ColumnRow(
                QStringLiteral("Attivo"), QStringLiteral("FL_ATTIVO"), FormBase::RowKind::Check),
            CaptionRow(0, 0, QStringLiteral("Selezioni"), QStringLiteral("titolo"), 1,
                QStringLiteral("LbTitolo")),
        });
    // Each of these rows makes one line of the form, so the line numbers expected below, 0 to 3,
    // follow the order of the table.
    ASSERT_EQ(column->rowCount(), 4);
    // Gives the line and the role together, so that one comparison checks both. A widget that is
    // not directly in this layout leaves the line at -1 and matches no expected pair.
    const auto role = [column](QWidget *w) {
        int row = -1;
        QFormLayout::ItemRole r {};
        column->getWidgetPosition(w, &row, &r);
        return std::pair {row, r};
    };

    auto *spin = qobject_cast<QSpinBox *>(made.control(QStringLiteral("SeColonne")));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->objectName(), "SeColonne");
    EXPECT_EQ(spin->minimum(), 1);
    EXPECT_EQ(spin->maximum(), 2);
    EXPECT_EQ(spin->maximumWidth(), 60);
    EXPECT_EQ(role(spin), std::pair(0, QFormLayout::FieldRole));
    ASSERT_NE(made.label(QStringLiteral("SeColonne")), nullptr);
    EXPECT_EQ(made.label(QStringLiteral("SeColonne"))->text(), "Colonne");

    QCheckBox *option = made.check(QStringLiteral("CONTI"));
    ASSERT_NE(option, nullptr);
    EXPECT_TRUE(option->objectName().isEmpty());
    EXPECT_EQ(role(option), std::pair(1, QFormLayout::SpanningRole));
    QCheckBox *record = made.check(QStringLiteral("FL_ATTIVO"));
    ASSERT_NE(record, nullptr);
    // A record's check box without a name is called Cb and its field, unlike the option above,
    // which stays unnamed in the same situation.
    EXPECT_EQ(record->objectName(), "CbFL_ATTIVO");
    EXPECT_EQ(role(record), std::pair(2, QFormLayout::FieldRole));

    QWidget *caption = made.control(QStringLiteral("titolo"));
    ASSERT_NE(qobject_cast<QLabel *>(caption), nullptr);
    EXPECT_EQ(caption->objectName(), "LbTitolo");
    EXPECT_EQ(role(caption), std::pair(3, QFormLayout::SpanningRole));
}

// A period's date and time share a line, as do the two dates of a range; each control is
// found by its field.
TEST(FormBaseRows, RowsBesideTheRowBeforeShareItsLineWithTheirCaptionsBetween)
{
    QWidget form;
    auto *column = new QFormLayout(&form);
    const FormBase::FormFields period
        = FormBase::LayOutColumn(&form, column, nullptr, FormBase::PeriodRows("00.01"));
    // Four controls but two lines: each time joins the line of the date before it instead of
    // starting its own.
    ASSERT_EQ(column->rowCount(), 2);
    const QString today = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
    struct Line {
        const QString &date;
        const QString &time;
        const char *caption;
        const char *hhmm;
    };
    // The start time is the one passed to PeriodRows; the end time, 23.59, is supplied by
    // PeriodRows itself.
    const Line lines[] = {{FormBase::FromDate, FormBase::FromTime, "Periodo dal", "00.01"},
        {FormBase::ToDate, FormBase::ToTime, "al", "23.59"}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        QLineEdit *date = period.edit(lines[row].date);
        QLineEdit *time = period.edit(lines[row].time);
        ASSERT_NE(date, nullptr);
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(date->text(), today);
        EXPECT_EQ(date->maximumWidth(), 110);
        EXPECT_EQ(time->text(), lines[row].hhmm);
        EXPECT_EQ(time->inputMask(), QStringLiteral("99.99"));
        EXPECT_EQ(time->maximumWidth(), 60);
        // Unnamed, as the row names neither.
        EXPECT_TRUE(date->objectName().isEmpty());
        EXPECT_TRUE(time->objectName().isEmpty());
        // The shared line is a widget of its own in the field column, with a horizontal layout
        // inside. The edits are children of that widget and not directly of the form, so code that
        // walks the form's layout will not meet them.
        QWidget *line = column->itemAt(row, QFormLayout::FieldRole)->widget();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(date->parentWidget(), line);
        EXPECT_EQ(time->parentWidget(), line);
        auto *h = qobject_cast<QHBoxLayout *>(line->layout());
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->indexOf(date), 0);
        EXPECT_EQ(h->indexOf(time), 1);
        auto *caption
            = qobject_cast<QLabel *>(column->itemAt(row, QFormLayout::LabelRole)->widget());
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), lines[row].caption);
        // The caption in the label column belongs to the date, the control that opens the line.
        EXPECT_EQ(period.label(lines[row].date), caption);
    }

    // The range goes into the same form layout, below the period, and adds a single line to the
    // two already there. Both results use FromDate and ToDate as fields, but each knows only its
    // own controls, so range.edit() finds the new edits and not the period's.
    const FormBase::FormFields range
        = FormBase::LayOutColumn(&form, column, nullptr, FormBase::DateRangeRows());
    ASSERT_EQ(column->rowCount(), 3);
    QLineEdit *from = range.edit(FormBase::FromDate);
    QLineEdit *to = range.edit(FormBase::ToDate);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(from->objectName(), "EdDataInizio");
    EXPECT_EQ(to->objectName(), "EdDataFine");
    EXPECT_TRUE(from->text().isEmpty());
    EXPECT_TRUE(to->text().isEmpty());
    auto *h = qobject_cast<QHBoxLayout *>(from->parentWidget()->layout());
    ASSERT_NE(h, nullptr);
    ASSERT_NE(range.label(FormBase::ToDate), nullptr);
    EXPECT_EQ(range.label(FormBase::ToDate)->text(), "al");
    // Only the second date's caption stands inside the line: the first edit is at 0, "al" at 1 and
    // the second edit at 2.
    EXPECT_EQ(h->indexOf(from), 0);
    EXPECT_EQ(h->indexOf(range.label(FormBase::ToDate)), 1);
    EXPECT_EQ(h->indexOf(to), 2);
}
