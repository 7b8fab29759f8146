#pragma once

#include "Calcolatrice.h"
#include "ModalResult.h"

#include <QDialog>
#include <QHash>

class QLabel;
class TColor95Button;

// The order screen's calculator ("Calcolatrice"): a display and touch keys for the
// digits, the decimal comma, the four operations, "=", "C", the last digit back and the
// sign; "OK" gives the display's value, "Annulla" gives nothing. The physical keyboard
// types the same keys (Enter for "=", Esc for "Annulla").
class TWnCalcolatrice : public QDialog {
    Q_OBJECT
public:
    explicit TWnCalcolatrice(QWidget *parent = nullptr);

    void Imposta(double valore);
    double Valore() const { return m_calcolatrice.Valore(); }
    QString Display() const;
    // The key of a character of Calcolatrice::Tasto, "OK" or "Annulla".
    TColor95Button *Key(const QString &testo) const { return m_tasti.value(testo); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void premi(QChar tasto);

    Calcolatrice m_calcolatrice;
    QLabel *m_display = nullptr;
    QHash<QString, TColor95Button *> m_tasti;
};

// Opens the calculator on valore; on OK valore gets its result. mrOk or mrCancel.
ModalResult ShowCalcolatrice(double &valore, QWidget *parent = nullptr);
