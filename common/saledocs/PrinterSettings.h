#pragma once

#include <QByteArray>
#include <QString>

// The decoded control codes of a printer model (a Stampanti row).
struct PrinterModelCodes {
    QByteArray PRIMARIGA;
    // SSALTO as stored and decoded; no document sends it.
    QString SSALTO_TEXT;
    QByteArray SSALTO;
    QByteArray SESPANSO;
    QByteArray NESPANSO;
    QByteArray SCOMPRESSO;
    QByteArray NCOMPRESSO;
    QByteArray SGRASSETTO;
    QByteArray SPAGINA;
    QByteArray SCARRELLO;
    QByteArray SREVERSE;
    QByteArray STAGLIO;
    QByteArray SAVANZA;
    QByteArray SCASSETTO;
    QByteArray PAPERDETECTORS;
    // PAPERDETECTORS followed by the byte of EscSensoreCarta's bits, and by a zero byte.
    QByteArray paperSensorOn;
    QByteArray paperSensorOff;
};

// The settings of one text printer of the sale documents: [Stampe documenti vendita]
// (documents printer) or [Stampe vendita CP] (bill printer) of the back-office INI, and
// its model's codes. Columns count from 1 after the left margin.
struct PrinterSettings {
    int CodStampante = 1;
    QString PortaStampante;
    int BaudRate = 9600;
    QString DataBits = QStringLiteral("da8");
    QString Parity = QStringLiteral("paNone");
    int MargineAlto = 20;
    int MargineSinistro = 11;
    int NumeroRigheTesto = 32;
    int NumeroRighePP = 10;
    bool StampaIntesta = true;
    bool StampaCameriereTav = true;
    bool StampaPrezziUnitari = true;
    int DistIntesta = 27;
    int DistIntestaPrimo = 27;
    int DistIntestaSecondo = 35;
    int DistDescri = 6;
    int DistQta = 3;
    int DistValPrezzo = 30;
    int DistValImporto = 39;
    int DistTotale = 20;
    // Documents printer only (read from its record whichever printer prints).
    int DistImpon = 18;
    bool RitornoStampa = true;
    QString EscSensoreCarta;
    bool ModuloContinuo = false;
    QString Personalizzazione;
    bool StampaImportoProcapite = false;
    bool StampaOraDoc = true;
    bool StampaMancia = true;
    // Documents printer only.
    bool StampaDescriRicevutaInDoc = true;
    bool StampaDescriFatturaInDoc = true;
    bool StampaIntestaCliente = true;
    bool StampaRichiestaFiscale = true;
    bool StampaProgressivo = true;
    int StampaPreintesta = 0;

    PrinterModelCodes codes;
    // Milliseconds between two lines of a paced document.
    int pacingInterval = 150;
    // The port leads to a printer.
    bool ready = false;
    // Why the printer cannot print (its model is missing); empty when it can.
    QString configurationError;

    // Continuous form of the "CUSTOM" layout.
    bool customForm() const;
};
