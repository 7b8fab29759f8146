/*
 * Turns the flat rows of a table model into a tree, with one level of group nodes for each group
 * column and the records as leaves below. Without group columns the records hang directly from the
 * root. When the source's rows or their order change, the whole tree is built again inside a model
 * reset. m_bySourceRow leads from a source row to its leaf, and m_keys remembers the group values
 * each row was filed under, so that an edit which moves a record to another group can be
 * recognised. Model indexes point into the tree and do not outlive a rebuild.
 */
#include "DatasetGroupModel.h"

#include "DatasetTableModel.h"
#include "ValueCompare.h"

#include <algorithm>

// A node owns its children, while the pointer to its parent is a plain back reference. Groups are
// matched and ordered by value; text is only what their row shows.
struct DatasetGroupModel::Node {
    Node *parent = nullptr;
    int row = 0; // in the parent
    int level = 0;
    int sourceRow = -1; // a record; -1 a group (or the root)
    QVariant value;
    QString text;
    std::vector<std::unique_ptr<Node>> children;
};

DatasetGroupModel::DatasetGroupModel(QObject *parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{
}

DatasetGroupModel::~DatasetGroupModel() = default;

void DatasetGroupModel::setSourceModel(DatasetTableModel *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        auto full = [this] {
            beginResetModel();
            rebuild();
            endResetModel();
        };
        connect(m_source, &QAbstractItemModel::modelReset, this, full);
        connect(m_source, &QAbstractItemModel::rowsInserted, this, full);
        connect(m_source, &QAbstractItemModel::rowsRemoved, this, full);
        connect(m_source, &QAbstractItemModel::layoutChanged, this, full);
        connect(m_source, &QAbstractItemModel::dataChanged, this,
            &DatasetGroupModel::sourceDataChanged);
        // Both models have the same columns, so the header signal passes on unchanged.
        connect(m_source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
    }
    beginResetModel();
    rebuild();
    endResetModel();
}

// The columns are numbers in the source model, outermost group first.
void DatasetGroupModel::setGroupColumns(const QList<int> &columns)
{
    beginResetModel();
    m_groupColumns = columns;
    rebuild();
    endResetModel();
}

void DatasetGroupModel::setLevelColor(std::function<QColor(int)> color)
{
    m_levelColor = std::move(color);
    if (m_root && !m_root->children.empty())
        emit dataChanged(index(0, 0), index(int(m_root->children.size()) - 1, columnCount() - 1));
}

QVariantList DatasetGroupModel::groupKey(int sourceRow) const
{
    QVariantList key;
    for (int c : m_groupColumns)
        key << m_source->value(sourceRow, c);
    return key;
}

// Must run between beginResetModel() and endResetModel(), because it frees the nodes that existing
// indexes point to. With two group columns and rows (2, x), (1, y), (2, x), the first row creates
// group 2 and x below it, the second creates 1 and y, and the third joins the existing 2 and x.
// Sorting then puts group 1 at row 0 and group 2 at row 1.
void DatasetGroupModel::rebuild()
{
    m_root = std::make_unique<Node>();
    m_bySourceRow.clear();
    m_keys.clear();
    if (!m_source)
        return;
    const int rows = m_source->rowCount();
    m_bySourceRow.resize(size_t(rows), nullptr);
    m_keys.reserve(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        m_keys.push_back(groupKey(r));
        Node *parent = m_root.get();
        for (int l = 0; l < m_groupColumns.size(); ++l) {
            const QVariant &v = m_keys.back().at(l);
            Node *group = nullptr;
            // Equality is decided by compareValues(), so values it holds equal share a group,
            // which keeps the value and text of its first record.
            for (const auto &child : parent->children) {
                if (child->sourceRow < 0 && compareValues(child->value, v) == 0) {
                    group = child.get();
                    break;
                }
            }
            if (!group) {
                auto node = std::make_unique<Node>();
                node->parent = parent;
                node->level = l;
                node->value = v;
                node->text = m_source->data(m_source->index(r, m_groupColumns.at(l))).toString();
                group = node.get();
                parent->children.push_back(std::move(node));
            }
            parent = group;
        }
        auto leaf = std::make_unique<Node>();
        leaf->parent = parent;
        // A record's level is the number of group columns: 2 under two levels of groups, whose own
        // levels are 0 and 1.
        leaf->level = int(m_groupColumns.size());
        leaf->sourceRow = r;
        m_bySourceRow[size_t(r)] = leaf.get();
        parent->children.push_back(std::move(leaf));
    }
    // Groups in the order of their values; records keep the dataset's order.
    std::function<void(Node *)> order = [&order](Node *n) {
        // The children of one node are either all groups or all records, so looking at the first
        // is enough.
        if (!n->children.empty() && n->children.front()->sourceRow < 0) {
            std::stable_sort(n->children.begin(), n->children.end(),
                [](const auto &a, const auto &b) { return compareValues(a->value, b->value) < 0; });
        }
        for (size_t i = 0; i < n->children.size(); ++i) {
            // Row numbers are given after the sort, because parent() and mapFromSource() build
            // their indexes from them.
            n->children[i]->row = int(i);
            order(n->children[i].get());
        }
    };
    order(m_root.get());
}

// Tells a plain change of values from one that moves a record to another group, by comparing each
// changed row's group values with those kept in m_keys. A move needs a rebuild; otherwise the tree
// stands and only dataChanged is sent.
void DatasetGroupModel::sourceDataChanged(
    const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    if (!m_groupColumns.isEmpty()) {
        for (int r = topLeft.row(); r <= bottomRight.row() && r < int(m_keys.size()); ++r) {
            const QVariantList key = groupKey(r);
            bool same = key.size() == m_keys[size_t(r)].size();
            for (qsizetype i = 0; same && i < key.size(); ++i)
                same = compareValues(key.at(i), m_keys[size_t(r)].at(i)) == 0;
            if (!same) {
                // A record changed group: the tree is built again.
                beginResetModel();
                rebuild();
                endResetModel();
                // The reset already makes the views read everything again, so no dataChanged
                // follows.
                return;
            }
        }
        // Neighbouring source rows may lie under different groups, and dataChanged can cover only
        // rows with the same parent. The change is therefore announced for the whole tree, one
        // signal for each node with children.
        std::function<void(const QModelIndex &)> down = [&](const QModelIndex &p) {
            const int n = rowCount(p);
            if (n == 0 || columnCount() == 0)
                return;
            emit dataChanged(index(0, 0, p), index(n - 1, columnCount() - 1, p), roles);
            for (int i = 0; i < n; ++i) {
                const QModelIndex c = index(i, 0, p);
                if (isGroupRow(c))
                    down(c);
            }
        };
        down({});
        return;
    }
    // Without groups the rows match the source one to one, so the changed range maps directly.
    emit dataChanged(mapFromSource(topLeft), mapFromSource(bottomRight), roles);
}

// An index carries a pointer to its parent node, not to its own, so the node is the parent's child
// at index.row(). An invalid index gives the root, and a row out of range gives null.
const DatasetGroupModel::Node *DatasetGroupModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    const auto *parent = static_cast<const Node *>(index.internalPointer());
    if (!parent || index.row() < 0 || size_t(index.row()) >= parent->children.size())
        return nullptr;
    return parent->children[size_t(index.row())].get();
}

