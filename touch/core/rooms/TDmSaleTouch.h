#pragma once

#include "TableMoves.h"
#include "TableStates.h"
#include "TavoliWatch.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

class Database;
class Table;
class TDmModificaTavolo;
class TouchRoomsUi;

// One line of an open order to move to another table: its RIGA in the source order
// and the quantity to move (the whole QTAORDINATA or a part of it).
struct RigaDaSpostare {
    int riga = 0;
    double quantita = 0;
};

// The rooms data module: the table operations of the rooms screen that work on the
// shared tables of CUVORO rather than on the order being edited (join, split off,
// moving order lines, repeating a table's last bill, parking, clearing the rooms)
// and the queries the rooms screen, the move dialog and the split-bill form read.
//
// Every operation that writes more than one row runs in one transaction of CUVORO,
// or inside the caller's when one is open: a failure in the middle leaves the
// tables and the orders as they were, and the failure reaches the caller (DbError).
// The queries raise theirs too: a count or a look-up that cannot be read is never
// taken for 0 or for "none". Refusals are EUnione (and EProgComanda when no operation
// number can be had), raised before the first write. Table rows are written with bound
// values only, on a fixed list of T_tavolo columns (another name is a RefusedError).
//
// The callers hold the table lock where the operation needs it (join, move).
class TDmSaleTouch : public QObject {
    Q_OBJECT
public:
    // cuvo: the sale database (CUVORO); numeri: the numbering unit (same connection, or
    // used when the caller holds no transaction); cassa: the till ([Vendita] Cassa).
    TDmSaleTouch(Database &cuvo, TDmModificaTavolo &numeri, int cassa, TouchRoomsUi &ui,
        QObject *parent = nullptr);
    ~TDmSaleTouch() override;

    // ---- datasets read by the screens
    // A_MenuT_GG by DT_VALIDITA (menu-date search; FindMenuGiorno positions it).
    Table &TtMenuTGG() const;
    // T_tavolo by ID_SALA; ID.
    Table &TtTavoloPercSala() const;
    // TempVenditad lines of one order (FiltraArticoliComanda ranges it) and the
    // W_Varianti rows of its current line.
    Table &TtArticoliComanda() const;
    Table &TtVariantiArtComanda() const;

    // Runs work in one transaction of CUVORO, or inside the caller's when open; a
    // failure rolls back (when the transaction is ours) and is raised again.
    void Transazione(const std::function<void()> &work);

    // ---- table rows
    // T_tavolo columns and values (a null QVariant writes NULL). Only the columns of
    // T_tavolo are taken: another name raises RefusedError before anything runs. False
    // when the statement failed, its reason in the log: the row keeps its values and the
    // caller tells the operator.
    [[nodiscard]] bool UpdateTavolo(const QVariantMap &valori, int tavolo);
    // The values that set a table free (FL_STATO "L", no operation, fraction or covers,
    // the five handheld flags "S").
    static QVariantMap ValoriTavoloLibero();
    // FL_P1 to FL_P5 "S".
    static QVariantMap ValoriFlagPalmari();
    // The columns UpdateTavolo accepts.
    static QStringList ColonneTavolo();

    // ---- join, split off
    // Joins source onto destination (merging their open orders when both have one).
    // A refusal sets refused and raises EUnione.
    void UnisciTavoli(bool &refused, int destinazione, int sorgente);
    // Splits tavolo off the join whose main table is principale.
    void DividiTavolo(int tavolo, int principale);
    int GetTavoloPrincipale(int tavolo);
    bool HasTavoliUniti(int tavolo);
    // Divides the tables joined to tavolo: each becomes free ("L", no join) and tavolo
    // loses its joined seats, in one transaction. Gives the freed tables, in ID order
    // (none: nothing changes).
    QList<int> DividiTavoliUniti(int tavolo);
    // "Tavoli uniti al nr. " + name + ": \n\r" + the names; empty when not joined.
    void GetDescrizioneTavoliUniti(int tavolo, QString &testo);

    // ---- order lines
    // Moves quantita of one source line into the destination order (adding to an equal
    // line, else as a new last line with its variants and messages); with togli the
    // source line loses the quantity (and is deleted when all of it moved).
    void UnisciRigaComanda(int opDestinazione, int frazDestinazione, bool togli,
        const QString &flRecordEsportato, const QString &descrizione, double prezzoUnitario,
        double quantita, double nrTransazione, int articolo, int rigaSorgente, int frazSorgente,
        int opSorgente);
    // RIGA 1..n in RIGA order, variants and messages following their line.
    void RinumeraRigheComanda(int operazione, int frazionamento);
    // IMPORTO, IMPORTONETTO, IMPCONTANTI and SUBTOTALE = sum of QTAORDINATA x PREZZOUNITARIO.
    void AggiornaTotaliComanda(int frazionamento, int operazione);
    // The open order's header, lines, variants and messages (one transaction). False on
    // failure, its reason in the log; nothing is deleted then.
    [[nodiscard]] bool DeleteComanda(int frazionamento, int operazione);
    // One of TEMPVENDITAT, TEMPVENDITAD, W_VARIANTI, W_MESSAGGI (any other name raises
    // RefusedError); false when the statement failed, its reason in the log.
    [[nodiscard]] bool DeleteRigheComanda(
        const QString &tabella, int frazionamento, int operazione);
    // Deletes the order and sets the table free, in one transaction (DbError on failure).
    void LiberaTavoloComanda(int operazione, int frazionamento, int tavolo);
    // EUnione when the order's header has a TIPOCONTO other than "NO".
    void ControlTipoConteggio(int operazione, int frazionamento);
    bool SubSetDettaglioComanda(int frazionamento, int operazione);

