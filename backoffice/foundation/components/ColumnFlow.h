#pragma once

#include <QList>
#include <QObject>

class QGridLayout;
class QScrollArea;
class QWidget;

// Panels of a form page side by side as far as the page's width allows: on a wide screen
// up to `maxColumns` in a row, on a till's narrow one fewer, the rest below (the page
// scrolls down, never sideways). The panels go into `grid` in order, each column taking
// an equal share of the width.
class ColumnFlow : public QObject {
public:
    ColumnFlow(
        QScrollArea *area, QGridLayout *grid, const QList<QWidget *> &panels, int maxColumns);

    int columns() const { return m_columns; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(int columns);
    int fitting(int width) const;

    QWidget *m_viewport;
    QGridLayout *m_grid;
    QList<QWidget *> m_panels;
    int m_maxColumns;
    int m_columns = 0;
};
