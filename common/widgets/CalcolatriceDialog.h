#pragma once

#include "Calcolatrice.h"

#include <QDialog>
#include <QHash>

class QAbstractButton;
class QLineEdit;

// The desktop calculator "Calcolatrice": a display and keys for the digits, the decimal
// comma, the four operations, "=", "C", the last digit back and the sign. The keyboard
// types the same keys (Enter for "=", Backspace for the last digit, Delete for "C");
// "OK" accepts the display's value, "Annulla" or Esc gives nothing.
class CalcolatriceDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalcolatriceDialog(QWidget *parent = nullptr);

    void Imposta(double valore);
    double Valore() const { return m_calcolatrice.Valore(); }
    QString Display() const;
    // The key typing a character of Calcolatrice::Tasto, or "OK" or "Annulla".
    QAbstractButton *Key(const QString &tasto) const { return m_tasti.value(tasto); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void premi(QChar tasto);

    Calcolatrice m_calcolatrice;
    QLineEdit *m_display = nullptr;
    QHash<QString, QAbstractButton *> m_tasti;
};
