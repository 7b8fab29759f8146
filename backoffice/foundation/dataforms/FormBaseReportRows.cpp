// The form base's rows for the report dialogs' selections: spin boxes, options, dates,
// times and periods.
#include "FormBase.h"
#include "FormUtility.h"
#include "SystemClock.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace FormBase {

// Describes the selection rows of report dialogs as FormField values and makes the spin boxes,
// date and time edits and tool buttons that go with them. The row functions create no widgets:
// they fill in the kind, width, names and starting text. NewSpinBox and NewDateTimeEdit later turn
// such a row into a control. The period and range functions combine DateRow and TimeRow under the
// shared From and To keys.
FormField SpinRow(const QString &label, const QString &name, int minimum, int maximum, int width,
    const QString &hint)
{
    // The values follow the member order of FormField, so a change there must be matched here. The
    // name doubles as the field key.
    FormField f {0, 0, label, name, RowKind::Spin, 1, width, 0, 0, name, hint, {}};
    f.minimum = minimum;
    f.maximum = maximum;
    return f;
}

FormField OptionRow(const QString &caption, const QString &field, const QString &name, int row,
    int column, int span)
{
    return {row, column, caption, field, RowKind::Option, span, 0, 0, 0, name, {}, {}};
}

QSpinBox *NewSpinBox(QWidget *parent, const FormField &field)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(field.minimum, field.maximum);
    return spin;
}

QLineEdit *NewDateTimeEdit(QWidget *parent, const FormField &field)
{
    auto *edit = new QLineEdit(field.text, parent);
    // The mask fixes the dot and takes digits around it, as in 23.59. With no digits typed the
    // text reads as a lone dot, not as empty.
    if (field.kind == RowKind::Time)
        edit->setInputMask(QStringLiteral("99.99"));
    else
        KeyFilter::install(edit, KeyFilter::Date);
    return edit;
}

FormField DateRow(
    const QString &label, const QString &field, const QString &name, bool today, int column)
{
    FormField f {0, column, label, field, RowKind::Date, 1, 110, 0, 0, name, {}, {}};
    // The date is taken when the row is built, so a row kept past midnight still holds the earlier
    // day.
    if (today)
        f.text = SystemClock::today().toString(QStringLiteral("dd/MM/yyyy"));
    return f;
}

FormField TimeRow(const QString &field, const QString &hhmm)
{
    // Column 1 and the missing label put the time right beside the row before it.
    FormField f {0, 1, {}, field, RowKind::Time, 1, 60, 0, 0, {}, {}, {}};
    f.text = hhmm;
    return f;
}

// Both dates start as today and the end time is 23.59, so with fromTime 00.00 the period covers
// the whole current day.
QList<FormField> PeriodRows(const QString &fromTime)
{
    return {DateRow(QStringLiteral("Periodo dal"), FromDate, {}, true), TimeRow(FromTime, fromTime),
        DateRow(QStringLiteral("al"), ToDate, {}, true), TimeRow(ToTime, QStringLiteral("23.59"))};
}

QList<FormField> DateRangeRows(bool today, const QString &fromName, const QString &toName)
{
    return {DateRow(QStringLiteral("Periodo dal"), FromDate,
                fromName.isEmpty() ? QStringLiteral("EdDataInizio") : fromName, today),
        DateRow(QStringLiteral("al"), ToDate,
            toName.isEmpty() ? QStringLiteral("EdDataFine") : toName, today, 1)};
}

QList<FormField> DateRows()
{
    return {DateRow(QStringLiteral("Periodo dal"), FromDate, QStringLiteral("DEInizio"), true),
        DateRow(QStringLiteral("al"), ToDate, QStringLiteral("DEFine"), true)};
}

QToolButton *AddReportTool(QHBoxLayout *tools, const QString &text, const QString &hint, int at)
{
    auto *b = new QToolButton(tools->parentWidget());
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A negative index appends; otherwise the tool goes before the item now at that place, so 0
    // puts it first.
    tools->insertWidget(at, b);
    return b;
}

} // namespace FormBase
