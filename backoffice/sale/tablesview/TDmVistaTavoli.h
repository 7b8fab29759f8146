#pragma once

#include "TDmModificaTavolo.h"
#include "TableErrors.h"
#include "TableStates.h"
#include "TavoliWatch.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>

class Database;
class TDmVendita;

// The text cells of the rooms and tables grids: every cell a field string ("|" after
// each field, see UtilsStr), an empty text where no table is shown. The screen draws
// them; the data module fills them.
class GrigliaTavoli {
public:
    explicit GrigliaTavoli(int colonne = 1)
        : m_colonne(colonne)
    {
        setRighe(1);
    }

    int colonne() const { return m_colonne; }
    int righe() const { return int(m_celle.size()); }
    // Rows added are empty; the cells of rows kept stay.
    void setRighe(int righe);
    void svuota();
    QString cella(int colonna, int riga) const;
    void setCella(int colonna, int riga, const QString &testo);

    int colonnaCorrente = 0;
    int rigaCorrente = 0;

private:
    int m_colonne;
    QList<QStringList> m_celle;
};

class OpenOrderMerge;

// The data of the back office's rooms-and-tables view: the rooms (T_SALA) and their
// tables (T_tavolo) as the cells of the two grids, the fixed place of every table in
// its room, the look-ups and writes of single tables, and the table's side of a sale:
// the claim of the table for this station (the shared table lock, so that a touch
// station refuses and the handheld import parks what this station holds) and the
// table's state from the open order left when the sale form returns.
//
// Room cell: ID | DESCRIZIONE | occupancy % (empty without tables) | FL_SALAERRORI |
// number of tables. Table cell: ID | NR_POSTI | NR_POSTI_UNIONE | NR_COPERTI | FL_STATO.
//
// Main thread only. Reads fail with DbError; so does a failed table write.
class TDmVistaTavoli : public QObject {
    Q_OBJECT
public:
    // The highest table number shown in a room.
    static constexpr int UltimoTavoloSala = 9999;

    // The grid place of a table: its room's tables in ID order, row by row.
    struct Posizione {
        int id = 0;
        int sala = 0;
        int posti = 0;
        int riga = 0;
        int colonna = 0;
    };

    // db: the main database; vendita: the sale data module (state from the open
    // order); lock: the application's table lock and sale numbers.
    TDmVistaTavoli(
        Database *db, TDmVendita *vendita, TDmModificaTavolo *lock, QObject *parent = nullptr);

    Database &database() const { return *m_db; }

    void CaricaSale(GrigliaTavoli &sale);
    void CaricaPosizioniTavoli(GrigliaTavoli &tavoli);
    // The state of every table now (the view's own periodic look, TavoliWatch).
    QList<StatoTavolo> StatiTavoli() { return LeggiStatiTavoli(*m_db); }
    const QList<Posizione> &Posizioni() const { return m_posizioni; }
    // filtro: "", "L", "C", "T", "R" or "CT" (C or T).
    void CaricaTavoliSala(GrigliaTavoli &tavoli, int sala, const QString &filtro);
    // The room of the last CaricaTavoliSala with a state filter.
    void FiltraTavoliSala(GrigliaTavoli &tavoli, int sala, const QString &filtro);
    // The cell of the table becomes current (0, 0 when no cell shows it).
    void SelezionaCellaTavolo(GrigliaTavoli &tavoli, int tavolo);

    QString GetNrTavoliSala(int sala);
    QString GetOccupazioneSala(int sala);
    int GetSalaTavolo(int tavolo);
    int GetTavoloUnione(int tavolo);
    int GetNrPostiUnione(int tavolo);
    int GetNrPosti(int tavolo);
    QString GetStatoTavolo(int tavolo);
    void GetDatiTavolo(int tavolo, int &progressivo, int &frazionamento, int &posti,
        int &postiUnione, TableState &stato);
    // By ID (the text as a number), else by ID_ALTERNATIVO ignoring case; EUnione
    // with prefisso + testo + " inesistente!" otherwise.
    int FindTavolo(const QString &prefisso, const QString &testo);
    // EUnione when the table is missing or in no room.
    bool ControllaTavoloSala(const QString &prefisso, int tavolo);
    // Writes the columns of the table's row (column names of T_tavolo, values bound).
    // Throws DbError when the write fails or no row has that ID: the caller stops.
    void UpdateTavolo(const QVariantMap &valori, int tavolo);
    bool HasTavoliUniti(int tavolo);
    QString GetDescrizioneTavoliUniti(int tavolo);
    bool IsCompattaTavoli();

