#pragma once

class QGridLayout;
class QWidget;

// A selection's period on one row of its grid, from the first column: "Periodo dal", the
// first day and its time, "al", the last day and its time. The labels belong to the widget
// the grid is set on.
void AddPeriodGridRow(QGridLayout *grid, int row, QWidget *fromDay, QWidget *fromTime,
    QWidget *toDay, QWidget *toTime);
