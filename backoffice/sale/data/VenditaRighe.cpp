/*
 * Reads and changes the lines of an open order together with their variants and messages. The
 * changed-price flags are read on the main database, while the existence checks, the variant
 * total, the copy and the deletes run on the second connection. Most setters only write fields
 * into the caller's current row and leave the post to the caller; SetFlagVariantiMessaggi and
 * AggiornaPrezzoRiga also post. The two variant tables start on no rows, and the Filtra methods
 * move the first one to a line or a part, where it stays until the next such call.
 */
#include "VenditaRighe.h"

#include "ControlsOff.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "Table.h"
#include "Transaction.h"

#include <QSqlQuery>
#include <functional>

namespace {
// In upper case because deleteFrom() converts the caller's name to upper case before it searches
// this list.
const QStringList kTabelleRiga
    = {QStringLiteral("W_VARIANTI"), QStringLiteral("W_MESSAGGI"), QStringLiteral("M_VARIANTI")};

// The field set, with the dataset's controls off, to what leggi gives for the row's code.
void daCodice(Dataset &ds, const QString &campo, const QString &codice,
    const std::function<QVariant(int)> &leggi)
{
    // The guard has a name so that it lives until the function returns and covers the write.
    ControlsOff off(ds);
    ds.setValue(campo, leggi(ds.value(codice).toInt()));
}

// The code written on the current row, or on a new one when there is none.
void impostaId(Dataset &ds, const QString &campo, int id)
{
    // Only a browsing dataset that has a row has its current row edited; an empty one, or one in
    // another state, takes the other branch.
    if (ds.state() == DatasetState::Browse && !ds.isEmpty())
        EditIfBrowse(ds);
    else
        InsertIfBrowse(ds);
    ds.setValue(campo, id);
}
} // namespace

// The base constructor has already opened m_contoPers when the initializers run, so the second
// table can take its pointer. The first table lies on the main database, the second on the sale's
// second connection.
VenditaRighe::VenditaRighe(Database *db, Settings settings)
    : VenditaCodici(db, settings)
    , m_ttWVarianti(std::make_unique<Table>(m_db, QStringLiteral("W_Varianti")))
    , m_ttWVariantiScalare(std::make_unique<Table>(m_contoPers.get(), QStringLiteral("W_Varianti")))
{
    m_ttWVarianti->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA;ID_VARIANTE"));
    // Opened on no operation: the table holds every till's open orders.
    FiltraChiave(*m_ttWVarianti, {QStringLiteral("PROGRESSIVO")}, {-1});
    m_ttWVarianti->open();
    // Index and filter are set before open(), so that opening does not read the whole table.
    m_ttWVariantiScalare->setIndexFieldNames(QStringLiteral("PROGRESSIVO;FRAZIONAMENTO;RIGA"));
    FiltraChiave(*m_ttWVariantiScalare, {QStringLiteral("PROGRESSIVO")}, {-1});
    m_ttWVariantiScalare->open();
    // Rows posted through this table, such as those of CopiaVariantiScalare, pass through
    // StampAudit first.
    m_ttWVariantiScalare->events().beforePost = [](Dataset &ds) { StampAudit(ds); };
}

// Defined here because the header only declares Table, and the unique_ptr members need its full
// type to destroy it.
VenditaRighe::~VenditaRighe() = default;

