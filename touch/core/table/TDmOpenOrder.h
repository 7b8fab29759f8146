#pragma once

#include "OrderRecords.h"
#include "TouchOrderStore.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

class Database;
class ProgramIni;
class Dataset;
class TDmModificaTavolo;
class TDmTouchLookup;
class TDmTouchTables;

// The line of an order-screen row (M_COMANDA_TOUCH) as the open and the closed sale lines
// (TempVenditad, Venditad) take it: ARTICOLO, QTAORDINATA, PREZZOUNITARIO, IVA,
// DESCRIZIONE, FL_RECORDESPORTATO, NR_FATT_MOLT, CT_CAMERIERE, DT_ORDINAZIONE, and
// NR_QTAEVASA and DT_EVASIONE when they are set. The caller adds the key and the stamp.
QVariantMap ValoriRigaComanda(const QSqlRecord &r);

// A table's open order between visits: TempVenditat (header), TempVenditad (lines),
// W_Varianti and W_Messaggi under the operation number with FRAZIONAMENTO 0, moved to and
// from the order being edited (M_COMANDA_TOUCH of TDmTouchTables).
//
// Every save, park and delete runs in one transaction of the sale database, so a failure
// in the middle leaves the previous order whole. The caller holds the table lock.
class TDmOpenOrder : public TouchOrderStore {
public:
    // cuvo: the sale database (CUVORO); numeri: the shared numbering and lock unit over it;
    // cassa: the till ([Vendita] Cassa); ini: the INI files of the run (not owned), which
    // the default setting readers below read.
    TDmOpenOrder(ProgramIni &ini, TDmTouchTables &dm, TDmTouchLookup &lookup, Database &cuvo,
        TDmModificaTavolo &numeri, int cassa);

    // Loads the table's open order into the work table and the bill, after taking over
    // the lines the handheld server left in T_Errors (modified becomes true then).
    void CaricaComandaTavolo(TFieldsVenditat &bill, int &course, int tavolo, bool &modified);
    // Appends the lines, variants and messages of an open order to the work table.
    void CaricaRigheComanda(int operazione, int &course);
    // Copies the header (operazione, 0) into the bill; false when there is none.
    bool GetDatiTestata(TFieldsVenditat &bill, int operazione);

    // Rewrites the open order from the work table and updates the table row; stato gets
    // the table's new state letter. bill.PROGRESSIVO receives the operation number.
    // Throws ESalvaComanda or DbError; nothing is changed then.
    void SalvaComanda(
        TFieldsVenditat &bill, int tavolo, QString &stato, bool fineTavolo, bool stampato);
    void SalvaComandaTavolo(const TFieldsVenditat &header, QString &statoTavolo, bool stampato,
        bool fine, int tavolo) override;
    // A save whose order did not reach its table (ConnectionLostError: the server went
    // away; or the program ended half way) leaves the order waiting in the station's own
    // database, its lines in the work table: the next save of that table (the order
    // screen trying again once the link is back) or RiprendiComandaSospesa at the next
    // start lands it, once, under the number a save may already have stored it under.
    bool ComandaSospesa();
    // Lands the order left waiting on its table and empties the work table; false when
    // none waits. Called at the start, before any table is loaded. Throws what
    // SalvaComanda throws (the order then keeps waiting), ESalvaComanda when the
    // handhelds hold the table.
    bool RiprendiComandaSospesa();

    // Merges the equal lines of the order being edited and saves it as the table's open
    // order (not printed, the end-of-meal mark from the lines). Throws ESalvaComanda
    // when the lines cannot be merged, or what SalvaComanda throws.
    void RaggruppaESalvaComanda(TFieldsVenditat &bill, int tavolo, QString &stato);
    // When the table's open order (its operation in T_tavolo, fraction 0) was opened and
    // last written: its header's DATAINSERIMENTO and DATAMODIFICA. False, both left
    // invalid, when the table has no open order.
    bool GetTempiComanda(int tavolo, QDateTime &primo, QDateTime &ultimo);

    // Deletes the open order's header, lines, variants and messages (its own, fraction 0:
    // a closed sale of the same number keeps its messages). Joins a transaction the
    // caller has open on the sale database, else runs in one of its own.
    void EliminaComandaAperta(int operazione);

