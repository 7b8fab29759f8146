/*
 * Paints a grouped tree-style grid and steers its focus. Colours flow from the params object or a
 * form's handler through LevelColor to the group model, and a setter that asks for a repaint comes
 * back through changed() to refresh both. Keyboard moves enter at moveCursor, which in a grouped
 * grid hands them to the Go methods; those walk the visible rows and use firstDataRow and
 * lastDataRow to get from a group row down to a record.
 */
#include "TWyndxDBGrid.h"

#include "DatasetGroupModel.h"
#include "ScreenColors.h"

#include <QHeaderView>
#include <QPainter>

// The default colours are copied from the grid's palette here, so a later palette change does not
// reach them.
TWyndxDBGridParams::TWyndxDBGridParams(TWyndxDBGrid *grid)
    : QObject(grid)
    , m_grid(grid)
    , m_levelStart(grid->palette().color(QPalette::Button))
    , m_levelEnd(grid->palette().color(QPalette::Base))
    , m_groupPanelEnd(grid->palette().color(QPalette::Button))
    , m_groupPanelFont(grid->palette().color(QPalette::Button))
{
    setObjectName(QStringLiteral("WyndxDBGridParams"));
}

void TWyndxDBGridParams::changed(bool repaint)
{
    // Without repaint the new value is merely stored, as for a gradient colour set while its
    // gradient is off; switching the gradient on later shows it.
    if (!repaint)
        return;
    m_grid->updateLevelColors();
    m_grid->viewport()->update();
}

TWyndxDBGrid::TWyndxDBGrid(QWidget *parent)
    : DatasetGrid(parent)
    , m_params(new TWyndxDBGridParams(this))
{
    // The params constructor fills its fields without passing through changed(), so the first
    // hand-over to the model is made here.
    updateLevelColors();
}

TWyndxDBGrid::~TWyndxDBGrid() = default;

void TWyndxDBGrid::setLevelColorHandler(std::function<QColor(int)> handler)
{
    m_levelColorHandler = std::move(handler);
    updateLevelColors();
}

// A form's handler wins over the gradient; with neither, an invalid QColor comes back.
QColor TWyndxDBGrid::LevelColor(int level) const
{
    if (m_levelColorHandler)
        return m_levelColorHandler(level);
    if (m_params->GradientLevel())
        return InterpolateColor(
            m_params->ColorLevelStart(), m_params->ColorLevelEnd(), level, groupLevels());
    return {};
}

void TWyndxDBGrid::updateLevelColors()
{
    // The function reads the handler and the params when it is called, not when it is installed.
    groupModel()->setLevelColor([this](int level) { return LevelColor(level); });
}

QColor TWyndxDBGrid::GridLineColor() const
{
    const QColor headerColor = header()->palette().color(QPalette::Button);
    const QColor gridColor = palette().color(QPalette::Base);
    if (m_params->SmoothGridLine())
        return InterpolateColor(headerColor, gridColor, 1, 2);
    return palette().color(QPalette::Mid);
}

void TWyndxDBGrid::drawRow(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The base class paints first so that the lines lie on top of the cells.
    DatasetGrid::drawRow(painter, option, index);
    painter->save();
    painter->setPen(GridLineColor());
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (!isGroupRow(index)) {
        for (int c = 0; c < header()->count(); ++c) {
            if (isColumnHidden(c))
                continue;
            // The last pixel inside the column: one that starts at 100 and is 80 wide gets its
            // line at 179.
            const int x = columnViewportPosition(c) + columnWidth(c) - 1;
            painter->drawLine(x, r.top(), x, r.bottom());
        }
    }
    painter->restore();
}

void TWyndxDBGrid::afterSort()
{
    // A grouped grid is rebuilt by the sort: the first row takes the focus.
    if (m_params->GoFirstOnSort() && groupLevels() > 0)
        GoFirst();
}

QModelIndex TWyndxDBGrid::firstDataRow(QModelIndex index) const
{
    while (index.isValid() && model()->hasChildren(index))
        index = model()->index(0, 0, index);
    return index;
}

// Takes the last child at each level until a row without children is reached; a row that has none
// is returned as it is.
QModelIndex TWyndxDBGrid::lastDataRow(QModelIndex index) const
{
    while (index.isValid() && model()->hasChildren(index))
        index = model()->index(model()->rowCount(index) - 1, 0, index);
    return index;
}

void TWyndxDBGrid::GoFirst()
{
    if (model()->rowCount() == 0)
        return;
    const QModelIndex top = model()->index(0, 0);
    // From a record the move goes down to a record; from a top-level row, or with no current row,
    // it goes to the top row itself, which may be a group.
    focusRow(currentIndex().parent().isValid() ? firstDataRow(top) : top);
}

void TWyndxDBGrid::GoLast()
{
    if (model()->rowCount() == 0)
        return;
    const QModelIndex bottom = model()->index(model()->rowCount() - 1, 0);
    focusRow(currentIndex().parent().isValid() ? lastDataRow(bottom) : bottom);
}

// With rows G1, a, b, G2, c, moving up from c meets its parent G2, climbs to it and lands on b.
// From a there is nothing above G1, so the focus stays.
void TWyndxDBGrid::GoPrior()
{
    const QModelIndex cur = currentIndex().siblingAtColumn(0);
    if (!cur.isValid())
        return;
    const QModelIndex above = indexAbove(cur);
    if (above.isValid() && above != cur.parent()) {
        focusRow(above);
        return;
    }
    // The first row of its group: climb over the group rows, then into the row before.
    QModelIndex r = cur;
    while (indexAbove(r).isValid() && indexAbove(r) == r.parent())
        r = indexAbove(r);
    const QModelIndex before = indexAbove(r);
    // The row before may be a collapsed group, in which case its last record is taken.
    if (before.isValid())
        focusRow(lastDataRow(before));
}

void TWyndxDBGrid::GoNext()
{
    const QModelIndex cur = currentIndex().siblingAtColumn(0);
    if (!cur.isValid())
        return;
    // With rows G1, a, b, G2, c, the row below b is G2, whose parent differs from b's, so the
    // focus goes on to c.
    const QModelIndex below = indexBelow(cur);
    if (!below.isValid())
        return;
    if (below.parent() == cur.parent())
        focusRow(below);
    else
        focusRow(firstDataRow(below)); // the next group's first record
}

QModelIndex TWyndxDBGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Without groups the base movement does; with them, four actions are replaced and the rest,
    // such as paging, stay with the base class.
    if (groupLevels() == 0)
        return DatasetGrid::moveCursor(action, modifiers);
    switch (action) {
    case MoveUp:
        GoPrior();
        return currentIndex();
    case MoveDown:
        GoNext();
        return currentIndex();
    case MoveHome:
        GoFirst();
        return currentIndex();
    case MoveEnd:
        GoLast();
        return currentIndex();
    default:
        return DatasetGrid::moveCursor(action, modifiers);
    }
}
