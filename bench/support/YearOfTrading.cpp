/*
 * Fills a venue's database with a synthetic year of closed sales, their lines and variants, log
 * rows and error rows. AddYearOfTrading() first creates the tables, then writes the rows in one
 * transaction through prepared Insert statements, and last lets the engine settle the new data.
 * Values are computed from loop counters, with no random source, so equal counts and an equal last
 * day give the same sales. Sale numbers start from a constant, so a second call on the same
 * database would repeat them; benchVenue() keeps a flag for this.
 */
#include "YearOfTrading.h"

#include "BenchEngine.h"
#include "Catalogue.h"
#include "Database.h"
#include "DbError.h"
#include "SchemaBuilder.h"
#include "SqlDialect.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// History far above the numbers a benchmark's own sales take.
constexpr int kFirstProgressivo = 1000000;
// A closed sale is the first fraction of its operation (0 is an open order).
constexpr int kFrazionamento = 1;

// One INSERT statement prepared for a table and run once per row, which spares parsing the SQL for
// thousands of rows. It holds a reference to the Database, which must outlive it, and a failure in
// preparing or running throws DbError, which makes AddYearOfTrading() roll back.
class Insert {
public:
    Insert(Database &db, const QString &table, const QStringList &columns)
        : m_db(db)
        , m_query(db.connection())
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        m_sql
            = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!m_query.prepare(m_sql))
            throw DbError(QStringLiteral("AddYearOfTrading: %1").arg(m_query.lastError().text()));
    }

    void row(const QVariantList &values)
    {
        // Binding is by position: the values must come in the order and number of the columns
        // given to the constructor.
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), SqlDialect::toDb(values.at(i), m_db.driver()));
        if (!m_query.exec())
            throw DbError(QStringLiteral("AddYearOfTrading: %1 in %2")
                              .arg(m_query.lastError().text(), m_sql));
    }

private:
    Database &m_db;
    QSqlQuery m_query;
    QString m_sql;
};

int nextId(Database &db, const QString &table, const QString &field)
{
    // MAX over an empty table still returns one row, holding NULL; toInt() makes that 0, so the
    // first id is 1. With a highest id of 41 the result is 42.
    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(%1) AS ULTIMO FROM %2").arg(field, table));
    return q.next() ? q.value(QStringLiteral("ULTIMO")).toInt() + 1 : 1;
}

} // namespace

const char *VenueLabel(bool year)
{
    if (BenchEngine() == DriverKind::Postgres)
        return year ? "year/postgres" : "empty/postgres";
    return year ? "year" : "empty";
}

