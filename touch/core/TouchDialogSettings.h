#pragma once

#include <QString>

// The few sale settings the touch dialogs read, each with its built-in default. The
// INI files are read at every call (a change made by another program is seen at once).
// Sale INI: [Generale] Risoluzione800x600, [Generale] VisualizzaHintTavolo,
// [Prenotazioni] GestioneAsporto. Back-office INI: [Personalizzazioni] PathSuonoErrori
// and IntervalloSecondiSuonoErrori.
namespace TouchDialogSettings {

bool GetRisoluzione800x600();
bool GetVisualizzaHintTavolo();
bool GetGestioneAsporto();
QString GetPathSuonoErrori();
int GetIntervalloSecondiSuonoErrori();

} // namespace TouchDialogSettings