    // The handheld lines parked for the table or a table joined to it, read under the
    // lock row inside the caller's transaction (see TDmModificaTavolo); -1 when the
    // row stays busy.
    int RighePalmariInAttesa(int tavolo);
    // Takes the handheld lines parked for the table (and the tables joined to it) into
    // its open order, as the load does, without touching the work table: true when any
    // was taken. A line whose order gets no number stays parked.
    bool PrendiRighePalmari(int tavolo);

    // New sale number of a till (nuovaVendita) or its next unprinted-operation number;
    // -1 after the time-out.
    int GetNuovoProgressivoCassa(int cassa, bool nuovaVendita);

    // Fills the work table from one part of a split bill (fields ID, CT_ELEMENTO,
    // DD_DESCRIZIONE, NR_CATEGORIA, NR_QTA, IM_PREZZO, ID_PADRE, PC_IVA, CT_CAMERIERE);
    // parti > 0 divides the quantities, and with generic split bills one meal row of
    // importoPasto carries the whole amount. Throws without a dataset.
    void InsertComandaDivisa(Dataset *vendita, int parti, double importoPasto);

    bool IsDocumentoStampato(int operazione);
    bool IsDigitataAMano(int operazione);
    // True when Venditat has the operation (any fraction); aperta: TempVenditat has it.
    bool EsisteOperazione(int operazione, bool &aperta);

    // The stock step of closing the order screen belongs to the stock module.
    std::function<void(int operazione, int frazionamento, bool testBills)> aggiornaGiacenza;
    void AggiornaGiacenzaOperazione(int operazione, int frazionamento, bool testBills) override;

    // [Generale] CameriereTav1000, read at every call by default; tests replace it.
    std::function<int()> cameriereTav1000;
    // [Generale] ContiDivisiGenerico and CodArticoloPastoGenerico, likewise.
    std::function<bool()> contiDivisiGenerico;
    std::function<int()> codArticoloPastoGenerico;
    // [Personalizzazioni] GestionePunti, likewise.
    std::function<bool()> gestionePunti;

    // Called by a save after each article line is written, inside its transaction (the
    // crash tests stop a save there); unset by default.
    std::function<void(int riga)> rigaSalvata;
    // Called by a save right after its transaction committed (the crash tests stop it
    // there); unset by default.
    std::function<void()> comandaConfermata;

private:
    int operazioneTavolo(int tavolo);
    // progressivo: the number the order may be stored under (the bill keeps its own).
    void segnaSospesa(
        const TFieldsVenditat &bill, int tavolo, bool fine, bool stampato, int progressivo);
    void segnaProgressivoSospeso(int operazione);
    void togliSospesa();
    // The number a waiting save of the table drew (0 when none did), and whether that
    // header is stored on the table.
    int progressivoSegnato(int tavolo);
    // The table row of a saved order (AggiornaStatoTavolo); a failure other than a lost
    // link is told, not thrown.
    void aggiornaTavoloSalvato(QString &stato, int tavolo, bool fine, int operazione);
    bool testataDelTavolo(int operazione, int tavolo);
    void takeOverErrors(int &operazione, int tavolo, bool &modified);
    // The pieces of the takeover: the table's T_Errors rows in the order they came, the
    // header a row opens, the row's line with its variants and messages, and whether
    // the line holds an element already.
    std::vector<QSqlRecord> righeErrori(int tavolo);
    void apriTestataErrori(int op, int tavolo, int cameriere, const QDateTime &now);
    void scriviRigaErrori(const QSqlRecord &e, int op, const QDateTime &now);
    bool elementoPresente(const char *tabella, const char *colonna, int op, int riga, int id);
    // An open order's lines as CaricaRigheComanda reads them, and their adding to the work
    // table.
    struct RigheSalvate;
    RigheSalvate leggiRigheSalvate(int operazione);
    void aggiungiRigheSalvate(const RigheSalvate &righe, int &course);
    int salvaTestata(TFieldsVenditat &bill, int tavolo, bool stampato);
    int parcheggia(const TFieldsVenditat &bill, int tavolo);
    void salvaRighe(int operazione, bool &fineTavolo);
    void deleteLines(int operazione);

    TDmTouchTables &m_dm;
    TDmTouchLookup &m_lookup;
    Database &m_cuvo;
    TDmModificaTavolo &m_numeri;
    int m_cassa;
};
