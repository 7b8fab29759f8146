/*
 * Writes single table rows, deletes open orders and frees tables, and opens the four datasets the
 * screens read. UpdateTavolo, DeleteRigheComanda and DeleteComanda catch DbError and answer true
 * or false, while the lower-case methods under them let it escape, so that a surrounding
 * transaction is undone. Column and table names pass through a fixed list before they enter SQL
 * text; values travel as bound parameters. Deleting an order, alone or together with freeing its
 * table, goes through Transazione, so its statements stand or fall together.
 */
#include "TDmSaleTouch.h"

#include "DbError.h"
#include "TDmSaleTouchPrivate.h"
#include "Table.h"
#include "TableChangeAnnouncer.h"
#include "Transaction.h"

#include <QtGlobal>

using namespace SaleTouchSql;

namespace {

// The columns of T_tavolo a table update may write.
const char *const kColonneTavolo[] = {"ID_SALA", "NR_POSTI", "NR_POSTI_UNIONE", "ID_TAVOLO_UNIONE",
    "ID_ALTERNATIVO", "CT_ARTICOLO_COPERTO", "CT_MENU", "FL_STATO", "NR_OP_PROGRESSIVO",
    "NR_OP_FRAZIONAMENTO", "NR_COPERTI", "FL_P1", "FL_P2", "FL_P3", "FL_P4", "FL_P5",
    "FL_PARCHEGGIATO", "FL_TIPOCONTO", "DD_NOME_PRENOTAZIONE", "NR_PRENOTAZIONE", "DESCRIZIONE",
    "ID_OPERATORE", "FL_ARRIVO_PARTENZA", "DT_STATO", "DT_OCCUPATO"};

// The tables of an open order, in the order they are emptied.
const char *const kTabelleComanda[] = {"TEMPVENDITAT", "TEMPVENDITAD", "W_VARIANTI", "W_MESSAGGI"};

// Gives back the list's own spelling rather than the caller's: "fl_stato" comes out as "FL_STATO".
// No text from outside reaches the UPDATE, where a column name cannot be a bound parameter.
QString colonnaTavolo(const QString &name)
{
    for (const char *c : kColonneTavolo) {
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return QLatin1String(c);
    }
    throw RefusedError(QStringLiteral("TDmSaleTouch.UpdateTavolo: colonna non ammessa: ") + name);
}

QString tabellaComanda(const QString &name)
{
    for (const char *t : kTabelleComanda) {
        if (name.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QLatin1String(t);
    }
    throw RefusedError(
        QStringLiteral("TDmSaleTouch.DeleteRigheComanda: tabella non ammessa: ") + name);
}

std::unique_ptr<Table> openTable(Database &db, const char *name, const char *index)
{
    auto t = std::make_unique<Table>(&db, QLatin1String(name));
    // The index is set before open, so the rows are in that order from the first read.
    if (index)
        t->setIndexFieldNames(QLatin1String(index));
    t->open();
    return t;
}

} // namespace

TDmSaleTouch::TDmSaleTouch(
    Database &cuvo, TDmModificaTavolo &numeri, int cassa, TouchRoomsUi &ui, QObject *parent)
    : QObject(parent)
    , m_cuvo(cuvo)
    , m_numeri(numeri)
    , m_cassa(cassa)
    , m_ui(ui)
{
    m_menuTGG = openTable(cuvo, "A_MenuT_GG", "DT_VALIDITA");
    m_tavoloPercSala = openTable(cuvo, "T_tavolo", "ID_SALA;ID");
    m_articoliComanda = openTable(cuvo, "TempVenditad", "PROGRESSIVO;FRAZIONAMENTO;RIGA");
    // Built here rather than through openTable because the master link must also be in place
    // before open.
    m_variantiArtComanda = std::make_unique<Table>(&cuvo, s("W_Varianti"));
    m_variantiArtComanda->setIndexFieldNames(s("PROGRESSIVO;FRAZIONAMENTO;RIGA;ID_VARIANTE"));
    // The detail rows follow the current order line through the first three index fields. The
    // master is passed as a raw pointer and must outlive this table: the header declares
    // m_articoliComanda first, and members are destroyed in reverse order.
    m_variantiArtComanda->setMasterSource(
        m_articoliComanda.get(), s("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    m_variantiArtComanda->open();
}

TDmSaleTouch::~TDmSaleTouch() = default;

Table &TDmSaleTouch::TtMenuTGG() const
{
    return *m_menuTGG;
}
Table &TDmSaleTouch::TtTavoloPercSala() const
{
    return *m_tavoloPercSala;
}
Table &TDmSaleTouch::TtArticoliComanda() const
{
    return *m_articoliComanda;
}
Table &TDmSaleTouch::TtVariantiArtComanda() const
{
    return *m_variantiArtComanda;
}

void TDmSaleTouch::Transazione(const std::function<void()> &work)
{
    Transaction tx(m_cuvo, Transaction::joinCaller);
    work();
    // Skipped when work throws: tx then leaves scope uncommitted.
    tx.commit();
}

// ---- table rows

QStringList TDmSaleTouch::ColonneTavolo()
{
    QStringList names;
    for (const char *c : kColonneTavolo)
        names << QLatin1String(c);
    return names;
}

QVariantMap TDmSaleTouch::ValoriFlagPalmari()
{
    return {{s("FL_P1"), s("S")}, {s("FL_P2"), s("S")}, {s("FL_P3"), s("S")}, {s("FL_P4"), s("S")},
        {s("FL_P5"), s("S")}};
}

QVariantMap TDmSaleTouch::ValoriTavoloLibero()
{
    QVariantMap v = ValoriFlagPalmari();
    // The nulls detach the row from its order but do not delete that order; LiberaTavoloComanda
    // does both.
    v.insert({{s("FL_STATO"), s("L")}, {s("NR_OP_PROGRESSIVO"), QVariant()},
        {s("NR_OP_FRAZIONAMENTO"), QVariant()}, {s("NR_COPERTI"), QVariant()}});
    return v;
}

void TDmSaleTouch::updateTavolo(const QVariantMap &valori, int tavolo)
{
    // An empty map would leave SET with nothing after it. UpdateTavolo answers true in that case,
    // with nothing written or announced.
    if (valori.isEmpty())
        return;
    QStringList set;
    QVariantMap params;
    int n = 0;
    // The map runs in key order and n numbers the placeholders: FL_STATO and NR_COPERTI give
    // "FL_STATO = :V0, NR_COPERTI = :V1". The table number is bound under its own name, IDTAVOLO,
    // which cannot clash with these.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it, ++n) {
        const QString param = QStringLiteral("V%1").arg(n);
        set << colonnaTavolo(it.key()) + QStringLiteral(" = :") + param;
        params.insert(param, it.value());
    }
    params.insert(s("IDTAVOLO"), tavolo);
    m_cuvo.exec(QStringLiteral("UPDATE T_tavolo SET %1 WHERE ID = :IDTAVOLO")
                    .arg(set.join(QStringLiteral(", "))),
        params);
    // Reached only when exec did not throw, so a failed write is not announced.
    TableChangeAnnouncer::of(m_cuvo).Annuncia(tavolo);
}

bool TDmSaleTouch::UpdateTavolo(const QVariantMap &valori, int tavolo)
{
    // Checked outside the try, so a wrong column name reaches the caller as RefusedError and
    // cannot be mistaken for a failed statement.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it)
        colonnaTavolo(it.key());
    try {
        updateTavolo(valori, tavolo);
        return true;
    } catch (const DbError &e) {
        // The caller tells the operator; the database's reason goes to the log.
        qWarning("TDmSaleTouch.UpdateTavolo: tavolo %d non aggiornato: %s", tavolo, e.what());
        return false;
    }
}

// ---- deleting an order

void TDmSaleTouch::deleteRighe(const QString &tabella, int frazionamento, int operazione)
{
    m_cuvo.exec(QStringLiteral("DELETE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = :FRAZ")
                    .arg(tabellaComanda(tabella)),
        orderKey(operazione, frazionamento));
}

bool TDmSaleTouch::DeleteRigheComanda(const QString &tabella, int frazionamento, int operazione)
{
    // Also resolved before the try, for the same reason as in UpdateTavolo; deleteRighe checks the
    // name again because deleteComanda calls it directly.
    const QString name = tabellaComanda(tabella);
    try {
        deleteRighe(name, frazionamento, operazione);
        return true;
    } catch (const DbError &e) {
        qWarning("TDmSaleTouch.DeleteRigheComanda: %s dell'operazione %d/%d non eliminate: %s",
            qUtf8Printable(name), operazione, frazionamento, e.what());
        return false;
    }
}

// Opens no transaction itself: callers must hold one, or a failure at the third table would leave
// the first two already emptied. The fraction comes before the operation here, the reverse of
// orderKey and LiberaTavoloComanda; both are int, so the compiler does not notice a swap.
void TDmSaleTouch::deleteComanda(int frazionamento, int operazione)
{
    for (const char *t : kTabelleComanda)
        deleteRighe(QLatin1String(t), frazionamento, operazione);
}

bool TDmSaleTouch::DeleteComanda(int frazionamento, int operazione)
{
    try {
        Transazione([&] { deleteComanda(frazionamento, operazione); });
        return true;
    } catch (const DbError &e) {
        qWarning("TDmSaleTouch.DeleteComanda: comanda %d/%d non eliminata: %s", operazione,
            frazionamento, e.what());
        return false;
    }
}

void TDmSaleTouch::LiberaTavoloComanda(int operazione, int frazionamento, int tavolo)
{
    // Uses the throwing methods, not the bool ones: a false would be easy to pass over here and
    // let the commit go ahead with half the work done.
    Transazione([&] {
        deleteComanda(frazionamento, operazione);
        updateTavolo(ValoriTavoloLibero(), tavolo);
    });
}
