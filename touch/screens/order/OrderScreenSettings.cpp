#include "OrderScreenSettings.h"

#include "TouchIni.h"
#include "UApplication.h"

OrderScreenSettings OrderScreenSettings::FromIni()
{
    using namespace TouchIni;
    OrderScreenSettings s;
    s.gestioneSale = GetGestioneSale();
    s.gestioneUtente = GetGestioneUtente();
    s.visualizzaBtnGiacenza = GetVisualizzaBtnGiacenza();
    s.windowsBarVisible = GetWindowsBarVisible();
    s.ricercaVarianti = GetRicercaVarianti();
    s.documentoInComanda = GetDocumentoInComanda();
    s.tipoDocumento = GetTipoDocumento();
    s.risoluzione800x600 = GetRisoluzione800x600();
    s.btnCameriere = GetBtnCameriere();
    s.visualizzaDataOra = GetVisualizzaDataOra();
    s.visualizzaCalcolatrice = GetVisualizzaCalcolatrice();
    s.btnAperturaCassetto = GetBtnAperturaCassetto();
    s.btnRaggruppaComanda = GetBtnRaggruppaComanda();
    s.gestioneBanchetti = GetGestioneBanchetti();
    s.categoriaRicerca = GetCategoriaRicerca();
    s.driverCassa = GetDriverCassa();
    s.pathPrgStampa = GetPathPrgStampa();
    s.viewTempi = GetViewTempi();
    s.tempoLimiteUltimaOrdinazione = GetTempoLimiteUltimaOrdinazione();
    s.modificaPrezzi = GetModificaPrezzi();
    s.gestioneGiacenza = GetGestioneGiacenza();
    s.salvaSondeo = GetSalvaSondeo();
    s.codicePrimoArticolo = GetCodicePrimoArticolo();
    s.nrArticoli = GetNrArticoli();
    s.visualizzaTotaleSubito = GetVisualizzaTotaleSubito();
    s.usaStampaSettori = GetUsaStampaSettori(TouchProgramIni());
    return s;
}
