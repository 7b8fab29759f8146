#pragma once

#include "TCurrentUser.h"

#include <QObject>
#include <QString>

class Database;
class TDeskPrompter;

// The operator login of the back office against UTENTI (configuration database).
// Passwords are stored as salted hashes; a row still holding the older cipher text is
// checked once through the cipher and rewritten as a hash. An empty users table asks
// for the first operator, who gets every right.
class TDmLogin : public QObject {
    Q_OBJECT
public:
    static constexpr int MaxTries = 3;
    enum class Result {
        LoggedIn, // user() is the operator
        Failed, // wrong login or password; the operator may try again
        Ended, // third failure in a row: the program ends
        NoUser, // empty users table and no first operator given
    };

    // cipherKey: the installation's key of the older cipher text (PasswordCipherKey).
    TDmLogin(Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter,
        QObject *parent = nullptr);

    // Checks the typed login and password (the login is searched in upper case).
    // Throws when a stored password is not well formed (the try is not counted).
    Result check(const QString &login, const QString &password);
    int failures() const { return m_failures; }
    // The operator of the last good check; empty before.
    const TCurrentUser &user() const { return m_user; }

    static QString failureText(int failures);

private:
    Result createFirstUser();
    Result fail();

    Database *m_db;
    QString m_cipherKey;
    TDeskPrompter &m_prompter;
    int m_failures = 0;
    TCurrentUser m_user;
};
