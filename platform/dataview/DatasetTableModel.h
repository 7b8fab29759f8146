#pragma once

#include "Dataset.h"
#include "DatasetColumn.h"
#include "DatasetErrors.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>

// A dataset as a Qt table model: one row per record in the dataset's current order
// (plus the record being inserted, where it will show), one column per chosen field.
// Values are read live from the dataset, look-up and calculated fields included; the
// record being edited shows its pending values, its row told of them once for all the
// fields set in a turn of the event loop (a post or cancel in that turn tells every row
// instead). Editing a cell makes its record
// current, starts the dataset's edit and sets the field: the post comes when the
// record is left or posted, as on any data form. Sorting orders the dataset by the
// column's field. Failures go to the error handler (see DatasetErrors).
class DatasetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetTableModel(QObject *parent = nullptr);
    ~DatasetTableModel() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const { return m_dataset; }
    // The columns shown; empty: every field of the dataset, in its order.
    void setColumns(const QList<DatasetColumn> &columns);
    QList<DatasetColumn> columns() const { return m_columns; }
    const DatasetColumn &column(int column) const;
    // The dataset's field index of a column (-1 when the field is missing).
    int fieldIndex(int column) const;
    // The first column showing the field; -1 when none does.
    int columnOfField(const QString &field) const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setErrorHandler(DatasetErrors::Handler handler) { m_onError = std::move(handler); }

    // The row of the dataset's current record (the record being inserted while
    // inserting); -1 when there is none.
    int currentRow() const;
    // Makes the record of a row current, ending an edit of another record first.
    // False when that was refused (the error went to the handler).
    bool setCurrentRow(int row);
    // The row's value of a column without moving (the pending value on the record
    // being edited).
    QVariant value(int row, int column) const;
    // The row's value of any field of the dataset, shown or not.
    QVariant fieldValue(int row, const QString &field) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the dataset by the column's field (data fields only; the dataset's index
    // is always ascending).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    // The dataset's current record moved to another row (or the insert row).
    void currentRowChanged(int row);
    // The dataset was put in a new order by sort().
    void sorted();
    // The record being edited took new values that no post or cancel has shown yet:
    // once for all the fields set in a turn of the event loop, after its dataChanged.
    void currentValuesChanged(int row);

private:
    void datasetChanged();
    void fieldChanged();
    void showPendingFields();
    void rebuildFieldMap();
    void reportError();
    // The dataset position of a row: 0 for the record being inserted, else recNo.
    int recNoOfRow(int row) const;
    bool isBufferRow(int row) const;
    QVariant valueOfField(int row, int field) const;
    bool writeValue(int row, int column, const QVariant &value);

    QPointer<Dataset> m_dataset;
    QList<DatasetColumn> m_columns;
    bool m_allFields = true;
    QList<int> m_fieldIndex;
    bool m_readOnly = false;
    DatasetErrors::Handler m_onError;
    int m_rowCount = 0;
    int m_storedCount = 0;
    int m_insertRow = -1;
    int m_currentRow = -1;
    int m_fieldCount = 0;
    // A field change waits to be shown (see fieldChanged()).
    bool m_fieldsPending = false;
};
