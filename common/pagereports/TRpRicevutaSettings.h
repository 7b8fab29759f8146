#pragma once

class IniFile;

// The layout settings of the page-printer receipts, section [Stampe documenti vendita]
// of the back-office INI, read at each print. Positions and margins in millimetres.
struct TRpRicevutaSettings {
    bool StampaDescriRicevutaInDoc = true;
    bool StampaDescriFatturaInDoc = true;
    double TopMargin = 0;
    double BottomMargin = 0;
    double LeftMargin = 0;
    double RightMargin = 0;
    // A5: added to the left position of every item of the right-hand copy.
    double LeftSecond = 0;
    // "PERS1" only.
    bool StampaPrezziUnitari = true;
    double DistQta = 3;
    double DistDescri = 6;
    double DistValPrezzo = 30;
    double DistValImporto = 39;
    double DistTotale = 20;
    double DistIntestaPrimo = 27;
    double DistIntestaSecondo = 35;

    // A value that is not a number gives the default.
    static TRpRicevutaSettings read(const IniFile &backOfficeIni);
};
