/*
 * Runs the touch searches over two separate queries. In table mode PreparaTabella checks the names
 * and sets up m_table closed, one of the ApriSu methods opens it, and the Cerca and Indice methods
 * then move its index, range and position as the user types. Those later calls take field names
 * from the record without checking them again, so they need the record that PreparaTabella
 * accepted. CercaContenuto stands alone: it checks the record and runs m_query afresh each time.
 * LeggiOperatori uses a table of its own and touches neither.
 */
#include "TSearchSource.h"

#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "Query.h"
#include "SqlFragment.h"
#include "Table.h"

#include <stdexcept>

namespace {

// The tables the touch program searches (all of CUVORO): operators, customers, badges,
// articles, variants and tables (the booking search).
const QStringList &searchTables()
{
    static const QStringList tables
        = {QStringLiteral("T_OPERATORE"), QStringLiteral("TAB_CLI"), QStringLiteral("BADGE"),
            QStringLiteral("TAB_ARTI"), QStringLiteral("T_VARIANTI"), QStringLiteral("T_TAVOLO")};
    return tables;
}

// Looks in the fixed list first and in the catalogue second, and a miss in either raises the same
// error. Callers put the catalogue's spelling of the name into the SQL, not the text they were
// given.
const TableDef &tableDef(const QString &operation, const QString &table)
{
    const TableDef *def = searchTables().contains(table.toUpper())
        ? Catalogue::instance().table(QString::fromLatin1(Alias::Mat), table)
        : nullptr;
    if (!def)
        throwFailure(QStringLiteral("TSearchSource"), operation,
            QStringLiteral("la tabella \"%1\" non è tra quelle di ricerca").arg(table));
    return *def;
}

// The role only tells the reader of the error which of the record's fields was refused.
const FieldDef &fieldDef(
    const QString &operation, const TableDef &table, const QString &field, const char *role)
{
    const FieldDef *def = table.field(field);
    if (!def)
        throwFailure(QStringLiteral("TSearchSource"), operation,
            QStringLiteral("il campo %1 \"%2\" non è un campo della tabella \"%3\"")
                .arg(QLatin1String(role), field, table.name));
    return *def;
}

// Decides whether PreparaTabella wraps the description in UPPER; a description of another kind is
// selected as it is.
bool isText(const FieldDef &f)
{
    return f.kind == FieldKind::Alpha || f.kind == FieldKind::Memo;
}

// Table and field names cannot be bound as parameters, so they enter the SQL as name fragments
// through macros.
SqlFragment nameOf(const QString &name)
{
    SqlFragment f;
    f.name(name);
    return f;
}

// With CampoCodice ID this gives RICERCA_DESCRIZIONE;ID: the code comes second to order rows with
// equal descriptions.
QString descrIndex(const TSetWnSearchComponents &r)
{
    return QStringLiteral("RICERCA_DESCRIZIONE;") + r.CampoCodice;
}

} // namespace

TSearchSource::TSearchSource(Database *db)
    : m_db(db)
    , m_table(std::make_unique<Query>())
    , m_ditta(std::make_unique<Table>())
    , m_query(std::make_unique<Query>())
{
    m_table->setObjectName(QStringLiteral("TtSearch"));
    m_query->setObjectName(QStringLiteral("QySearch"));
}

TSearchSource::~TSearchSource()
{
    // m_table goes first because its LKP_DITTA field looks values up in m_ditta, which must still
    // be open while m_table is.
    m_table->close();
    m_query->close();
    m_ditta->close();
}

Database *TSearchSource::db() const
{
    return m_db;
}

QStringList TSearchSource::TabelleRicerca()
{
    return searchTables();
}

void TSearchSource::Verifica(const TSetWnSearchComponents &record)
{
    const QString op = QStringLiteral("Verifica");
    const TableDef &t = tableDef(op, record.Tabella);
    fieldDef(op, t, record.CampoCodice, "codice");
    fieldDef(op, t, record.CampoDescrizione, "descrizione");
    fieldDef(op, t, record.CampoRisultato, "risultato");
}

// Spaces around the number are dropped, so " 12 " gives 12. An empty text, "12a" or a number too
// large for int gives 0.
int TSearchSource::TestoInIntero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