    // This station's claim of the table (and of a second one, -1 for none) before its
    // orders change: false while another station or the handheld import holds it.
    [[nodiscard]] bool BloccaTavolo(int tavolo, int secondo = -1);
    // The same, saying who holds it; a database failure is raised (DbError).
    [[nodiscard]] TDmModificaTavolo::Esito PrendiTavolo(int tavolo, int secondo = -1);
    // Gives the claim back; the tables let go are announced.
    bool SbloccaTavolo();
    // No live sale station holds a table (this one included).
    bool NessunTavoloBloccato();
    // Every room back to free and every open order deleted (one transaction); every
    // table is announced to the other views. False, with nothing changed, while a live
    // sale station holds a table (also one that claimed it while the reset ran).
    [[nodiscard]] bool RipristinaSale();
    // After the sale form: occupied ("C", "T") from the open order left, else free
    // ("L", "U" for a joined table); the change is announced to the other views.
    TableState AggiornaStatoTavolo(int tavolo);

    // ---- joins, moves and repeats of open orders
    // Each runs in one transaction: a refusal (EUnione, EProgComanda) comes before the
    // first write, and a failed write (DbError, a table row's among them) undoes the
    // whole and reaches the caller. The callers hold the table lock.

    // The operator named in the audit stamp of the order rows written.
    void SetOperatore(const QString &operatore) { m_operatore = operatore; }
    // The till whose numbers new orders take ([Vendita] Cassa).
    void SetCassa(int cassa) { m_cassa = cassa; }
    // Steps of a long operation: done of total.
    using Progresso = std::function<void(int fatti, int totale)>;

    // Joins the source table to the destination, merging the source's order into the
    // destination's when both have one.
    void UnisciTavoli(int sorgente, int destinazione, const Progresso &progresso = {});
    // Every table joined to the main table becomes free; the main table loses its
    // joined seats.
    void DividiTavoli(int principale);
    // Takes one table out of its main table's join.
    void RipristinaTavolo(int tavolo, int principale);
    // EUnione "... è già in fase di conteggio" when the order's bill type is not "NO".
    void ControlTipoConteggio(int progressivo, int frazionamento);
    // The table's last closed sale with a normal, personalised or single bill; 0 and
    // 0 when none.
    void GetUltimaComandaTavolo(int tavolo, int &progressivo, int &frazionamento);
    // The closed sale as a new open order of its table (lines and variants); the new
    // sale number, 0 when the sale is missing. EProgComanda without a number.
    int RipetiComanda(int progressivo, int frazionamento);

    // A line of the table's open order as the move dialog lists it.
    struct RigaComanda {
        int riga = 0;
        int articolo = 0;
        QString descrizione;
        double prezzo = 0;
        double quantita = 0;
        int transazione = 0;
    };
    // The lines of the table's open order (the one its row names), in RIGA order.
    QList<RigaComanda> RigheComanda(int tavolo);
    // A line to move: its RIGA in the source order and the quantity.
    struct Spostamento {
        int riga = 0;
        double quantita = 0;
    };
    // Moves the quantities of the source table's order to the destination table: into
    // its order when it has one (a bill being counted there refuses it), else into a new
    // order, or, with tutto, the source's order itself changes table. Source and
    // destination rows follow; the source's lines are renumbered.
    void SpostaComanda(int sorgente, int destinazione, const QList<Spostamento> &righe, bool tutto,
        const Progresso &progresso = {});

private:
    bool passa(const QString &stato, const QString &filtro) const;
    void riempi(GrigliaTavoli &tavoli, const QString &filtro, bool compatto);
    static QString cellaTavolo(const QVariantMap &riga);
    void avanza(GrigliaTavoli &tavoli, int &riga, int &colonna) const;
    QVariant valore(int tavolo, const QString &colonna, bool *trovato);
    // The whole number of the column; -1 when the table is missing.
    int intero(int tavolo, const QString &colonna);
    void aggiornaStatoUnione(int sorgente, int destinazione, TableState s, TableState d, int opDest,
        int frazDest, int posti, int postiUnione, int postiDest, int postiUnioneDest);
    void occupa(int tavolo, int progressivo, int frazionamento);
    void libera(int tavolo);
    void liberaSorgente(OpenOrderMerge &merge, int sorgente, int destinazione, int opS, int frS);
    void apriComanda(int tavolo, int op, int fr, const QDateTime &data, int cameriere);
    QString m_operatore;
    int m_cassa = 0;

    Database *m_db;
    TDmVendita *m_vendita;
    TDmModificaTavolo *m_lock;
    QList<Posizione> m_posizioni;
    int m_salaCorrente = 0;
    QString m_filtroCompatto; // the state filter of the compact layout in force
};
