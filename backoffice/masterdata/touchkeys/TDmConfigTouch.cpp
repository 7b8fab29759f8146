/*
 * Keeps three tables open on the touch database and ties them together with event handlers, which
 * number and colour new rows, tidy memo text and remove a group's elements with it. Moves of keys
 * bypass the tables: they run as SQL updates in a transaction, after which the table is refreshed
 * and, for a dragged key, placed on it again. Colours and pictures only put the current row into
 * edit, whereas fonts and added elements are posted at once.
 */
#include "TDmConfigTouch.h"

#include "Database.h"
#include "DbError.h"
#include "TDmTouchLookup.h"
#include "Table.h"
#include "Transaction.h"

#include <QFile>
#include <QSqlQuery>

namespace {
const QString ID = QStringLiteral("ID_CODICE");
const QString ORD = QStringLiteral("CD_ORDINAMENTO");
const QString GRUPPO = QStringLiteral("CA_GRUPPO");
const QString COLORE = QStringLiteral("CD_COLORE");

// MAX over no rows still returns one row, holding NULL, so both cases are tested: 7 gives 8, NULL
// gives 1. The query must name its column ULTIMO.
int maxPiuUno(QSqlQuery q)
{
    return q.next() && !q.value(QStringLiteral("ULTIMO")).isNull()
        ? q.value(QStringLiteral("ULTIMO")).toInt() + 1
        : 1;
}
} // namespace

// The tables are children of this object and are freed with it. The lookup may be null: the groups
// then have no LKP_LISTINO field and the elements show an empty description.
TDmConfigTouch::TDmConfigTouch(Database *touch, desk::TDmTouchLookup *lookup, QObject *parent)
    : QObject(parent)
    , m_db(touch)
    , m_lookup(lookup)
    , m_gruppi(new Table(touch, QStringLiteral("A_GRUPPI"), this))
    , m_elementi(new Table(touch, QStringLiteral("A_ELEMENTI"), this))
    , m_params(new Table(touch, QStringLiteral("Z_PARAMS"), this))
{
    m_gruppi->setObjectName(QStringLiteral("TtGruppi"));
    m_elementi->setObjectName(QStringLiteral("TtElementi"));
    m_params->setObjectName(QStringLiteral("TtParams"));

    Table &g = *m_gruppi;
    if (m_lookup)
        g.addLookupField(QStringLiteral("LKP_LISTINO"), FieldKind::Alpha, 60,
            QStringLiteral("CT_LISTINO"), &m_lookup->TtClienti(), QStringLiteral("ID"),
            QStringLiteral("DESCRIZIONE"));
    // The new number serves both as key and as position: with 7 as the highest ID_CODICE, the new
    // group gets 8 in both fields.
    g.events().onNewRecord = [this](Dataset &ds) {
        const int id = GetNuovoIdGruppo();
        ds.setValue(ID, id);
        ds.setValue(ORD, id);
        ds.setValue(COLORE, m_coloreGruppo);
    };
    // Memo lines are stored ending with CR LF, as the touch program and the handheld
    // export split them.
    g.events().beforePost = [](Dataset &ds) {
        const QString text = ds.value(QStringLiteral("DD_DESCRIZIONE")).toString();
        // Going through plain LF first keeps an existing CR LF from getting a second CR: "a CRLF b
        // LF c" becomes "a LF b LF c" and then has CR LF in both places.
        QString crlf = text;
        crlf.replace(QLatin1String("\r\n"), QLatin1String("\n"))
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        // Written only when something changed, so a NULL memo, which reads as empty text, stays
        // NULL.
        if (crlf != text)
            ds.setValue(QStringLiteral("DD_DESCRIZIONE"), crlf);
    };
    // The elements go first: a failure there stops the delete, so no element is left
    // without its group.
    g.events().beforeDelete = [this](Dataset &ds) {
        try {
            DeleteElementiGruppo(ds.value(ID).toInt());
        } catch (const std::exception &e) {
            throwOperationError(QStringLiteral("TDmConfigTouch"), QStringLiteral("DeleteGruppo"),
                QStringLiteral("Impossibile eliminare gli elementi del gruppo"), e);
        }
    };
    // The elements were deleted by SQL, so the open table has to be read again to drop them.
    g.events().afterDelete = [this](Dataset &) { m_elementi->refresh(); };
    g.setIndexFieldNames(ORD);

    Table &e = *m_elementi;
    e.addCalculatedField(QStringLiteral("DD_DESCRIZIONE"), FieldKind::Alpha, 50);
    e.addCalculatedField(QStringLiteral("DD_CATEGORIA"), FieldKind::Alpha, 20);
    // Neither field is stored. The category code of the row is turned into a kind index, which
    // selects both the kind's name and where the description is looked up.
    e.events().onCalcFields = [this](Dataset &ds) {
        const int kind
            = desk::GetElementoTipoIndice(ds.value(QStringLiteral("CT_CATEGORIA")).toInt());
        ds.setValue(QStringLiteral("DD_DESCRIZIONE"),
            m_lookup ? m_lookup->GetDescrizioneElemento(
                kind, ds.value(QStringLiteral("ID_CODELEM")).toString())
                     : QString());
        ds.setValue(QStringLiteral("DD_CATEGORIA"), desk::GetElementoTipoNome(kind));
    };
    // The group is taken from the current row of the groups' table, and the number is counted
    // within that group alone.
    e.events().onNewRecord = [this](Dataset &ds) {
        const int gruppo = m_gruppi->value(ID).toInt();
        const int id = GetNuovoIdElemento(gruppo);
        ds.setValue(GRUPPO, gruppo);
        ds.setValue(ID, id);
        ds.setValue(ORD, id);
        ds.setValue(COLORE, m_coloreElemento);
    };
    e.setIndexFieldNames(QStringLiteral("CA_GRUPPO;CD_ORDINAMENTO"));
    // The link matches the first field of the index, CA_GRUPPO, with the group's ID_CODICE, so the
    // elements of the current group appear in position order.
    e.setMasterSource(&g, ID);

    m_params->setIndexFieldNames(ID);

    // Opened after the fields, handlers and link are in place, and the master before its detail.
    g.open();
    e.open();
    m_params->open();
}

