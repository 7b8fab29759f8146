/*
 * Hangs the article rules on the events of TAB_ARTI, so that they run whichever form inserts,
 * posts or deletes through this table. An insert fills code, defaults and times; a post checks the
 * code, stamps the row and writes the counter price before the article is stored; a delete clears
 * the sub-lists first. The export hooks run last, once the post or delete has gone through.
 */
#include "TDmArticoli.h"

#include "ArticleErrors.h"
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "TDmArticol.h"
#include "Table.h"
#include "Transaction.h"

#include <QDateTime>
#include <QSqlQuery>

TDmArticoli::TDmArticoli(
    Database *db, TDmArticol &articol, TDeskPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_articol(articol)
    , m_prompter(prompter)
    , m_arti(new Table(db, QStringLiteral("TAB_ARTI"), this))
    , m_artCli(new Table(db, QStringLiteral("ArtCli"), this))
{
    setObjectName(QStringLiteral("DmArticoli"));
    m_arti->setObjectName(QStringLiteral("TB_0"));
    m_artCli->setObjectName(QStringLiteral("TtArtCli"));
    Table &a = *m_arti;
    a.addCalculatedField(QStringLiteral("ARTICOLO"), FieldKind::Alpha, 100);
    // Each entry gives the shown field, the article column holding the code, the table searched by
    // ID and the column returned. The three sectors share one table. LKP_IVA returns a number and
    // so gets size 0 instead of 60. The tables belong to articol, which must outlive this module.
    const struct {
        const char *name;
        const char *key;
        Table *table;
        const char *result;
        FieldKind kind;
    } lookups[] = {
        {"CLASSMERCLKP", "CLASSMERCEOLOGICA", &articol.TtTabCmer(), "DESCRIZIONE",
            FieldKind::Alpha},
        {"UMLKP", "UM", &articol.TtTabUM(), "DESCRIZIONE", FieldKind::Alpha},
        {"SETTORE1LKP", "SETTORESTAMPA", &articol.TtTabCdc(), "DESCRIZIONE", FieldKind::Alpha},
        {"SETTORE2LKP", "SETTORESTAMPA2", &articol.TtTabCdc(), "DESCRIZIONE", FieldKind::Alpha},
        {"SETTORE3LKP", "SETTORESTAMPA3", &articol.TtTabCdc(), "DESCRIZIONE", FieldKind::Alpha},
        {"LKP_REPARTO", "CT_REPARTO", &articol.TtReparti(), "DESCRIZIONE", FieldKind::Alpha},
        {"LKP_IVA", "IVA", &articol.TtIva(), "IVA", FieldKind::Number},
    };
    for (const auto &l : lookups) {
        a.addLookupField(QLatin1String(l.name), l.kind, l.kind == FieldKind::Alpha ? 60 : 0,
            QLatin1String(l.key), l.table, QStringLiteral("ID"), QLatin1String(l.result));
    }
    a.events().onCalcFields = [](Dataset &ds) {
        ds.setValue(QStringLiteral("ARTICOLO"),
            ArticoloText(ds.value(QStringLiteral("ID")), ds.value(QStringLiteral("DESCRIZIONE"))));
    };
    a.events().afterInsert = [this](Dataset &ds) { afterInsert(ds); };
    a.events().beforePost = [this](Dataset &ds) { beforePost(ds); };
    a.events().beforeDelete = [this](Dataset &ds) { beforeDelete(ds); };
    // The hook is tested at each post, so setExport may come after construction and an empty hook
    // does nothing.
    a.events().afterPost = [this](Dataset &ds) {
        if (m_export.exportRecord)
            m_export.exportRecord(ExportHooks::Articoli, ds.value(QStringLiteral("ID")).toInt());
    };
    // The deleted row can no longer be read here, so the code saved by beforeDelete is used.
    a.events().afterDelete = [this](Dataset &) {
        if (m_export.clearRecord)
            m_export.clearRecord(ExportHooks::Articoli, m_deletedId);
    };
    a.setIndexFieldNames(QStringLiteral("ID"));
    a.open();
    m_artCli->open();
}

TDmArticoli::~TDmArticoli() = default;

QString TDmArticoli::ArticoloText(const QVariant &id, const QVariant &descrizione)
{
    // Cut to the 100 characters of the calculated field; 12 and "Pane" give "12 - Pane".
    return (id.toString() + QStringLiteral(" - ") + descrizione.toString()).left(100);
}

int TDmArticoli::NuovoCodice() const
{
    // MAX returns one row even for an empty table, with a null in it, hence the null test. With
    // codes 1, 2 and 57 the result is 58: gaps are not filled.
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM Tab_arti"));
    return q.next() && !q.value(QStringLiteral("ULTIMO")).isNull()
        ? q.value(QStringLiteral("ULTIMO")).toInt() + 1
        : 1;
}

void TDmArticoli::afterInsert(Dataset &ds)
{
    ds.setValue(QStringLiteral("ID"), NuovoCodice());
    m_articol.SetDefaultValues(ds);
    const QDateTime now = SystemClock::now();
    ds.setValue(QStringLiteral("DATAINSERIMENTO"), now);
    AuditStamp::stamp(ds);
}

void TDmArticoli::beforePost(Dataset &ds)
{
    const int id = ds.value(QStringLiteral("ID")).toInt();
    // A null or non-numeric code also reads as 0. The throw comes before the stamp and the price,
    // so a refused post writes neither.
    if (id == 0) {
        if (m_prompter)
            m_prompter->beep();
        throw ECodice(articles::CodiceErrato);
    }
    AuditStamp::stamp(ds);
    // The counter price goes first: the article row is written after its price.
    ScriviPrezzoBanco(id, ds.value(QStringLiteral("PREZZOSTANDARD")));
}

void TDmArticoli::ScriviPrezzoBanco(int id, const QVariant &price)
{
    const int banco = m_articol.ClienteVenditaBanco();
    Table &c = *m_artCli;
    c.setIndexFieldNames(QStringLiteral("IDART;IDCLI"));
    // Equal bounds on both index columns leave only the row of this article and the counter
    // customer, so an empty range means that the price has to be added.
    c.setRange({id, banco}, {id, banco});
    // Lifts the range on every way out, exceptions included; otherwise later users of the table
    // would see only this one row. After a failed post the row is cancelled first, then the range
    // is lifted.
    struct Uncut {
        Table &t;
        ~Uncut() { t.cancelRange(); }
    } uncut {c};
    if (c.isEmpty()) {
        c.append();
        c.setValue(QStringLiteral("IDART"), id);
        c.setValue(QStringLiteral("IDCLI"), banco);
    } else {
        c.edit();
    }
    c.setValue(QStringLiteral("PREZZO"), price);
    AuditStamp::stamp(c);
    try {
        c.post();
    } catch (...) {
        c.cancel();
        throw;
    }
}

void TDmArticoli::CancellaSottoListe(int id)
{
    static const char *const statements[] = {
        "DELETE FROM ARTSETT WHERE ART = :ID",
        "DELETE FROM LISTINO WHERE IDART = :ID",
        "DELETE FROM ARTLOC WHERE IDART = :ID",
        "DELETE FROM ArtCli WHERE IDART = :ID",
    };
    // The commit is reached only when all four statements have run. They bypass m_artCli, which is
    // therefore refreshed afterwards.
    Transaction tx(*m_db);
    for (const char *sql : statements)
        m_db->exec(QLatin1String(sql), {{QStringLiteral("ID"), id}});
    tx.commit();
    m_artCli->refresh();
}

void TDmArticoli::beforeDelete(Dataset &ds)
{
    m_deletedId = ds.value(QStringLiteral("ID")).toInt();
    CancellaSottoListe(m_deletedId);
}

bool TDmArticoli::Posiziona(SearchKind kind, int id, const QString &shortDesc, const QString &group)
{
    Table &a = *m_arti;
    // The key values follow the order of the index columns. ID comes second so that two articles
    // with the same short description or group are told apart. An unknown kind searches by code.
    switch (kind) {
    case PerDescrizioneBreve:
        a.setIndexFieldNames(QStringLiteral("DESCRIZIONEBREVE;ID"));
        return a.findKey({shortDesc, id});
    case PerClasseMerceologica:
        a.setIndexFieldNames(QStringLiteral("CLASSMERCEOLOGICA;ID"));
        return a.findKey({group, id});
    case PerCodice:
    default:
        a.setIndexFieldNames(QStringLiteral("ID"));
        return a.findKey({id});
    }
}
