// The form base's rows for the report dialogs' selections: spin boxes and options.
#include "FormBase.h"

#include <QHBoxLayout>
#include <QSpinBox>
#include <QToolButton>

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

QToolButton *AddReportTool(QHBoxLayout *tools, const QString &text, const QString &hint, int at)
{
    auto *b = new QToolButton(tools->parentWidget());
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tools->insertWidget(at, b);
    return b;
}

} // namespace FormBase
