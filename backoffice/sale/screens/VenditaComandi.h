#pragma once

#include <QStyledItemDelegate>

class TFRM_VENDITA;

// The lines grid's "N." cell: white on blue for a line with variants or messages
// (FL_VARIANTIMESSAGGI "S"), as the grid's other cells otherwise. A line's total
// (IMPORTO) is its quantity times its price on every row: while a line is being typed the
// order's lines give their calculated fields for that line only.
class RigaVariantiDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The cell is the RIGA column of a line whose FL_VARIANTIMESSAGGI is "S".
    static bool Evidenziata(const QModelIndex &index);
    // The text the grid shows in a cell.
    static QString Testo(const QModelIndex &index);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

// The sale form's pop-up menu, on the form and on its lines grid: "Calcolatrice" (F12, the
// calculator dialog) and "Ritorno al menù" (Alt+U, as the exit button); and the lines
// grid's "N." cells; the grids' descriptions take the width left.
void InstallaComandiVendita(TFRM_VENDITA &form);
