/*
 * Runs four kinds of article sub-list (Settori, Fornitori, Locali, Clienti) with one class, whose
 * differences sit mostly in a constant table picked by kind. The constructor sets up the detail
 * table's events but does not open it; setMaster ties it to a master's ID and opens it.
 * ScegliCodice then puts a code into the row, and the calculated description is looked up by
 * Descrizione. TDmVisuArtSett goes the other way and lists the articles of one sector.
 */
#include "TDmArtSubList.h"

#include "ArticleErrors.h"
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"

#include <QDate>
#include <QSqlQuery>
#include <QTime>

namespace {
struct KindInfo {
    const char *table, *index, *link, *code, *descr, *name, *lookupTable, *lookupField;
};
const KindInfo &info(TDmArtSubList::Kind kind)
{
    // Indexed by the enumerator's value, so the rows must stay in the order of Kind.
    static const KindInfo infos[] = {
        {"ARTSETT", "ART;SETT", "ART", "SETT", "DESCRISETT", "Settori", "TAB_CDC", "DESCRIZIONE"},
        {"LISTINO", "IDART;IDFORN", "IDART", "IDFORN", "DESCRIFORNI", "Fornitori", "TAB_FORN",
            "RAGIONESOCIALE"},
        {"ARTLOC", "IDART;IDLOCALE", "IDART", "IDLOCALE", "DESCRIZIONE", "Locali", "PROFILI",
            "DESCRIZIONE"},
        {"ArtCli", "IDART;IDCLI", "IDART", "IDCLI", "DESCRI", "Clienti", "Tab_cli",
            "RAGIONESOCIALE"},
    };
    return infos[int(kind)];
}
const QStringList kFlags = {QStringLiteral("STAMPANORMALE"), QStringLiteral("STAMPAESPANSO"),
    QStringLiteral("STAMPACOMPRESSO"), QStringLiteral("STAMPAGRASSETTO"),
    QStringLiteral("STAMPACOLORE")};
} // namespace

QString TDmArtSubList::ValoriSN(const QString &field)
{
    return QStringLiteral("ATTENZIONE!!!\n\rIl campo ") + field
        + QString::fromUtf8(" può contenere i valori S o N");
}

