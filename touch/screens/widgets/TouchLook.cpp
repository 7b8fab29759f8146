#include "TouchLook.h"

#include <QHeaderView>
#include <QTableView>

namespace {

void applyTouchFont(QWidget *widget, int pointSize, bool bold)
{
    QFont f = widget->font();
    f.setPointSize(pointSize);
    if (bold)
        f.setBold(true);
    widget->setFont(f);
}

} // namespace

void SetTouchFont(QWidget *widget, int pointSize)
{
    applyTouchFont(widget, pointSize, false);
}

void SetTouchBoldFont(QWidget *widget, int pointSize)
{
    applyTouchFont(widget, pointSize, true);
}

void SetUpTouchGrid(QTableView *grid, int rowHeight)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    if (rowHeight > 0)
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
}
