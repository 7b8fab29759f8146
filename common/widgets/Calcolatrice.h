#pragma once

#include <QString>

// The arithmetic of the order screen's calculator, as a pocket calculator does it: a
// number is typed digit by digit (decimal comma), an operator takes it and the next one
// typed, "=" or the next operator gives the result, which a new number replaces. A
// division by zero shows "Errore" until "C".
class Calcolatrice {
public:
    // The keys: '0'..'9', ',' (also '.'), '+', '-', '*', '/', '=', 'C' (clears all),
    // '<' (the last digit typed) and '~' (changes the sign). Other keys do nothing.
    void Tasto(QChar tasto);
    // Starts from a value (shown as the number being typed over).
    void Imposta(double valore);

    // What the display shows: the number being typed or the last result.
    QString Display() const;
    // The value of the display; 0 in error.
    double Valore() const;
    bool Errore() const { return m_errore; }

    // A value as the display writes it: the decimal comma, no thousands separator,
    // at most ten decimals and no trailing zeros.
    static QString Testo(double valore);

private:
    void applica();

    QString m_display = QStringLiteral("0");
    double m_accumulato = 0;
    QChar m_operatore;
    // The display holds a result or an operand already taken: the next digit starts
    // a new number.
    bool m_nuovo = true;
    bool m_errore = false;
};
