/*
 * Manages daily menus, each a dated header with numbered slots that take articles, along with the
 * StruMenu table and the data for printing. Storing a new date creates its slots; deleting it, or
 * cancelling it before it was stored, removes them by SQL, after which the line table is
 * refreshed. In a line, ID_ARTICOLO holds the slot number and CT_ARTICOLO_LEGATO the article
 * placed there, with 0 for a free slot. Printing reads the database directly and does not use the
 * module's tables.
 */
#include "TDmMenuGiorno.h"

#include "ArticleErrors.h"
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"
#include "Transaction.h"

#include <QDateTime>
#include <QSqlQuery>

const QString TDmMenuGiorno::DataMancante
    = QString::fromUtf8("ATTENZIONE !!!\n\rOccorre inserire la data del menù");

namespace {
const QString DT = QStringLiteral("DT_VALIDITA");
const QString ART = QStringLiteral("ID_ARTICOLO");
const QString LEGATO = QStringLiteral("CT_ARTICOLO_LEGATO");
} // namespace

TDmMenuGiorno::TDmMenuGiorno(
    Database *db, SlotSource slotSource, TDeskPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_slots(std::move(slotSource))
    , m_prompter(prompter)
    , m_menuT(new Table(db, QStringLiteral("A_MenuT_GG"), this))
    , m_menuD(new Table(db, QStringLiteral("A_MenuD_GG"), this))
{
    Table &t = *m_menuT;
    Table &d = *m_menuD;
    t.setObjectName(QStringLiteral("TB_0"));
    d.setObjectName(QStringLiteral("TB_1"));
    t.events().beforePost = [this](Dataset &ds) {
        // Each attempt to post starts afresh, so a key violation counts only until the next try.
        m_keyViolation = false;
        if (ds.value(DT).isNull() || !ds.value(DT).toDate().isValid()) {
            if (m_prompter)
                m_prompter->beep();
            throw ECodice(DataMancante);
        }
        AuditStamp::stamp(ds);
        // Noted here because the row is no longer in the insert state when afterPost runs.
        m_newDate = ds.state() == DatasetState::Insert;
    };
    t.events().afterPost = [this](Dataset &ds) {
        if (m_newDate)
            creaSlot(ds.value(DT).toDate());
        m_newDate = false;
        m_menuD->refresh();
        // The new slots were inserted by SQL, so the lines are read again and shown from the
        // first.
        m_menuD->first();
    };
    // Slots go only if the date was never stored. After a key violation the typed date belongs to
    // another header, whose slots must stay; EsisteMenu checks the same against the database.
    t.events().beforeCancel = [this](Dataset &ds) {
        if (ds.state() == DatasetState::Insert && !m_keyViolation && !ds.value(DT).isNull()
            && !EsisteMenu(ds.value(DT).toDate()))
            deleteSlots(ds.value(DT).toDate());
    };
    t.events().afterCancel = [this](Dataset &) {
        m_keyViolation = false;
        m_menuD->refresh();
    };
    // Done before the delete, while the row still gives the date.
    t.events().beforeDelete = [this](Dataset &ds) { deleteSlots(ds.value(DT).toDate()); };
    t.events().afterDelete = [this](Dataset &) { m_menuD->refresh(); };
    d.events().beforePost = [](Dataset &ds) { AuditStamp::stamp(ds); };
    t.setIndexFieldNames(DT);
    t.open();
    // The order is by date, so the module starts on the latest menu.
    t.last();
    d.setIndexFieldNames(QStringLiteral("DT_VALIDITA;ID_ARTICOLO"));
    d.setMasterSource(&t, DT);
    d.open();
}

TDmMenuGiorno::~TDmMenuGiorno() = default;

void TDmMenuGiorno::MarcaViolazioneChiave()
{
    // Wraps the handler present at the time of the call and passes the error on to it, so that
    // handler must be installed first: assigning onPostError later would drop the marking. Without
    // a handler the post fails as usual.
    auto handler = m_menuT->events().onPostError;
    m_menuT->events().onPostError = [this, handler](Dataset &ds, const DbError &e) {
        if (dynamic_cast<const KeyViolationError *>(&e))
            m_keyViolation = true;
        return handler ? handler(ds, e) : PostErrorAction::Fail;
    };
}

bool TDmMenuGiorno::EsisteMenu(const QDate &date) const
{
    return EsisteMenu(*m_db, date);
}

// Needs only a database, so the check can be made without building the module.
bool TDmMenuGiorno::EsisteMenu(Database &db, const QDate &date)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COUNT(*) AS QUANTI FROM A_MenuT_GG WHERE DT_VALIDITA = :DT"),
        {{QStringLiteral("DT"), date}});
    return q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0;
}

void TDmMenuGiorno::ApriArticoli(Query &arti)
{
    arti.setSql(QStringLiteral("SELECT ID, DESCRIZIONE, PREZZOSTANDARD FROM Tab_arti ORDER BY ID"));
    arti.open();
}

