#pragma once

#include "ModalResult.h"
#include "TMdWnTastiera.h"

class QPlainTextEdit;

// "Modifica descrizione": the order row's description as it is, and the new one typed
// on the on-screen keyboard (each up to 120 characters).
class TfmModDescrizione : public TMdWnTastiera {
    Q_OBJECT
public:
    static constexpr int MaxLength = 120;

    explicit TfmModDescrizione(QWidget *parent = nullptr);

    void SetAttuale(const QString &text);
    QString Nuova() const;
    QPlainTextEdit *MeAttuale() const { return m_attuale; }
    QPlainTextEdit *MeNuova() const { return m_nuova; }

private:
    QPlainTextEdit *m_attuale = nullptr;
    QPlainTextEdit *m_nuova = nullptr;
};

// Shows the dialog for the current description; on OK (1) `nuova` gets the new text.
ModalResult ShowModDescrizione(const QString &attuale, QString &nuova, QWidget *parent = nullptr);
