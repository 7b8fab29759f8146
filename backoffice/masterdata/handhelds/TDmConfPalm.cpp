/*
 * Prepares the data of the order-taking handhelds and writes it out as text files. The constructor
 * opens the handheld database and the source tables, then builds an in-memory list of the articles
 * on the touch keys, where the export marks are kept. Esporta runs the whole sequence: it requires
 * exactly 14 search keys, rebuilds the handheld tables from the main and touch databases, and only
 * then writes seven files. The rebuild repeats each row for every handheld and saves the article
 * marks back to the touch keys. When opening the databases or tables fails, the object remains but
 * refuses to prepare.
 */
#include "TDmConfPalm.h"

#include "CodePage.h"
#include "DataMenu.h"
#include "Database.h"
#include "DbError.h"
#include "IniFile.h"
#include "MemTable.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"
#include "Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>
#include <stdexcept>

namespace {
const QString PALMARE = QStringLiteral("FL_PALMARE");
const QString ESPORTA = QStringLiteral("ESPORTA");

// Reduces a mark to S or N: null, empty text and a lower-case s all count as N.
QString sn(const QVariant &v)
{
    return v.toString() == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

// A table's rows as the text files carry them: date-time "dd/mm/yyyy h:nn:ss", a null
// integer as 0, every other value as its text.
QString fieldText(const QVariant &v, FieldKind kind)
{
    // The text depends on the column's declared kind, not on what the variant happens to hold, so
    // a null in a numeric column can be told apart: 0 for integers, empty for decimals.
    switch (kind) {
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
        return v.isNull() ? QStringLiteral("0") : QString::number(v.toLongLong());
    case FieldKind::Timestamp:
        return v.isNull() ? QString()
                          : v.toDateTime().toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    // A plain date gets midnight added, and the hour has no leading zero: 7 March 2026 becomes
    // 07/03/2026 0:00:00.
    case FieldKind::Date:
        return v.isNull()
            ? QString()
            : QDateTime(v.toDate(), QTime(0, 0)).toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    // A time alone is put on 30 December 1899, day zero of Delphi's date type: 13:05 becomes
    // 30/12/1899 13:05:00.
    case FieldKind::Time:
        return v.isNull() ? QString()
                          : QDateTime(QDate(1899, 12, 30), v.toTime())
                                .toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    // Up to 15 significant digits with a decimal comma and no trailing zeros, whatever the system
    // locale: 1234.50 becomes 1234,5.
    case FieldKind::Number:
    case FieldKind::Money:
        return v.isNull()
            ? QString()
            : QString::number(v.toDouble(), 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldKind::Logical:
        return v.isNull() ? QString()
                          : (v.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
    default:
        return v.toString();
    }
}

// One exported table, with the sort order that gives its file a fixed sequence of rows.
struct TabellaTesto {
    const char *table;
    const char *order;
    bool master; // on the main database, else on the handheld one
};
// The position is the index taken by ExportTableToText, and it has to match the file names in
// Passi(): entry 0 goes to Parametri, entry 6 to Tavoli. Moving a row in one list without the
// other puts data under the wrong name.
const TabellaTesto kTabelle[7] = {
    {"T_PALM_PARAM", "ID_PALMARE", false},
    {"T_PALM_TASTI", "ID_PALMARE, ID_TASTO", false},
    {"A_PALM_ARTICOLI", "CT_TASTO, DD_DESCRIZIONE, ID_PALMARE, ID_PROGRESSIVO", false},
    {"A_PALM_VARIANTI", "DD_DESCRIZIONE, ID_PALMARE, ID_PROGRESSIVO", false},
    {"A_PALM_MESSAGGI", "ID_PALMARE, ID_PROGRESSIVO", false},
    {"T_PALM_SALE", "ID_PALMARE, CT_SALA", false},
    {"T_tavolo", "ID_SALA, ID", true},
};
} // namespace

// Opening errors are shown through the prompter, when there is one, and not thrown. m_usable then
// stays false, and PrepareHandheldData checks it before touching any table.
TDmConfPalm::TDmConfPalm(
    Database *cuvoro, Database *touch, TDeskPrompter *prompter, int maxExportCode, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
    , m_touch(touch)
    , m_prompter(prompter)
    , m_maxExportCode(maxExportCode)
    , m_list(new MemTable(this))
{
    m_list->setObjectName(QStringLiteral("HandheldExportList"));
    m_list->addField(QStringLiteral("ID"), FieldKind::Long);
    m_list->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 60);
    m_list->addField(QStringLiteral("DESCRIZIONEBREVE"), FieldKind::Alpha, 25);
    m_list->addField(ESPORTA, FieldKind::Alpha, 1);
    m_list->addField(QStringLiteral("CT_TASTO"), FieldKind::Long);
    m_list->addField(QStringLiteral("DD_TASTO"), FieldKind::Memo);
    m_list->addField(QStringLiteral("FL_LIBERA_TAVOLO"), FieldKind::Alpha, 1);
    m_list->addField(QStringLiteral("ID_CODICE"), FieldKind::Long);
    // Numbers the rows as they are appended, so it records the order in which LoadArticleList read
    // them.
    m_list->addField(QStringLiteral("ORDINE"), FieldKind::AutoInc);
    // Group order, then the buttons' own sequence.
    m_list->addIndex(QStringLiteral("CT_TASTO"), QStringLiteral("CT_TASTO;ORDINE"), false, true);

    // A second database on the session of the main one, owned by this object.
    m_palm = std::make_unique<Database>(m_cuvoro->session());
    try {
        m_palm->open(QStringLiteral("CUVOPALMEURO"));
    } catch (const std::exception &e) {
        if (m_prompter)
            m_prompter->showError(QStringLiteral("errore nell'apertura dei database")
                + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return;
    }
    try {
        openTables();
        // Set only once every table is open; a failure on any of them leaves it false.
        m_usable = true;
    } catch (const std::exception &e) {
        if (m_prompter)
            m_prompter->showError(QStringLiteral("Errore nell'apertura delle tabelle")
                + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return;
    }
    // Reached only with all tables open. It stands outside both handlers, so an exception from its
    // queries goes to whoever creates the object.
    LoadArticleList();
}

TDmConfPalm::~TDmConfPalm()
{
    // The tables are children and are deleted by the QObject destructor, after the members of this
    // class, m_palm among them, are already gone. They are therefore disconnected here, while the
    // database still exists.
    for (Dataset *d : findChildren<Dataset *>())
        d->disconnect();
}

// Creates the tables and sets their filters and edit rules before opening any of them, so no row
// is seen without them. The parameters come from the handheld database, the search keys from the
// touch one, the others from the main one.
void TDmConfPalm::openTables()
{
    m_param = new Table(m_palm.get(), QStringLiteral("T_PALM_PARAM"), this);
    m_param->setObjectName(QStringLiteral("TtPalmParam"));
    m_varianti = new Table(m_cuvoro, QStringLiteral("T_varianti"), this);
    m_varianti->setObjectName(QStringLiteral("TtVarianti"));
    m_messaggi = new Table(m_cuvoro, QStringLiteral("T_messaggi"), this);
    m_messaggi->setObjectName(QStringLiteral("TtMessaggi"));
    m_sale = new Table(m_cuvoro, QStringLiteral("T_SALA"), this);
    m_sale->setObjectName(QStringLiteral("TtSale"));
    m_tasti = new Table(m_touch, QStringLiteral("A_TASTI"), this);
    m_tasti->setObjectName(QStringLiteral("TtTasti"));
    // The fallback range, which stays in force when SetVariantFilter finds no variant operators to
    // work from.
    m_varianti->setFilter(QStringLiteral("(ID <100) or (ID > 500)"));
    m_varianti->setFiltered(true);
    SetVariantFilter();
    searchKeyEdits();
    for (Table *t : {m_param, m_varianti, m_messaggi, m_sale, m_tasti})
        t->open();
    m_list->open();
}

void TDmConfPalm::searchKeyEdits()
{
    // Remembers the mark as it was before the edit; SearchKeysLeft needs it to tell a pending
    // change from a stored one.
    m_tasti->events().beforeEdit = [this](Dataset &ds) { m_tastoPrima = sn(ds.value(PALMARE)); };
    // A fifteenth key is refused: the mark keeps its old value.
    m_tasti->setFieldValidator(PALMARE, [this](Dataset &ds, const QString &, const QVariant &v) {
        // Only a change from N to S can exceed the limit, so clearing a mark or setting it again
        // passes without a query.
        if (v.toString() != QLatin1String("S") || sn(ds.value(PALMARE)) == QLatin1String("S"))
            return;
        // The key itself is left out of the count. With 13 others marked this one becomes the
        // fourteenth and is accepted; with 14 it is refused by the exception.
        QSqlQuery q = m_touch->exec(
            QStringLiteral(
                "SELECT COUNT(*) AS QUANTI FROM A_TASTI WHERE FL_PALMARE = 'S' AND IDTASTO <> :ID"),
            {{QStringLiteral("ID"), ds.value(QStringLiteral("IDTASTO"))}});
        if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() >= TastiRicerca)
            throw AbortError(QStringLiteral("TDmConfPalm.TtTasti: 14 tasti ricerca già scelti"));
    });
}

// Finds the highest variant code that may be exported, from the number of digits set in a second
// ini file that the settings point to. With no settings, no such file or a length of zero or less,
// the largest int stands for no limit.
int TDmConfPalm::MaxExportCode(const IniFile *settings)
{
    const int none = 2147483647;
    if (!settings)
        return none;
    const QString file = settings->readString(
        QStringLiteral("Tabelle da esportare"), QStringLiteral("MonitorFileIni"));
    if (file.isEmpty() || !QFileInfo::exists(file))
        return none;
    const IniFile monitor(file);
    // The length is 3 when the key is missing and is capped at 4, so the result lies between 9 and
    // 9999.
    const int len = std::min(
        monitor.readInteger(QStringLiteral("DriverCommon"), QStringLiteral("MaxCodLen"), 3), 4);
    if (len <= 0)
        return none;
    // As many nines as digits: length 3 gives 999.
    return QString(len, QLatin1Char('9')).toInt();
}

// Derives the variant filter from the lowest and highest operator codes, f and l. With operators
// 101 to 104 and a maximum of 999, a is min(101, 895) = 101 and b is 205, so the filter keeps
// codes up to 101 and those from 206 to 999. copyVariants reuses the same filter text in its
// query.
void TDmConfPalm::SetVariantFilter()
{
    QSqlQuery q = m_cuvoro->exec(
        QStringLiteral("SELECT MIN(ID) AS PRIMO, MAX(ID) AS ULTIMO FROM T_Opera_var"));
    // MIN and MAX over an empty table still return one row, with nulls, so the null test is what
    // detects that there are no operators.
    if (!q.next() || q.value(QStringLiteral("PRIMO")).isNull())
        return;
    const int f = q.value(QStringLiteral("PRIMO")).toInt();
    const int l = q.value(QStringLiteral("ULTIMO")).toInt();
    if (f <= 0)
        return;
    const int m = m_maxExportCode;
    // Computed in 64 bits, since f + l might not fit in an int.
    const qint64 a = std::min<qint64>(f, qint64(m) - l);
    const qint64 b = qint64(f) + l;
    m_varianti->setFilter(
        QStringLiteral("(ID <= %1) or ((ID > %2) and (ID <= %3))").arg(a).arg(b).arg(m));
}

// Rebuilds the article list from the touch elements of category 1, in group and key order. An
// element is left out when its code is not a number or its article does not exist. Emptying the
// list discards marks changed in it but not yet saved by a preparation.
void TDmConfPalm::LoadArticleList(const QDate &date)
{
    // The day decides which linked articles apply: the given date, else the injected clock, else
    // the system's.
    const QDate d = date.isValid() ? date : (m_clock ? m_clock() : SystemClock::now()).date();
    MemTable &list = *m_list;
    list.checkBrowseMode();
    // Attached controls stay quiet during the refill; both the normal and the failing way out
    // switch them on again.
    list.disableControls();
    list.emptyTable();
    try {
        QSqlQuery e = m_touch->exec(QStringLiteral(
            "SELECT E.CA_GRUPPO, E.ID_CODICE, E.ID_CODELEM, E.FL_PALMARE, G.DD_DESCRIZIONE "
            "FROM A_ELEMENTI E LEFT JOIN A_GRUPPI G ON G.ID_CODICE = E.CA_GRUPPO "
            "WHERE E.CT_CATEGORIA = 1 ORDER BY E.CA_GRUPPO, E.CD_ORDINAMENTO"));
        while (e.next()) {
            bool ok = false;
            int articolo = e.value(QStringLiteral("ID_CODELEM")).toString().trimmed().toInt(&ok);
            if (!ok)
                continue;
            QSqlQuery l = m_cuvoro->exec(
                QStringLiteral("SELECT CT_ARTICOLO_LEGATO FROM A_MenuD_GG WHERE DT_VALIDITA = :D "
                               "AND ID_ARTICOLO = :A"),
                {{QStringLiteral("D"), d}, {QStringLiteral("A"), articolo}});
            // When the day's menu links this article to another, the list shows the linked one.
            // ID_CODICE below still comes from the touch element, so the mark is saved on the
            // right key.
            if (l.next() && !l.value(QStringLiteral("CT_ARTICOLO_LEGATO")).isNull())
                articolo = l.value(QStringLiteral("CT_ARTICOLO_LEGATO")).toInt();
            QSqlQuery a = m_cuvoro->exec(
                QStringLiteral("SELECT DESCRIZIONE, FLAGLT FROM Tab_arti WHERE ID = :ID"),
                {{QStringLiteral("ID"), articolo}});
            if (!a.next())
                continue;
            try {
                list.append();
                list.setValue(QStringLiteral("ID"), articolo);
                list.setValue(ESPORTA, e.value(QStringLiteral("FL_PALMARE")));
                list.setValue(QStringLiteral("CT_TASTO"), e.value(QStringLiteral("CA_GRUPPO")));
                list.setValue(
                    QStringLiteral("DD_TASTO"), e.value(QStringLiteral("DD_DESCRIZIONE")));
                // Cut to the declared field lengths, 60 here and 25 for the short form that goes
                // to the handhelds.
                list.setValue(QStringLiteral("DESCRIZIONE"),
                    a.value(QStringLiteral("DESCRIZIONE")).toString().left(60));
                list.setValue(QStringLiteral("DESCRIZIONEBREVE"),
                    a.value(QStringLiteral("DESCRIZIONE")).toString().left(25));
                list.setValue(
                    QStringLiteral("FL_LIBERA_TAVOLO"), a.value(QStringLiteral("FLAGLT")));
                list.setValue(QStringLiteral("ID_CODICE"), e.value(QStringLiteral("ID_CODICE")));
                list.post();
            } catch (const std::exception &ex) {
                // A row that cannot be posted is skipped, the rest of the list is built.
                qWarning("TDmConfPalm.LoadArticleList: articolo %d non in elenco: %s", articolo,
                    ex.what());
                // A failed post leaves the row open, and it must be dropped before the next
                // append.
                if (list.isEditing())
                    list.cancel();
            }
        }
    } catch (...) {
        list.enableControls();
        throw;
    }
    list.enableControls();
    list.first();
}

// Counts the marks stored in the database; one still being edited is not included.
int TDmConfPalm::SearchKeyCount() const
{
    QSqlQuery q = m_touch->exec(
        QStringLiteral("SELECT COUNT(*) AS QUANTI FROM A_TASTI WHERE FL_PALMARE = 'S'"));
    return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : 0;
}

// How many more search keys may be marked, taking the edit in progress into account. With 13
// stored marks and a key being changed from N to S, the count is 13 + 1 - 0 = 14 and none are
// left; changing a marked key to N with 14 stored gives 13 and one left.
int TDmConfPalm::SearchKeysLeft() const
{
    int marked = SearchKeyCount();
    if (m_tasti && m_tasti->isEditing()) {
        const bool ora = sn(m_tasti->value(PALMARE)) == QLatin1String("S");
        const bool prima = m_tastoPrima == QLatin1String("S");
        marked += int(ora) - int(prima);
    }
    return TastiRicerca - marked;
}

// Exactly 14 are required, so too few and too many both fail. Only posted marks count, so a key
// still being edited does not help.
bool TDmConfPalm::CheckSearchKeys() const
{
    return SearchKeyCount() == TastiRicerca;
}

// What a preparation copies into the handheld tables, and what it finds on the way.
struct TDmConfPalm::HandheldCopy {
    explicit HandheldCopy(Database &p)
        : palm(p)
    {
    }
    Database &palm;
    int palmari = 0; // the handhelds, 1 to palmari
    QDateTime ora; // the stamp of the rows made here, to the second
    // Indexed directly by group number, so element 0 stays unused.
    bool gruppi[21] = {}; // the key groups (1 to 20) of the exported articles
    QList<QVariantList> marche; // ESPORTA, CT_TASTO, ID_CODICE of every listed article
    bool varianteLunga = false; // a variant code of more than three digits was left out
};

namespace {

// A variant or a message of one handheld, with the stamp of its source row.
void insertItem(
    Database &p, const char *table, int h, int prog, const QVariant &tipo, const QSqlQuery &src)
{
    // The source query must already stand on a row. The table name is put into the text because
    // SQL parameters can carry only values, and the code is stored as text.
    p.exec(QStringLiteral("INSERT INTO %1 (ID_PALMARE, ID_PROGRESSIVO, CT_CODICE, "
                          "DD_DESCRIZIONE, CD_TIPO, DATAMODIFICA, STATORECORD, UTENTE) "
                          "VALUES (:H, :P, :C, :D, :T, :DM, :SR, :U)")
               .arg(QLatin1String(table)),
        {{QStringLiteral("H"), h}, {QStringLiteral("P"), prog},
            {QStringLiteral("C"), src.value(QStringLiteral("ID")).toString()},
            {QStringLiteral("D"), src.value(QStringLiteral("DESCRIZIONE"))},
            {QStringLiteral("T"), tipo},
            {QStringLiteral("DM"), src.value(QStringLiteral("DATAMODIFICA"))},
            {QStringLiteral("SR"), src.value(QStringLiteral("STATORECORD"))},
            {QStringLiteral("U"), src.value(QStringLiteral("UTENTE"))}});
}

} // namespace

// Empties and refills the handheld tables, then saves the article marks on the touch keys. Any
// exception is shown and turned into false, so callers need only the result. The commits come
// after all the copying, so a failure on the way never reaches them.
bool TDmConfPalm::PrepareHandheldData()
{
    if (!m_usable) {
        if (m_prompter)
            m_prompter->showError(QStringLiteral("Errore nei database: impossibile completare la "
                                                 "procedura; controllare gli alias del BDE."));
        return false;
    }
    // Declared outside the try block because the copy state ends with it, while the notice about
    // long codes is shown only after success.
    bool varianteLunga = false;
    try {
        for (Table *t : {m_param, m_varianti, m_messaggi, m_sale, m_tasti})
            t->checkBrowseMode();
        m_list->checkBrowseMode();
        Database &p = *m_palm;
        HandheldCopy c(p);
        c.ora = m_clock ? m_clock() : SystemClock::now();
        // Milliseconds are dropped, so all rows made in this run carry the same whole-second
        // stamp.
        c.ora.setTime(QTime(c.ora.time().hour(), c.ora.time().minute(), c.ora.time().second()));
        Transaction tx(p);
        // T_PALM_PARAM is not emptied: its rows say which handhelds exist, and the query below
        // depends on them.
        for (const char *t : {"A_PALM_ARTICOLI", "A_PALM_VARIANTI", "A_PALM_MESSAGGI",
                 "T_PALM_TASTI", "T_PALM_SALE"})
            p.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The highest number is taken as the count, so handhelds are treated as 1 to that number
        // without gaps. An empty table gives null, read as 0, and then no rows are made for any
        // handheld.
        QSqlQuery n = p.exec(QStringLiteral("SELECT MAX(ID_PALMARE) AS ULTIMO FROM T_PALM_PARAM"));
        c.palmari = n.next() ? n.value(QStringLiteral("ULTIMO")).toInt() : 0;

        // Articles go first because they record which groups are in use, and copyKeys creates keys
        // only for those groups.
        copyArticles(c);
        copyVariants(c);
        varianteLunga = c.varianteLunga;
        copyMessages(c);
        copyKeys(c);
        copyRooms(c);
        copyVariantOperators(c);

        // The article marks reach the touch keys with the handheld tables.
        Transaction touchTx(*m_touch);
        // Marks of N are written as well as those of S, so an article taken off the export loses
        // its old mark.
        for (const QVariantList &mk : c.marche)
            m_touch->exec(
                QStringLiteral("UPDATE A_ELEMENTI SET FL_PALMARE = :S WHERE CA_GRUPPO = :G "
                               "AND ID_CODICE = :ID"),
                {{QStringLiteral("S"), mk[0]}, {QStringLiteral("G"), mk[1]},
                    {QStringLiteral("ID"), mk[2]}});
        tx.commit();
        touchTx.commit();
    } catch (const std::exception &e) {
        if (m_prompter)
            m_prompter->showError(QStringLiteral("errore nella copia degli archivi")
                + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return false;
    }
    // copyVariantOperators changed these rows by SQL, so the open table has to read them again.
    m_param->refresh();
    if (varianteLunga && m_prompter)
        m_prompter->showInformation(
            QStringLiteral("I codici delle varianti non possono superare le 3 cifre!"));
    if (m_prompter)
        m_prompter->showInformation(QStringLiteral("Preparazione dati terminata con successo"));
    return true;
}

// Articles, and the marks of the touch keys.
void TDmConfPalm::copyArticles(HandheldCopy &c)
{
    const QVariant vuoto = QString();
    int prog = 1;
    MemTable &list = *m_list;
    // Rows are addressed by number, starting from 1.
    for (int r = 1; r <= list.recordCount(); ++r) {
        const auto at
            = [&](const char *f) { return list.valueAt(r, list.fieldIndex(QLatin1String(f))); };
        const QString esporta = sn(at("ESPORTA"));
        // Recorded before the test on the mark, since articles that are not exported must have
        // their N saved too.
        c.marche << QVariantList {esporta, at("CT_TASTO"), at("ID_CODICE")};
        if (esporta != QLatin1String("S"))
            continue;
        // All handhelds get the same article under the same progressive number.
        for (int h = 1; h <= c.palmari; ++h)
            c.palm.exec(
                QStringLiteral(
                    "INSERT INTO A_PALM_ARTICOLI (ID_PALMARE, CT_TASTO, ID_PROGRESSIVO, "
                    "CT_CODICE, DD_DESCRIZIONE, FT_TIPO, FL_LIBERA_TAVOLO, FL_TAVOLO_LIBERO, "
                    "FL_ESAURITO, DATAMODIFICA, STATORECORD, UTENTE) VALUES (:H, :T, :P, :C, "
                    ":D, 'A', :L, 'N', 'N', :ORA, 'M', :U)"),
                {{QStringLiteral("H"), h}, {QStringLiteral("T"), at("CT_TASTO")},
                    {QStringLiteral("P"), prog}, {QStringLiteral("C"), at("ID").toString()},
                    {QStringLiteral("D"), at("DESCRIZIONEBREVE")},
                    {QStringLiteral("L"), at("FL_LIBERA_TAVOLO")}, {QStringLiteral("ORA"), c.ora},
                    {QStringLiteral("U"), vuoto}});
        const int gruppo = at("CT_TASTO").toInt();
        // The test keeps the index within the array. An article of a group outside 1 to 20 has
        // been copied already, but it brings no group key.
        if (gruppo >= 1 && gruppo <= 20)
            c.gruppi[gruppo] = true;
        // Advances only for exported articles, so their numbers have no gaps.
        ++prog;
    }
}

// Variants: codes of more than three digits are left out, the others numbered.
void TDmConfPalm::copyVariants(HandheldCopy &c)
{
    int prog = 1;
    // Uses the filter of the variants table, so the export covers the same range as that table
    // shows.
    QSqlQuery v = m_cuvoro->exec(QStringLiteral(
        "SELECT ID, DESCRIZIONE, FL_PALMARE, DATAMODIFICA, STATORECORD, UTENTE FROM T_varianti "
        "WHERE %1 ORDER BY ID")
                                     .arg(m_varianti->filter()));
    while (v.next()) {
        // A code above 999 is reported to the operator at the end and uses up no progressive
        // number.
        if (v.value(QStringLiteral("ID")).toInt() > 999) {
            c.varianteLunga = true;
            continue;
        }
        if (sn(v.value(QStringLiteral("FL_PALMARE"))) == QLatin1String("S"))
            for (int h = 1; h <= c.palmari; ++h)
                insertItem(c.palm, "A_PALM_VARIANTI", h, prog, QStringLiteral("V"), v);
        // Advances for unmarked variants too, unlike articles and messages: with the second of
        // three variants unmarked, the handhelds get numbers 1 and 3.
        ++prog;
    }
}

// Only marked messages are selected, so they are numbered without gaps. Their type comes from the
// row itself, where variants have a fixed V.
void TDmConfPalm::copyMessages(HandheldCopy &c)
{
    int prog = 1;
    QSqlQuery m = m_cuvoro->exec(QStringLiteral(
        "SELECT ID, DESCRIZIONE, TIPOLOGIA, DATAMODIFICA, STATORECORD, UTENTE FROM T_messaggi "
        "WHERE FL_PALMARE = 'S' ORDER BY ID"));
    while (m.next()) {
        for (int h = 1; h <= c.palmari; ++h)
            insertItem(c.palm, "A_PALM_MESSAGGI", h, prog, m.value(QStringLiteral("TIPOLOGIA")), m);
        ++prog;
    }
}

// Keys: the groups of exported articles, then the search keys after them.
void TDmConfPalm::copyKeys(HandheldCopy &c)
{
    const QVariant vuoto = QString();
    // Adds one key to one handheld. Type E marks the group keys and L the search keys.
    const auto tasto = [&](int h, int id, const QString &sigla, const char *tipo) {
        c.palm.exec(
            QStringLiteral("INSERT INTO T_PALM_TASTI (ID_PALMARE, ID_TASTO, CD_SIGLA, CD_TIPO, "
                           "DATAMODIFICA, STATORECORD, UTENTE) VALUES (:H, :ID, :S, :T, :ORA, "
                           "'M', :U)"),
            {{QStringLiteral("H"), h}, {QStringLiteral("ID"), id}, {QStringLiteral("S"), sigla},
                {QStringLiteral("T"), QLatin1String(tipo)}, {QStringLiteral("ORA"), c.ora},
                {QStringLiteral("U"), vuoto}});
    };
    // The highest group number that got a key, used below to move the search keys past the groups.
    int g = 0;
    QSqlQuery gruppi = m_touch->exec(
        QStringLiteral("SELECT ID_CODICE, DD_DESCRIZIONE FROM A_GRUPPI ORDER BY CD_ORDINAMENTO"));
    while (gruppi.next()) {
        const int id = gruppi.value(QStringLiteral("ID_CODICE")).toInt();
        // The range test must come before the array access, which it protects.
        if (id < 1 || id > 20 || !c.gruppi[id])
            continue;
        // Captions may run over several lines on the touch keys. Breaks become spaces here, which
        // also keeps each key on one line of the exported text, and 20 characters are kept.
        QString sigla = gruppi.value(QStringLiteral("DD_DESCRIZIONE")).toString();
        sigla.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        for (int h = 1; h <= c.palmari; ++h)
            tasto(h, id, sigla.left(20), "E");
        g = std::max(g, id);
    }
    QSqlQuery tasti = m_touch->exec(QStringLiteral(
        "SELECT IDTASTO, TASTI FROM A_TASTI WHERE FL_PALMARE = 'S' ORDER BY IDTASTO"));
    // Search keys are numbered from the highest group onwards: with groups 3 and 7 in use, search
    // key 1 becomes key 8. Without the shift it could take the number of a group.
    while (tasti.next())
        for (int h = 1; h <= c.palmari; ++h)
            tasto(h, tasti.value(QStringLiteral("IDTASTO")).toInt() + g,
                tasti.value(QStringLiteral("TASTI")).toString(), "L");
}

// Rooms, up to the first one numbered above 9.
void TDmConfPalm::copyRooms(HandheldCopy &c)
{
    QSqlQuery sale
        = m_cuvoro->exec(QStringLiteral("SELECT ID, DESCRIZIONE, FL_PALMARE, DATAMODIFICA, "
                                        "STATORECORD, UTENTE FROM T_SALA ORDER BY ID"));
    // The query is sorted by ID, so the first room above 9 ends the loop, as all later ones are
    // above 9 too.
    while (sale.next() && sale.value(QStringLiteral("ID")).toInt() <= 9) {
        if (sn(sale.value(QStringLiteral("FL_PALMARE"))) != QLatin1String("S"))
            continue;
        for (int h = 1; h <= c.palmari; ++h)
            c.palm.exec(QStringLiteral(
                            "INSERT INTO T_PALM_SALE (ID_PALMARE, CT_SALA, DD_DESCRIZIONE, "
                            "DATAMODIFICA, STATORECORD, UTENTE) VALUES (:H, :S, :D, :DM, :SR, :U)"),
                {{QStringLiteral("H"), h}, {QStringLiteral("S"), sale.value(QStringLiteral("ID"))},
                    {QStringLiteral("D"), sale.value(QStringLiteral("DESCRIZIONE"))},
                    {QStringLiteral("DM"), sale.value(QStringLiteral("DATAMODIFICA"))},
                    {QStringLiteral("SR"), sale.value(QStringLiteral("STATORECORD"))},
                    {QStringLiteral("U"), sale.value(QStringLiteral("UTENTE"))}});
    }
}

// The variant operators of every handheld.
void TDmConfPalm::copyVariantOperators(HandheldCopy &c)
{
    // The first four operators by code fill the columns in order, and missing ones stay 0: with
    // two operators CD_MOLTO and CD_POCO are 0. Their order in the table therefore decides their
    // role.
    int operatori[4] = {0, 0, 0, 0};
    QSqlQuery op = m_cuvoro->exec(QStringLiteral("SELECT ID FROM T_Opera_var ORDER BY ID"));
    for (int i = 0; i < 4 && op.next(); ++i)
        operatori[i] = op.value(QStringLiteral("ID")).toInt();
    // There is no WHERE because all handhelds share the same operators.
    c.palm.exec(
        QStringLiteral(
            "UPDATE T_PALM_PARAM SET CD_CON = :A, CD_SENZA = :B, CD_MOLTO = :C, CD_POCO = :D"),
        {{QStringLiteral("A"), operatori[0]}, {QStringLiteral("B"), operatori[1]},
            {QStringLiteral("C"), operatori[2]}, {QStringLiteral("D"), operatori[3]}});
}
// Writes one table as semicolon-separated lines in a single-byte code page. Progress is reported
// first as 0 of the total, then after each row. An unknown index or a file that cannot be written
// throws.
void TDmConfPalm::ExportTableToText(int index, const QString &fileName, const Progress &progress)
{
    if (index < 0 || index > 6)
        throw OperationError(QStringLiteral("TDmConfPalm.ExportTableToText: tabella sconosciuta"));
    const TabellaTesto &t = kTabelle[index];
    Query q(t.master ? m_cuvoro : m_palm.get());
    q.setSql(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                 .arg(QLatin1String(t.table), QLatin1String(t.order)));
    q.open();
    const int total = q.recordCount();
    if (progress)
        progress(0, total);
    // The whole file is built in memory first, so an error while reading or converting rows never
    // touches the file on disk.
    QByteArray bytes;
    int done = 0;
    for (q.first(); !q.eof(); q.next()) {
        QStringList fields;
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << fieldText(q.field(i).value(), q.fieldDef(i).kind);
        bytes += CodePage::toSingleByte(fields.join(QLatin1Char(';'))) + "\r\n";
        if (progress)
            progress(++done, total);
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves a previous export in place.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(
            QStringLiteral("TDmConfPalm.ExportTableToText: impossibile scrivere %1: %2")
                .arg(fileName, file.errorString()));
}

// These names serve as file names and as the list of steps, in the order of kTabelle; the loop in
// EsportaTesti relies on the two having the same length.
QStringList TDmConfPalm::Passi()
{
    return {QStringLiteral("Parametri"), QStringLiteral("Tasti"), QStringLiteral("Articoli"),
        QStringLiteral("Varianti"), QStringLiteral("Messaggi"), QStringLiteral("Sale"),
        QStringLiteral("Tavoli")};
}

void TDmConfPalm::EsportaTesti(
    const QString &folder, const std::function<void(int step)> &step, const Progress &progress)
{
    const QStringList passi = Passi();
    for (int i = 0; i < passi.size(); ++i) {
        if (step)
            step(i);
        // Checked again before each file, so a folder that disappears midway, such as a removed
        // drive, stops the export with a clear message. Files already written stay there.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            throw RefusedError(QStringLiteral("Attenzione! La directory selezionata non esiste"));
        ExportTableToText(i, QDir(folder).filePath(passi[i] + QStringLiteral(".txt")), progress);
    }
}

// Returns false, with a message where there is a prompter, when the search keys are not exactly 14
// or the preparation fails. Errors while writing the files are not caught here and reach the
// caller as exceptions, so neither the success message nor the menu date follows them.
bool TDmConfPalm::Esporta(const QString &folder, const QDate &menuDate,
    const std::function<void(int step)> &step, const Progress &progress)
{
    if (!CheckSearchKeys()) {
        if (m_prompter)
            m_prompter->showMessage(QStringLiteral("Completare la selezione dei tasti ricerca"));
        return false;
    }
    // A failed rebuild has told its error: stale tables are not sent.
    if (!PrepareHandheldData())
        return false;
    EsportaTesti(folder, step, progress);
    if (m_prompter)
        m_prompter->showInformation(
            QString::fromUtf8("Il trasferimento è stato eseguito con successo"));
    // The menu date is written last, once all files are out, and is skipped when the caller passes
    // no valid date.
    if (menuDate.isValid())
        ScriviDataMenu(QDateTime(menuDate, QTime(0, 0)));
    return true;
}
