#pragma once

#include "OperationError.h"

#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

class Database;
class Table;
class TDeskPrompter;

// A refused password change: carries only its Italian message.
class EPass : public RefusedError {
public:
    explicit EPass(const QString &message)
        : RefusedError(message)
    {
    }
};

// The logged-in operator's own password (UTENTI of the configuration database). The
// old password is checked against the stored salted hash (or, on a row not yet
// rewritten, the older cipher text); the new one is stored as a salted hash, never in
// a reversible form. The typed texts are wiped as soon as the change is done.
class TDmPassword : public QObject {
    Q_OBJECT
public:
    static const QString NessunaLogin;
    static const QString ErroreLettura;
    static const QString OriginaleErrata;
    static const QString VerificaErrata;

    // cipherKey: the installation's key of the older cipher text (PasswordCipherKey).
    TDmPassword(Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter,
        QObject *parent = nullptr);
    ~TDmPassword() override;

    // Opens UTENTI on the operator's row: false (after a beep and its message) when the
    // table is empty or the row is missing.
    bool Apri(const QString &login);
    Table &TbUtenti() const { return *m_utenti; }

    // Checks and stores the new password (empty: no password). The three texts are
    // cleared on return, also on failure. Throws EPass for a wrong old password or a
    // verification that differs; the row is then left as it was.
    void CambiaPassword(QString &originale, QString &nuova, QString &verifica);

private:
    bool verificaOriginale(const QString &originale, const QString &stored) const;

    Database *m_db;
    QString m_cipherKey;
    TDeskPrompter &m_prompter;
    std::unique_ptr<Table> m_utenti;
};
