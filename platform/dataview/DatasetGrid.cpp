/*
 * Shows a dataset in a tree view through two stacked models: the table model gives the records as
 * rows, and the group model above it adds the group rows. followDataset() brings the dataset's
 * current record to the view, and currentChanged() takes the user's moves to the dataset. Both set
 * m_following while they work, so that neither answers the change the other is making. A move the
 * dataset refuses is undone in two steps, the current row at once and the selection after the key
 * or mouse event.
 */
#include "DatasetGrid.h"

#include "Dataset.h"
#include "DatasetGroupModel.h"
#include "DatasetTableModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

DatasetGrid::DatasetGrid(QWidget *parent)
    : QTreeView(parent)
    , m_table(new DatasetTableModel(this))
    , m_groups(new DatasetGroupModel(this))
{
    m_groups->setSourceModel(m_table);
    setModel(m_groups);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    setItemsExpandable(true);
    setExpandsOnDoubleClick(true);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (m_sortable)
            m_table->sort(section);
    });
    connect(m_table, &DatasetTableModel::sorted, this, [this] {
        // Section -1 stands for no column, so the sort arrow is taken off the header once the rows
        // are ordered.
        header()->setSortIndicator(-1, Qt::AscendingOrder);
        afterSort();
    });
    connect(m_table, &DatasetTableModel::currentRowChanged, this, &DatasetGrid::followDataset);
    // A reset makes the view forget its expanded rows, spans and current row, so all three are set
    // again. The connection must come after setModel(): slots run in the order they were
    // connected, and the view has to reset itself first.
    connect(m_groups, &QAbstractItemModel::modelReset, this, [this] {
        expandAll();
        spanGroupRows({});
        followDataset();
    });
    connect(m_groups, &QAbstractItemModel::rowsInserted, this, &DatasetGrid::followDataset);
}

DatasetGrid::~DatasetGrid() = default;

void DatasetGrid::setDataset(Dataset *dataset)
{
    m_table->setDataset(dataset);
    // Hidden columns and widths belong to the view, not to the table model, so they are applied
    // again for the new dataset's columns.
    applyColumns();
    followDataset();
}

Dataset *DatasetGrid::dataset() const
{
    return m_table->dataset();
}

void DatasetGrid::setColumns(const QList<DatasetColumn> &columns)
{
    m_table->setColumns(columns);
    applyColumns();
    followDataset();
}

void DatasetGrid::applyColumns()
{
    const QList<DatasetColumn> cols = m_table->columns();
    for (int c = 0; c < cols.size(); ++c) {
        setColumnHidden(c, !cols.at(c).visible);
        if (cols.at(c).width > 0)
            setColumnWidth(c, cols.at(c).width);
    }
    widenToTitles();
}

