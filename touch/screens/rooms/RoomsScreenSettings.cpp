/*
 * Copies the INI values the rooms screen needs into one structure, while two of them stay
 * functions that read the INI at each call.
 */
#include "RoomsScreenSettings.h"

#include "TouchIni.h"

RoomsScreenSettings RoomsScreenSettings::FromIni(ProgramIni &ini)
{
    RoomsScreenSettings s;
    s.risoluzione800x600 = TouchIni::GetRisoluzione800x600(ini);
    s.gestionePrenotazioni = TouchIni::GetGestionePrenotazioni(ini);
    s.documentoInSala = TouchIni::GetDocumentoInSala(ini);
    s.tipoDocumento = TouchIni::GetTipoDocumento(ini);
    s.pulsanteDiInizio = TouchIni::GetPulsanteDiInizio(ini);
    s.gestioneUtente = TouchIni::GetGestioneUtente(ini);
    s.gestioneVendita = TouchIni::GetGestioneVendita(ini);
    s.pulisciSale = TouchIni::GetPulisciSale(ini);
    s.idSalaAsporto = TouchIni::GetIdSalaAsporto(ini);
    // Both lambdas hold ini by reference, so it must outlive the returned settings and their
    // copies.
    s.dataMenu = [&ini] { return TouchIni::GetDataMenu(ini); };
    s.visualizzaHintTavolo = [&ini] { return TouchIni::GetVisualizzaHintTavolo(ini); };
    return s;
}
