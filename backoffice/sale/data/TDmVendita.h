#pragma once

#include "TableStates.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <memory>

class Database;
class Dataset;
class Table;

// The data of the back office's counter sale and of its rooms-and-tables view: a table's
// state from its open order, covers, the open-order checks and the reset of every room,
// the look-ups of the lines grid, the price of a line for the sale's price list and the
// deletes of an operation's work rows.
//
// It also owns ContoPers(), the sale's second connection on the same data: the sale form's
// order datasets lie on it. No transaction stays open on it while the cashier works; a
// bill type that must be undoable keeps a snapshot and commits each step.
//
// Every statement that fails reaches the caller as DbError: a caller that deletes the work
// rows of an operation, or counts its printed parts, stops on a failure instead of reading
// nothing as "done" or as 0.
class TDmVendita : public QObject {
    Q_OBJECT
public:
    struct Settings {
        // [Vendita] UtilizzoPrezzoSt: the standard price, not the customer's price list.
        bool utilizzoPrezzoSt = true;
    };

    // db: the main database (CUVOMATEURO). Opens the second connection and the module's
    // tables; throws DbError when they cannot be opened.
    TDmVendita(Database *db, Settings settings, QObject *parent = nullptr);
    ~TDmVendita() override;

    Database &database() const { return *m_db; }
    // The second connection on the same data (the sale form's order datasets).
    Database &ContoPers() const { return *m_contoPers; }
    const Settings &settings() const { return m_settings; }

    // Tables and orders.
    bool TavoloInComanda(int tavolo);
    // The last open-order header of the table in key order; 0 and 0 without one.
    void GetIdOpTavolo(int tavolo, int &progressivo, int &frazionamento);
    // The operation the T_tavolo row names; -1 and -1 without the row.
    void GetOpTavolo(int tavolo, int &progressivo, int &frazionamento);
    // Marks the table from its open order: "T" when a line's article frees the table,
    // else "C", with the covers of part 0. An order without lines leaves the row as it is
    // and gives Tutti (no letter).
    TableState OccupaTavolo(int tavolo, int &coperti);
    // Frees the table: "U" for a joined table (its join fields kept), else "L".
    TableState LiberaTavolo(int tavolo, int &coperti);
    bool TavoloUnito(int tavolo);
    // Whether the operation has lines; keeps them for ArticoliFineInComanda.
    bool ComandaConRighe(int progressivo);
    // A line read by ComandaConRighe whose article frees the table (FLAGLT "S").
    bool ArticoliFineInComanda();
    QString GetFlagLTArticolo(int articolo);
    bool EsistonoComandeAperte();
    // Every room back to free and the four open-order tables emptied, for every till, in
    // one transaction.
    void RipristinaSale();
    void DefaultTavoli();
    // tabella: one of the open-order tables (TEMPVENDITAT, TEMPVENDITAD, W_MESSAGGI,
    // W_VARIANTI, any case); another name is refused.
    void DeleteComandeAperte(const QString &tabella);
    // The operation's rows (every part) of an open-order table.
    void DeleteTemp(const QString &tabella, int progressivo);
    // Parts of the operation already closed with a document other than a test bill.
    int GetDocumentiStampati(int progressivo);
    int GetNrRecordDaEsportare(int progressivo, int frazionamento);
    int GetNrCopertiComanda(int progressivo, int frazionamento);
    int GetNrCopertiConto(int progressivo, int frazionamento);
    // ID_MENU of the badge; empty without the badge.
    QString GetMenuBadge(int badge);

    // The table's number, with "/" and its alternative name when it has one.
    QString GetIdTavoloCompleto(int tavolo);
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
    // A closed sale's header exists (Venditat, by key).
    bool EsisteVenditaChiusa(int progressivo, int frazionamento);
    // The highest operation of the till printed with a document; 0 without one.
    int UltimaOpStampataCassa(int cassa);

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
    bool PrezzoRigaVariato(int progressivo, int frazionamento, int riga);
    bool PrezzoVarianteVariato(int progressivo, int frazionamento, int riga, int variante);
    bool EsisteVarianteRiga(int progressivo, int frazionamento, int riga, int variante);
    bool EsisteMessaggioRiga(int progressivo, int frazionamento, int riga, int messaggio);

    // Writers on a row the caller holds.
    void SetDescrizioneArticolo(Dataset &ds);
    void SetDescrizioneVariante(Dataset &ds);
    void SetDescrizioneMessaggio(Dataset &ds);
    void SetPrezzoVariante(Dataset &ds);
    static void SetPrezzoVariato(Dataset &ds);
    static void SetFlagPrezzoVariato(Dataset &ds, const QString &flag);
    static void SetIdVariante(Dataset &ds, int id);
    static void SetIdMessaggio(Dataset &ds, int id);
    static void SetChiaveRiga(Dataset &ds, int progressivo, int frazionamento, int riga);
    static void SetFlagVariantiMessaggi(Dataset &ds, const QString &flag);
    void AggiornaPrezzoRiga(
        Dataset &ds, int progressivo, int frazionamento, int riga, int listino, int articolo);

    // Variants of a line and of a part (TtWVarianti ranged).
    void FiltraVariantiRiga(int progressivo, int frazionamento, int riga);
    void FiltraVariantiConto(int progressivo, int frazionamento);
    double GetTotaleVariantiRiga(int progressivo, int frazionamento, int riga);
    // The source line's variants copied to the target line, in one transaction (joining the
    // caller's when it has one).
    void CopiaVariantiScalare(int fraz, int riga, int frazSorg, int rigaSorg, int progressivo);
    // tabella: "W_Varianti", "W_Messaggi" or "M_Varianti"; on the second connection.
    void DeleteVariantiMessaggi(
        const QString &tabella, int progressivo, int frazionamento, int riga);
    void DeleteVariantiMessaggiConteggi(const QString &tabella, int progressivo, int frazionamento);

    // The article's price for the sale: the standard price with UtilizzoPrezzoSt, else
    // the price of the price list in ArtCli; 0 without the row.
    double GetPrezzoArticoloCliente(int listino, int articolo);

    Table &TtWVarianti() const { return *m_ttWVarianti; }

    // Narrows a table to the rows whose key fields equal the numbers given (read with SQL,
    // open or closed): the open and closed sale tables are never read whole.
    static void FiltraChiave(Table &t, const QStringList &campi, const QList<int> &valori);
    Table &TtWVariantiScalare() const { return *m_ttWVariantiScalare; }

private:
    QVariant scalar(const QString &sql, const QVariantMap &params) const;
    QVariant cliente(const QString &field) const;
    void deleteFrom(Database &db, const QString &tabella, const QStringList &allowed,
        const QString &where, const QVariantMap &params);

    Database *m_db;
    std::unique_ptr<Database> m_contoPers;
    Settings m_settings;
    Table *m_ttWVarianti;
    Table *m_ttWVariantiScalare;
    // The lines' articles read by ComandaConRighe.
    QList<int> m_articoliComanda;
};