TDmConfigTouch::~TDmConfigTouch() = default;

int TDmConfigTouch::GetNuovoIdGruppo() const
{
    return maxPiuUno(m_db->exec(QStringLiteral("SELECT MAX(ID_CODICE) AS ULTIMO FROM A_GRUPPI")));
}

// Numbers start again in each group, so elements of two groups can share an ID_CODICE; finding one
// takes the group as well.
int TDmConfigTouch::GetNuovoIdElemento(int gruppo) const
{
    return maxPiuUno(m_db->exec(
        QStringLiteral("SELECT MAX(ID_CODICE) AS ULTIMO FROM A_ELEMENTI WHERE CA_GRUPPO = :G"),
        {{QStringLiteral("G"), gruppo}}));
}

// Opens no transaction; the caller does. The condition in `where` is pasted before the range, so
// it must be empty or end in "AND ". A range with `from` above `to` matches no row and changes
// nothing.
void TDmConfigTouch::shift(const QString &table, const QString &where, const QVariantMap &params,
    int from, int to, bool up)
{
    QVariantMap p = params;
    p.insert(QStringLiteral("INIZIO"), from);
    p.insert(QStringLiteral("FINE"), to);
    m_db->exec(QStringLiteral("UPDATE %1 SET CD_ORDINAMENTO = CD_ORDINAMENTO %2 1 WHERE %3"
                              "CD_ORDINAMENTO >= :INIZIO AND CD_ORDINAMENTO <= :FINE")
                   .arg(table, up ? QStringLiteral("+") : QStringLiteral("-"), where),
        p);
}

void TDmConfigTouch::SpostaOrdineGruppi(int from, int to, bool up)
{
    Transaction tx(*m_db);
    shift(QStringLiteral("A_GRUPPI"), QString(), {}, from, to, up);
    tx.commit();
    // The table is read again only after the commit, so that it shows the final positions.
    m_gruppi->refresh();
}

