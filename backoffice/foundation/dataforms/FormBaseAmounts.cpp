// The form base's boxes of amounts: captions or buttons beside edits aligned right.
#include "ClickSelectsAll.h"
#include "DatasetMapper.h"
#include "FormBase.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace FormBase {

namespace {
// The caption of a row: a label, or the push button the row names.
QWidget *caption(QWidget *parent, const AmountRow &r)
{
    if (r.button.isEmpty())
        return new QLabel(r.field.label, parent);
    auto *b = new QPushButton(r.field.label, parent);
    b->setObjectName(r.button);
    return b;
}

void makeAmount(QLineEdit *edit, const FormField &f)
{
    edit->setAlignment(Qt::AlignRight);
    if (f.width > 0)
        edit->setMaximumWidth(f.width);
    if (f.kind != RowKind::ReadOnly)
        ClickSelectsAll(edit);
}
} // namespace

FormFields LayOutAmounts(QWidget *parent, QGridLayout *grid, DatasetMapper *mapper,
    const QList<AmountRow> &rows, const std::function<QString(const QVariant &)> &format)
{
    FormFields made;
    for (const AmountRow &r : rows) {
        const FormField &f = r.field;
        QWidget *head = caption(parent, r);
        QWidget *control = NewFieldControl(parent, f);
        control->setObjectName(f.name);
        if (!f.hint.isEmpty())
            control->setToolTip(f.hint);
        auto *edit = qobject_cast<QLineEdit *>(control);
        if (edit)
            makeAmount(edit, f);
        grid->addWidget(head, f.row, f.column);
        grid->addWidget(control, f.row, f.column + 1, 1, f.span);
        if (mapper && !f.field.isEmpty()) {
            mapper->addMapping(control, f.field);
            if (edit && format)
                mapper->setDisplayFormat(edit, format);
        }
        // An amount only shown stays so once bound (the mapper makes its edits typeable).
        if (edit)
            edit->setReadOnly(f.kind == RowKind::ReadOnly);
        made.add(f.field.isEmpty() ? f.name : f.field, control, qobject_cast<QLabel *>(head));
    }
    return made;
}

} // namespace FormBase
