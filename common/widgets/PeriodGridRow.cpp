#include "PeriodGridRow.h"

#include <QGridLayout>
#include <QLabel>

void addPeriodGridRow(QGridLayout *grid, int row, QWidget *fromDate, QWidget *fromTime,
    QWidget *toDate, QWidget *toTime, bool twoRows)
{
    QWidget *parent = grid->parentWidget();
    grid->addWidget(new QLabel(QStringLiteral("Periodo dal"), parent), row, 0);
    grid->addWidget(fromDate, row, 1);
    grid->addWidget(fromTime, row, 2);
    const int endRow = twoRows ? row + 1 : row;
    const int endColumn = twoRows ? 0 : 3;
    grid->addWidget(new QLabel(QStringLiteral("al"), parent), endRow, endColumn);
    grid->addWidget(toDate, endRow, endColumn + 1);
    grid->addWidget(toTime, endRow, endColumn + 2);
}
