#pragma once

#include "DatasetTableModel.h"

// The order grid's rows over the order table (M_COMANDA_TOUCH): "Descrizione",
// "Q.tà", "Prezzo" and the hidden served quantity. The font colour of a row follows
// the quantities ordered and served. The model follows the dataset's changes; read only.
class TComandaTableModel : public DatasetTableModel {
    Q_OBJECT
public:
    enum Column { Descrizione, Qta, Prezzo, QtaEvasa, ColumnCount };

    explicit TComandaTableModel(Dataset &dataset, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The row's total as the order module computes it: the price of a variant, else
    // quantity × price.
    double rowTotal(int row) const;
    // The "Prezzo" footer: the sum of the rows' totals.
    double total() const;
    // Shows the dataset again and tells the screen (reloaded).
    void reload();

signals:
    // After every change of the order table: the screen updates its total and selection.
    void reloaded();

private:
    Dataset &m_ds;
};
