/*
 * Shows a dataset as a table: one row per stored record, plus one for a record being inserted. Row
 * count, insert row and field positions are kept as copies, so that datasetChanged can compare
 * them with the dataset and tell views exactly what changed. Reads go through valueOfField, which
 * picks the edit buffer or a stored record. Writes go through writeValue, which makes the row
 * current before it edits. Rows count from 0 and record numbers from 1, and an insert row shifts
 * those below it.
 */
#include "DatasetTableModel.h"

#include "Dataset.h"
#include "DatasetFollow.h"
#include "DatasetValueText.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace {

// A null value of the field's own type, so a cell editor of the right kind opens.
QVariant typedNull(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money:
        return QVariant(QMetaType::fromType<double>());
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
        return QVariant(QMetaType::fromType<int>());
    case FieldKind::Date:
        return QVariant(QMetaType::fromType<QDate>());
    case FieldKind::Time:
        return QVariant(QMetaType::fromType<QTime>());
    case FieldKind::Timestamp:
        return QVariant(QMetaType::fromType<QDateTime>());
    case FieldKind::Logical:
        return QVariant(QMetaType::fromType<bool>());
    default:
        return QString();
    }
}

} // namespace

DatasetTableModel::DatasetTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

DatasetTableModel::~DatasetTableModel() = default;

void DatasetTableModel::setDataset(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    // The reset covers the change of dataset and the new field map, so views do not read the new
    // dataset by the old positions.
    beginResetModel();
    followDataset(m_dataset, dataset, this, &DatasetTableModel::datasetChanged,
        &DatasetTableModel::fieldChanged);
    if (m_dataset) {
        // Views hold indexes into rows that are gone, so they are told by a reset. The columns are
        // kept; without field positions their cells are empty.
        connect(m_dataset, &QObject::destroyed, this, [this] {
            beginResetModel();
            m_rowCount = 0;
            m_insertRow = m_currentRow = -1;
            m_fieldIndex.clear();
            endResetModel();
        });
    }
    rebuildFieldMap();
    endResetModel();
    // Noted without sending currentRowChanged; later calls of datasetChanged compare with it.
    m_currentRow = currentRow();
}

void DatasetTableModel::setColumns(const QList<DatasetColumn> &columns)
{
    beginResetModel();
    m_columns = columns;
    // An empty list means every field of the dataset, with the columns made anew at each
    // rebuildFieldMap.
    m_allFields = columns.isEmpty();
    rebuildFieldMap();
    endResetModel();
}

// Returns a reference, so out-of-range columns get a shared empty column. A reference to a real
// one holds only until the columns change.
const DatasetColumn &DatasetTableModel::column(int column) const
{
    static const DatasetColumn none;
    return column >= 0 && column < m_columns.size() ? m_columns.at(column) : none;
}

// -1 stands both for a column out of range and for one whose field the dataset does not have.
int DatasetTableModel::fieldIndex(int column) const
{
    return m_fieldIndex.value(column, -1);
}

