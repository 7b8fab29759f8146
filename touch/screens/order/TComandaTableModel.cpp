#include "TComandaTableModel.h"

#include "Dataset.h"
#include "TouchCodeTables.h"
#include "TouchComandaRules.h"
#include "Utility.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

TComandaTableModel::TComandaTableModel(Dataset &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , m_ds(dataset)
{
    connect(&m_ds, &Dataset::dataChanged, this, &TComandaTableModel::reload);
    reload();
}

void TComandaTableModel::reload()
{
    beginResetModel();
    m_desc = m_ds.fieldIndex(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"));
    m_qta = m_ds.fieldIndex(QStringLiteral("QTA_ORDINATA"));
    m_prezzo = m_ds.fieldIndex(QStringLiteral("IM_PREZZO_UNITARIO"));
    m_evasa = m_ds.fieldIndex(QStringLiteral("NR_QTAEVASA"));
    m_kind = m_ds.fieldIndex(QStringLiteral("FT_CATEGORIA"));
    m_rows = m_ds.active() ? m_ds.recordCount() : 0;
    endResetModel();
    emit reloaded();
}

int TComandaTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int TComandaTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TComandaTableModel::field(int row, int column) const
{
    if (column < 0 || row < 0 || row >= m_rows)
        return {};
    return m_ds.valueAt(row + 1, column);
}

double TComandaTableModel::rowTotal(int row) const
{
    const int kind = field(row, m_kind).toInt();
    const double qta = field(row, m_qta).toDouble();
    const double prezzo = field(row, m_prezzo).toDouble();
    if (kind == GetElementoTipoCodice(2))
        return prezzo;
    return qta * prezzo;
}

double TComandaTableModel::total() const
{
    double sum = 0;
    for (int r = 0; r < m_rows; ++r)
        sum += rowTotal(r);
    return sum;
}

int TComandaTableModel::currentRow() const
{
    return m_ds.active() && !m_ds.isEmpty() ? m_ds.recNo() - 1 : -1;
}

QVariant TComandaTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Descrizione:
            return Capitalize(field(row, m_desc).toString());
        case Qta: {
            const double q = field(row, m_qta).toDouble();
            return q == 0 ? QString() : QLocale().toString(q, 'g', 10);
        }
        case Prezzo: {
            const double t = rowTotal(row);
            return t == 0 ? QString() : QLocale().toString(t, 'f', 2);
        }
        case QtaEvasa:
            return field(row, m_evasa);
        default:
            return {};
        }
    }
    if (role == Qt::ForegroundRole) {
        const bool selected = row == currentRow();
        return QBrush(
            ComandaRowColour(field(row, m_qta).toDouble(), field(row, m_evasa).toDouble(), selected));
    }
    if (role == Qt::TextAlignmentRole && index.column() != Descrizione)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TComandaTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Descrizione:
        return QStringLiteral("Descrizione");
    case Qta:
        return QStringLiteral("Q.tà");
    case Prezzo:
        return QStringLiteral("Prezzo");
    case QtaEvasa:
        return QStringLiteral("NR_QTAEVASA");
    default:
        return {};
    }
}