    // The data part of the move dialog: moves the lines (in RIGA order) of the source
    // table's order to the destination table's, then renumbers, recomputes totals and
    // writes both table rows. Moving every line to a table without an order hands it the
    // whole order with its number and waiter. Raises EUnione when the destination order
    // is being counted, EProgComanda when a new order gets no number; DbError on a failure.
    void SpostaComanda(int sorgente, int destinazione, const std::vector<RigaDaSpostare> &righe);

    // ---- queries of a table and its order
    // All 0 (Libero) when the table has no row.
    void GetDatiTavolo(int &frazionamento, int &operazione, int tavolo, TableState &stato,
        int &postiUnione, int &posti);
    // -1 and -1 when the table has no row.
    void GetOperazioneTavolo(int tavolo, int &operazione, int &frazionamento);
    bool FiltraArticoliComanda(int operazione, int frazionamento);
    // Null when the order has no header.
    QDateTime GetDataInserimentoComanda(int frazionamento, int operazione);
    int GetCameriereComanda(int operazione, int frazionamento);
    // "C", or "T" when a line of the operation has an article that frees the table.
    void GetStatoComanda(int operazione, int frazionamento, QString &stato, int tavolo);
    // Covers of an order: quantity of the table's cover article (else the parameter row's).
    int GetNrCopertiComanda(int operazione, int frazionamento, int tavolo);
    // EUnione prefisso + table + " inesistente o non presente in sala!" when missing or no room.
    int GetSalaTavolo(const QString &prefisso, int tavolo);
    // -1 when the table has no row; null reads 0.
    int GetNrPostiUnione(int tavolo);
    int GetNrPosti(int tavolo);
    // The state of every table (a map's periodic look, TavoliWatch): one row a table.
    // Throws DbError.
    QList<StatoTavolo> StatiTavoli();
    // ID_ALTERNATIVO when not empty, else the ID as text.
    void GetNomeTavolo(int tavolo, QString &nome);

    // ---- repeat, park, clear
    // The table's last closed bill (0 and 0 when none; DbError when it cannot be read).
    void GetUltimaComandaTavolo(int &operazione, int &frazionamento, int tavolo);
    // Copies the closed bill as a new open order; operazione receives the new number.
    // False when there is no such bill; EProgComanda when no number can be had.
    bool RipetiComanda(int &operazione, int frazionamento);
    bool IsTavoloParcheggiato(int tavolo);
    void SetTavoloParcheggiato(bool parcheggiato, int tavolo);
    bool ExistComandeAperte();
    // Every table free, every open order and T_Errors row gone, in one transaction.
    void PulisciSale();

    // ---- rooms; each count raises DbError when it cannot be read
    int GetNrTavoliSala(int sala);
    int GetNrTavoliOccupatiSala(int sala);
    int GetNrTavoliSalaErrori(int sala);
    int GetNrTavoliContoSala(int sala);
    int GetClienteVenditaBanco();

    // ---- menu of the day
    bool ExistMenuGiorno();
    bool FindMenuGiorno(const QDate &data);

private:
    // A table's row as a join or a move reads it (GetDatiTavolo).
    struct DatiTavolo {
        int tavolo = 0;
        int frazionamento = 0;
        int operazione = 0;
        TableState stato = TableState::Libero;
        int postiUnione = 0;
        int posti = 0;
    };
    struct Spostamento;

    DatiTavolo datiTavolo(int tavolo);
    void updateTavolo(const QVariantMap &valori, int tavolo);
    void deleteRighe(const QString &tabella, int frazionamento, int operazione);
    void deleteComanda(int frazionamento, int operazione);
    // EUnione with the text of a join that is refused; nothing for one that goes ahead.
    void rifiutaUnione(TableMoves::Unione unione, const DatiTavolo &st, const DatiTavolo &d);
    void aggiornaUnione(const DatiTavolo &st, const DatiTavolo &d);
    void unisciComande(const DatiTavolo &st, const DatiTavolo &d);
    Spostamento pianificaSpostamento(
        int sorgente, int destinazione, const std::vector<RigaDaSpostare> &righe);
    void liberaSorgenteSpostata(const Spostamento &m);
    void scriviTestataSpostata(const Spostamento &m);
    void spostaRighe(const Spostamento &m);
    void aggiornaSorgenteSpostata(const Spostamento &m);
    // The table row of an order: its number, state letter, covers and handheld flags.
    void scriviTavoloComanda(
        int tavolo, int operazione, int frazionamento, int frazionamentoTavolo);
    int articoloCoperto(int tavolo);
    QString nomeTavolo(int tavolo);
    int countQuery(const QString &sql, const QVariantMap &params);
    void rinumera(int operazione, int frazionamento);
    void aggiornaTotali(int frazionamento, int operazione);

    Database &m_cuvo;
    TDmModificaTavolo &m_numeri;
    int m_cassa;
    TouchRoomsUi &m_ui;
    std::unique_ptr<Table> m_menuTGG;
    std::unique_ptr<Table> m_tavoloPercSala;
    std::unique_ptr<Table> m_articoliComanda;
    std::unique_ptr<Table> m_variantiArtComanda;
};
