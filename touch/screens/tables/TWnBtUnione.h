#pragma once

#include <QDialog>

class TColor95Button;

// The join menu of the 800 x 600 rooms screen: a narrow form without a title bar with
// "Unione", "Divisione", "Tav. uniti", "Ripristina" and "Annulla".
class TWnBtUnione : public QDialog {
    Q_OBJECT
public:
    explicit TWnBtUnione(int modo, QWidget *parent = nullptr);
    // The mode chosen: 3, 4, 5 or 7; the mode given at creation after "Annulla".
    int Modo() const { return m_modo; }
    TColor95Button *Bottone(const QString &caption) const;

private:
    int m_modo = 0;
    QList<TColor95Button *> m_bottoni;
};

// Places the menu at (top - 2, left) and shows it; returns the chosen mode, or modo on
// "Annulla".
int ShowBtUnione(int top, int left, int modo, QWidget *parent = nullptr);
