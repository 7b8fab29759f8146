#pragma once

#include "CalcolatriceBase.h"
#include "ModalResult.h"

#include <QHash>

class QLabel;
class TColor95Button;

// The order screen's calculator ("Calcolatrice"): the shared keys as touch buttons over a
// large display; "OK" gives the display's value (mrOk), "Annulla" or Esc gives nothing
// (mrCancel).
class TWnCalcolatrice : public CalcolatriceBase {
    Q_OBJECT
public:
    explicit TWnCalcolatrice(QWidget *parent = nullptr);

    QString Display() const;
    // The key of a character of Calcolatrice::Tasto, "OK" or "Annulla".
    TColor95Button *Key(const QString &testo) const { return m_tasti.value(testo); }

protected:
    void mostra(const QString &display) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QLabel *m_display = nullptr;
    QHash<QString, TColor95Button *> m_tasti;
};

// Opens the calculator on valore; on OK valore gets its result. mrOk or mrCancel.
ModalResult ShowCalcolatrice(double &valore, QWidget *parent = nullptr);