int DatasetTableModel::columnOfField(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c) {
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

void DatasetTableModel::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

// Takes all the copies afresh from the dataset. It changes rows and columns without telling
// anyone, so it must run between beginResetModel and endResetModel. With 5 records and an insert
// at position 2, the insert row is 2 and the row count 6.
void DatasetTableModel::rebuildFieldMap()
{
    const bool active = m_dataset && m_dataset->active();
    m_fieldCount = active ? m_dataset->fieldCount() : 0;
    if (m_allFields) {
        m_columns.clear();
        for (int i = 0; i < m_fieldCount; ++i)
            m_columns << DatasetColumn(m_dataset->fieldDef(i).name);
    }
    m_fieldIndex.clear();
    for (const DatasetColumn &c : std::as_const(m_columns))
        m_fieldIndex << (active ? m_dataset->fieldIndex(c.field) : -1);
    m_insertRow = active ? m_dataset->insertPosition() : -1;
    m_storedCount = active ? m_dataset->recordCount() : 0;
    m_rowCount = m_storedCount + (m_insertRow >= 0 ? 1 : 0);
}

void DatasetTableModel::fieldChanged()
{
    // A record is filled a field at a time: its row is told once, after the fields
    // set in this turn of the event loop, unless a post or cancel told every row first.
    if (m_fieldsPending)
        return;
    m_fieldsPending = true;
    QMetaObject::invokeMethod(this, &DatasetTableModel::showPendingFields, Qt::QueuedConnection);
}

void DatasetTableModel::showPendingFields()
{
    // The queued call still arrives after datasetChanged has cleared the flag; it then has nothing
    // left to tell.
    if (!m_fieldsPending)
        return;
    m_fieldsPending = false;
    const int cur = currentRow();
    if (cur < 0 || cur >= m_rowCount || m_columns.isEmpty())
        return;
    emit dataChanged(index(cur, 0), index(cur, int(m_columns.size()) - 1));
    emit currentValuesChanged(cur);
}

// Compares the dataset with the kept copies and sends the smallest change that fits, or a reset
// when rows cannot be matched. The copies are updated between the begin and end calls, as views
// may ask for the row count at once.
void DatasetTableModel::datasetChanged()
{
    m_fieldsPending = false;
    const bool active = m_dataset && m_dataset->active();
    const int fields = active ? m_dataset->fieldCount() : 0;
    // The map is rebuilt when the number of fields changed, when a column had no field and may
    // find one now, or when the dataset closed with rows still shown.
    if (fields != m_fieldCount || (active && m_fieldIndex.contains(-1) && !m_columns.isEmpty())
        || (!active && m_rowCount > 0)) {
        beginResetModel();
        rebuildFieldMap();
        endResetModel();
    } else if (active) {
        const int insert = m_dataset->insertPosition();
        const int stored = m_dataset->recordCount();
        const int count = stored + (insert >= 0 ? 1 : 0);
        if (insert >= 0 && m_insertRow < 0 && stored == m_storedCount) {
            // An insert began: its row appears where the record will show.
            beginInsertRows({}, insert, insert);
            m_rowCount = count;
            m_insertRow = insert;
            endInsertRows();
        } else if (insert < 0 && m_insertRow >= 0 && stored == m_storedCount) {
            // The insert was cancelled: its row goes.
            beginRemoveRows({}, m_insertRow, m_insertRow);
            m_rowCount = count;
            m_insertRow = -1;
            endRemoveRows();
        } else if (count != m_rowCount) {
            // Rows came or went (a delete, a range, a filter, a reload): shown afresh.
            beginResetModel();
            m_rowCount = count;
            m_insertRow = insert;
            endResetModel();
        } else {
            // Also the way of a posted insert: 5 records and the insert row made 6 rows, and 6
            // records without it are 6 again. No row is added or removed; the data signal below
            // shows the new contents.
            m_insertRow = insert;
        }
        m_storedCount = stored;
        if (m_rowCount > 0 && !m_columns.isEmpty())
            emit dataChanged(index(0, 0), index(m_rowCount - 1, int(m_columns.size()) - 1));
    }
    // Sent after the row changes, so the row number given to receivers fits the model they see.
    const int cur = currentRow();
    if (cur != m_currentRow) {
        m_currentRow = cur;
        emit currentRowChanged(cur);
    }
}

// An insert row comes first, as it is where the new record shows. Otherwise the record number less
// one, or -1 for an empty or closed dataset.
int DatasetTableModel::currentRow() const
{
    if (!m_dataset || !m_dataset->active())
        return -1;
    const int insert = m_dataset->insertPosition();
    if (insert >= 0)
        return insert;
    return m_dataset->isEmpty() ? -1 : m_dataset->recNo() - 1;
}

// Turns a row into a record number, 0 for the insert row, which has no stored record. With an
// insert at row 2, row 1 is record 2 and row 3 is record 3: below the insert row, the shift by it
// and the count from 1 cancel out.
int DatasetTableModel::recNoOfRow(int row) const
{
    if (m_insertRow >= 0) {
        if (row == m_insertRow)
            return 0;
        return row > m_insertRow ? row : row + 1;
    }
    return row + 1;
}

// Tells whether the row's values are those being edited and not yet stored. While browsing, no row
// is.
bool DatasetTableModel::isBufferRow(int row) const
{
    if (!m_dataset)
        return false;
    if (m_dataset->state() == DatasetState::Insert)
        return row == m_insertRow;
    return m_dataset->state() == DatasetState::Edit && row == currentRow();
}

QVariant DatasetTableModel::value(int row, int column) const
{
    return valueOfField(row, fieldIndex(column));
}

QVariant DatasetTableModel::fieldValue(int row, const QString &field) const
{
    return m_dataset ? valueOfField(row, m_dataset->fieldIndex(field)) : QVariant();
}

// The current row is read from the dataset's fields, so values typed but not posted show in it.
// Other rows are read by record number. A row or field out of range gives an invalid value.
QVariant DatasetTableModel::valueOfField(int row, int field) const
{
    if (!m_dataset || !m_dataset->active() || field < 0 || row < 0 || row >= m_rowCount)
        return {};
    if (isBufferRow(row) || (row == currentRow() && !m_dataset->isEditing()))
        return m_dataset->fieldValue(field);
    return m_dataset->valueAt(recNoOfRow(row), field);
}

void DatasetTableModel::reportError()
{
    DatasetErrors::report(this, m_onError);
}

// Moves the dataset to a row, ending an edit of another row first. The current row returns at once
// and leaves its edit open, so several cells of a record can be changed before it is posted.
bool DatasetTableModel::setCurrentRow(int row)
{
    if (!m_dataset || !m_dataset->active() || row < 0 || row >= m_rowCount)
        return false;
    if (row == currentRow())
        return true;
    Dataset &ds = *m_dataset;
    try {
        const int insert = ds.insertPosition();
        // The row's place among the stored records.
        int target = insert >= 0 && row > insert ? row - 1 : row;
        if (ds.isEditing()) {
            const int stored = ds.recordCount();
            ds.checkBrowseMode();
            // Posting an insert adds a record, and its place decides the shift. With 5 records and
            // an insert at 2, row 4 is target 3. If the new record lands as number 3, the wanted
            // one moves to target 4, record 5; if it lands last, as number 6, target 3 still
            // holds.
            if (insert >= 0 && ds.recordCount() > stored && ds.recNo() - 1 <= target)
                ++target; // the new record was posted before it
        }
        ds.setRecNo(target + 1);
    } catch (...) {
        reportError();
        // A refused post or move leaves the dataset where it was or part of the way; this brings
        // the views back in line with it.
        datasetChanged();
        return false;
    }
    return true;
}

int DatasetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int DatasetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_dataset || !m_dataset->active())
        return {};
    const int field = fieldIndex(index.column());
    if (field < 0)
        return {};
    const DatasetColumn &c = column(index.column());
    const FieldKind kind = m_dataset->fieldDef(field).kind;
    const bool check = c.isCheck() || kind == FieldKind::Logical;
    switch (role) {
    case Qt::DisplayRole: {
        // A check cell gives no text, so the view draws only its box.
        if (check)
            return {};
        const QVariant v = value(index.row(), index.column());
        return c.display ? c.display(v) : DatasetValueText::display(v, kind);
    }
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        return v.isNull() ? typedNull(kind) : v;
    }
    case Qt::CheckStateRole: {
        if (!check)
            return {};
        const QVariant v = value(index.row(), index.column());
        // A column with its own checked value compares with that; a plain logical field is read as
        // a boolean, where null counts as unchecked.
        const bool on = c.isCheck() ? DatasetValueText::sameValue(v, c.checkedValue) : v.toBool();
        return on ? Qt::Checked : Qt::Unchecked;
    }
    case Qt::TextAlignmentRole:
        if (c.alignment)
            return int(c.alignment);
        return DatasetValueText::isNumeric(kind) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                 : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Decides what may be changed, and setData relies on it. A cell is open to input only if the