TDmArtSubList::TDmArtSubList(
    Kind kind, Database *db, Database *config, TDeskPrompter *prompter, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_db(db)
    , m_config(config)
    , m_prompter(prompter)
    , m_detail(new Table(db, QLatin1String(info(kind).table), this))
{
    Table &t = *m_detail;
    t.setObjectName(QStringLiteral("TB_1"));
    t.setIndexFieldNames(QLatin1String(info(kind).index));
    t.addCalculatedField(descriptionField(), FieldKind::Alpha, 60);
    // Each calculation for a row with a non-zero code runs a SELECT in Descrizione.
    t.events().onCalcFields = [this](Dataset &ds) {
        ds.setValue(descriptionField(), Descrizione(ds.value(codeField())));
    };
    // Settori rows get the date and time at every post, also when an existing row is changed; the
    // other kinds get only the audit stamp.
    t.events().beforePost = [this](Dataset &ds) {
        if (m_kind == Kind::Settori) {
            ds.setValue(QStringLiteral("DATAINSERIMENTO"), SystemClock::today());
            ds.setValue(QStringLiteral("ORAINSERIMENTO"), SystemClock::currentTime());
        }
        AuditStamp::stamp(ds);
    };
    if (kind == Kind::Settori) {
        for (const QString &f : kFlags) {
            t.setFieldValidator(f, [this](Dataset &ds, const QString &field, const QVariant &v) {
                checkFlag(ds, field, v);
            });
        }
        // A lower-case s or n is stored as the capital.
        connect(&t, &Dataset::fieldChanged, this, [this](int index) {
            // The validator lets s and n through, so they are turned into capitals here; a further
            // signal raised by that write finds the capital and stops.
            Table &d = *m_detail;
            if (!d.isEditing() || index >= d.fieldCount()
                || !kFlags.contains(d.fieldDef(index).name.toUpper()))
                return;
            const QString v = d.field(index).value().toString();
            if (v == QLatin1String("s") || v == QLatin1String("n"))
                d.field(index).setValue(v.toUpper());
        });
    }
}

TDmArtSubList::~TDmArtSubList() = default;

void TDmArtSubList::setMaster(Dataset *master)
{
    Table &t = *m_detail;
    t.close();
    t.setMasterSource(master, QStringLiteral("ID"));
    // The handler holds the master's pointer, so the master must outlive its use here or be
    // replaced by another setMaster. With a null or inactive master a new row gets no link value.
    t.events().onNewRecord = [master, this](Dataset &ds) {
        if (master && master->active())
            ds.setValue(linkField(), master->value(QStringLiteral("ID")));
    };
    t.open();
}

QString TDmArtSubList::codeField() const
{
    return QLatin1String(info(m_kind).code);
}

QString TDmArtSubList::linkField() const
{
    return QLatin1String(info(m_kind).link);
}

QString TDmArtSubList::descriptionField() const
{
    return QLatin1String(info(m_kind).descr);
}

QString TDmArtSubList::tableName() const
{
    return QLatin1String(info(m_kind).name);
}

// A null code or 0 gives empty text. A code that cannot be looked up, for lack of a database or of
// a matching row, gives "....", and a text that is found comes back in lower case.
QString TDmArtSubList::Descrizione(const QVariant &code) const
{
    if (code.isNull() || code.toLongLong() == 0)
        return {};
    // PROFILI is read through the config database, the other lookup tables through the main one.
    Database *db = m_kind == Kind::Locali ? m_config : m_db;
    if (!db)
        return QStringLiteral("....");
    QSqlQuery q = db->exec(
        QStringLiteral("SELECT %1 FROM %2 WHERE ID = :ID")
            .arg(QLatin1String(info(m_kind).lookupField), QLatin1String(info(m_kind).lookupTable)),
        {{QStringLiteral("ID"), code.toLongLong()}});
    return q.next() ? q.value(QLatin1String(info(m_kind).lookupField)).toString().toLower()
                    : QStringLiteral("....");
}

void TDmArtSubList::ScegliCodice(const QVariant &code)
{
    Table &t = *m_detail;
    // Choosing the code already there returns before EditRow, so the row is not put in edit for
    // nothing.
    if (t.isEditing() ? t.value(codeField()) == code
                      : (!t.isEmpty() && t.value(codeField()) == code))
        return;
    articles::EditRow(t, true);
    bool ok = false;
    // Text that is not a whole number is stored as 0: "12" gives 12, "12a" gives 0.
    const qlonglong n = code.toString().toLongLong(&ok);
    t.setValue(codeField(), ok ? n : 0);
}

void TDmArtSubList::checkFlag(Dataset &, const QString &field, const QVariant &value)
{
    // Null passes, as does either case of S and N. The beep needs a prompter; the refusal is
    // thrown with or without one.
    const QString text = value.toString().toUpper();
    if (value.isNull() || text == QLatin1String("S") || text == QLatin1String("N"))
        return;
    if (m_prompter)
        m_prompter->beep();
    throw articles::EValueParamSt(ValoriSN(field));
}

TDmVisuArtSett::TDmVisuArtSett(Database *db, QObject *parent)
    : QObject(parent)
    , m_query(std::make_unique<Query>(db))
{
    // The LEFT JOIN keeps ARTSETT rows whose article is missing from Tab_arti, with a null
    // description.
    m_query->setSql(QStringLiteral(
        "SELECT ARTSETT.ART, Tab_arti.DESCRIZIONE FROM ARTSETT LEFT JOIN Tab_arti ON Tab_arti.ID = "
        "ARTSETT.ART WHERE ARTSETT.SETT = :SETT ORDER BY ARTSETT.ART"));
}

TDmVisuArtSett::~TDmVisuArtSett() = default;

void TDmVisuArtSett::Settore(int settore)
{
    // Closed first, so that open runs the query again with the new parameter.
    m_query->close();
    m_query->setParam(QStringLiteral("SETT"), settore);
    m_query->open();
}
