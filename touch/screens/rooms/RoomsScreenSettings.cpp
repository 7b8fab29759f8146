#include "RoomsScreenSettings.h"

#include "TouchIni.h"

RoomsScreenSettings RoomsScreenSettings::FromIni()
{
    RoomsScreenSettings s;
    s.risoluzione800x600 = TouchIni::GetRisoluzione800x600();
    s.gestionePrenotazioni = TouchIni::GetGestionePrenotazioni();
    s.documentoInSala = TouchIni::GetDocumentoInSala();
    s.tipoDocumento = TouchIni::GetTipoDocumento();
    s.pulsanteDiInizio = TouchIni::GetPulsanteDiInizio();
    s.gestioneUtente = TouchIni::GetGestioneUtente();
    s.gestioneVendita = TouchIni::GetGestioneVendita();
    s.pulisciSale = TouchIni::GetPulisciSale();
    s.idSalaAsporto = TouchIni::GetIdSalaAsporto();
    return s;
}
