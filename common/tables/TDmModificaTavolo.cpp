#include "TDmModificaTavolo.h"

#include "AliasParams.h"
#include "Database.h"
#include "DbError.h"
#include "RecordLocks.h"
#include "RetryLoop.h"
#include "StationClaims.h"
#include "Table.h"
#include "TableChangeAnnouncer.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <QtDebug>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

const QString kCliente = QStringLiteral("Cliente");
const QString kNumV = QStringLiteral("TAB_NUMV");
const QString kTavModCuvodesk = QStringLiteral("ID_TAV_MOD_CUVODESK");
const QString kTavSubordCuvodesk = QStringLiteral("ID_TAV_SUBORD_CUVODESK");
const QString kTavModAcqui = QStringLiteral("ID_TAV_MOD_ACQUI");
const QString kCassa = QStringLiteral("CASSA");
const QString kProgressivoVendita = QStringLiteral("PROGRESSIVOVENDITA");
const QString kNrOpNonStampate = QStringLiteral("NR_OPNONSTAMPATE");

// The fields of the lock row each side tests and writes. The sale stations'
// side is tested through their claims, not through its fields.
struct LatoBlocco {
    QStringList rifiutaTavolo;
    QStringList rifiutaSottoTavolo;
    QString scriviTavolo;
    QString scriviSottoTavolo; // empty: the side keeps no second table
    bool postazione; // side 0: a station, with claims of its own
};

const LatoBlocco *latoBlocco(TDmModificaTavolo::Lato side)
{
    const int lato = static_cast<int>(side);
    static const LatoBlocco lati[2] = {
        {{kTavModAcqui}, {kTavModAcqui}, kTavModCuvodesk, kTavSubordCuvodesk, true},
        {{}, {}, kTavModAcqui, QString(), false},
    };
    return lato == 0 || lato == 1 ? &lati[lato] : nullptr;
}

// The fields a side writes: its table and, when it keeps one, its second table.
QStringList campiScritti(const LatoBlocco &lato)
{
    return lato.scriviSottoTavolo.isEmpty()
        ? QStringList {lato.scriviTavolo}
        : QStringList {lato.scriviTavolo, lato.scriviSottoTavolo};
}

// Only the fields of the lock are read and written: the parameter row is
// wide, and the import claims a table at every change of table.
QStringList campiBlocco(const LatoBlocco &lato, const QStringList &scritti)
{
    QStringList campi = lato.rifiutaTavolo;
    for (const QString &c : lato.rifiutaSottoTavolo) {
        if (!campi.contains(c))
            campi << c;
    }
    for (const QString &c : scritti) {
        if (!campi.contains(c))
            campi << c;
    }
    return campi;
}

void annullaModifica(Table &t)
{
    try {
        if (t.isEditing())
            t.cancel();
    } catch (...) {
        // The lock goes with the connection at worst; nothing to report here.
    }
}

} // namespace

