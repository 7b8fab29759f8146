#pragma once

#include <QString>

class ProgramIni;

// The settings the order-entry screen reads when it is created. FromIni reads them
// through the touch program's getters; tests set the fields directly.
struct OrderScreenSettings {
    // Sale INI, [Generale]
    bool gestioneSale = false;
    int gestioneUtente = 0;
    bool visualizzaBtnGiacenza = false;
    bool windowsBarVisible = false;
    bool ricercaVarianti = false;
    bool documentoInComanda = false;
    int tipoDocumento = 1;
    bool risoluzione800x600 = false;
    bool btnCameriere = true;
    bool visualizzaDataOra = false;
    bool visualizzaCalcolatrice = false;
    int btnAperturaCassetto = 0;
    bool btnRaggruppaComanda = false;
    bool gestioneBanchetti = false;
    QString categoriaRicerca = QStringLiteral("1");
    // Sale INI, [Scontrino]
    int driverCassa = 0;
    QString pathPrgStampa;
    // Sale INI, [Tempi Ordinazione]
    bool viewTempi = false;
    QString tempoLimiteUltimaOrdinazione = QStringLiteral("01.00.00");
    // Back-office INI
    bool modificaPrezzi = true; // [Vendita]
    bool gestioneGiacenza = false; // [Personalizzazioni]
    bool salvaSondeo = false; // [Personalizzazioni]
    int codicePrimoArticolo = 0; // [Menu del giorno]
    int nrArticoli = 0; // [Menu del giorno]
    bool visualizzaTotaleSubito = false; // [Display Cliente]
    bool usaStampaSettori = false; // [Stampa Settori]

    static OrderScreenSettings FromIni(ProgramIni &ini);
};
