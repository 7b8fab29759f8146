#pragma once

#include <QString>

class ProgramIni;

// The few sale settings the touch dialogs read, each with its built-in default, read
// from the run's INI files (ini) at every call (a change made by another program is seen at once).
// Sale INI: [Generale] Risoluzione800x600, [Generale] VisualizzaHintTavolo,
// [Prenotazioni] GestioneAsporto. Back-office INI: [Personalizzazioni] PathSuonoErrori
// and IntervalloSecondiSuonoErrori.
namespace TouchDialogSettings {

bool GetRisoluzione800x600(ProgramIni &ini);
bool GetVisualizzaHintTavolo(ProgramIni &ini);
bool GetGestioneAsporto(ProgramIni &ini);
QString GetPathSuonoErrori(ProgramIni &ini);
int GetIntervalloSecondiSuonoErrori(ProgramIni &ini);

} // namespace TouchDialogSettings