void TDmMenuGiorno::creaSlot(const QDate &date)
{
    // The source is asked at each new date, so the slot range is the one in force at that moment.
    const Slots s = m_slots ? m_slots() : Slots {};
    if (s.count <= 0)
        return;
    Transaction tx(*m_db);
    // With first 1 and count 3 this makes slots 1, 2 and 3.
    for (int c = s.first; c < s.first + s.count; ++c) {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM A_MenuD_GG WHERE "
                                                "DT_VALIDITA = :DT AND ID_ARTICOLO = :ART"),
            {{QStringLiteral("DT"), date}, {QStringLiteral("ART"), c}});
        // A slot already stored for the date is kept together with its article, so running this
        // again adds only the missing ones.
        if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0)
            continue;
        // The map keys are the placeholder names of the INSERT; the stamp values come first, then
        // date and slot number are added.
        QVariantMap riga = AuditStamp::values(AuditStamp::operatorName(m_db));
        riga.insert({{QStringLiteral("DT"), date}, {QStringLiteral("ART"), c}});
        m_db->exec(QStringLiteral("INSERT INTO A_MenuD_GG (DT_VALIDITA, ID_ARTICOLO, DATAMODIFICA, "
                                  "STATORECORD, UTENTE) "
                                  "VALUES (:DT, :ART, :DATAMODIFICA, :STATORECORD, :UTENTE)"),
            riga);
    }
    tx.commit();
}

void TDmMenuGiorno::deleteSlots(const QDate &date)
{
    Transaction tx(*m_db);
    m_db->exec(QStringLiteral("DELETE FROM A_MenuD_GG WHERE DT_VALIDITA = :DT"),
        {{QStringLiteral("DT"), date}});
    tx.commit();
}

void TDmMenuGiorno::MettiInSlot(int article)
{
    Table &d = *m_menuD;
    if (d.isEmpty())
        return;
    // The row is changed but not posted here.
    articles::EditRow(d, false);
    d.setValue(LEGATO, article);
}

void TDmMenuGiorno::MettiNelPrimoLibero(int article)
{
    Table &d = *m_menuD;
    if (d.isEmpty())
        return;
    // A pending edit is settled before the search moves the cursor, so an article just placed
    // counts as taking its slot.
    d.checkBrowseMode();
    d.first();
    // With articles 12, 0, 7 and 0 in the slots the search stops at the second. A null link also
    // reads as 0 and counts as free.
    while (!d.eof() && d.value(LEGATO).toInt() != 0)
        d.next();
    // With no free slot the article replaces the one in the last slot.
    if (d.eof())
        d.last();
    MettiInSlot(article);
}

bool TDmMenuGiorno::CercaData(const QDate &date)
{
    return m_menuT->locate(DT, {date});
}

TDmStruMenu::TDmStruMenu(Database *db, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_table(new Table(db, QStringLiteral("StruMenu"), this))
{
    m_table->setObjectName(QStringLiteral("StruMenu"));
    // The proposed ID is worked out when the row is created, from the rows stored at that time.
    m_table->events().onNewRecord
        = [this](Dataset &ds) { ds.setValue(QStringLiteral("ID"), PrimoIdLibero()); };
    m_table->open();
}

TDmStruMenu::~TDmStruMenu() = default;

int TDmStruMenu::PrimoIdLibero() const
{
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT ID FROM StruMenu ORDER BY ID"));
    // Walks the IDs in ascending order and stops at the first gap: 1, 2 and 4 give 3, and an empty
    // table gives 1. IDs below the candidate, such as 0 or a repeated one, are passed over.
    int id = 1;
    while (q.next()) {
        const int used = q.value(QStringLiteral("ID")).toInt();
        if (used > id)
            break;
        if (used == id)
            ++id;
    }
    return id;
}

MenuGiornoStampa MenuGiornoStampa::Leggi(Database *db, const QDate &date)
{
    MenuGiornoStampa out;
    Query dates(db);
    // A valid date selects that menu alone; an invalid one selects all menus in date order.
    if (date.isValid()) {
        dates.setSql(QStringLiteral(
            "SELECT DT_VALIDITA, DESCRIZIONE FROM A_MenuT_GG WHERE DT_VALIDITA = :DT"));
        dates.setParam(QStringLiteral("DT"), date);
    } else {
        dates.setSql(
            QStringLiteral("SELECT DT_VALIDITA, DESCRIZIONE FROM A_MenuT_GG ORDER BY DT_VALIDITA"));
    }
    dates.open();
    for (dates.first(); !dates.eof(); dates.next()) {
        Giorno g;
        g.data = dates.value(DT).toDate();
        g.descrizione = dates.value(QStringLiteral("DESCRIZIONE")).toString();
        out.giorni << g;
    }
    Query dishes(db);
    // One query serves all days, closed and given a new date each time. Free slots are left out,
    // so a day may end up with no dishes. The left join keeps a slot whose article is not in
    // Tab_arti, with an empty description and price 0. Dishes come in slot order.
    dishes.setSql(
        QStringLiteral("SELECT A_MenuD_GG.CT_ARTICOLO_LEGATO, Tab_arti.DESCRIZIONE, "
                       "Tab_arti.PREZZOSTANDARD FROM A_MenuD_GG "
                       "LEFT JOIN Tab_arti ON Tab_arti.ID = A_MenuD_GG.CT_ARTICOLO_LEGATO WHERE "
                       "A_MenuD_GG.DT_VALIDITA = :DT "
                       "AND A_MenuD_GG.CT_ARTICOLO_LEGATO <> 0 ORDER BY A_MenuD_GG.ID_ARTICOLO"));
    for (Giorno &g : out.giorni) {
        dishes.close();
        dishes.setParam(QStringLiteral("DT"), g.data);
        dishes.open();
        for (dishes.first(); !dishes.eof(); dishes.next()) {
            g.piatti << Piatto {dishes.value(LEGATO).toInt(),
                dishes.value(QStringLiteral("DESCRIZIONE")).toString(),
                dishes.value(QStringLiteral("PREZZOSTANDARD")).toDouble()};
        }
    }
    return out;
}
