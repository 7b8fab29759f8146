// The form base's fields side by side, boxes of fields, and body buttons.
#include "DatasetMapper.h"
#include "FormBase.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace FormBase {

namespace {
// Lays fields side by side in a box layout, wraps lists of fields in titled group boxes, and makes
// push buttons. LayOutLine does the main work: it asks NewDialogControl for each control first and
// turns to NewFieldControl when that returns null. Only controls from the second source are named
// by controlName and passed to bind. The three box helpers differ in the layout they create, and
// the caller has to place the finished box.
QString controlName(const FormField &f, const ColumnOptions &options)
{
    if (!f.name.isEmpty())
        return f.name;
    if (!options.namePrefix.isEmpty())
        return options.namePrefix + f.field;
    return (f.kind == RowKind::Check ? QStringLiteral("Cb") : QStringLiteral("Ed")) + f.field;
}

// A null mapper is allowed and leaves the control unbound. Check boxes take the mapping with the
// values S and N and return early, as the steps after it are for other controls.
void bind(DatasetMapper *mapper, QWidget *control, const FormField &f)
{
    if (!mapper)
        return;
    if (auto *box = qobject_cast<QCheckBox *>(control)) {
        mapper->addCheckMapping(box, f.field, QStringLiteral("S"), QStringLiteral("N"));
        return;
    }
    mapper->addMapping(control, f.field);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        MakeMoneyRow(edit, mapper, f.kind);
        // The mapper makes its edits typeable (unless it is read-only itself): a row
        // shown only stays so.
        if (f.kind == RowKind::ReadOnly)
            edit->setReadOnly(true);
    }
}
} // namespace

// Adds to row in list order and returns the controls keyed by field.
FormFields LayOutLine(QWidget *parent, QBoxLayout *row, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options,
    const std::function<void(QWidget *, const FormField &)> &prepare)
{
    FormFields made;
    for (const FormField &f : fields) {
        // A stretch makes no control and no entry in the result; its span is used as the stretch
        // factor.
        if (f.kind == RowKind::LineStretch) {
            row->addStretch(f.span);
            continue;
        }
        QLabel *caption = nullptr;
        // These three kinds show the label on the control itself, so a separate caption would
        // repeat it.
        if (f.kind != RowKind::Check && f.kind != RowKind::Caption && f.kind != RowKind::PushButton
            && !f.label.isEmpty()) {
            caption = new QLabel(f.label, parent);
            row->addWidget(caption);
        }
        // NewDialogControl has already set the name and the hint, so both are set here only for
        // the other controls.
        QWidget *control = NewDialogControl(parent, f);
        const bool dialogKind = control != nullptr;
        if (!dialogKind) {
            control = NewFieldControl(parent, f);
            control->setObjectName(controlName(f, options));
            if (!f.hint.isEmpty())
                control->setToolTip(f.hint);
        }
        if (f.width > 0)
            control->setMaximumWidth(f.width);
        // The caller's hook runs before the binding and before the control joins the row, so it
        // sees a control with its name, hint and width but no mapping yet.
        if (prepare)
            prepare(control, f);
        if (!dialogKind)
            bind(mapper, control, f);
        // The buddy lets a mnemonic in the caption move the focus to the control.
        if (caption)
            caption->setBuddy(control);
        row->addWidget(control);
        made.add(f.field, control, caption);
    }
    return made;
}

FieldBox AddFieldBox(
    QWidget *parent, const QString &title, DatasetMapper *mapper, const QList<FormField> &fields)
{
    FieldBox made;
    made.box = new QGroupBox(title, parent);
    made.grid = new QGridLayout(made.box);
    made.fields = LayOutFields(made.box, made.grid, mapper, fields);
    return made;
}

// The default options are used, so an unnamed control gets the built-in Ed or Cb prefix.
FieldBox AddLineBox(QWidget *parent, const QString &title, DatasetMapper *mapper,
    const QList<FormField> &fields,
    const std::function<void(QWidget *, const FormField &)> &prepare)
{
    FieldBox made;
    made.box = new QGroupBox(title, parent);
    made.line = new QHBoxLayout(made.box);
    made.fields = LayOutLine(made.box, made.line, mapper, fields, {}, prepare);
    return made;
}

FieldBox AddColumnBox(QWidget *parent, const QString &title, DatasetMapper *mapper,
    const QList<FormField> &fields, const ColumnOptions &options)
{
    FieldBox made;
    made.box = new QGroupBox(title, parent);
    made.column = new QFormLayout(made.box);
    made.fields = LayOutColumn(made.box, made.column, mapper, fields, options);
    return made;
}

// A null layout is allowed and leaves the placing to the caller. No click is connected here, so
// the caller does that on the returned button.
QPushButton *AddPlainButton(QWidget *parent, QBoxLayout *layout, const ButtonField &button)
{
    auto *b = new QPushButton(button.text, parent);
    b->setObjectName(button.name);
    if (!button.takesFocus)
        b->setFocusPolicy(Qt::NoFocus);
    if (button.width > 0)
        b->setMaximumWidth(button.width);
    if (!button.hint.isEmpty())
        b->setToolTip(button.hint);
    if (layout)
        layout->addWidget(b);
    return b;
}

// The result keeps the order of the list, so the button at index 2 belongs to buttons[2].
QList<QPushButton *> AddButtons(
    QWidget *parent, QBoxLayout *layout, const QList<ButtonField> &buttons)
{
    QList<QPushButton *> made;
    for (const ButtonField &b : buttons)
        made << AddPlainButton(parent, layout, b);
    return made;
}

} // namespace FormBase
