/*
 * Fills the order screen's settings from the INI files in one go. The result is a plain copy: a
 * later change in the INI does not reach a structure that was already read.
 */
#include "OrderScreenSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

// Each field is overwritten by its getter, so the defaults in the structure count only where it is
// built without this call. A new field needs its own line here, or it keeps that default whatever
// the INI says.
OrderScreenSettings OrderScreenSettings::FromIni(ProgramIni &ini)
{
    using namespace TouchIni;
    OrderScreenSettings s;
    s.gestioneSale = GetGestioneSale(ini);
    s.gestioneUtente = GetGestioneUtente(ini);
    s.visualizzaBtnGiacenza = GetVisualizzaBtnGiacenza(ini);
    s.windowsBarVisible = GetWindowsBarVisible(ini);
    s.ricercaVarianti = GetRicercaVarianti(ini);
    s.documentoInComanda = GetDocumentoInComanda(ini);
    s.tipoDocumento = GetTipoDocumento(ini);
    s.risoluzione800x600 = GetRisoluzione800x600(ini);
    s.btnCameriere = GetBtnCameriere(ini);
    s.visualizzaDataOra = GetVisualizzaDataOra(ini);
    s.visualizzaCalcolatrice = GetVisualizzaCalcolatrice(ini);
    s.btnAperturaCassetto = GetBtnAperturaCassetto(ini);
    s.btnRaggruppaComanda = GetBtnRaggruppaComanda(ini);
    s.gestioneBanchetti = GetGestioneBanchetti(ini);
    s.categoriaRicerca = GetCategoriaRicerca(ini);
    s.driverCassa = GetDriverCassa(ini);
    s.pathPrgStampa = GetPathPrgStampa(ini);
    s.viewTempi = GetViewTempi(ini);
    s.tempoLimiteUltimaOrdinazione = GetTempoLimiteUltimaOrdinazione(ini);
    s.modificaPrezzi = GetModificaPrezzi(ini);
    s.gestioneGiacenza = GetGestioneGiacenza(ini);
    s.salvaSondeo = GetSalvaSondeo(ini);
    s.codicePrimoArticolo = GetCodicePrimoArticolo(ini);
    s.nrArticoli = GetNrArticoli(ini);
    s.visualizzaTotaleSubito = GetVisualizzaTotaleSubito(ini);
    s.usaStampaSettori = GetUsaStampaSettori(ini);
    return s;
}