// The arguments are in another order than for the groups: `up` comes before `to`. Since int and
// bool convert into each other, a swapped call would still compile.
void TDmConfigTouch::SpostaOrdineElementi(int gruppo, int from, bool up, int to)
{
    Transaction tx(*m_db);
    shift(QStringLiteral("A_ELEMENTI"), QStringLiteral("CA_GRUPPO = :G AND "),
        {{QStringLiteral("G"), gruppo}}, from, to, up);
    tx.commit();
    m_elementi->refresh();
}

// Does not refresh the elements' table; on a group delete the afterDelete handler does that.
void TDmConfigTouch::DeleteElementiGruppo(int gruppo)
{
    Transaction tx(*m_db);
    m_db->exec(QStringLiteral("DELETE FROM A_ELEMENTI WHERE CA_GRUPPO = :G"),
        {{QStringLiteral("G"), gruppo}});
    tx.commit();
}

void TDmConfigTouch::SpostaGruppo(int idGruppo, int from, int to)
{
    if (from == to)
        return;
    // Done before the SQL, so that no pending edit is open in either table while rows change
    // underneath it. The elements are included because they follow the group that is current.
    m_gruppi->checkBrowseMode();
    m_elementi->checkBrowseMode();
    // Dragging from 5 to 2 moves positions 3 and 4 to 4 and 5 and gives the key 3. Dragging from 2
    // to 5 moves 3, 4 and 5 to 2, 3 and 4 and gives it 5. Dropped on the key just before it, from
    // 5 to 4, the range 5 to 4 is empty and the key keeps position 5.
    const int nuova = to < from ? to + 1 : to;
    {
        Transaction tx(*m_db);
        if (to < from)
            shift(QStringLiteral("A_GRUPPI"), QString(), {}, to + 1, from - 1, true);
        else
            shift(QStringLiteral("A_GRUPPI"), QString(), {}, from + 1, to, false);
        // The row is found by its ID, not its position, because after the shift a neighbour may
        // already stand at the old position.
        m_db->exec(QStringLiteral("UPDATE A_GRUPPI SET CD_ORDINAMENTO = :N WHERE ID_CODICE = :ID"),
            {{QStringLiteral("N"), nuova}, {QStringLiteral("ID"), idGruppo}});
        tx.commit();
    }
    m_gruppi->refresh();
    // Makes the moved group current again, so that the selection follows the key and not the
    // place.
    m_gruppi->locate(ID, {idGruppo});
}

void TDmConfigTouch::SpostaElemento(int gruppo, int idElemento, int from, int to)
{
    if (from == to)
        return;
    m_elementi->checkBrowseMode();
    const int nuova = to < from ? to + 1 : to;
    {
        Transaction tx(*m_db);
        const QVariantMap g {{QStringLiteral("G"), gruppo}};
        if (to < from)
            shift(QStringLiteral("A_ELEMENTI"), QStringLiteral("CA_GRUPPO = :G AND "), g, to + 1,
                from - 1, true);
        else
            shift(QStringLiteral("A_ELEMENTI"), QStringLiteral("CA_GRUPPO = :G AND "), g, from + 1,
                to, false);
        // Both group and ID are needed in the condition, as the ID alone may also belong to an
        // element of another group.
        m_db->exec(QStringLiteral("UPDATE A_ELEMENTI SET CD_ORDINAMENTO = :N "
                                  "WHERE CA_GRUPPO = :G AND ID_CODICE = :ID"),
            {{QStringLiteral("N"), nuova}, {QStringLiteral("G"), gruppo},
                {QStringLiteral("ID"), idElemento}});
        tx.commit();
    }
    m_elementi->refresh();
    m_elementi->locate(QStringLiteral("CA_GRUPPO;ID_CODICE"), {gruppo, idElemento});
}

