#pragma once

#include "TDeskPrompter.h"
#include "TDmVistaTavoli.h"
#include "TableErrors.h"

#include <QString>

// The tables view's claim of a table (and of a second one) before a command changes
// its order: while the handheld import or another till holds it the operator is told
// which and asked whether to try again. False when the operator gave up; a database
// failure is raised.
inline bool BloccaTavoliConDomanda(
    TDmVistaTavoli &dm, TDeskPrompter &prompter, int tavolo, int secondo = -1)
{
    for (;;) {
        const TDmModificaTavolo::Esito esito = dm.PrendiTavolo(tavolo, secondo);
        if (esito == TDmModificaTavolo::Esito::Preso)
            return true;
        const QString domanda = esito == TDmModificaTavolo::Esito::AltraPostazione
            ? DomandaTavoloAltraCassa()
            : QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                             "dall'acquisizione automatica dalle penne.\n\r"
                             "Ritentare l'accesso?");
        if (!prompter.askConfirmYesNo(domanda))
            return false;
    }
}

// Gives the claim back; EUnlock when that fails.
inline void SbloccaTavoli(TDmVistaTavoli &dm)
{
    if (!dm.SbloccaTavolo())
        throw EUnlock();
}

// Runs work under the claim of the tables: the claim is given back however the work
// ends. False when the operator gave up waiting for the claim.
template<typename Work>
bool SottoBloccoTavoli(
    TDmVistaTavoli &dm, TDeskPrompter &prompter, int tavolo, int secondo, Work &&work)
{
    if (!BloccaTavoliConDomanda(dm, prompter, tavolo, secondo))
        return false;
    try {
        work();
    } catch (...) {
        SbloccaTavoli(dm);
        throw;
    }
    SbloccaTavoli(dm);
    return true;
}
