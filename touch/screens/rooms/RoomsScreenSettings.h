#pragma once

#include <QDate>
#include <QString>
#include <functional>

class ProgramIni;

// The settings the rooms screen reads when it is created.
struct RoomsScreenSettings {
    bool risoluzione800x600 = false; // [Generale] Risoluzione800x600
    bool gestionePrenotazioni = false; // [Prenotazioni] GestionePrenotazioni
    bool documentoInSala = false; // [Generale] DocumentoInSala
    int tipoDocumento = 0; // [Generale] TipoDocumento
    QString pulsanteDiInizio = QStringLiteral("Conto"); // [Generale] PulsanteDiInizio
    int gestioneUtente = 0; // [Generale] GestioneUtente
    bool gestioneVendita = false; // [Generale] GestioneVendita
    bool pulisciSale = false; // [Generale] PulisciSale
    int idSalaAsporto = 0; // [Generale] IdSalaAsporto
    // Read at the moment they are needed (a change made meanwhile is seen): the back-office
    // [Vendita] DataMenu when the menu date is chosen, [Generale] VisualizzaHintTavolo when
    // the pointer enters a table. Unset: no date, no hint.
    std::function<QDate()> dataMenu;
    std::function<bool()> visualizzaHintTavolo;

    // From the program's INI files.
    static RoomsScreenSettings FromIni(ProgramIni &ini);
};
