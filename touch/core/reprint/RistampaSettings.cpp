#include "RistampaServices.h"
#include "TouchIni.h"

RistampaSettings RistampaSettings::FromIni()
{
    RistampaSettings s;
    s.gestionePunti = TouchIni::GetGestionePunti();
    s.ricevutaInStampante = TouchIni::GetRicevutaInStampante();
    s.stampaConTimer = TouchIni::GetStampaConTimer();
    s.personalizzazione = TouchIni::GetStampePersonalizzazione();
    return s;
}
