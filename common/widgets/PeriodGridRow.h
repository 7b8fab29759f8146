#pragma once

class QGridLayout;
class QWidget;

// The edits of a selection's period: its first day and time, its last day and time.
struct PeriodEdits {
    QWidget *fromDay = nullptr;
    QWidget *fromTime = nullptr;
    QWidget *toDay = nullptr;
    QWidget *toTime = nullptr;
};

// The period on one row of a selection grid, from its first column: "Periodo dal", the first
// day and its time, "al", the last day and its time. The labels belong to the widget the
// grid is set on.
void AddPeriodGridRow(QGridLayout *grid, int row, const PeriodEdits &period);
