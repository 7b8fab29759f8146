#pragma once

#include <QAbstractTableModel>

class Dataset;

// The order grid's rows over the order table (M_COMANDA_TOUCH): "Descrizione",
// "Q.tà", "Prezzo" and the hidden served quantity. The font colour of a row follows
// the quantities ordered and served. The model follows the dataset's changes.
class TComandaTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Descrizione, Qta, Prezzo, QtaEvasa, ColumnCount };

    explicit TComandaTableModel(Dataset &dataset, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The row's total as the order module computes it: the price of a variant, else
    // quantity × price.
    double rowTotal(int row) const;
    // The "Prezzo" footer: the sum of the rows' totals.
    double total() const;
    // The row that the view shows as selected (the dataset's current row).
    int currentRow() const;
    void reload();

signals:
    void reloaded();

private:
    QVariant field(int row, int column) const;

    Dataset &m_ds;
    int m_desc = -1, m_qta = -1, m_prezzo = -1, m_evasa = -1, m_kind = -1;
    int m_rows = 0;
};
