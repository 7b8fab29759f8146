#pragma once

class QGridLayout;
class QString;
class QWidget;

// A decode field on one row of a selection grid: its caption in the first column, then over
// the next three the code, its lookup button and the name the code stands for, which takes
// what is left of the row. The caption belongs to the widget the grid is set on.
void AddDecodeGridRow(QGridLayout *grid, int row, const QString &caption, QWidget *code,
    QWidget *button, QWidget *name);
