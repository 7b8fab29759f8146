#pragma once

#include <QLineEdit>

// The numeric edit of the touch pads: large right-aligned text that accepts an
// optional leading minus, digits and one decimal separator of the locale. Typed text
// is read by the dialogs; SetValue writes a number in the general format.
class TCurrencyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TCurrencyEdit(QWidget *parent = nullptr);

    // Decimals shown by setValue (-1: as many as needed).
    int decimalPlaces() const { return m_decimals; }
    void setDecimalPlaces(int decimals) { m_decimals = decimals; }
    void setValue(double value);

private:
    int m_decimals = -1;
};
