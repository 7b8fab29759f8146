/*
 * Fills a grid with panels row by row and rearranges them when the scroll area's viewport changes
 * width. The constructor starts with the largest number of columns; from then on an event filter
 * passes each new width to fitting(), and place() moves the panels only if the count differs.
 */
#include "ColumnFlow.h"

#include <QEvent>
#include <QGridLayout>
#include <QScrollArea>
#include <QWidget>

ColumnFlow::ColumnFlow(
    QScrollArea *area, QGridLayout *grid, const QList<QWidget *> &panels, int maxColumns)
    : QObject(area->viewport())
    , m_viewport(area->viewport())
    , m_grid(grid)
    , m_panels(panels)
    , m_maxColumns(qMax(1, maxColumns))
{
    place(m_maxColumns);
    m_viewport->installEventFilter(this);
}

// Every column is reckoned as wide as the widest panel. With margins of 9, spacing 6 and a widest
// panel of 300, three columns need 930 pixels, so a width of 800 gets two (624). One column is the
// floor, even if it does not fit.
int ColumnFlow::fitting(int width) const
{
    int widest = 0;
    for (QWidget *p : m_panels)
        widest = qMax(widest, p->minimumSizeHint().width());
    const QMargins margins = m_grid->contentsMargins();
    const int spacing = qMax(0, m_grid->horizontalSpacing());
    for (int n = m_maxColumns; n > 1; --n) {
        if (margins.left() + margins.right() + n * widest + (n - 1) * spacing <= width)
            return n;
    }
    return 1;
}

void ColumnFlow::place(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget *p : m_panels)
        m_grid->removeWidget(p);
    for (int i = 0; i < m_panels.size(); ++i)
        m_grid->addWidget(m_panels.at(i), i / columns, i % columns);
    // Columns no longer used get stretch 0, or they would keep a share of the width.
    for (int c = 0; c < m_maxColumns; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
}

bool ColumnFlow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        place(fitting(m_viewport->width()));
    return QObject::eventFilter(watched, event);
}
