/*
 * Lays two labels and four given widgets across one grid row.
 */
#include "PeriodRow.h"

#include <QGridLayout>
#include <QLabel>

void AddPeriodRow(
    QGridLayout *grid, int row, QWidget *from, QWidget *fromTime, QWidget *to, QWidget *toTime)
{
    // The labels' parent comes from the grid, which should already be set on its widget.
    QWidget *owner = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Periodo dal"), owner), row, 0);
    grid->addWidget(from, row, 1);
    grid->addWidget(fromTime, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("al"), owner), row, 3);
    grid->addWidget(to, row, 4);
    grid->addWidget(toTime, row, 5);
}
