#pragma once

#include "NestedScope.h"

#include <QDateTime>
#include <QHash>
#include <optional>

class Database;
class Dataset;
class ProgramIni;

// Prices of the lines the handheld import writes and the totals of their open
// order header (TempVenditat), as the handheld server computes them.
class PrezziComanda {
public:
    // The settings are read from the run's INI files (not owned).
    PrezziComanda(Database &db, ProgramIni &settings);

    // While one lives, the price settings (the INI's price list and standard
    // price switch, the menu-of-the-day date), each article's standard price
    // and the service surcharge are read once, for all the lines of one order
    // (or of a group of orders), instead of once per line.
    class Ordine : public NestedScope {
    public:
        explicit Ordine(PrezziComanda &prezzi);
    };

    // Unit price of an article before the variant factor, for the header's
    // price list: the customer price list (ArtCli) when [Vendita]
    // UtilizzoPrezzoSt is off; otherwise the menu-of-the-day price, else the
    // [Vendita] Listino price, else the standard price of Tab_arti.
    double GetPrezzoArticolo(int listino, int articolo);
    // The A_MenuD_GG price of the article on the menu-of-the-day date; false
    // when there is no date or no row.
    bool GetPrezzoMenuGiorno(int articolo, double *prezzo);

    // Recomputes the header on which testata stands (amount, surcharge, net,
    // subtotal, cash, change) from its TempVenditad lines and their W_Varianti,
    // and posts it.
    void CalcolaTotali(Dataset &testata);

private:
    double lordoComanda(const QVariantMap &chiave);
    struct Impostazioni {
        bool prezzoStandard = true;
        int listino = 0;
        bool menuTrovato = false;
        QDateTime dataMenu;
        // Tab_arti's standard price of the articles met so far, and the
        // service surcharge of the parameter row once read.
        QHash<int, double> prezziStandard;
        std::optional<double> maggiorazione;
    };
    Impostazioni impostazioni() const;
    double maggiorazioneServizio();
    bool gestioneSale() const;

    Database &m_db;
    ProgramIni &m_settings;
    // While an Ordine lives: the settings it read.
    bool m_nellOrdine = false;
    std::optional<Impostazioni> m_ordine;
};
