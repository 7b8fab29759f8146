// The form base's rows of the sale's dialogs: a group's radio buttons in a grid's cells.
#include "FormBase.h"

#include <QGridLayout>
#include <QRadioButton>

namespace FormBase {

QList<QRadioButton *> AddGridChoices(
    QWidget *parent, QGridLayout *grid, const QList<GridChoice> &choices)
{
    QList<QRadioButton *> made;
    for (const GridChoice &c : choices) {
        auto *b = new QRadioButton(c.caption, parent);
        if (!c.name.isEmpty())
            b->setObjectName(c.name);
        grid->addWidget(b, c.row, c.column);
        if (c.button)
            *c.button = b;
        made << b;
    }
    return made;
}

} // namespace FormBase