// Tests for the "S" that SetPrezzoVariato writes; a missing line, an empty flag or another value
// gives false.
bool VenditaRighe::PrezzoRigaVariato(int progressivo, int frazionamento, int riga)
{
    return scalar(QStringLiteral("SELECT FL_PREZZOVARIATO AS V FROM TempVenditad WHERE "
                                 "PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                   {QStringLiteral("R"), riga}})
               .toString()
        == QLatin1String("S");
}

// Same test on one variant of the line, so ID_VARIANTE joins the key.
bool VenditaRighe::PrezzoVarianteVariato(int progressivo, int frazionamento, int riga, int variante)
{
    return scalar(QStringLiteral("SELECT FL_PREZZOVARIATO AS V FROM W_Varianti WHERE PROGRESSIVO = "
                                 ":P AND FRAZIONAMENTO = :F AND RIGA = :R AND ID_VARIANTE = :I"),
               {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
                   {QStringLiteral("R"), riga}, {QStringLiteral("I"), variante}})
               .toString()
        == QLatin1String("S");
}

bool VenditaRighe::EsisteVarianteRiga(int progressivo, int frazionamento, int riga, int variante)
{
    // Read on the second connection: the sale form's pending rows count too.
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT COUNT(*) AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R AND ID_VARIANTE = :I"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}, {QStringLiteral("I"), variante}});
    return q.next() && q.value(QStringLiteral("V")).toInt() > 0;
}

// Counted on the second connection for the same reason as the variants above.
bool VenditaRighe::EsisteMessaggioRiga(int progressivo, int frazionamento, int riga, int messaggio)
{
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT COUNT(*) AS V FROM W_Messaggi WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R AND ID_MESSAGGIO = :I"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}, {QStringLiteral("I"), messaggio}});
    return q.next() && q.value(QStringLiteral("V")).toInt() > 0;
}

// Takes the code from the row's ARTICOLO and writes "" when no such article exists. It neither
// starts an edit nor posts; both are the caller's part.
void VenditaRighe::SetDescrizioneArticolo(Dataset &ds)
{
    daCodice(ds, QStringLiteral("DESCRIZIONE"), QStringLiteral("ARTICOLO"),
        [this](int id) { return QVariant(GetDescrizioneArticolo(id)); });
}

void VenditaRighe::SetDescrizioneVariante(Dataset &ds)
{
    daCodice(ds, QStringLiteral("DESCRIZIONE"), QStringLiteral("ID_VARIANTE"),
        [this](int id) { return QVariant(GetDescrizioneVariante(id)); });
}

void VenditaRighe::SetDescrizioneMessaggio(Dataset &ds)
{
    daCodice(ds, QStringLiteral("DESCRIZIONE"), QStringLiteral("ID_MESSAGGIO"),
        [this](int id) { return QVariant(GetDescrizioneMessaggio(id)); });
}

// An unknown variant sets the price to 0.
void VenditaRighe::SetPrezzoVariante(Dataset &ds)
{
    daCodice(ds, QStringLiteral("PREZZO"), QStringLiteral("ID_VARIANTE"),
        [this](int id) { return QVariant(GetPrezzoVariante(id)); });
}

void VenditaRighe::SetPrezzoVariato(Dataset &ds)
{
    SetFlagPrezzoVariato(ds, QStringLiteral("S"));
}

void VenditaRighe::SetFlagPrezzoVariato(Dataset &ds, const QString &flag)
{
    ControlsOff off(ds);
    ds.setValue(QStringLiteral("FL_PREZZOVARIATO"), flag);
}

void VenditaRighe::SetIdVariante(Dataset &ds, int id)
{
    impostaId(ds, QStringLiteral("ID_VARIANTE"), id);
}

void VenditaRighe::SetIdMessaggio(Dataset &ds, int id)
{
    impostaId(ds, QStringLiteral("ID_MESSAGGIO"), id);
}

// Writes the three fields by which the filters, totals and deletes of this class find a line's
// rows; a row posted without them would not be found under its line.
void VenditaRighe::SetChiaveRiga(Dataset &ds, int progressivo, int frazionamento, int riga)
{
    ds.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
    ds.setValue(QStringLiteral("FRAZIONAMENTO"), frazionamento);
    ds.setValue(QStringLiteral("RIGA"), riga);
}

// Goes through the whole edit and post, unlike the setters above, so other pending changes on the
// same row may be posted with it.
void VenditaRighe::SetFlagVariantiMessaggi(Dataset &ds, const QString &flag)
{
    EditIfBrowse(ds);
    ds.setValue(QStringLiteral("FL_VARIANTIMESSAGGI"), flag);
    PostIfEditing(ds);
}

void VenditaRighe::AggiornaPrezzoRiga(
    Dataset &ds, int progressivo, int frazionamento, int riga, int listino, int articolo)
{
    const double prezzo = GetTotaleVariantiRiga(progressivo, frazionamento, riga)
        + GetPrezzoArticoloCliente(listino, articolo);
    // An unchanged price leaves the row untouched, without an edit or a post. An empty
    // PREZZOUNITARIO compares as 0.
    if (prezzo == ds.value(QStringLiteral("PREZZOUNITARIO")).toDouble())
        return;
    ControlsOff off(ds);
    EditIfBrowse(ds);
    ds.setValue(QStringLiteral("PREZZOUNITARIO"), prezzo);
    PostIfEditing(ds);
}

void VenditaRighe::FiltraVariantiRiga(int progressivo, int frazionamento, int riga)
{
    FiltraChiave(*m_ttWVarianti,
        {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"), QStringLiteral("RIGA")},
        {progressivo, frazionamento, riga});
    // The new filter is followed by a re-read and a move to the first row, so the caller can loop
    // from there.
    m_ttWVarianti->refresh();
    m_ttWVarianti->first();
}

// Without RIGA in the filter the variants of all the part's lines appear, and the table's index
// keeps them grouped by line.
void VenditaRighe::FiltraVariantiConto(int progressivo, int frazionamento)
{
    FiltraChiave(*m_ttWVarianti, {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO")},
        {progressivo, frazionamento});
    m_ttWVarianti->refresh();
    m_ttWVarianti->first();
}

double VenditaRighe::GetTotaleVariantiRiga(int progressivo, int frazionamento, int riga)
{
    // Summed on the second connection, which holds the sale form's rows.
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral("SELECT SUM(PREZZO) AS V FROM W_Varianti WHERE PROGRESSIVO = :P AND "
                       "FRAZIONAMENTO = :F AND RIGA = :R"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}});
    return q.next() ? q.value(QStringLiteral("V")).toDouble() : 0.0;
}

// The target comes first in the parameters, then the source; both belong to the same progressivo.
void VenditaRighe::CopiaVariantiScalare(
    int fraz, int riga, int frazSorg, int rigaSorg, int progressivo)
{
    QSqlQuery q = m_contoPers->exec(
        QStringLiteral(
            "SELECT ID_VARIANTE, DESCRIZIONE, PREZZO FROM W_Varianti WHERE "
            "PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R ORDER BY ID_VARIANTE"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazSorg},
            {QStringLiteral("R"), rigaSorg}});
    struct V {
        QVariant id, descrizione, prezzo;
    };
    QList<V> varianti;
    // The source rows are all collected before the first append, because the copies go into the
    // same table the query reads.
    while (q.next())
        varianti.append({q.value(QStringLiteral("ID_VARIANTE")),
            q.value(QStringLiteral("DESCRIZIONE")), q.value(QStringLiteral("PREZZO"))});
    if (varianti.isEmpty())
        return;
    // Opened only when there is something to copy. An exception in the loop leaves before
    // commit().
    Transaction tx(*m_contoPers, Transaction::joinCaller);
    Table &t = *m_ttWVariantiScalare;
    for (const V &v : varianti) {
        t.append();
        // The key comes from the target parameters; only the variant's code, description and price
        // come from the source.
        t.setValue(QStringLiteral("PROGRESSIVO"), progressivo);
        t.setValue(QStringLiteral("FRAZIONAMENTO"), fraz);
        t.setValue(QStringLiteral("RIGA"), riga);
        t.setValue(QStringLiteral("ID_VARIANTE"), v.id);
        t.setValue(QStringLiteral("DESCRIZIONE"), v.descrizione);
        t.setValue(QStringLiteral("PREZZO"), v.prezzo);
        try {
            t.post();
        } catch (...) {
            // The table is a member that later calls use again, so the failed row is dropped
            // before the error goes on to the caller.
            t.cancel();
            throw;
        }
    }
    tx.commit();
}

// The table name may come in any case; one outside kTabelleRiga throws DbError before a statement
// runs.
void VenditaRighe::DeleteVariantiMessaggi(
    const QString &tabella, int progressivo, int frazionamento, int riga)
{
    deleteFrom(*m_contoPers, tabella, kTabelleRiga,
        QStringLiteral("PROGRESSIVO = :P AND FRAZIONAMENTO = :F AND RIGA = :R"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento},
            {QStringLiteral("R"), riga}});
}

// Leaves RIGA out, so the rows of all the part's lines go at once.
void VenditaRighe::DeleteVariantiMessaggiConteggi(
    const QString &tabella, int progressivo, int frazionamento)
{
    deleteFrom(*m_contoPers, tabella, kTabelleRiga,
        QStringLiteral("PROGRESSIVO = :P AND FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
}