// Measures the title line by line and keeps the widest, so a title of two lines needs only the
// width of the longer one. Ampersands are left out of the measure, and a font given by the model
// wins over the header's own. Without a model the width is 0.
int HeaderTitleWidth(const QHeaderView *header, int section)
{
    const QAbstractItemModel *model = header->model();
    if (!model)
        return 0;
    QString title = model->headerData(section, header->orientation()).toString();
    title.remove(QLatin1Char('&'));
    const QVariant font = model->headerData(section, header->orientation(), Qt::FontRole);
    const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
    int widest = 0;
    for (const QString &line : title.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

void DatasetGrid::widenToTitles()
{
    // A column is at least as wide as its title: the header reads whole, in the font the
    // grid has when it shows.
    for (int c = 0; c < header()->count(); ++c) {
        const int title = HeaderTitleWidth(header(), c);
        if (!isColumnHidden(c) && columnWidth(c) < title)
            setColumnWidth(c, title);
    }
}

void DatasetGrid::showEvent(QShowEvent *event)
{
    QTreeView::showEvent(event);
    widenToTitles();
}

void DatasetGrid::changeEvent(QEvent *event)
{
    QTreeView::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        widenToTitles();
}

// Lets each group row's text run across all the columns. It goes down only into group rows, since
// records have no children, and clears the span on record rows.
void DatasetGrid::spanGroupRows(const QModelIndex &parent)
{
    for (int r = 0; r < m_groups->rowCount(parent); ++r) {
        const QModelIndex i = m_groups->index(r, 0, parent);
        const bool group = m_groups->isGroupRow(i);
        setFirstColumnSpanned(r, parent, group);
        if (group)
            spanGroupRows(i);
    }
}

void DatasetGrid::setReadOnly(bool readOnly)
{
    m_table->setReadOnly(readOnly);
}

bool DatasetGrid::isReadOnly() const
{
    return m_table->isReadOnly();
}

void DatasetGrid::setGroupFields(const QStringList &fields)
{
    QList<int> cols;
    for (const QString &f : fields) {
        // A field that is not among the columns is skipped, so the grouping uses the ones that
        // were found.
        const int c = m_table->columnOfField(f);
        if (c >= 0)
            cols << c;
    }
    // This resets the group model, and the modelReset connection then expands the new groups and
    // finds the current record again.
    m_groups->setGroupColumns(cols);
    setRootIsDecorated(!cols.isEmpty());
}

int DatasetGrid::groupLevels() const
{
    return m_groups->groupLevels();
}

void DatasetGrid::setErrorHandler(DatasetErrors::Handler handler)
{
    // The handler is copied here first, because the next line moves it away.
    m_onError = handler;
    m_table->setErrorHandler(std::move(handler));
}

bool DatasetGrid::isGroupRow(const QModelIndex &index) const
{
    return m_groups->isGroupRow(index);
}

// Does nothing while a move is already under way, when the dataset has no current row, or when the
// view is already there. The user's column is kept, so following the dataset changes only the row.
void DatasetGrid::followDataset()
{
    if (m_following)
        return;
    const int row = m_table->currentRow();
    if (row < 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    const QModelIndex target = m_groups->mapFromSource(m_table->index(row, column));
    if (!target.isValid() || target == currentIndex())
        return;
    m_following = true;
    selectionModel()->setCurrentIndex(
        target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
    m_following = false;
}

void DatasetGrid::focusRow(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // m_following is left alone here, so currentChanged() passes the move on to the dataset.
    selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
}

void DatasetGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTreeView::currentChanged(current, previous);
    if (m_following || !current.isValid())
        return;
    const QModelIndex source = m_groups->mapToSource(current);
    if (!source.isValid())
        return; // a group row: the dataset stays where it is
    if (source.row() == m_table->currentRow())
        return;
    // A currentRowChanged sent during the move would otherwise call followDataset() halfway
    // through it.
    m_following = true;
    const bool moved = m_table->setCurrentRow(source.row());
    m_following = false;
    if (!moved) {
        // followDataset() puts the current row back, but the base class may still select the row
        // the user aimed at. The flag tells keepSelectionOnRecord() to correct that afterwards.
        m_refused = true;
        followDataset();
    }
}

bool DatasetGrid::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return false;
    QWidget *editor = indexWidget(currentIndex());
    if (!editor)
        return false;
    // The text is written before the editor closes, because closing gives the editor up. NoHint
    // keeps the view from opening another cell.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DatasetGrid::keyPressEvent(QKeyEvent *event)
{
    Dataset *ds = dataset();
    // Escape cancels the dataset's edit only when no cell editor is open; with one open, the key
    // is left to the base view.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && ds
        && ds->isEditing() && state() != QAbstractItemView::EditingState) {
        try {
            ds->cancel();
        } catch (...) {
            DatasetErrors::report(this, m_onError);
        }
        event->accept();
        return;
    }
    // Cleared before the base class handles the key, so that only a refusal caused by this key
    // moves the selection back.
    m_refused = false;
    QTreeView::keyPressEvent(event);
    keepSelectionOnRecord();
}

void DatasetGrid::mousePressEvent(QMouseEvent *event)
{
    m_refused = false;
    QTreeView::mousePressEvent(event);
    keepSelectionOnRecord();
}

void DatasetGrid::keepSelectionOnRecord()
{
    // The view selects the row it moved to after making it current: when the dataset
    // refused the move, the selection goes back to the row of its record.
    if (!m_refused)
        return;
    m_refused = false;
    if (currentIndex().isValid())
        selectionModel()->select(
            currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}