bool TDmConfigTouch::AggiungiElemento(int kind, const QVariant &id)
{
    // A group still being edited or inserted is refused before anything is touched, since the
    // element would take its number from that unposted row.
    if (m_gruppi->isEmpty() || m_gruppi->isEditing())
        return false;
    Table &e = *m_elementi;
    try {
        // Inside the try block, so trouble with an edit already pending also ends in false and not
        // in an exception.
        e.checkBrowseMode();
        // The new-record handler fills in group, number, position and colour here; only the code
        // and the category remain to be set.
        e.append();
        e.setValue(QStringLiteral("ID_CODELEM"), id.toString());
        e.setValue(QStringLiteral("CT_CATEGORIA"), desk::GetElementoTipoCodice(kind));
        e.post();
        return true;
    } catch (const std::exception &ex) {
        // Cancelled without a message, as the drop of a search row is; the cause is logged.
        qWarning("TDmConfigTouch.AggiungiElemento: elemento %s non aggiunto: %s",
            qUtf8Printable(id.toString()), ex.what());
        // The failure may have come before the append, when there is nothing to cancel.
        if (e.isEditing())
            e.cancel();
        return false;
    }
}

void TDmConfigTouch::setColoreNuovo(Bottone kind, int colour)
{
    (kind == Gruppo ? m_coloreGruppo : m_coloreElemento) = colour;
}

// Leaves a row already being edited or inserted as it is, so that earlier unposted changes are
// kept.
void TDmConfigTouch::editCurrent(Table &t)
{
    if (!t.isEditing())
        t.edit();
}

void TDmConfigTouch::ImpostaColore(Bottone kind, int colour)
{
    Table &t = kind == Gruppo ? *m_gruppi : *m_elementi;
    // An empty table can still have a row to colour, namely the one being inserted.
    if (t.isEmpty() && t.state() != DatasetState::Insert)
        return;
    // The same colour opens no edit. NULL is tested apart because it reads as 0: a chosen colour 0
    // must still be written over it.
    if (!t.value(COLORE).isNull() && t.value(COLORE).toInt() == colour)
        return;
    editCurrent(t);
    t.setValue(COLORE, colour);
}

TDmConfigTouch::Font TDmConfigTouch::FontBottoni(Bottone kind) const
{
    // The suffix selects the column, for example DD_NAME_FONT_GRUPPO for groups and
    // DD_NAME_FONT_ELEM for elements.
    const QString suffix = kind == Gruppo ? QStringLiteral("GRUPPO") : QStringLiteral("ELEM");
    Font f;
    if (m_params->isEmpty())
        return f;
    const QVariant name = m_params->value(QStringLiteral("DD_NAME_FONT_") + suffix);
    const QVariant size = m_params->value(QStringLiteral("NR_SIZE_FONT_") + suffix);
    f.name = name.toString();
    f.size = size.toInt();
    f.set = !name.isNull() && !size.isNull();
    return f;
}

void TDmConfigTouch::ImpostaFontBottoni(Bottone kind, const QString &name, int size)
{
    const QString suffix = kind == Gruppo ? QStringLiteral("GRUPPO") : QStringLiteral("ELEM");
    Table &p = *m_params;
    // Without a parameter row nothing is written; none is created here.
    if (p.isEmpty() && !p.isEditing())
        return;
    editCurrent(p);
    p.setValue(QStringLiteral("DD_NAME_FONT_") + suffix, name);
    p.setValue(QStringLiteral("NR_SIZE_FONT_") + suffix, size);
    p.post();
}

bool TDmConfigTouch::CaricaImmagine(const QString &fileName)
{
    QFile file(fileName);
    // All reasons to give up are tested before the row goes into edit, so a false result leaves
    // the group untouched.
    if (m_gruppi->isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    editCurrent(*m_gruppi);
    m_gruppi->setValue(QStringLiteral("BL_PICTURE"), bytes);
    return true;
}

void TDmConfigTouch::CancellaImmagine()
{
    if (m_gruppi->isEmpty())
        return;
    editCurrent(*m_gruppi);
    // An invalid QVariant stands for NULL and empties the field.
    m_gruppi->setValue(QStringLiteral("BL_PICTURE"), QVariant());
}
