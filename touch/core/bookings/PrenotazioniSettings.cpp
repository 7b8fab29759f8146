#include "TDmPrenotazioni.h"
#include "TouchIni.h"

PrenotazioniSettings PrenotazioniSettings::FromIni()
{
    PrenotazioniSettings s;
    s.gestionePrenotazioni = TouchIni::GetGestionePrenotazioni();
    s.conteggioAutomatico = TouchIni::GetConteggioAutomatico();
    s.defaultIntervall = TouchIni::GetDefaultIntervall();
    s.minAnticipo = TouchIni::GetMinAnticipo();
    s.minRipeti = TouchIni::GetMinRipeti();
    s.rangeOraPrenotazione = TouchIni::GetRangeOraPrenotazione();
    return s;
}
