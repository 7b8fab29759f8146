/*
 * Checks an operator against the UTENTI table and keeps the matching row's data as the current
 * user. A check ends in a login, a counted failure or, when the table is empty, the creation of
 * the first operator. Failures add up across calls on the same object and go back to zero on a
 * login. A stored password may be empty, a hash or older cipher text, and each form is compared in
 * its own way.
 */
#include "TDmLogin.h"

#include "Crypt.h"
#include "Database.h"
#include "EditScope.h"
#include "OperationError.h"
#include "PasswordHash.h"
#include "TCurrentUser.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <stdexcept>

namespace {
const QString kTable = QStringLiteral("UTENTI");

TCurrentUser userFromRow(Table &t)
{
    TCurrentUser u;
    u.Login = t.value(QStringLiteral("LOGIN")).toString().left(50);
    u.NomeUtente = t.value(QStringLiteral("NOMEUTENTE")).toString().left(50);
    u.ModiStru = t.value(QStringLiteral("MODISTRU")).toBool();
    u.Profilo = t.value(QStringLiteral("PROFILO")).toInt();
    u.CentroDiGestione = t.value(QStringLiteral("CENTRODIGESTIONE")).toInt();
    u.CentroDiCosto = t.value(QStringLiteral("CENTRODICOSTO")).toInt();
    u.Gruppo = t.value(QStringLiteral("GRUPPO")).toInt();
    u.Qualifica = t.value(QStringLiteral("QUALIFICA")).toInt();
    u.CategoriaGiuridica = t.value(QStringLiteral("CATEGORIAGIURIDICA")).toInt();
    for (int n = 0; n < 7; ++n)
        u.Libero[n] = t.value(QStringLiteral("LIBERO%1").arg(n + 1)).toInt();
    return u;
}
} // namespace

TDmLogin::TDmLogin(
    Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(rrConfig)
    , m_cipherKey(cipherKey)
    , m_prompter(prompter)
{
}

// With three tries, one failure leaves 2 (plural text), two leave 1 (singular text), and from the
// third on the text says that going on is impossible.
QString TDmLogin::failureText(int failures)
{
    const QString head = QStringLiteral(
        "La 'Login' oppure la 'Password' non sono state digitate correttamente.\n\n");
    if (failures >= MaxTries)
        return head + QStringLiteral("Impossibile proseguire\n");
    const int left = MaxTries - failures;
    return head
        + QStringLiteral(
            "Sono necessari entrambi i valori per procedere all'dentificazione dell'utente.\n\n")
        + (left == 1 ? QStringLiteral("Rimane ancora 1 tentativo")
                     : QStringLiteral("Rimangono ancora %1 tentativi").arg(left))
        + QLatin1Char('\n');
}

// The count goes up first, so the message and the result both include the failure just made.
TDmLogin::Result TDmLogin::fail()
{
    ++m_failures;
    m_prompter.beep();
    if (m_failures >= MaxTries) {
        m_prompter.showError(failureText(m_failures));
        return Result::Ended;
    }
    m_prompter.showInformation(failureText(m_failures));
    return Result::Failed;
}

TDmLogin::Result TDmLogin::check(const QString &login, const QString &password)
{
    Table users(m_db, kTable);
    users.open();
    if (users.isEmpty())
        return createFirstUser();
    // An unknown login and a wrong password take the same path, so the operator sees the same
    // message and both use up a try.
    if (!users.findKey({login.toUpper()}))
        return fail();
    const QString stored = users.value(QStringLiteral("PASSWORD")).toString();
    bool ok = false;
    bool rewrite = false;
    // An account without a stored password accepts only an empty one, and the row is left as it
    // is.
    if (stored.isEmpty()) {
        ok = password.isEmpty();
    } else if (PasswordHash::isHashText(stored)) {
        ok = PasswordHash::verify(password, stored);
    } else {
        // An older row: the reversible cipher; a malformed text throws (not counted).
        ok = Crypt(QStringLiteral("D"), stored, m_cipherKey) == password;
        // Only a matching password may replace the cipher text, because the new hash is made from
        // what was typed.
        rewrite = ok;
    }
    if (!ok)
        return fail();
    if (rewrite) {
        EditScope scope(users);
        users.edit();
        users.setValue(QStringLiteral("PASSWORD"), PasswordHash::make(password));
        users.post();
    }
    m_user = userFromRow(users);
    m_failures = 0;
    return Result::LoggedIn;
}

// Declining the prompt returns NoUser and counts no failure. A blank login or empty password
// throws before the table is opened, so no row is added.
TDmLogin::Result TDmLogin::createFirstUser()
{
    TDeskPrompter::FirstUser first;
    if (!m_prompter.askFirstUser(first))
        return Result::NoUser;
    // Stored in upper case because check() searches for the login in upper case.
    first.login = first.login.trimmed().toUpper();
    if (first.login.isEmpty() || first.password.isEmpty())
        throw OperationError(QStringLiteral(
            "TDmLogin.createFirstUser: sono necessari la login e la password del primo utente"));
    Table users(m_db, kTable);
    users.open();
    users.append();
    users.setValue(QStringLiteral("LOGIN"), first.login);
    users.setValue(QStringLiteral("NOMEUTENTE"),
        first.name.trimmed().isEmpty() ? first.login : first.name.trimmed());
    // Profile 0 is what everyRight() takes as unrestricted.
    users.setValue(QStringLiteral("PROFILO"), 0);
    users.setValue(QStringLiteral("PASSWORD"), PasswordHash::make(first.password));
    users.setValue(QStringLiteral("MODISTRU"), true);
    for (const char *f :
        {"CENTRODIGESTIONE", "CENTRODICOSTO", "GRUPPO", "QUALIFICA", "CATEGORIAGIURIDICA"})
        users.setValue(QLatin1String(f), 0);
    for (int n = 1; n <= 7; ++n)
        users.setValue(QStringLiteral("LIBERO%1").arg(n), 0);
    users.post();
    first.password.fill(QChar(0));
    m_user = userFromRow(users);
    m_failures = 0;
    return Result::LoggedIn;
}
