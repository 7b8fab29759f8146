#include "ContoSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

ContoSettings ContoSettings::FromIni()
{
    using namespace TouchIni;
    ContoSettings s;
    s.gestioneSale = GetGestioneSale();
    s.calcolaMancia = GetCalcolaMancia();
    s.risoluzione800x600 = GetRisoluzione800x600();
    s.gestioneBanchetti = GetGestioneBanchetti();
    s.visualizzaScontrino = GetVisualizzaScontrino();
    s.confermaChiusura = GetConfermaChiusura();
    s.controllaCPNonPagati = GetControllaCPNonPagati();
    s.minBuono = GetMinBuono();
    s.clienteImpostabile = GetClienteImpostabile();
    s.stampaBuonoConsumazione = GetStampaBuonoConsumazione();
    s.ticketPerTagli = GetTicketPerTagli();
    s.articoloBuono = GetArticoloBuono(TouchProgramIni());
    s.gestioneHotelSemplificata = GetGestioneHotelSemplificata();
    s.debugScrivi = GetDebugScrivi();
    s.clienteBuono = GetClienteBuono();
    s.gestionePunti = GetGestionePunti();
    s.strutturaFromArchivi = GetStrutturaFromArchivi();
    s.startCharControl = GetStartCharControl();
    s.endCharControl = GetEndCharControl();
    s.numeroChar = GetNumeroChar();
    return s;
}
