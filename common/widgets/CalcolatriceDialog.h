#pragma once

#include "CalcolatriceBase.h"

#include <QHash>

class QAbstractButton;
class QLineEdit;

// The desktop calculator "Calcolatrice": the shared keys as push buttons over a read-only
// display; "OK" accepts the display's value, "Annulla" or Esc gives nothing.
class CalcolatriceDialog : public CalcolatriceBase {
    Q_OBJECT
public:
    explicit CalcolatriceDialog(QWidget *parent = nullptr);

    QString Display() const;
    // The key typing a character of Calcolatrice::Tasto, or "OK" or "Annulla".
    QAbstractButton *Key(const QString &tasto) const { return m_tasti.value(tasto); }

protected:
    void mostra(const QString &display) override;

private:
    QLineEdit *m_display = nullptr;
    QHash<QString, QAbstractButton *> m_tasti;
};
