/*
 * Applies fonts and list settings directly to the widgets it is given. SetUpTouchGrid covers
 * selection, editing and headers, and WrapTouchGridTexts lets the rows grow with their texts.
 */
#include "TouchLook.h"

#include <QHeaderView>
#include <QTableView>

namespace {

void applyTouchFont(QWidget *widget, int pointSize, bool bold)
{
    QFont f = widget->font();
    f.setPointSize(pointSize);
    // Bold is only ever added: with false, a font that was already bold stays bold.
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
    // The titles keep their weight when a row is touched: drawn bold they would no longer
    // fit the columns sized for them.
    grid->horizontalHeader()->setHighlightSections(false);
    // With 0 or less the header's own default height stays.
    if (rowHeight > 0)
        grid->verticalHeader()->setDefaultSectionSize(rowHeight);
}

void WrapTouchGridTexts(QTableView *grid, int rowHeight)
{
    grid->setWordWrap(true);
    grid->setTextElideMode(Qt::ElideNone);
    grid->verticalHeader()->setMinimumSectionSize(rowHeight);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The minimum set above is the floor for the measured height, so a one-line row does not
    // shrink below rowHeight.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}
