/*
 * Takes a snapshot of the bookings options from the INI; a later INI change reaches only settings
 * built by another FromIni call, not copies already held.
 */
#include "TDmPrenotazioni.h"
#include "TouchIni.h"

PrenotazioniSettings PrenotazioniSettings::FromIni(ProgramIni &ini)
{
    PrenotazioniSettings s;
    s.gestionePrenotazioni = TouchIni::GetGestionePrenotazioni(ini);
    s.conteggioAutomatico = TouchIni::GetConteggioAutomatico(ini);
    s.defaultIntervall = TouchIni::GetDefaultIntervall(ini);
    s.minAnticipo = TouchIni::GetMinAnticipo(ini);
    s.minRipeti = TouchIni::GetMinRipeti(ini);
    s.rangeOraPrenotazione = TouchIni::GetRangeOraPrenotazione(ini);
    s.risoluzione800x600 = TouchIni::GetRisoluzione800x600(ini);
    return s;
}
