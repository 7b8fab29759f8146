// The form base's tool buttons of a window's body or panel (plain, or with an icon) and
// its framed panels of fields.
#include "FormBase.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QFrame>
#include <QIcon>
#include <QToolButton>

namespace FormBase {

// Makes tool buttons from a ButtonField and framed panels holding a column of fields. The overload
// with an icon builds the plain button first and then adds the icon and the style. A null layout
// leaves the button for the caller to place.
QToolButton *AddToolButton(QWidget *parent, QBoxLayout *layout, const ButtonField &button)
{
    auto *b = new QToolButton(parent);
    if (!button.name.isEmpty())
        b->setObjectName(button.name);
    b->setText(button.text);
    if (!button.hint.isEmpty())
        b->setToolTip(button.hint);
    if (!button.takesFocus)
        b->setFocusPolicy(Qt::NoFocus);
    if (button.width > 0)
        b->setMaximumWidth(button.width);
    // The button is also the context of the connection, so the handler goes when the button does.
    if (button.onClick)
        QObject::connect(b, &QToolButton::clicked, b, button.onClick);
    if (layout)
        layout->addWidget(b);
    return b;
}

QToolButton *AddToolButton(
    QWidget *parent, QBoxLayout *layout, const ButtonField &button, const QIcon &icon)
{
    QToolButton *b = AddToolButton(parent, layout, button);
    b->setIcon(icon);
    // A button without text shows the icon alone, leaving no gap for a missing caption.
    b->setToolButtonStyle(
        button.text.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    return b;
}

// LayOutColumn fills the panel, with the panel as parent of the controls. The caller still has to
// add it to a layout.
FieldPanel AddColumnPanel(QWidget *parent, DatasetMapper *mapper, const QList<FormField> &fields,
    const ColumnOptions &options)
{
    FieldPanel made;
    made.panel = new QFrame(parent);
    made.panel->setFrameShape(QFrame::StyledPanel);
    made.column = new QFormLayout(made.panel);
    made.fields = LayOutColumn(made.panel, made.column, mapper, fields, options);
    return made;
}

} // namespace FormBase
