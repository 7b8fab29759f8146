#include "SearchGridModel.h"

#include "Dataset.h"

#include <QFont>

SearchGridModel::SearchGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void SearchGridModel::setDataset(Dataset *dataset)
{
    if (m_dataset == dataset)
        return;
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (m_dataset) {
        connect(m_dataset, &Dataset::dataChanged, this, &SearchGridModel::ricarica);
        connect(m_dataset, &Dataset::stateChanged, this, &SearchGridModel::ricarica);
    }
    ricarica();
}

void SearchGridModel::setColonne(const QList<Colonna> &colonne)
{
    m_colonne = colonne;
    ricarica();
}

void SearchGridModel::ricarica()
{
    beginResetModel();
    m_indici.clear();
    for (const Colonna &c : m_colonne)
        m_indici << (m_dataset && m_dataset->active() ? m_dataset->fieldIndex(c.campo) : -1);
    endResetModel();
}

int SearchGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataset || !m_dataset->active())
        return 0;
    return m_dataset->recordCount();
}

int SearchGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colonne.size());
}

QVariant SearchGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= m_colonne.size())
        return {};
    const Colonna &c = m_colonne.at(index.column());
    switch (role) {
    case Qt::DisplayRole: {
        const int field = m_indici.value(index.column(), -1);
        if (field < 0 || !m_dataset)
            return {};
        return m_dataset->valueAt(index.row() + 1, field);
    }
    case Qt::BackgroundRole:
        return c.colore.isValid() ? QVariant(c.colore) : QVariant();
    case Qt::FontRole:
        if (m_fontSize > 0) {
            QFont f;
            f.setPointSize(m_fontSize);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant SearchGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_colonne.size())
        return m_colonne.at(section).titolo;
    return QAbstractTableModel::headerData(section, orientation, role);
}
