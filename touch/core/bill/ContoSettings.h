#pragma once

#include <QString>

class ProgramIni;

// The settings the bill window and its dialogs read, taken once when the bill opens.
struct ContoSettings {
    // Sale INI, [Generale]
    bool gestioneSale = false;
    bool calcolaMancia = false;
    bool risoluzione800x600 = false;
    bool gestioneBanchetti = false;
    bool visualizzaScontrino = true;
    bool confermaChiusura = false;
    bool controllaCPNonPagati = false;
    double minBuono = 0;
    int clienteImpostabile = 0;
    bool stampaBuonoConsumazione = false;
    int ticketPerTagli = 0;
    // Sale INI, [Esportazione], [Hotel], [Debug]
    int articoloBuono = 0;
    bool gestioneHotelSemplificata = false;
    bool debugScrivi = false;
    // Back-office INI, [Personalizzazioni]
    int clienteBuono = 0;
    bool gestionePunti = false;
    // Back-office INI, [Badge]
    bool strutturaFromArchivi = false;
    QString startCharControl;
    QString endCharControl;
    int numeroChar = 0;
    // Sale INI, [Generale]: the searches the bill opens
    bool ricercaPerContenuto = false;
    int altezzaRigaCliente = 20;

    // The values of the touch program's INI files.
    static ContoSettings FromIni(ProgramIni &ini);
};