bool DatasetGroupModel::isGroupRow(const QModelIndex &index) const
{
    const Node *n = index.isValid() ? nodeOf(index) : nullptr;
    return n && n->sourceRow < 0;
}

int DatasetGroupModel::level(const QModelIndex &index) const
{
    const Node *n = nodeOf(index);
    return n ? n->level : 0;
}

// A group row has no source row and gives an invalid index; setData(), flags() and the grid rely
// on this to tell it from a record.
QModelIndex DatasetGroupModel::mapToSource(const QModelIndex &index) const
{
    const Node *n = index.isValid() ? nodeOf(index) : nullptr;
    if (!n || n->sourceRow < 0 || !m_source)
        return {};
    return m_source->index(n->sourceRow, index.column());
}

QModelIndex DatasetGroupModel::mapFromSource(const QModelIndex &sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.row() >= int(m_bySourceRow.size()))
        return {};
    const Node *n = m_bySourceRow[size_t(sourceIndex.row())];
    if (!n)
        return {};
    // The third argument is the parent node, as nodeOf() expects. The row is the place within that
    // parent: source row 7 may be row 0 of its group.
    return createIndex(n->row, sourceIndex.column(), n->parent);
}

QModelIndex DatasetGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *p = nodeOf(parent);
    if (!p || row < 0 || size_t(row) >= p->children.size() || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, const_cast<Node *>(p));
}

QModelIndex DatasetGroupModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    const auto *p = static_cast<const Node *>(child.internalPointer());
    if (!p || p == m_root.get())
        return {};
    // The child's pointer is already the parent node; its index needs that node's own row and, in
    // turn, its own parent. Column 0 is used because only that column has children.
    return createIndex(p->row, 0, p->parent);
}

int DatasetGroupModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const Node *p = nodeOf(parent);
    return p ? int(p->children.size()) : 0;
}

int DatasetGroupModel::columnCount(const QModelIndex &) const
{
    return m_source ? m_source->columnCount() : 0;
}

bool DatasetGroupModel::hasChildren(const QModelIndex &parent) const
{
    return rowCount(parent) > 0;
}

QVariant DatasetGroupModel::data(const QModelIndex &index, int role) const
{
    const Node *n = index.isValid() ? nodeOf(index) : nullptr;
    if (!n || !m_source)
        return {};
    if (n->sourceRow >= 0)
        return m_source->data(m_source->index(n->sourceRow, index.column()), role);
    if (role == Qt::BackgroundRole && m_levelColor) {
        // An invalid colour becomes an empty value, which leaves the view's own background.
        const QColor c = m_levelColor(n->level);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    if (role == Qt::DisplayRole && index.column() == 0) {
        const QString caption
            = m_source->headerData(m_groupColumns.value(n->level), Qt::Horizontal).toString();
        // A column titled Tavolo with the value 5 reads "Tavolo : 5". Both texts go into one arg()
        // call, so a percent sign in the caption is not taken for a placeholder.
        return QStringLiteral("%1 : %2").arg(caption, n->text);
    }
    return {};
}

bool DatasetGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex s = mapToSource(index);
    return s.isValid() && m_source->setData(s, value, role);
}

Qt::ItemFlags DatasetGroupModel::flags(const QModelIndex &index) const
{
    const QModelIndex s = mapToSource(index);
    if (s.isValid())
        return m_source->flags(s);
    // Group rows can be focused and selected but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant DatasetGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_source ? m_source->headerData(section, orientation, role) : QVariant();
}

void DatasetGroupModel::sort(int column, Qt::SortOrder order)
{
    // The source orders the records. The groups stay in ascending order of their values whatever
    // order is asked for, since rebuild() sorts them itself.
    if (m_source)
        m_source->sort(column, order);
}
