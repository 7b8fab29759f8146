/*
 * Fills columns 0 to 5 of one grid row with two labels and the four given widgets.
 */
#include "PeriodGridRow.h"

#include <QGridLayout>
#include <QLabel>

void AddPeriodGridRow(QGridLayout *grid, int row, QWidget *fromDay, QWidget *fromTime,
    QWidget *toDay, QWidget *toTime)
{
    // Null until the grid is set on a widget, so set it first.
    QWidget *owner = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Periodo dal"), owner), row, 0);
    grid->addWidget(fromDay, row, 1);
    grid->addWidget(fromTime, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("al"), owner), row, 3);
    grid->addWidget(toDay, row, 4);
    grid->addWidget(toTime, row, 5);
}
