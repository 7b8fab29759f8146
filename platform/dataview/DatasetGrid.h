#pragma once

#include "DatasetColumn.h"
#include "DatasetErrors.h"

#include <QTreeView>

class Dataset;
class DatasetGroupModel;
class DatasetTableModel;

// The data grid: a dataset's records as rows, its fields as columns, the dataset's
// current record and the grid's current row following each other both ways. Cells
// edit the fields through the dataset's edit cycle (Escape cancels the edit, leaving
// the row posts it); a header click orders the dataset by that column. Rows can be
// grouped by columns (group rows above their records).
class QHeaderView;

// The width a horizontal header's section needs to show its title whole (its text in the
// header's font, with the style's margins; a sort arrow comes on top where it shows).
int HeaderTitleWidth(const QHeaderView *header, int section);

class DatasetGrid : public QTreeView {
    Q_OBJECT
public:
    explicit DatasetGrid(QWidget *parent = nullptr);
    ~DatasetGrid() override;

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;
    // The columns shown, with their captions and widths; empty: every field.
    void setColumns(const QList<DatasetColumn> &columns);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
    // Groups the rows by these fields (outermost first); empty: no grouping.
    void setGroupFields(const QStringList &fields);
    int groupLevels() const;
    void setErrorHandler(DatasetErrors::Handler handler);
    // Whether a header click orders the dataset by the column (on by default).
    void setSortable(bool sortable) { m_sortable = sortable; }

    DatasetTableModel *tableModel() const { return m_table; }
    DatasetGroupModel *groupModel() const { return m_groups; }
    bool isGroupRow(const QModelIndex &index) const;
    // Makes a row of the grid the focused one (a record row also moves the dataset).
    void focusRow(const QModelIndex &index);
    // The open cell editor's text written to its field and the editor closed, at once;
    // false when no cell is being edited.
    bool commitEditor();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    // After the user ordered the grid by a column.
    virtual void afterSort() { }
    // Shows the dataset's current record as the focused row.
    void followDataset();

private:
    void applyColumns();
    void widenToTitles();
    void spanGroupRows(const QModelIndex &parent);
    void keepSelectionOnRecord();

    DatasetTableModel *m_table;
    DatasetGroupModel *m_groups;
    DatasetErrors::Handler m_onError;
    bool m_following = false;
    // The dataset refused the last move the grid asked for.
    bool m_refused = false;
    bool m_sortable = true;
};
