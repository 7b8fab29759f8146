/*
 * Builds a ContoSettings by calling one TouchIni getter per field and returns it by value. The
 * result keeps no link to the INI files, so a later change there shows only after another FromIni.
 */
#include "ContoSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

ContoSettings ContoSettings::FromIni(ProgramIni &ini)
{
    using namespace TouchIni;
    // The defaults in the struct matter only to an object built without FromIni, since each field
    // is overwritten here; a new field needs its own line below.
    ContoSettings s;
    s.gestioneSale = GetGestioneSale(ini);
    s.calcolaMancia = GetCalcolaMancia(ini);
    s.risoluzione800x600 = GetRisoluzione800x600(ini);
    s.gestioneBanchetti = GetGestioneBanchetti(ini);
    s.visualizzaScontrino = GetVisualizzaScontrino(ini);
    s.confermaChiusura = GetConfermaChiusura(ini);
    s.controllaCPNonPagati = GetControllaCPNonPagati(ini);
    s.minBuono = GetMinBuono(ini);
    s.clienteImpostabile = GetClienteImpostabile(ini);
    s.stampaBuonoConsumazione = GetStampaBuonoConsumazione(ini);
    s.ticketPerTagli = GetTicketPerTagli(ini);
    s.articoloBuono = GetArticoloBuono(ini);
    s.gestioneHotelSemplificata = GetGestioneHotelSemplificata(ini);
    s.debugScrivi = GetDebugScrivi(ini);
    s.clienteBuono = GetClienteBuono(ini);
    s.gestionePunti = GetGestionePunti(ini);
    s.strutturaFromArchivi = GetStrutturaFromArchivi(ini);
    // TDmBadge strips these two marks from a swiped text, and applies numeroChar only when
    // strutturaFromArchivi is false.
    s.startCharControl = GetStartCharControl(ini);
    s.endCharControl = GetEndCharControl(ini);
    s.numeroChar = GetNumeroChar(ini);
    s.ricercaPerContenuto = GetRicercaPerContenuto(ini);
    s.altezzaRigaCliente = GetAltezzaRigaCliente(ini);
    return s;
}
