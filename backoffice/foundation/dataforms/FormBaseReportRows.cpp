// The form base's rows for the report dialogs' selections: spin boxes and options.
#include "FormBase.h"

#include <QSpinBox>

namespace FormBase {

FormField SpinRow(const QString &label, const QString &name, int minimum, int maximum, int width,
    const QString &hint)
{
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

} // namespace FormBase
