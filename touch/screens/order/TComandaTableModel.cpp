/*
 * Shows the order table as grid rows, turning raw field values into display text, colour and
 * alignment. Changes of the dataset, its state or its current values all end in the reloaded
 * signal, on which the screen can read total() again. Both the price cell and the footer go
 * through rowTotal, so they follow the same rule.
 */
#include "TComandaTableModel.h"

#include "Dataset.h"
#include "TouchCodeTables.h"
#include "TouchComandaRules.h"
#include "Utility.h"

#include <QBrush>
#include <QLocale>

TComandaTableModel::TComandaTableModel(Dataset &dataset, QObject *parent)
    : DatasetTableModel(parent)
    , m_ds(dataset)
{
    setReadOnly(true);
    setDataset(&dataset);
    // Keep this order equal to the Column enum: value(row, Qta) and the switch in data() address
    // the columns by position.
    setColumns(
        {DatasetColumn(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), QStringLiteral("Descrizione")),
            DatasetColumn(QStringLiteral("QTA_ORDINATA"), QStringLiteral("Q.tà")),
            DatasetColumn(QStringLiteral("IM_PREZZO_UNITARIO"), QStringLiteral("Prezzo")),
            DatasetColumn(QStringLiteral("NR_QTAEVASA"), QStringLiteral("NR_QTAEVASA"))});
    // After the table model has followed the change.
    for (auto signal : {&Dataset::dataChanged, &Dataset::stateChanged})
        connect(&m_ds, signal, this, &TComandaTableModel::reloaded);
    connect(this, &DatasetTableModel::currentValuesChanged, this, &TComandaTableModel::reloaded);
}

void TComandaTableModel::reload()
{
    // An empty table has no valid first or last index to announce. reloaded is still sent, so that
    // the screen can bring its total down to zero.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
    emit reloaded();
}

double TComandaTableModel::rowTotal(int row) const
{
    // The category is not a column of the model, so it is read by field name.
    const int kind = fieldValue(row, QStringLiteral("FT_CATEGORIA")).toInt();
    const double qta = value(row, Qta).toDouble();
    const double prezzo = value(row, Prezzo).toDouble();
    // A variant's price already stands for the whole row: quantity 3 at 0.50 counts 0.50, while an
    // article with the same figures counts 1.50.
    if (kind == GetElementoTipoCodice(2))
        return prezzo;
    return qta * prezzo;
}

double TComandaTableModel::total() const
{
    double sum = 0;
    for (int r = 0; r < rowCount(); ++r)
        sum += rowTotal(r);
    return sum;
}

QVariant TComandaTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Descrizione:
            return Capitalize(value(row, Descrizione).toString());
        case Qta: {
            // A zero shows as an empty cell. The 'g' format drops trailing zeros, so 2.0 shows as
            // 2.
            const double q = value(row, Qta).toDouble();
            return q == 0 ? QString() : QLocale().toString(q, 'g', 10);
        }
        case Prezzo: {
            // The cell shows the row's total and not the unit price held in the field.
            const double t = rowTotal(row);
            return t == 0 ? QString() : QLocale().toString(t, 'f', 2);
        }
        case QtaEvasa:
            return value(row, QtaEvasa);
        default:
            return {};
        }
    }
    if (role == Qt::ForegroundRole) {
        const bool selected = row == currentRow();
        return QBrush(ComandaRowColour(
            value(row, Qta).toDouble(), value(row, QtaEvasa).toDouble(), selected));
    }
    if (role == Qt::TextAlignmentRole)
        return index.column() == Descrizione ? QVariant()
                                             : QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    // Editing values come raw from the base class, without the rounding and blanking used for
    // display.
    if (role == Qt::EditRole)
        return DatasetTableModel::data(index, role);
    return {};
}
