/*
 * Matches one UTENTI row by upper-cased login, then settles the password by the form it is stored
 * in: empty, hash or cipher text. Only a cipher text that matched leads to a write, made through a
 * Table opened after the query is closed.
 */
#include "TouchLoginCheck.h"

#include "Crypt.h"
#include "Database.h"
#include "EditScope.h"
#include "PasswordHash.h"
#include "Query.h"
#include "Table.h"

bool CheckUtentePassword(
    Database *config, const QString &cipherKey, const QString &utente, const QString &password)
{
    Query qryUtentePassw(config);
    qryUtentePassw.setSql(QStringLiteral("select t.* from UTENTI t where UPPER(t.LOGIN) = :LOGIN"));
    qryUtentePassw.setParam(QStringLiteral("LOGIN"), utente.toUpper());
    qryUtentePassw.open();
    if (qryUtentePassw.isEmpty())
        return false;
    qryUtentePassw.first();
    const QString login = qryUtentePassw.value(QStringLiteral("LOGIN")).toString();
    const QString stored = qryUtentePassw.value(QStringLiteral("PASSWORD")).toString();
    qryUtentePassw.close();

    if (stored.isEmpty())
        return password.isEmpty();
    if (PasswordHash::isHashText(stored))
        return PasswordHash::verify(password, stored);
    // A mismatch returns here, so a wrong password leaves the stored text as it was.
    if (Crypt(QStringLiteral("D"), stored, cipherKey) != password)
        return false;
    // The cipher text is readable by anyone holding the key: store the hash instead.
    Table users(config, QStringLiteral("UTENTI"));
    users.open();
    // The key is the LOGIN as the row spells it, not utente: "mario" typed for a row "Mario" still
    // finds the row.
    if (users.findKey({login})) {
        EditScope scope(users);
        users.edit();
        users.setValue(QStringLiteral("PASSWORD"), PasswordHash::make(password));
        users.post();
    }
    return true;
}
