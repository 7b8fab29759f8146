#pragma once

#include "ContoSettings.h"
#include "ContoUi.h"
#include "TouchMessageKind.h"

#include <QString>
#include <functional>

class Database;
class TDmTouchTables;

// The badge dialog's reading of a badge (a prepaid or affiliated customer card): the
// number from what was typed on the pad or swiped on a keyboard-wedge reader, then the
// checks (known, not expired) and what the badge pays for the bill. Refusals are shown
// through the message box and written into the badge log line; the bill keeps its
// previous badge values.
class TDmBadge {
public:
    TDmBadge(TDmTouchTables &dm, const ContoSettings &settings,
        std::function<ModalResult(TouchMessageKind, const QString &)> messaggio);

    // The dialog's OK. testoCambiato: the edit's text changed since the dialog showed;
    // tastieraUsata: digits, "Back" or the search filled it (then the text is the
    // number as typed, never a card reader's).
    void Conferma(const QString &testo, bool testoCambiato, bool tastieraUsata, ContoBadge &b);
    // The number of a text; log gets the reason when the card is not recognised (0).
    int NumeroBadge(const QString &testo, bool testoCambiato, bool tastieraUsata, TBadgeLog &log);
    // CUVORO, where the badges are (the badge search).
    Database *cuvo() const;

private:
    int regolaPrefisso(QString testo, TBadgeLog &log);
    int regolaStruttura(const QString &testo, TBadgeLog &log);
    int nonRiconosciuto(const QString &testo, TBadgeLog &log);
    long double controlloCredito(int cliente, long double netto, TBadgeLog &log);

    TDmTouchTables &m_dm;
    ContoSettings m_settings;
    std::function<ModalResult(TouchMessageKind, const QString &)> m_messaggio;
};