void TSearchSource::PreparaTabella(const TSetWnSearchComponents &record, bool withDitta)
{
    Verifica(record);
    const TableDef &t = tableDef(QStringLiteral("PreparaTabella"), record.Tabella);
    const FieldDef &descr
        = fieldDef(QStringLiteral("PreparaTabella"), t, record.CampoDescrizione, "descrizione");
    // Everything left from the previous search is cleared while the table is closed, since an old
    // index or filter may name fields that the new table lacks.
    m_table->close();
    m_table->setDatabase(db());
    m_table->setIndexFieldNames(QString());
    m_table->setFiltered(false);
    m_table->setFilter(QString());
    if (isText(descr))
        m_table->setSql(QStringLiteral(
            "SELECT T.*, UPPER(T.%DESCRIZIONE) AS RICERCA_DESCRIZIONE FROM %TABELLA T"));
    else
        m_table->setSql(
            QStringLiteral("SELECT T.*, T.%DESCRIZIONE AS RICERCA_DESCRIZIONE FROM %TABELLA T"));
    m_table->setMacro(QStringLiteral("TABELLA"), nameOf(t.name));
    m_table->setMacro(QStringLiteral("DESCRIZIONE"), nameOf(descr.name));
    if (withDitta && t.name.compare(QLatin1String("Badge"), Qt::CaseInsensitive) == 0) {
        m_ditta->close();
        m_ditta->setDatabase(db());
        m_ditta->setTableName(QStringLiteral("Tab_cli"));
        m_ditta->open();
        // The lookup field stays on m_table between searches, so the flag keeps a second badge
        // search from adding it again. The company table itself is reopened each time on the
        // current database.
        if (!m_conDitta)
            m_table->addLookupField(QStringLiteral("LKP_DITTA"), FieldKind::Alpha, 60,
                QStringLiteral("CLIENTE"), m_ditta.get(), QStringLiteral("ID"),
                QStringLiteral("DESCRIZIONE"));
        m_conDitta = true;
    }
    if (t.name.compare(QLatin1String("Tab_cli"), Qt::CaseInsensitive) == 0) {
        m_table->setFilter(QStringLiteral("FLAGCLIENTEBUONO = 'S'"));
        m_table->setFiltered(true);
    }
}

void TSearchSource::ApriSuCodice(const TSetWnSearchComponents &record)
{
    try {
        m_table->setIndexFieldNames(record.CampoCodice);
        m_table->open();
        m_table->findNearest({record.ValoreIniziale});
    } catch (...) {
        m_table->close();
        throw;
    }
}

void TSearchSource::ApriSuDescrizione(const TSetWnSearchComponents &record, const QString &text)
{
    try {
        m_table->setIndexFieldNames(descrIndex(record));
        m_table->open();
        const QString key = text.toUpper();
        // The range limits only the first index field. Typing "ros" gives the bounds "ROS" and
        // "ROS" plus character 127, so ROSSI is listed and ROT is not.
        m_table->setRange({key}, {key + QChar(127)});
    } catch (...) {
        m_table->close();
        throw;
    }
}

// Does nothing when the table is closed or already on the wanted index, so a range in use survives
// a repeated call.
void TSearchSource::IndiceCriterio(const TSetWnSearchComponents &record, bool codice)
{
    const QString index = codice ? record.CampoCodice : descrIndex(record);
    if (!m_table->active() || m_table->indexFieldNames().compare(index, Qt::CaseInsensitive) == 0)
        return;
    // A new index drops the range; the list stays on the row it was on.
    const QVariant current = m_table->isEmpty() ? QVariant() : m_table->value(record.CampoCodice);
    m_table->cancelRange();
    m_table->setIndexFieldNames(index);
    if (current.isValid())
        m_table->locate(record.CampoCodice, {current});
}

void TSearchSource::CercaDescrizione(const TSetWnSearchComponents &record, const QString &text)
{
    if (!m_table->active())
        return;
    // The index is set only when it differs, which spares a new sort at each keystroke; the range
    // must be set after it, as its key belongs to the description.
    if (m_table->indexFieldNames().compare(descrIndex(record), Qt::CaseInsensitive) != 0)
        m_table->setIndexFieldNames(descrIndex(record));
    const QString key = text.toUpper();
    m_table->setRange({key}, {key + QChar(127)});
}

