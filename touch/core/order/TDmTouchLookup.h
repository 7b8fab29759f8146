#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

class Database;
class TouchOrderSettings;

// Descriptions, prices, VAT rates, variant multipliers, points and goods classes of
// order elements, read from the master tables of the main database (CUVORO). Every
// look-up is one read of the current data; a missing row gives the stated default.
// Element kinds: 1 article, 2 variant, 3 message, 4 set menu (MenuT, text IDs).
class TDmTouchLookup : public QObject {
    Q_OBJECT
public:
    TDmTouchLookup(Database *cuvoro, const TouchOrderSettings &settings, QObject *parent = nullptr);

    // The rooms screen's current price list (0 without a rooms screen) and its
    // menu-of-the-day date.
    void SetListino(int listino) { m_listino = listino; }
    int Listino() const { return m_listino; }
    void SetDataMenu(const QDate &date) { m_dataMenu = date; }
    QDate DataMenu() const { return m_dataMenu; }

    // DESCRIZIONE of the element; "..." when not found; empty for another kind.
    QString GetDescrizioneElemento(int kind, const QString &code) const;
    // Order types 0 and 1 by price list, counter sale and menu of the day; 2 take-away
    // (the counter-sale customer's ArtCli price); others 0.
    double GetPrezzoElemento(
        int kind, const QString &code, int orderType, bool menuDelGiorno, bool venditaBanco) const;
    double GetIvaElemento(int kind, const QString &code) const;
    double GetFattoreMoltVariante(int kind, const QString &id) const;
    // Points only with [Personalizzazioni] GestionePunti, read once per opened order
    // (see RileggiImpostazioni).
    int GetPuntiArticolo(const QString &code) const;
    // What a new line of an element takes from the master tables: the same values as
    // GetDescrizioneElemento, GetPrezzoElemento, GetIvaElemento, GetFattoreMoltVariante
    // and GetPuntiArticolo (articles only), in one read for an article or a variant.
    struct DatiElemento {
        QString descrizione;
        double prezzo = 0;
        double iva = 0;
        double fattore = 1;
        int punti = 0;
    };
    DatiElemento GetDatiElemento(
        int kind, const QString &code, int orderType, bool menuDelGiorno, bool venditaBanco) const;
    // The settings read once per order are read again at the next use: called when an
    // order is opened or emptied.
    void RileggiImpostazioni() { m_gestionePunti.reset(); }
    QString GetClasseMerceologica(const QString &code) const;
    // Null when not found.
    QVariant LookupDescrizioneArticolo(int id) const;
    QVariant LookupDescrizioneVariante(int id) const;
    QVariant LookupRagioneSocialeCliente(int id) const;
    // Whether the message empties the order line (T_messaggi.FL_CANCELLA "S"); false when
    // not found.
    bool IsMessaggioCancella(int id) const;

private:
    // The first column of the first row, null when there is none.
    QVariant scalar(const QString &sql, const QVariantMap &params) const;
    // The article's own prices, when its row was already read.
    struct PrezziArticolo {
        QVariant standard;
        QVariant unitarioUc;
    };
    double prezzoArticolo(int article, int orderType, bool menuDelGiorno, bool venditaBanco,
        const PrezziArticolo *letti = nullptr) const;
    bool gestionePunti() const;
    // PUNTI of an article as points: whole numbers only.
    static int punti(const QVariant &v);

    Database *m_db;
    const TouchOrderSettings &m_settings;
    int m_listino = 0;
    QDate m_dataMenu;
    mutable std::optional<bool> m_gestionePunti;
};
