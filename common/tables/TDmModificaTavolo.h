#pragma once

#include "StationClaims.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <exception>
#include <memory>
#include <optional>

class Database;
class DbError;
class Table;

// The two claims a sale program makes on the shared database: the table lock
// between the sale stations (side 0: touch program, back office) and the
// handheld import (side 1), kept in the parameter row ID 1 of Cliente, and the
// sale numbers of a till, kept in its TAB_NUMV row.
//
// Each sale station's claim is its own (StationClaims): a table another live
// station holds is refused to a station as a table of the handheld import is,
// and the handheld import refuses every table a live station holds. A claim of
// a program that is gone is void. The Cliente fields of side 0 are still
// written (the table of the station that claimed last), but no refusal reads
// them any more: with several stations they cannot say who holds what.
//
// Both wait for another program's record lock on the row for at most
// TimeOutMs, serving the event loop meanwhile, and report failure instead of
// raising: false for the lock, -1 for a number, a failure other than a busy row
// leaving its cause in the log. PrendiTavolo says instead who
// refused the table (Esito) and raises what fails in the database, so that the
// sale stations tell each reason its own way. A database file that cannot be
// written or read (ArchiveFileError) is no busy table: it is raised, at once, so
// the user is told what it is (SbloccaTavolo only logs it and gives false). Each call keeps its own
// clock, so a call started from an event served while another waits ends on its own time and leaves
// the waiting call's clock alone.
//
// Inside a transaction the handheld side holds the lock row from its first
// claim to the end of the transaction (PostgreSQL: the row lock; SQLite: the
// transaction's write lock), so nobody else can change the lock fields or the
// stations' claims meanwhile: the later claims and releases of the same
// transaction neither lock the row nor read the claims again.
class TDmModificaTavolo : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeOutMs = 5000;
    static constexpr int NessunTavolo = -1;

    // The side of the table lock: the sale stations (touch program, back
    // office) or the handheld import. The value is the side's number.
    enum class Lato { Cassa = 0, Palmari = 1 };

    // db: the database holding Cliente, TAB_NUMV, Venditat and TempVenditat.
    // Opens Cliente and TAB_NUMV; throws DbError when they cannot be opened.
    explicit TDmModificaTavolo(Database *db, QObject *parent = nullptr);
    ~TDmModificaTavolo() override;

    // What a claim came to: granted, or refused and by whom, so that the user is told
    // the right reason.
    enum class Esito {
        Preso,
        // The handheld import writes the table, or holds the lock row (as only an
        // import does for long) past the time-out.
        Palmari,
        // Another live sale station (a till of the touch program or the back office)
        // has the table open; for the handheld import, a station holds it.
        AltraPostazione,
    };

    // Claims Tavolo (and the second table SottoTavolo, -1 for none) for side
    // lato. False when the other side or another sale station holds either
    // table (at once, no wait), after the time-out, when row ID 1 is missing or
    // lato is not a side, and when the database fails (but for a file that cannot
    // be used, raised as said above). A station's claim replaces its earlier one.
    [[nodiscard]] bool BloccaTavolo(Lato lato, int Tavolo, int SottoTavolo);
    // The same, saying who refused. A database failure is not a refusal: it is raised
    // (DbError, with the engine's text), as is a missing row ID 1.
    [[nodiscard]] Esito PrendiTavolo(Lato lato, int Tavolo, int SottoTavolo);
    // The same for a claim that the caller's transaction releases (SbloccaTavolo)
    // before it ends, as the handheld import's: while the transaction holds the
    // lock row nobody else can read the field, so it is not written.
    [[nodiscard]] bool BloccaTavoloNelPasso(Lato lato, int Tavolo, int SottoTavolo);
    // Releases side lato (its fields become -1, a station's claims go); never refused.
    // The tables a station lets go are announced (TableChangeAnnouncer), so that the
    // handheld lines parked for them meanwhile land at once.
    bool SbloccaTavolo(Lato lato);
    bool ScriviBloccoTavolo(Lato lato, int Tavolo, int SottoTavolo);

    // A sale station at its start: its claims name till Cassa from now on, and
    // the claims an earlier run left behind (void, its process is gone) are
    // removed. Throws DbError when the claims cannot be read.
    void SetPostazione(int Cassa);
    // The tables live sale stations hold now (second tables included), in order.
    // Throws DbError.
    QList<int> TavoliBloccati();
    // True when a live sale station holds the table. Throws DbError.
    bool TavoloBloccato(int Tavolo);
    // The tables whose claims were left behind by a station that ended (killed, or
    // gone with its PC), removed now or since the last call and announced. Nothing
    // inside a transaction (the claims are only passed over there). Throws DbError.
    QList<int> PostazioniFinite();

    // The handheld lines parked in T_Errors for the table or for a table joined to it,
    // read inside the caller's transaction under the lock row: no handheld import can
    // park another one for these tables until that transaction ends (an import claims
    // its table under the same row). -1 when the lock row stays busy past the
    // time-out. Throws DbError when T_Errors cannot be read, OperationError outside
    // a transaction.
    int RighePalmariInAttesa(int Tavolo);
    // Holds the lock row to the end of the caller's transaction, as a handheld import
    // does from its first claim to its end: an import's writes and the caller's never
    // cross (on SQLite the transaction's write lock does it already). False when the row
    // stays busy past the time-out. OperationError outside a transaction.
    bool TieniRigaBlocco();
    // The handheld lines parked for table Da now belong to table A (an order that moved
    // there, with the guests who ordered them): the number of lines, read and moved
    // under the lock row inside the caller's transaction, as above; -1 when the row
    // stays busy past the time-out (nothing moved). Throws DbError, OperationError
    // outside a transaction.
    int SpostaRighePalmari(int Da, int A);
    // The table and the tables joined to it (T_tavolo FL_STATO "U", ID_TAVOLO_UNIONE
    // the table), whose handheld orders land on it. Throws DbError.
    QList<int> TavoliDellaTavolata(int Tavolo);

    // NuovaVendita: the next free sale number of till Cassa (till digits
    // followed by counter digits); otherwise the next NR_OPNONSTAMPATE of the
    // till. -1 on time-out, or when the number would no longer fit in 32 bits
    // (the counter then stays as it was). Lato is not used.
    //
    // Runs in a short transaction of its own when the connection has none
    // (and no row in edit); inside the caller's transaction otherwise.
    [[nodiscard]] int GetNuovoProgressivoCassa(int Lato, int Cassa, bool NuovaVendita);
    [[nodiscard]] int CalcolaNuovoProgressivoCassa(int Lato, int Cassa, bool NuovaVendita);

    // True when the sale number of Cassa and Contatore is a closed bill
    // (Venditat, FRAZIONAMENTO 1) or an open order (TempVenditat, FRAZIONAMENTO 0).
    // Throws DbError when the tables cannot be read.
    bool EsisteProgressivo(qint64 Contatore, int Cassa);

    // The sale number: the decimal text of Cassa followed by that of
    // Contatore, read as one integer; 0 when that is not a positive 32-bit number.
    static int NumeroVendita(int Cassa, qint64 Contatore);

    void RiapriTabelle();

