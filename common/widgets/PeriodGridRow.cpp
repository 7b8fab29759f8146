#include "PeriodGridRow.h"

#include <QGridLayout>
#include <QLabel>

void AddPeriodGridRow(QGridLayout *grid, int row, const PeriodEdits &period)
{
    QWidget *owner = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Periodo dal"), owner), row, 0);
    grid->addWidget(period.fromDay, row, 1);
    grid->addWidget(period.fromTime, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("al"), owner), row, 3);
    grid->addWidget(period.toDay, row, 4);
    grid->addWidget(period.toTime, row, 5);
}
