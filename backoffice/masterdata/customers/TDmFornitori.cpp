/*
 * Holds one Table open on TAB_FORN and hangs the code check and the audit stamp on its beforePost
 * hook, so a post made through TB_0() passes them as well. CopiaDa fills the current row of that
 * table and leaves the post to the caller, while ArticoliFornitore runs a query of its own and
 * does not touch the row. A refused code and a locked record both reach the caller as ECodice with
 * a text for the operator.
 */
#include "TDmFornitori.h"

#include "AuditStamp.h"
#include "CustomerErrors.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "TDeskPrompter.h"
#include "Table.h"

const QString TDmFornitori::CodiceErrato = QStringLiteral("ATTENZIONE !!!\n\rCodice errato");
const QString TDmFornitori::ArchiviInUso
    = QStringLiteral("ATTENZIONE!!!\n\rUn altro utente sta utilizzando gli stessi archivi");

TDmFornitori::TDmFornitori(Database *db, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_forn(std::make_unique<Table>(db, QStringLiteral("TAB_FORN")))
{
    // An ID that is null or not a number converts to 0, so it is refused just like a typed 0,
    // before the operator and the stamp are written.
    m_forn->events().beforePost = [this](Dataset &d) {
        if (d.value(QStringLiteral("ID")).toInt() == 0) {
            m_prompter.beep();
            throw ECodice(CodiceErrato);
        }
        d.setValue(QStringLiteral("UTENTE"), AuditStamp::operatorName(d));
        AuditStamp::stamp(d);
    };
    m_forn->open();
}

TDmFornitori::~TDmFornitori() = default;

void TDmFornitori::CopiaDa(int codice)
{
    if (codice == m_forn->value(QStringLiteral("ID")).toInt())
        return;
    // A second Table reads the source row, so the cursor of m_forn stays on the supplier being
    // filled.
    Table altro(m_db, QStringLiteral("TAB_FORN"));
    altro.setFilter(QStringLiteral("ID = %1").arg(codice));
    altro.setFiltered(true);
    altro.open();
    if (altro.isEmpty())
        return;
    if (!m_forn->isEditing()) {
        try {
            m_forn->edit();
        } catch (const RecordLockedError &) {
            throw ECodice(ArchiviInUso);
        }
    }
    const QStringList names = altro.fieldNames();
    // Starts at 1 to keep the row's own ID, which relies on ID being the first field. UTENTE is
    // copied too, but the hook overwrites it at the post.
    for (int i = 1; i < names.size(); ++i) {
        if (m_forn->hasField(names.at(i)))
            m_forn->setValue(names.at(i), altro.value(names.at(i)));
    }
}

QList<TDmFornitori::ArticoloFornitore> TDmFornitori::ArticoliFornitore(int fornitore) const
{
    Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT L.IDART, A.DESCRIZIONE, A.ID FROM LISTINO L LEFT JOIN TAB_ARTI A "
                       "ON A.ID = L.IDART WHERE L.IDFORN = :IDFORN ORDER BY L.IDART"));
    q.setParam(QStringLiteral("IDFORN"), fornitore);
    q.open();
    QList<ArticoloFornitore> out;
    for (q.first(); !q.eof(); q.next()) {
        ArticoloFornitore a;
        a.idArt = q.value(QStringLiteral("IDART")).toInt();
        // The join keeps LISTINO rows whose article is gone. The null test is on A.ID, so an
        // existing article without a description gives an empty text instead of the dots.
        if (a.idArt != 0)
            a.descrizione = q.value(QStringLiteral("ID")).isNull()
                ? QStringLiteral("....")
                : q.value(QStringLiteral("DESCRIZIONE")).toString().toLower();
        out << a;
    }
    return out;
}
