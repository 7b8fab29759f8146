#pragma once

#include "TouchMessageKind.h"

#include <QString>

class ProgramIni;

// What the reprint module needs from the program: the settings it reads, the device
// that puts a reprinted document out and the questions it asks. Tests script them.

struct RistampaSettings {
    bool gestionePunti = false; // [Personalizzazioni] GestionePunti
    bool ricevutaInStampante = false; // [Generale] RicevutaInStampante
    bool stampaConTimer = true; // [Stampe documenti vendita] StampaConTimer
    QString personalizzazione; // [Stampe documenti vendita] Personalizzazione
    bool risoluzione800x600 = false; // [Generale] Risoluzione800x600
    bool ricercaPerContenuto = false; // [Generale] RicercaPerContenuto
    int altezzaRigaCliente = 20; // [Generale] AltezzaRigaCliente

    static RistampaSettings FromIni(ProgramIni &ini);
};

// Loyalty figures printed with a reprinted document.
struct RistampaPunti {
    bool gestionePunti = false; // the points block is printed at all
    double precedente = 0; // balance before the sale
    double guadagnati = 0;
    double spesi = 0;
};

class RistampaOutput {
public:
    virtual ~RistampaOutput() = default;
    // The two lines on the customer pole display (nothing when none is configured).
    virtual void ShowTotals(const QString &riga1, const QString &riga2) = 0;
    // The page-printer receipt: layout "PERS1" or "A5".
    virtual void PrintPageReceipt(const QString &layout, int numero, int frazionamento) = 0;
    // The serial document on the document printer: paced by the printer's timer
    // (conTimer) or sent a page at a time, asking for a new sheet between pages.
    virtual void PrintSerialDocument(
        int numero, int frazionamento, const RistampaPunti &punti, bool conTimer)
        = 0;
    // A document is still going out.
    virtual bool Printing() const = 0;
};

class RistampaUi {
public:
    virtual ~RistampaUi() = default;
    // The touch message box; answers mrOk ("Ok") or mrNo ("Annulla").
    virtual ModalResult ShowMessage(TouchMessageKind kind, const QString &text) = 0;
    virtual void Beep() = 0;
};