TDmModificaTavolo::TDmModificaTavolo(Database *db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_ttCliente(new Table(db, kCliente, this))
    , m_ttNumV(new Table(db, kNumV, this))
    , m_claims(std::make_unique<StationClaims>(*db))
{
    RiapriTabelle();
}

void TDmModificaTavolo::SetPostazione(int Cassa)
{
    m_claims->setCassa(Cassa);
    m_claims->live();
}

bool TDmModificaTavolo::tenuta() const
{
    return m_tenuta && m_db->inTransaction() && m_tenuta->epoca == m_db->transactionEpoch();
}

QList<StationClaims::Claim> TDmModificaTavolo::claimsVive()
{
    if (!tenuta())
        return m_claims->live();
    // Read under the lock row: they stay as they are until the transaction ends.
    if (!m_tenuta->claims)
        m_tenuta->claims = m_claims->live();
    return *m_tenuta->claims;
}

bool TDmModificaTavolo::tenutoDaPostazione(int tavolo, bool secondOnly)
{
    for (const StationClaims::Claim &c : claimsVive()) {
        if (c.tavolo == tavolo && (c.secondo || !secondOnly))
            return true;
    }
    return false;
}

QList<int> TDmModificaTavolo::TavoliBloccati()
{
    QList<int> tavoli;
    for (const StationClaims::Claim &c : claimsVive())
        tavoli << c.tavolo;
    return tavoli;
}

bool TDmModificaTavolo::TavoloBloccato(int Tavolo)
{
    return Tavolo != NessunTavolo && tenutoDaPostazione(Tavolo, false);
}

QList<int> TDmModificaTavolo::PostazioniFinite()
{
    if (m_db->inTransaction())
        return {};
    m_claims->live();
    return m_claims->takeVoided();
}

TDmModificaTavolo::~TDmModificaTavolo() = default;

void TDmModificaTavolo::RiapriTabelle()
{
    m_ttCliente->close();
    m_ttCliente->open();
    m_ttNumV->close();
    m_ttNumV->open();
}

bool TDmModificaTavolo::BloccaTavolo(Lato side, int Tavolo, int SottoTavolo)
{
    return ScriviBloccoTavolo(side, Tavolo, SottoTavolo);
}

bool TDmModificaTavolo::SbloccaTavolo(Lato side)
{
    try {
        return ScriviBloccoTavolo(side, NessunTavolo, NessunTavolo);
    } catch (const ArchiveFileError &e) {
        // Called on the way out of failed operations too: the failure that matters has
        // been told there, and a claim of a program that ends is void anyway.
        qWarning().noquote() << e.message();
        return false;
    }
}

bool TDmModificaTavolo::BloccaTavoloNelPasso(Lato side, int Tavolo, int SottoTavolo)
{
    return scriviBloccoRiuscito(side, Tavolo, SottoTavolo, true);
}

bool TDmModificaTavolo::ScriviBloccoTavolo(Lato side, int Tavolo, int SottoTavolo)
{
    const bool fatto = scriviBloccoRiuscito(side, Tavolo, SottoTavolo, false);
    if (fatto && side == Lato::Cassa)
        annunciaLasciati(Tavolo, SottoTavolo);
    return fatto;
}

void TDmModificaTavolo::annunciaLasciati(int Tavolo, int SottoTavolo)
{
    // The tables this station no longer holds: their lines parked meanwhile can land,
    // and the other stations' maps show what this one did with them.
    QList<int> tenuti;
    for (int t : {Tavolo, SottoTavolo}) {
        if (t != NessunTavolo && !tenuti.contains(t))
            tenuti << t;
    }
    QList<int> lasciati;
    for (int t : std::as_const(m_tavoliTenuti)) {
        if (!tenuti.contains(t))
            lasciati << t;
    }
    m_tavoliTenuti = tenuti;
    if (!lasciati.isEmpty())
        TableChangeAnnouncer::of(*m_db).Annuncia(lasciati);
}

bool TDmModificaTavolo::rigaBloccoInTransazione(const char *operazione)
{
    if (!m_db->inTransaction())
        throwFailure(QStringLiteral("TDmModificaTavolo"), QLatin1String(operazione),
            QStringLiteral("nessuna transazione aperta"));
    const QString tabella = m_db->tableName(kCliente);
    const QVariantList chiave {1};
    // Without the lock row no import can claim a table either: nothing to wait for.
    bool preso = tabella.isEmpty();
    // Inside the caller's transaction the wait only sleeps.
    RetryLoop loop(attesaBlocco(), m_db);
    try {
        if (!preso)
            loop.run([&] {
                try {
                    QVariantList riga;
                    // The row stays locked to the end of the transaction (SQLite: the
                    // transaction holds the write lock already).
                    if (m_db->locks().acquire(
                            tabella, {QStringLiteral("ID")}, chiave, {kTavModAcqui}, &riga))
                        m_db->locks().release(tabella, chiave);
                    preso = true;
                    return true;
                } catch (const std::exception &) {
                    // Busy, or failing: tried again until the time-out, which the caller
                    // tells as a busy table.
                    return false;
                }
            });
    } catch (const std::exception &e) {
        qWarning("TDmModificaTavolo.%s: riga dei blocchi non presa: %s", operazione, e.what());
        preso = false;
    }
    return preso;
}

bool TDmModificaTavolo::TieniRigaBlocco()
{
    // SQLite: the transaction holds the database's write lock from its start, so no
    // import writes meanwhile; waiting there for the row a station holds outside a
    // transaction would keep that station from letting it go.
    if (m_db->driver() == DriverKind::Sqlite) {
        if (!m_db->inTransaction())
            throwFailure(QStringLiteral("TDmModificaTavolo"), QStringLiteral("TieniRigaBlocco"),
                QStringLiteral("nessuna transazione aperta"));
        return true;
    }
    return rigaBloccoInTransazione("TieniRigaBlocco");
}

int TDmModificaTavolo::RighePalmariInAttesa(int Tavolo)
{
    if (!rigaBloccoInTransazione("RighePalmariInAttesa"))
        return -1;
    // Each table through the index: T_Errors keeps every line that never landed.
    int righe = 0;
    for (int t : TavoliDellaTavolata(Tavolo)) {
        Database::Statement q = m_db->execCached(
            QStringLiteral("SELECT COUNT(*) AS N FROM T_Errors WHERE ID_TAVOLO = :T"),
            {{QStringLiteral("T"), t}});
        if (q->next())
            righe += q->value(QStringLiteral("N")).toInt();
    }
    return righe;
}

int TDmModificaTavolo::SpostaRighePalmari(int Da, int A)
{
    if (!rigaBloccoInTransazione("SpostaRighePalmari"))
        return -1;
    if (Da == A)
        return 0;
    // Through the index on the table: only the rows of Da are read and written.
    Database::Statement q = m_db->execCached(
        QStringLiteral("SELECT COUNT(*) AS N FROM T_Errors WHERE ID_TAVOLO = :T"),
        {{QStringLiteral("T"), Da}});
    const int n = q->next() ? q->value(QStringLiteral("N")).toInt() : 0;
    if (n > 0)
        m_db->execCached(QStringLiteral("UPDATE T_Errors SET ID_TAVOLO = :A WHERE ID_TAVOLO = :DA"),
            {{QStringLiteral("A"), A}, {QStringLiteral("DA"), Da}});
    return n;
}

QList<int> TDmModificaTavolo::TavoliDellaTavolata(int Tavolo)
{
    QList<int> tavoli {Tavolo};
    Database::Statement q = m_db->execCached(
        QStringLiteral("SELECT ID FROM T_tavolo WHERE ID_TAVOLO_UNIONE = :T AND FL_STATO = 'U' "
                       "ORDER BY ID"),
        {{QStringLiteral("T"), Tavolo}});
    while (q->next()) {
        const int t = q->value(QStringLiteral("ID")).toInt();
        if (!tavoli.contains(t))
            tavoli << t;
    }
    return tavoli;
}

bool TDmModificaTavolo::scriviBloccoRiuscito(Lato side, int Tavolo, int SottoTavolo, bool nelPasso)
{
    if (!latoBlocco(side))
        return false;
    try {
        return scriviBlocco(side, Tavolo, SottoTavolo, nelPasso) == Esito::Preso;
    } catch (const ArchiveFileError &) {
        // A file that cannot be written or read is no busy table: the caller tells it.
        throw;
    } catch (const std::exception &e) {
        // Refused as a busy table is; the cause goes to the log.
        qWarning("TDmModificaTavolo: blocco del tavolo %d non riuscito: %s", Tavolo, e.what());
        return false;
    }
}

TDmModificaTavolo::Esito TDmModificaTavolo::PrendiTavolo(Lato side, int Tavolo, int SottoTavolo)
{
    if (!latoBlocco(side))
        throwFailure(QStringLiteral("TDmModificaTavolo"), QStringLiteral("PrendiTavolo"),
            QStringLiteral("lato del blocco inesistente"));
    const Esito esito = scriviBlocco(side, Tavolo, SottoTavolo, false);
    if (esito == Esito::Preso && side == Lato::Cassa)
        annunciaLasciati(Tavolo, SottoTavolo);
    return esito;
}

TDmModificaTavolo::Esito TDmModificaTavolo::scriviBlocco(
    Lato side, int Tavolo, int SottoTavolo, bool nelPasso)
{
    const LatoBlocco *lato = latoBlocco(side);
    if (!m_rigaParametri
        && !m_db->execCached(QStringLiteral("SELECT 1 FROM Cliente WHERE ID = 1"))->next())
        throwDbFailure(QStringLiteral("TDmModificaTavolo"), QStringLiteral("BloccaTavolo"),
            QStringLiteral("manca la riga dei parametri del locale (tabella Cliente, ID 1)"));
    m_rigaParametri = true;
    Richiesta richiesta;
    richiesta.postazione = lato->postazione;
    richiesta.Tavolo = Tavolo;
    richiesta.SottoTavolo = SottoTavolo;
    richiesta.nelPasso = nelPasso;
    richiesta.tabella = m_db->tableName(kCliente);
    richiesta.rifiutaTavolo = lato->rifiutaTavolo;
    richiesta.rifiutaSottoTavolo = lato->rifiutaSottoTavolo;
    richiesta.scritti = campiScritti(*lato);
    richiesta.campi = campiBlocco(*lato, richiesta.scritti);

    // Past the time-out nobody let the row go: only an import holds it for long.
    Esito esito = Esito::Palmari;
    // What failed in the database ends the attempt and reaches the caller, once what
    // was taken is let go.
    std::exception_ptr guasto;
    // Inside a transaction (the handheld import, a sale's registration) the wait
    // serves no events (RetryLoop sees it): nothing else may run inside it.
    RetryLoop loop(attesaBlocco(), m_db);
    loop.run([&] { return tentaBlocco(richiesta, esito, guasto); });
    if (guasto)
        std::rethrow_exception(guasto);
    return esito;
}

bool TDmModificaTavolo::tentaBlocco(
    const Richiesta &richiesta, Esito &esito, std::exception_ptr &guasto)
{
    const QVariantList chiave {1};
    // Only a row that cannot be locked is tried again; once locked the
    // attempt ends, granted or refused.
    QVariantList riga;
    // The handheld side holding the row already in this transaction
    // knows its fields: nobody else can have changed them.
    const bool giaTenuta = !richiesta.postazione && tenuta() && m_tenuta->campi == richiesta.campi;
    if (giaTenuta) {
        riga = m_tenuta->riga;
    } else {
        m_tenuta.reset();
        try {
            if (!m_db->locks().acquire(
                    richiesta.tabella, {QStringLiteral("ID")}, chiave, richiesta.campi, &riga))
                throwDbFailure(QStringLiteral("TDmModificaTavolo"), QStringLiteral("BloccaTavolo"),
                    QStringLiteral(
                        "manca la riga dei parametri del locale (tabella Cliente, ID 1)"));
        } catch (const DbError &e) {
            if (rigaOccupata(e))
                return false;
            guasto = std::current_exception();
            return true;
        }
        if (!richiesta.postazione && m_db->inTransaction())
            m_tenuta = Tenuta {m_db->transactionEpoch(), richiesta.campi, riga, std::nullopt};
    }
    bool claimsWritten = false;
    bool ancora = false;
    try {
        esito = esitoBlocco(richiesta, riga);
        if (esito == Esito::Preso) {
            if (richiesta.postazione) {
                claimsWritten = true;
                m_claims->replaceMine(richiesta.Tavolo, richiesta.SottoTavolo);
            }
            scriviCampiBlocco(richiesta, riga);
        }
    } catch (const std::exception &e) {
        m_tenuta.reset();
        if (claimsWritten) {
            // Not granted: no claim of this station may stay behind.
            try {
                m_claims->releaseMine();
            } catch (const std::exception &) {
                // Void anyway once this program ends.
            }
        }
        // Outside a transaction, a write that outlasted another connection's (SQLite's
        // busy wait) changed nothing: it is tried again as a held row is.
        const auto *db = dynamic_cast<const DbError *>(&e);
        ancora = db && rigaOccupata(*db) && !m_db->inTransaction();
        if (!ancora)
            guasto = std::current_exception();
    }
    if (!giaTenuta) {
        try {
            m_db->locks().release(richiesta.tabella, chiave);
        } catch (const std::exception &) {
            // The lock goes with the connection at worst.
        }
    }
    if (ancora)
        esito = Esito::Palmari;
    return !ancora;
}

TDmModificaTavolo::Esito TDmModificaTavolo::esitoBlocco(
    const Richiesta &richiesta, const QVariantList &riga)
{
    auto valore = [&](const QString &campo) {
        const QVariant v = riga.value(richiesta.campi.indexOf(campo));
        return v.isNull() ? NessunTavolo : v.toInt();
    };
    auto occupatoDa = [&](const QStringList &lista, int tavolo) {
        if (tavolo == NessunTavolo)
            return false;
        for (const QString &c : lista) {
            if (valore(c) == tavolo)
                return true;
        }
        return false;
    };
    const int Tavolo = richiesta.Tavolo;
    const int SottoTavolo = richiesta.SottoTavolo;
    if (occupatoDa(richiesta.rifiutaTavolo, Tavolo)
        || occupatoDa(richiesta.rifiutaSottoTavolo, SottoTavolo))
        return Esito::Palmari;
    if (richiesta.postazione) {
        // Another live station's table is refused as the handheld's is.
        return (Tavolo != NessunTavolo && m_claims->heldByOther(Tavolo))
                || (SottoTavolo != NessunTavolo && m_claims->heldByOther(SottoTavolo))
            ? Esito::AltraPostazione
            : Esito::Preso;
    }
    // The handheld import meets every live station's table, and
    // with its second table only a station's second table.
    return (Tavolo != NessunTavolo && tenutoDaPostazione(Tavolo, false))
            || (SottoTavolo != NessunTavolo && tenutoDaPostazione(SottoTavolo, true))
        ? Esito::AltraPostazione
        : Esito::Preso;
}

void TDmModificaTavolo::scriviCampiBlocco(const Richiesta &richiesta, const QVariantList &riga)
{
    const QStringList &scritti = richiesta.scritti;
    const QStringList &campi = richiesta.campi;
    // A field that already holds its value is not written again.
    QStringList sets;
    QVariantList bind;
    const int valori[2] = {richiesta.Tavolo, richiesta.SottoTavolo};
    for (qsizetype i = 0; i < scritti.size(); ++i) {
        const QVariant v = riga.value(campi.indexOf(scritti.at(i)));
        if (!v.isNull() && v.toInt() == valori[i])
            continue;
        sets << scritti.at(i) + QStringLiteral(" = ?");
        bind << valori[i];
    }
    // Held in the transaction, a claim its release undoes before
    // anybody can read it is not written.
    if (richiesta.nelPasso && m_tenuta)
        sets.clear();
    if (sets.isEmpty())
        return;
    bind << 1;
    m_db->execPositionalCached(QStringLiteral("UPDATE %1 SET %2 WHERE ID = ?")
                                   .arg(richiesta.tabella, sets.join(QStringLiteral(", "))),
        bind);
    m_db->flushTable(richiesta.tabella);
    if (m_tenuta) {
        for (qsizetype i = 0; i < scritti.size(); ++i)
            m_tenuta->riga[campi.indexOf(scritti.at(i))] = valori[i];
    }
}

int TDmModificaTavolo::attesaBlocco() const
{
    // On SQLite the lock row's record lock is a row its holder deletes with a write:
    // inside this connection's write transaction nobody can let it go, so a wait would
    // only hold both programs up to their time-outs. One look, then the refusal.
    if (m_db->driver() == DriverKind::Sqlite && m_db->inTransaction())
        return 0;
    return TimeOutMs;
}

bool TDmModificaTavolo::rigaOccupata(const DbError &e)
{
    // Another program's record lock on the row, or (SQLite) another connection's write
    // transaction: the ordinary wait of the lock, tried again until the time-out.
    if (dynamic_cast<const RecordLockedError *>(&e))
        return true;
    if (dynamic_cast<const ArchiveFileError *>(&e) || dynamic_cast<const ConnectionLostError *>(&e))
        return false;
    const QString code = e.nativeCode();
    return code == QLatin1String("55P03") || code == QLatin1String("5")
        || code == QLatin1String("6");
}

int TDmModificaTavolo::GetNuovoProgressivoCassa(int Lato, int Cassa, bool NuovaVendita)
{
    return CalcolaNuovoProgressivoCassa(Lato, Cassa, NuovaVendita);
}

int TDmModificaTavolo::CalcolaNuovoProgressivoCassa(int Lato, int Cassa, bool NuovaVendita)
{
    Q_UNUSED(Lato);
    Table &t = *m_ttNumV;
    int result = -1;
    // Inside a transaction (the handheld import, a sale's registration) the wait
    // serves no events (RetryLoop sees it): nothing else may run inside it.
    RetryLoop loop(attesaBlocco(), m_db);
    try {
        loop.run([&] {
            // The caller's transaction, or a row it holds in edit, already
            // covers the write; otherwise the read and the write of the
            // counter commit together.
            std::optional<Transaction> tx;
            try {
                if (!m_db->inAnyTransaction() && m_db->locks().count() == 0)
                    tx.emplace(*m_db);
                t.refresh();
                const bool trovato = t.findKey({Cassa});
                if (trovato) {
                    t.edit();
                } else {
                    t.append();
                    t.setValue(kCassa, Cassa);
                }
                int valore = -1;
                if (NuovaVendita) {
                    // A new till starts from 1, so its counter matches the
                    // number handed out.
                    qint64 n = trovato ? t.value(kProgressivoVendita).toLongLong() : 0;
                    do {
                        ++n;
                        valore = NumeroVendita(Cassa, n);
                    } while (valore > 0 && EsisteProgressivo(n, Cassa));
                    if (valore <= 0) {
                        // Past the largest number: refuse rather than hand out 0.
                        annullaModifica(t);
                        result = -1;
                        return true;
                    }
                    t.setValue(kProgressivoVendita, n);
                    if (!trovato)
                        t.setValue(kNrOpNonStampate, 0);
                } else {
                    const qint64 n = t.value(kNrOpNonStampate).toLongLong();
                    if (n >= std::numeric_limits<qint32>::max() || n < 0) {
                        annullaModifica(t);
                        result = -1;
                        return true;
                    }
                    valore = int(n + 1);
                    t.setValue(kNrOpNonStampate, valore);
                    if (!trovato)
                        t.setValue(kProgressivoVendita, 0);
                }
                t.post();
                if (tx)
                    tx->commit();
                t.flush();
                result = valore;
                return true;
            } catch (const std::exception &e) {
                annullaModifica(t);
                // The transaction, when ours, rolls back as it goes. A file that cannot be
                // written or read is not waited on.
                if (dynamic_cast<const ArchiveFileError *>(&e))
                    throw;
                return false;
            }
        });
    } catch (const ArchiveFileError &) {
        throw;
    } catch (const std::exception &e) {
        qWarning("TDmModificaTavolo: numero della cassa %d non assegnato: %s", Cassa, e.what());
        result = -1;
    }
    return result;
}

bool TDmModificaTavolo::EsisteProgressivo(qint64 Contatore, int Cassa)
{
    const int numero = NumeroVendita(Cassa, Contatore);
    if (numero <= 0)
        return false;
    const QVariantMap params {{QStringLiteral("P"), numero}};
    // Parts of a split bill and the closed copies of an open order do not count.
    if (m_db->execCached(QStringLiteral("SELECT 1 FROM Venditat WHERE PROGRESSIVO = :P "
                                        "AND FRAZIONAMENTO = 1"),
                params)
            ->next())
        return true;
    return m_db
        ->execCached(QStringLiteral("SELECT 1 FROM TempVenditat WHERE PROGRESSIVO = :P "
                                    "AND FRAZIONAMENTO = 0"),
            params)
        ->next();
}

int TDmModificaTavolo::NumeroVendita(int Cassa, qint64 Contatore)
{
    if (Contatore < 0)
        return 0;
    bool ok = false;
    const int numero = (QString::number(Cassa) + QString::number(Contatore)).toInt(&ok, 10);
    return ok && numero > 0 ? numero : 0;
}
