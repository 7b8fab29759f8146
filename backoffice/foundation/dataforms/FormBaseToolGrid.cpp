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
        QToolButton *b = AddToolButton(parent, nullptr, buttons[i]);
        grid->addWidget(b, int(i / across), int(i % across));
        made << b;
    }
    return made;
}

} // namespace FormBase
