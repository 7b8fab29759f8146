#pragma once

#include "DatasetTableModel.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

// A dataset's table model grouped by some of its columns: a group row for every value
// of the first group column, inside it one for every value of the next, and the
// records under the last level, in the dataset's order. Groups come in the order of
// their values. Without group columns the rows are the table model's, flat.
class DatasetGroupModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit DatasetGroupModel(QObject *parent = nullptr);
    ~DatasetGroupModel() override;

    void setSourceModel(DatasetTableModel *source);
    DatasetTableModel *sourceModel() const { return m_source; }
    // Columns of the source model to group by, outermost first.
    void setGroupColumns(const QList<int> &columns);
    QList<int> groupColumns() const { return m_groupColumns; }
    int groupLevels() const { return int(m_groupColumns.size()); }
    // The background of a group row of a level (0 outermost); none: the view's.
    void setLevelColor(std::function<QColor(int level)> color);

    bool isGroupRow(const QModelIndex &index) const;
    // Level of a group row (0 outermost), of a record the number of group levels.
    int level(const QModelIndex &index) const;
    QModelIndex mapToSource(const QModelIndex &index) const;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    struct Node;
    void rebuild();
    void sourceDataChanged(
        const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles);
    QVariantList groupKey(int sourceRow) const;
    const Node *nodeOf(const QModelIndex &index) const;

    QPointer<DatasetTableModel> m_source;
    QList<int> m_groupColumns;
    std::function<QColor(int)> m_levelColor;
    std::unique_ptr<Node> m_root;
    std::vector<const Node *> m_bySourceRow;
    std::vector<QVariantList> m_keys;
};
