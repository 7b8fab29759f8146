/*
 * Turns a duplicate key met while posting into a beep and an error box. SetKeyViolationHandler
 * hooks the tables, and a hooked table's failed post then runs TablePostError, whose result says
 * how to go on.
 */
#include "TDmUtilsBDE.h"

#include "DbError.h"
#include "TDeskPrompter.h"
#include "Table.h"

const QString TDmUtilsBDE::KeyViolationMessage = QStringLiteral(
    "ATTENZIONE!!! Errore di violazione di chiave:\r\nEsiste gia' un record con questo codice");

TDmUtilsBDE::TDmUtilsBDE(TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_prompter(prompter)
{
    setObjectName(QStringLiteral("DmUtilsBDE"));
}

TDmUtilsBDE::~TDmUtilsBDE() = default;

void TDmUtilsBDE::SetKeyViolationHandler(QObject *owner)
{
    if (!owner)
        return;
    for (Table *t : owner->findChildren<Table *>()) {
        // Replaces an earlier handler. The lambda holds this, so the module must outlive the
        // tables; tables added later stay unhooked.
        t->events().onPostError
            = [this](Dataset &ds, const DbError &e) { return TablePostError(ds, e); };
    }
}

PostErrorAction TDmUtilsBDE::TablePostError(Dataset &, const DbError &error)
{
    if (!dynamic_cast<const KeyViolationError *>(&error))
        return PostErrorAction::Fail;
    m_prompter.beep();
    m_prompter.showError(KeyViolationMessage);
    return PostErrorAction::Abort;
}

void TDmUtilsBDE::ValidatePrice(Dataset &, const QString &, const QVariant &) { }
