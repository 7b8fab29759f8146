#pragma once

class Database;
class Dataset;

// Prices of the lines the handheld import writes and the totals of their open
// order header (TempVenditat), as the handheld server computes them.
class PrezziComanda {
public:
    explicit PrezziComanda(Database &db);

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
    double maggiorazioneServizio();
    bool gestioneSale() const;

    Database &m_db;
};
