#pragma once

class QGridLayout;
class QWidget;

// The period of a selection on one row of a grid, columns 0 to 5: "Periodo dal", the first
// day and its time, "al", the last day and its time.
void AddPeriodRow(
    QGridLayout *grid, int row, QWidget *from, QWidget *fromTime, QWidget *to, QWidget *toTime);