void TSearchSource::CercaCodice(const QString &text)
{
    if (!m_table->active())
        return;
    // The range of an earlier description search would hide codes outside it, so it is dropped
    // first. The nearest key is sought on the current index, so IndiceCriterio must already have
    // chosen the code.
    m_table->cancelRange();
    m_table->findNearest({TestoInIntero(text)});
}

void TSearchSource::FiltraId(int from, int to)
{
    // Both ends are included: 10 and 20 keep records 10 to 20, and a from above to keeps none.
    m_table->setFilter(QStringLiteral("ID >= %1 AND ID <= %2").arg(from).arg(to));
    m_table->setFiltered(true);
}

// Leaves the result open in m_query and does not move m_table. Every call runs a new SELECT, so it
// suits a search on request rather than on each key.
void TSearchSource::CercaContenuto(
    const TSetWnSearchComponents &record, bool codice, const QString &text)
{
    Verifica(record);
    const QString op = QStringLiteral("CercaContenuto");
    const TableDef &t = tableDef(op, record.Tabella);
    m_query->close();
    m_query->setDatabase(db());
    m_query->clearParams();
    m_query->setMacro(QStringLiteral("TABELLA"), nameOf(t.name));
    if (codice) {
        const FieldDef &f = fieldDef(op, t, record.CampoCodice, "codice");
        m_query->setSql(QStringLiteral("SELECT * FROM %TABELLA WHERE %CAMPO = :CODICE"));
        m_query->setMacro(QStringLiteral("CAMPO"), nameOf(f.name));
        m_query->setParam(QStringLiteral("CODICE"), TestoInIntero(text));
    } else {
        const FieldDef &f = fieldDef(op, t, record.CampoDescrizione, "descrizione");
        // The text is matched literally: LIKE's own wildcards in it are escaped.
        QString pattern = text.toUpper();
        // The escape character itself must be doubled first; done last, it would also double the
        // marks just added before % and _. The text "10%" becomes "10!%", and the whole pattern
        // "%10!%%".
        pattern.replace(QLatin1Char('!'), QLatin1String("!!"))
            .replace(QLatin1Char('%'), QLatin1String("!%"))
            .replace(QLatin1Char('_'), QLatin1String("!_"));
        pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
        // An empty text gives the pattern "%%", which matches any description except null, because
        // LIKE on a null is never true. The added condition brings those rows in.
        if (text.isEmpty())
            m_query->setSql(QStringLiteral("SELECT * FROM %TABELLA WHERE UPPER(%CAMPO) LIKE "
                                           ":TESTO ESCAPE '!' OR %CAMPO IS NULL"));
        else
            m_query->setSql(QStringLiteral(
                "SELECT * FROM %TABELLA WHERE UPPER(%CAMPO) LIKE :TESTO ESCAPE '!'"));
        m_query->setMacro(QStringLiteral("CAMPO"), nameOf(f.name));
        m_query->setParam(QStringLiteral("TESTO"), pattern);
    }
    // A stable order on every driver.
    m_query->setIndexFieldNames(record.CampoCodice);
    m_query->open();
}

TSearchSource::Operatori TSearchSource::LeggiOperatori()
{
    Operatori out;
    try {
        Table t(db(), QStringLiteral("T_Opera_var"));
        t.open();
        bool first = true;
        int row = 0;
        for (t.first(); !t.eof(); t.next()) {
            const int id = t.value(QStringLiteral("ID")).toInt();
            // primo takes the first ID other than 0, while ultimo follows each row and ends on the
            // last. IDs 0, 5, 8 give 5 and 8.
            if (first && id != 0) {
                out.primo = id;
                first = false;
            }
            out.ultimo = id;
            const Operatore op {id, t.value(QStringLiteral("DESCRIZIONE")).toString().toUpper()};
            if (row < 4)
                out.pulsanti << op;
            else
                out.pulsanti[3] = op;
            // With six rows the buttons hold rows 1, 2, 3 and 6, as the fifth and then the sixth
            // replace the fourth.
            ++row;
        }
        if (first && row > 0) {
            t.first();
            out.primo = t.value(QStringLiteral("ID")).toInt();
        }
    } catch (const DbError &e) {
        // The operator keys keep their captions; the variants are still searched.
        qWarning("TSearchSource: operatori delle varianti non letti: %s", e.what());
        // Rows read before the failure are discarded too, so the caller gets a whole list or an
        // empty one.
        return {};
    }
    return out;
}