private:
    Database *m_db;
    Table *m_ttCliente;
    Table *m_ttNumV;
    std::unique_ptr<StationClaims> m_claims;
    // The parameter row has been found once: a claim then reads it only
    // through its lock (the handheld import claims at every change of table).
    bool m_rigaParametri = false;
    // The tables this station's claims named last (side 0).
    QList<int> m_tavoliTenuti;

    // The lock row as the handheld side holds it in the open transaction: the
    // fields read under the lock (with this side's writes since), and the live
    // claims once read under it. Valid for the transaction epoch it was taken in.
    struct Tenuta {
        quint64 epoca = 0;
        QStringList campi;
        QVariantList riga;
        std::optional<QList<StationClaims::Claim>> claims;
    };
    std::optional<Tenuta> m_tenuta;
    // Takes the lock row for the rest of the caller's transaction; false after the
    // time-out. OperationError outside a transaction.
    bool rigaBloccoInTransazione(const char *operazione);
    // The claim or release; raises what fails in the database (DbError).
    Esito scriviBlocco(Lato side, int Tavolo, int SottoTavolo, bool nelPasso);
    // One claim under way: the tables asked and the side's fields of the lock row.
    struct Richiesta {
        bool postazione = false; // side 0: a station, with claims of its own
        int Tavolo = NessunTavolo;
        int SottoTavolo = NessunTavolo;
        bool nelPasso = false;
        QString tabella;
        QStringList campi; // the fields read under the lock
        QStringList rifiutaTavolo, rifiutaSottoTavolo, scritti;
    };
    // One attempt of scriviBlocco's wait: false only while the row cannot be locked. A
    // failure is left in guasto once what was taken is let go.
    bool tentaBlocco(const Richiesta &richiesta, Esito &esito, std::exception_ptr &guasto);
    // Who refuses the claim, from the lock fields read (riga) and the stations' claims.
    Esito esitoBlocco(const Richiesta &richiesta, const QVariantList &riga);
    // Writes the granted claim's fields that do not hold it yet.
    void scriviCampiBlocco(const Richiesta &richiesta, const QVariantList &riga);
    // The same as a success flag: a database failure is false, a file that cannot be
    // used is raised.
    bool scriviBloccoRiuscito(Lato side, int Tavolo, int SottoTavolo, bool nelPasso);
    bool tenuta() const;
    // The tables this station's claim of Tavolo and SottoTavolo lets go, announced.
    void annunciaLasciati(int Tavolo, int SottoTavolo);
    // A failure that is only the row held elsewhere for now.
    static bool rigaOccupata(const DbError &e);
    // How long a claim waits for the lock row held by another program, in ms.
    int attesaBlocco() const;
    QList<StationClaims::Claim> claimsVive();
    bool tenutoDaPostazione(int tavolo, bool secondOnly);
};
