#pragma once

class QTableView;
class QWidget;

// The look the touch screens give their plain Qt controls.

// The widget's own font at pointSize (SetTouchBoldFont: bold too).
void SetTouchFont(QWidget *widget, int pointSize);
void SetTouchBoldFont(QWidget *widget, int pointSize);

// A list grid of the touch screens: a touch picks one whole row, nothing is edited in
// the cells and rows carry no header. rowHeight > 0 also fixes the rows' height.
void SetUpTouchGrid(QTableView *grid, int rowHeight = 0);

// The grid's long texts (an order line's dish) go on to further lines of their cell, never
// cut: each row grows to hold its texts, never lower than rowHeight.
void WrapTouchGridTexts(QTableView *grid, int rowHeight);
