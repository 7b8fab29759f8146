/*
 * Copies the reprint's settings out of the program INI through the TouchIni getters; a later
 * change in the INI reaches only a RistampaSettings built after it.
 */
#include "RistampaServices.h"
#include "TouchIni.h"

RistampaSettings RistampaSettings::FromIni(ProgramIni &ini)
{
    RistampaSettings s;
    s.gestionePunti = TouchIni::GetGestionePunti(ini);
    s.ricevutaInStampante = TouchIni::GetRicevutaInStampante(ini);
    s.stampaConTimer = TouchIni::GetStampaConTimer(ini);
    s.personalizzazione = TouchIni::GetStampePersonalizzazione(ini);
    s.risoluzione800x600 = TouchIni::GetRisoluzione800x600(ini);
    s.ricercaPerContenuto = TouchIni::GetRicercaPerContenuto(ini);
    s.altezzaRigaCliente = TouchIni::GetAltezzaRigaCliente(ini);
    return s;
}
