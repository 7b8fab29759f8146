#pragma once

#include "ModalResult.h"
#include "TMdWnTastiera.h"

class MessageLogSink;
class Database;
class QLabel;
class QLineEdit;

// The operator login on the keyboard form: "Operatore" and "Password" (shown as '*').
// The on-screen keyboard types into the edit that has the focus; its "Invio" moves
// from the operator to the password and from there back to the operator. "OK" checks
// the operator in UTENTI: success closes with mrOk; a failure shows "Nome utente o
// password errati" with the tries left, and the third one closes with mrCancel.
class TfmUtente : public TMdWnTastiera {
    Q_OBJECT
public:
    // cipherKey: the installation's password cipher key (PasswordCipherKey).
    TfmUtente(Database *config, const QString &cipherKey, QWidget *parent = nullptr);

    QLineEdit *edtUtente() const { return m_utente; }
    QLineEdit *edtPassw() const { return m_passw; }
    // The try being made: 1 for the first.
    int tentativo() const { return m_tentativo; }

protected:
    void Conferma() override;
    // The focus to the other edit, the on-screen keyboard with it.
    void ProssimoCampo();
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Database *m_config;
    QString m_cipherKey;
    QLineEdit *m_utente = nullptr;
    QLineEdit *m_passw = nullptr;
    int m_tentativo = 1;
};

// name: put into the operator edit when not empty; on mrOk it receives the operator as
// typed. config: the configuration database (the program's own when nullptr); cipherKey: the
// installation's password cipher key; log: the event log of its messages. Returns mrOk or
// mrCancel.
ModalResult ShowLogin(QString &name, Database *config, const QString &cipherKey,
    MessageLogSink *log, QWidget *parent = nullptr);
