/*
 * Changes the password of one operator. Apri must succeed first, because it places the table on
 * the row that CambiaPassword then checks and rewrites. The typed texts are overwritten however
 * the change ends.
 */
#include "TDmPassword.h"

#include "Crypt.h"
#include "EditScope.h"
#include "PasswordHash.h"
#include "TDeskPrompter.h"
#include "Table.h"

const QString TDmPassword::NessunaLogin = QStringLiteral("non esiste nessuna LOGIN definita");
const QString TDmPassword::ErroreLettura
    = QStringLiteral("errore in lettura della tabella PROFILI");
const QString TDmPassword::OriginaleErrata
    = QStringLiteral("La password originale non corrisponde");
const QString TDmPassword::VerificaErrata
    = QStringLiteral("La nuova password e la verifica non coincidono");

namespace {
void wipe(QString &text)
{
    // clear() alone would let go of the characters without overwriting them.
    text.fill(QChar(0));
    text.clear();
}
} // namespace

TDmPassword::TDmPassword(
    Database *rrConfig, const QString &cipherKey, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(rrConfig)
    , m_cipherKey(cipherKey)
    , m_prompter(prompter)
    , m_utenti(std::make_unique<Table>(rrConfig, QStringLiteral("UTENTI")))
{
}

TDmPassword::~TDmPassword() = default;

bool TDmPassword::Apri(const QString &login)
{
    // Closing first lets Apri be called again with another login and sets the index before the
    // table opens.
    m_utenti->close();
    m_utenti->setIndexFieldNames(QStringLiteral("LOGIN"));
    m_utenti->open();
    if (m_utenti->isEmpty()) {
        m_prompter.beep();
        m_prompter.showMessage(NessunaLogin);
        return false;
    }
    if (!m_utenti->findKey({login})) {
        m_prompter.beep();
        m_prompter.showMessage(ErroreLettura);
        return false;
    }
    return true;
}

bool TDmPassword::verificaOriginale(const QString &originale, const QString &stored) const
{
    // A row without a password accepts only an empty original.
    if (stored.isEmpty())
        return originale.isEmpty();
    if (PasswordHash::isHashText(stored))
        return PasswordHash::verify(originale, stored);
    // A row still holding the older cipher text.
    try {
        return Crypt(QStringLiteral("D"), stored, m_cipherKey) == originale;
    } catch (const std::exception &) {
        // A stored text that does not decipher matches no typed password.
        return false;
    }
}

void TDmPassword::CambiaPassword(QString &originale, QString &nuova, QString &verifica)
{
    // The destructor runs on every way out, including both throws and a failing post, so no path
    // has to clear the texts itself.
    struct Wipe {
        QString &a, &b, &c;
        ~Wipe()
        {
            wipe(a);
            wipe(b);
            wipe(c);
        }
    } wiper {originale, nuova, verifica};
    if (!verificaOriginale(originale, m_utenti->value(QStringLiteral("PASSWORD")).toString()))
        throw EPass(OriginaleErrata);
    // Both checks come before edit(), so a refusal leaves the row untouched. When both would fail,
    // the wrong original is the one reported.
    if (nuova != verifica)
        throw EPass(VerificaErrata);
    EditScope scope(*m_utenti);
    if (!m_utenti->isEditing())
        m_utenti->edit();
    // An empty new password is stored as an empty value, not as the hash of an empty text, which
    // is the case verificaOriginale tests first.
    m_utenti->setValue(
        QStringLiteral("PASSWORD"), nuova.isEmpty() ? QString() : PasswordHash::make(nuova));
    m_utenti->post();
}
