#pragma once

#include "Calcolatrice.h"

#include <QDialog>
#include <functional>

class QAbstractButton;
class QGridLayout;

// What the calculator dialogs of the back office and of the touch screen share: the
// Calcolatrice behind the keys, the key grid (the digits, the decimal comma, the four
// operations, "=", "C", the last digit back and the sign) and the keyboard typing the same
// keys (Enter for "=", Backspace for the last digit, Delete for "C"). Each dialog makes its
// own buttons and display and says how it ends.
class CalcolatriceBase : public QDialog {
    Q_OBJECT
public:
    void Imposta(double valore);
    double Valore() const { return m_calcolatrice.Valore(); }

protected:
    explicit CalcolatriceBase(QWidget *parent);

    // Makes the button of one key of the grid from its caption and the key it types.
    using CreaTasto = std::function<QAbstractButton *(const QString &testo, QChar tasto)>;
    // Lays the keys out in griglia, each typing its key when clicked.
    void aggiungiTasti(QGridLayout *griglia, const CreaTasto &crea);
    void premi(QChar tasto);
    // Shows the calculator's display; called on every change.
    virtual void mostra(const QString &display) = 0;
    void aggiorna() { mostra(m_calcolatrice.Display()); }

    void keyPressEvent(QKeyEvent *event) override;

private:
    Calcolatrice m_calcolatrice;
};