YearOfTradingResult AddYearOfTrading(
    Database &mat, const QDate &lastDay, const YearOfTradingCounts &counts)
{
    QElapsedTimer timer;
    timer.start();
    const QString alias = QString::fromLatin1(Alias::Mat);
    QList<const TableDef *> tables;
    for (const char *name : {"Venditat", "Venditad", "M_Varianti", "M_LOG", "T_Errors"})
        tables << Catalogue::instance().table(alias, QString::fromLatin1(name));
    // The tables must exist before nextId() reads M_LOG and before the Insert objects prepare
    // their statements. This runs ahead of the transaction started below.
    SchemaBuilder(mat.connection(), mat.driver(), mat.schema()).createTables(tables);
    mat.invalidateSchemaCache();

    YearOfTradingResult result;
    // Log ids continue after the rows already there, unlike the sale numbers.
    const int firstLog = nextId(mat, QStringLiteral("M_LOG"), QStringLiteral("ID"));
    mat.startTransaction();
    try {
        Insert testata(mat, QStringLiteral("Venditat"),
            {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"),
                QStringLiteral("NTAVOLO"), QStringLiteral("CASSA"), QStringLiteral("OPERATORE"),
                QStringLiteral("DATAINSERIMENTO"), QStringLiteral("IMPORTO"),
                QStringLiteral("IMPORTONETTO"), QStringLiteral("IMPCONTANTI"),
                QStringLiteral("TIPODOCUMENTO"), QStringLiteral("NUMERORICEVUTA"),
                QStringLiteral("FL_CHIUSURA"), QStringLiteral("DOCUMENTOSTAMPATO"),
                QStringLiteral("DATA_CHIUSURA"), QStringLiteral("LISTINO"),
                QStringLiteral("NSALA")});
        Insert riga(mat, QStringLiteral("Venditad"),
            {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"), QStringLiteral("RIGA"),
                QStringLiteral("ARTICOLO"), QStringLiteral("QTAORDINATA"),
                QStringLiteral("PREZZOUNITARIO"), QStringLiteral("IVA"),
                QStringLiteral("DESCRIZIONE"), QStringLiteral("NR_FATT_MOLT"),
                QStringLiteral("CT_CAMERIERE"), QStringLiteral("DT_ORDINAZIONE"),
                QStringLiteral("NR_QTAEVASA"), QStringLiteral("FL_VARIANTIMESSAGGI"),
                QStringLiteral("PREZZOUNITARIOTOT"), QStringLiteral("SETTORE")});
        Insert variante(mat, QStringLiteral("M_Varianti"),
            {QStringLiteral("PROGRESSIVO"), QStringLiteral("FRAZIONAMENTO"), QStringLiteral("RIGA"),
                QStringLiteral("ID_VARIANTE"), QStringLiteral("DESCRIZIONE"),
                QStringLiteral("PREZZO"), QStringLiteral("FL_PREZZOVARIATO")});
        // Sales fall from 365 days before lastDay up to the day before it, since the day offset
        // below stays under 365.
        const QDate firstDay = lastDay.addDays(-365);
        // Used as a divisor from here on, so it must not be zero.
        const int sales = counts.sales;
        // Lines spread evenly: some sales one line more than others.
        const int baseLines = counts.lines / sales;
        // The remainder left by the whole division. With 10 lines over 4 sales, baseLines is 2 and
        // extra is 2.
        const int extra = counts.lines - baseLines * sales;
        for (int s = 0; s < sales; ++s) {
            const int progressivo = kFirstProgressivo + s;
            // Widened to qint64 so that the product with 365 cannot overflow an int.
            const QDate day = firstDay.addDays(qint64(s) * 365 / sales);
            // One minute later per sale, from 12:00 to 21:59, then round again after 600. The
            // closing time an hour later, at most 22:59, is still on the same day.
            const QDateTime at(day, QTime(12, 0).addSecs((s % 600) * 60));
            // A sale gets one more line when the running share of extra steps up. With 4 sales and
            // extra 2, the shares are 0, 0, 1, 1, 2, so the sales get 2, 3, 2 and 3 lines, 10 in
            // all.
            const int nLines
                = baseLines + (qint64(s) * extra / sales != qint64(s + 1) * extra / sales ? 1 : 0);
            double total = 0;
            for (int r = 1; r <= nLines; ++r) {
                // Articles run from 1 to 200 and prices from 1.50 to 11.00. For s = 0 and r = 1
                // the article is 14, the price 8.50 and the quantity 2, which adds 17.00 to the
                // total.
                const int articolo = 1 + (s * 7 + r * 13) % 200;
                const double prezzo = 1.5 + (articolo % 20) * 0.5;
                const double qta = 1 + (r % 3);
                // Each third line has a variant, flagged on the line and stored in M_Varianti
                // under the same sale and line number. A sale of fewer than three lines has none.
                const bool conVarianti = r % 3 == 0;
                total += prezzo * qta;
                riga.row({progressivo, kFrazionamento, r, articolo, qta, prezzo, 10.0,
                    QStringLiteral("Articolo %1").arg(articolo), 1.0, 1 + s % 8, at, qta,
                    conVarianti ? QStringLiteral("S") : QStringLiteral("N"), prezzo,
                    1 + articolo % 3});
                ++result.lines;
                if (conVarianti) {
                    variante.row({progressivo, kFrazionamento, r, 1 + r % 10,
                        QStringLiteral("Variante"), 0.5, QStringLiteral("N")});
                    ++result.variants;
                }
            }
            // The sale's header goes in after its lines because the total is known only now.
            testata.row({progressivo, kFrazionamento, 1 + s % 40, 1, 1 + s % 8, at, total, total,
                total, QStringLiteral("SC"), s + 1, QStringLiteral("S"), QStringLiteral("S"),
                at.addSecs(3600), 1, 1 + s % 3});
            ++result.sales;
        }
        Insert log(mat, QStringLiteral("M_LOG"),
            {QStringLiteral("ID"), QStringLiteral("DT_MESSAGGIO"), QStringLiteral("CT_CASSA"),
                QStringLiteral("DD_PROCEDURA"), QStringLiteral("FL_ERRORE"),
                QStringLiteral("DD_MESSAGGIO"), QStringLiteral("CD_MODALRESULT")});
        for (int i = 0; i < counts.logRows; ++i) {
            // With no log rows asked for, the loop body does not run, so this division never meets
            // a zero.
            const QDateTime at(firstDay.addDays(qint64(i) * 365 / counts.logRows), QTime(10, 0));
            log.row({firstLog + i, at, 1, QStringLiteral("Registrazione vendita"),
                i % 50 == 0 ? QStringLiteral("S") : QStringLiteral("N"),
                QStringLiteral("Vendita registrata"), 1});
            ++result.logRows;
        }
        Insert errore(mat, QStringLiteral("T_Errors"),
            {QStringLiteral("NR_TRANSAZIONE"), QStringLiteral("ID_ERRORE"),
                QStringLiteral("ID_TAVOLO"), QStringLiteral("ID_CAMERIERE"),
                QStringLiteral("ID_ARTICOLO"), QStringLiteral("QUANTITA"),
                QStringLiteral("NR_FATT_MOLT")});
        // A failed line of a real table is taken over by the next load of that table (or
        // the next replay) and deleted, so the rows a venue keeps for good are those the
        // handheld server could not tie to a table: ID_TAVOLO empty. Rows of the venue's
        // tables here would land in the open order of the first table a benchmark loads.
        for (int i = 0; i < counts.errorRows; ++i) {
            // A QVariant made from a type alone is null, unlike one holding 0, and still tells the
            // driver it is an int.
            errore.row({double(i + 1), 1 + i % 5, QVariant(QMetaType::fromType<int>()), 1 + i % 8,
                1 + i % 200, 1.0, 1.0});
            ++result.errorRows;
        }
        mat.commit();
    } catch (...) {
        // Takes back the rows of all the tables together, so a failed fill leaves no partial
        // history; the caller gets the original exception.
        mat.rollback();
        throw;
    }
    // A venue trading for a year has its history in the database file, not in
    // the write-ahead log of one big transaction.
    if (mat.driver() == DriverKind::Sqlite)
        QSqlQuery(mat.connection()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else
        QSqlQuery(mat.connection()).exec(QStringLiteral("ANALYZE"));
    // Counts everything from creating the tables to the checkpoint or ANALYZE.
    result.seconds = timer.elapsed() / 1000.0;
    return result;
}