// model, the column and the dataset allow it and the field's role is Data.
Qt::ItemFlags DatasetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int field = fieldIndex(index.column());
    if (m_readOnly || field < 0 || !m_dataset || !m_dataset->canModify()
        || column(index.column()).readOnly || m_dataset->fieldDef(field).role != FieldRole::Data)
        return f;
    const bool check
        = column(index.column()).isCheck() || m_dataset->fieldDef(field).kind == FieldKind::Logical;
    // Check cells are toggled in place, so they are checkable but not editable and open no text
    // editor.
    return f | (check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

bool DatasetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const DatasetColumn &c = column(index.column());
    QVariant v = value;
    if (role == Qt::CheckStateRole) {
        // Only a full check counts as on; a partial one writes the unchecked value.
        const bool on = value.toInt() == Qt::Checked;
        v = c.isCheck() ? (on ? c.checkedValue : c.uncheckedValue) : QVariant(on);
    } else if (role != Qt::EditRole) {
        return false;
    }
    return writeValue(index.row(), index.column(), v);
}

// The dataset and the field must be valid on entry; setData ensures both through flags. No
// dataChanged is sent from here: the signals of the dataset tell the views.
bool DatasetTableModel::writeValue(int row, int column, const QVariant &value)
{
    Dataset &ds = *m_dataset;
    const int field = fieldIndex(column);
    try {
        // The move comes before the edit, because it may post another record. A failure has
        // already been reported there.
        if (!setCurrentRow(row))
            return false;
        const FieldKind kind = ds.fieldDef(field).kind;
        // Text typed for a number, date or other non-text field is read by the field's kind first;
        // Alpha and Memo fields take it as it is.
        const QVariant v = value.typeId() == QMetaType::QString && kind != FieldKind::Alpha
                && kind != FieldKind::Memo
            ? DatasetValueText::parse(value.toString(), kind)
            : value;
        if (!ds.isEditing())
            ds.edit();
        ds.field(field).setValue(v);
    } catch (...) {
        reportError();
        datasetChanged();
        return false;
    }
    return true;
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole) {
        const DatasetColumn &c = m_columns.at(section);
        return c.caption.isEmpty() ? c.field : c.caption;
    }
    return {};
}

// Sorts by giving the dataset an index on the field, so the records themselves change order, not
// just the view. Columns without a field, or with a role other than Data, are ignored.
void DatasetTableModel::sort(int column, Qt::SortOrder)
{
    const int field = fieldIndex(column);
    if (!m_dataset || !m_dataset->active() || field < 0
        || m_dataset->fieldDef(field).role != FieldRole::Data)
        return;
    try {
        // An open edit is ended before the order changes. If that fails, the old order stays and
        // sorted is not sent.
        m_dataset->checkBrowseMode();
        m_dataset->setIndexFieldNames(m_dataset->fieldDef(field).name);
    } catch (...) {
        reportError();
        return;
    }
    emit sorted();
}
