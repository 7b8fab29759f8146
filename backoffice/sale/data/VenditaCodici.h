#pragma once

#include "VenditaConnessioni.h"

#include <QList>
#include <QPair>
#include <QString>

// The codes the counter sale decodes and looks up: the header's codes, the articles of a
// product group, the venue's flags, the articles, variants and messages by ID, and the
// price of an article for the sale's price list.
class VenditaCodici : public VenditaConnessioni {
public:
    VenditaCodici(Database *db, Settings settings);

    // DESCRIZIONE in lower case of the row of MenuT, LegameCM, T_operatore or Tab_cli with
    // that ID;
    // "...." for an empty or "0" code or a missing row.
    QString DecodificaCodice(const QString &tabella, const QString &codice);
    // The articles of the product group a link code of LegameCM stands for, in group and
    // code order (ID and DESCRIZIONE); descrizione: the link's DESCRIZIONE ("" without it).
    QList<QPair<int, QString>> ArticoliCategoria(const QString &legame, QString &descrizione);
    // The last code of a product group: a group (multiple of 10000) spans its sub-groups
    // and their articles, a sub-group (multiple of 100) its articles, any other code itself.
    static QString CodiceSuperiore(const QString &gruppo);

    // Venue flags (Cliente row ID 1, read now).
    bool MostraVariantiMessaggi();
    bool EsportaComandaAbilitata();
    int GetCodiceCoperto();
    // CLIENTEVENDITABANCO and PC_MAGG_SERVIZIO of the venue (0 without the row).
    int GetClienteVenditaBanco();
    double GetMaggiorazioneServizio();

    // Look-ups by ID; a missing key gives false, "" or 0.
    bool EsisteArticolo(int id);
    bool EsisteVariante(int id);
    bool EsisteMessaggio(int id);
    QString GetDescrizioneArticolo(int id);
    QString GetDescrizioneVariante(int id);
    QString GetDescrizioneMessaggio(int id);
    double GetPrezzoVariante(int id);
    // FL_MODIFICABILE "S" of a variant (tabella "T_varianti") or a message ("T_messaggi").
    bool IsModificabile(const QString &tabella, int id);
    bool ArticoloModificabile(int id);

    // The article's price for the sale: the standard price with UtilizzoPrezzoSt, else
    // the price of the price list in ArtCli; 0 without the row.
    double GetPrezzoArticoloCliente(int listino, int articolo);
};
