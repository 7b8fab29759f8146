// The form base's grids of tool buttons: a panel of small keys in rows and columns.
#include "FormBase.h"

#include <QGridLayout>
#include <QToolButton>

namespace FormBase {

QList<QToolButton *> AddToolGrid(
    QWidget *parent, QGridLayout *grid, const QList<ButtonField> &buttons, int columns)
{
    QList<QToolButton *> made;
    const int across = qMax(1, columns);
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const ButtonField &t = buttons[i];
        auto *b = new QToolButton(parent);
        b->setObjectName(t.name);
        b->setText(t.text);
        if (!t.hint.isEmpty())
            b->setToolTip(t.hint);
        if (!t.takesFocus)
            b->setFocusPolicy(Qt::NoFocus);
        if (t.width > 0)
            b->setMaximumWidth(t.width);
        if (t.onClick)
            QObject::connect(b, &QToolButton::clicked, b, t.onClick);
        grid->addWidget(b, int(i / across), int(i % across));
        made << b;
    }
    return made;
}

} // namespace FormBase
