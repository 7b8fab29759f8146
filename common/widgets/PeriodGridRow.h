#pragma once

class QGridLayout;
class QWidget;

// "Periodo dal" with the date and time editors of the start, then "al" with those of the
// end, from column 0 of grid row `row`; with `twoRows` the end goes under the start, on
// the next row, instead of beside it.
void addPeriodGridRow(QGridLayout *grid, int row, QWidget *fromDate, QWidget *fromTime,
    QWidget *toDate, QWidget *toTime, bool twoRows = false);
