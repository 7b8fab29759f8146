// The form base's unbound rows of the sale documents' dialogs: spin boxes, calendar dates,
// check boxes across a column and lines of edits.
#include "FormBase.h"

#include <QCheckBox>
#include <QDate>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace FormBase {

namespace {
// The control named, hinted and capped as its row says.
template<class Control> Control *shaped(Control *control, const FormField &row)
{
    // Empty or zero settings leave Qt's defaults in place. The control is returned with its own
    // type, so callers can wrap the new expression directly.
    if (!row.name.isEmpty())
        control->setObjectName(row.name);
    if (!row.hint.isEmpty())
        control->setToolTip(row.hint);
    if (row.width > 0)
        control->setMaximumWidth(row.width);
    return control;
}
} // namespace

// The limits come from the arguments; those stored in the row are not read. A new spin box holds
// 0, so a range of 5 to 10 makes it start at 5.
QSpinBox *AddSpinRow(
    QWidget *parent, QFormLayout *column, const FormField &row, int minimum, int maximum)
{
    auto *spin = shaped(new QSpinBox(parent), row);
    spin->setRange(minimum, maximum);
    column->addRow(row.label, spin);
    return spin;
}

QDateEdit *AddCalendarRow(
    QWidget *parent, QFormLayout *column, const FormField &row, const QDate &date)
{
    auto *edit = shaped(new QDateEdit(date, parent), row);
    // Sets how the date is shown and typed; the value itself stays a QDate.
    edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edit->setCalendarPopup(true);
    column->addRow(row.label, edit);
    return edit;
}

// The label is the box's own text, and the row spans both columns.
QCheckBox *AddCheckLine(QWidget *parent, QFormLayout *column, const FormField &row)
{
    auto *box = shaped(new QCheckBox(row.label, parent), row);
    column->addRow(box);
    return box;
}

// Makes a plain edit for each row, read-only where the kind says so, and binds none of them to
// data.
FormFields AddEditLine(
    QWidget *parent, QHBoxLayout *line, const QList<FormField> &rows, bool stretch)
{
    FormFields made;
    for (const FormField &row : rows) {
        QLabel *caption = nullptr;
        if (!row.label.isEmpty()) {
            caption = new QLabel(row.label, parent);
            line->addWidget(caption);
        }
        auto *edit = shaped(new QLineEdit(parent), row);
        edit->setReadOnly(row.kind == RowKind::ReadOnly);
        if (caption)
            caption->setBuddy(edit);
        line->addWidget(edit);
        // The key is the row's name, not its field, so callers must look the edits up by name.
        made.add(row.name, edit, caption);
    }
    // The stretch keeps the edits together at the left; without it they share the spare width.
    if (stretch)
        line->addStretch();
    return made;
}

} // namespace FormBase
