#pragma once

#include <initializer_list>

class QLabel;
class QVBoxLayout;
class QWidget;
class QString;
class TColor95Button;

// The parts the two split screens (the order split and the split bill) share: a side of
// lines between which the waiter moves them (its grid, its total, its navigator) and the
// move keys between the two sides.

// A key of the split screens: bold, a touch high, in their colour.
TColor95Button *PulsanteDivisione(const QString &caption, const char *name, QWidget *parent);
// One side: the grid over its total (right-aligned) and its navigator.
QVBoxLayout *LatoDivisione(QWidget *griglia, QLabel *totale, QWidget *navigatore);
// The move keys between the sides, one above the other, 118 wide, at the top.
QVBoxLayout *MosseDivisione(std::initializer_list<TColor95Button *> pulsanti);
