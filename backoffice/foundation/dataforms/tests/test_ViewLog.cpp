/*
 * Checks the log viewer in two layers: the data module that turns a filter into a query, and the
 * window that fills the filter from its edits. Five log rows placed around the edges of one day
 * are inserted before each test, and the tests compare the IDs that come back. Nothing is read
 * until Aggiorna, or AggiornaGriglia in the window, is called, so each change of a filter is
 * followed by one of them.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "DatasetTableModel.h"
#include "EDatiErrati.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDmViewLog.h"
#include "TFmViewLog.h"
#include "TWyndxDBGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

class ViewLogTest : public DemoVenueTest {
protected:
    void SetUp() override
    {
        // The base prepares the demo database. A fatal failure there ends only its own SetUp, so
        // it is asked for here before the inserts use the database.
        DemoVenueTest::SetUp();
        if (HasFatalFailure())
            return;
        struct Row {
            int id;
            QDateTime when;
            int cassa;
            const char *program;
            const char *kind;
            int answer;
        };
        const QDate d(2024, 5, 10);
        // Row 1 is one second before 10 May and row 5 at the midnight that ends it, so both lie
        // just outside. Row 4 is half a second into the day's last second, which a period ending
        // at 23:59:59 sharp would miss.
        const Row rows[] = {{1, QDateTime(d.addDays(-1), QTime(23, 59, 59)), 0, "Cuvodesk", "E", 1},
            {2, QDateTime(d, QTime(0, 0, 0)), 1, "Tessarino", "W", 6},
            {3, QDateTime(d, QTime(12, 30, 0)), 0, "Cuvodesk", "W", 0},
            {4, QDateTime(d, QTime(23, 59, 59, 500)), 2, "Tessarino", "E", 7},
            {5, QDateTime(d.addDays(1), QTime(0, 0, 0)), 0, "Cuvodesk", "E", 1}};
        for (const Row &r : rows) {
            cuvoro()->exec(
                QStringLiteral(
                    "INSERT INTO M_LOG (ID, DT_MESSAGGIO, CT_CASSA, DD_PROCEDURA, FL_ERRORE, "
                    "DD_MESSAGGIO, CD_MODALRESULT) VALUES (:I, :D, :C, :P, :E, :M, :R)"),
                {{QStringLiteral("I"), r.id}, {QStringLiteral("D"), r.when},
                    {QStringLiteral("C"), r.cassa},
                    {QStringLiteral("P"), QString::fromLatin1(r.program)},
                    {QStringLiteral("E"), QString::fromLatin1(r.kind)},
                    {QStringLiteral("M"), QStringLiteral("messaggio %1").arg(r.id)},
                    {QStringLiteral("R"), r.answer}});
        }
    }
    // Collects the IDs in the order of the result, so the comparisons check the sorting as well.
    // Rows are numbered from 1.
    static QList<int> ids(Query &q)
    {
        QList<int> out;
        for (int r = 1; r <= q.recordCount(); ++r)
            out << q.valueAt(r, q.fieldIndex(QStringLiteral("ID"))).toInt();
        return out;
    }
};

TEST_F(ViewLogTest, APeriodIncludesItsLastMinuteToTheEndAndFiltersNarrowIt)
{
    TDmViewLog dm(cuvoro());
    EXPECT_FALSE(dm.TblLog().active()); // empty until the first refresh
    TDmViewLog::Filter f;
    const QDate d(2024, 5, 10);
    // The end is given as 23:59 but covers that whole minute: row 4 at 23:59:59.5 is in, row 5 at
    // 00:00 is out.
    TDmViewLog::SetPeriod(f, d, QTime(0, 0), d, QTime(23, 59));
    dm.Aggiorna(f);
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({2, 3, 4}));
    // Till 0 is a real value to filter by. No till filter is the unset state, which is why it is
    // reset below and not put to 0.
    f.cassa = 0;
    dm.Aggiorna(f);
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({3}));
    f.cassa.reset();
    // The program leaves rows 2 and 4; the kind then splits them, errors being the "E" of row 4
    // and warnings the "W" of row 2.
    f.procedura = QStringLiteral("Tessarino");
    f.tipo = TDmViewLog::Tipo::Errori;
    dm.Aggiorna(f);
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({4}));
    f.tipo = TDmViewLog::Tipo::Segnalazioni;
    dm.Aggiorna(f);
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({2}));
    // Invalid dates: no period.
    TDmViewLog::Filter all;
    // One invalid date is enough to drop the whole period, even with the other one valid.
    TDmViewLog::SetPeriod(all, QDate(), QTime(0, 0), d, QTime(23, 59));
    dm.Aggiorna(all);
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({1, 2, 3, 4, 5}));
}

// Without a period the viewer reads the latest rows only, bounded by the key: a year
// of log is never read whole.
TEST_F(ViewLogTest, WithoutAPeriodOnlyTheLatestRowsAreRead)
{
    // Two above the limit, so the window of keys starts just after 2: rows 1 and 2 fall out while
    // 3, 4 and 5 stay. The bound is on the ID and not on the count, since only four rows come
    // back.
    const int ultimo = TDmViewLog::RigheSenzaPeriodo + 2;
    cuvoro()->exec(QStringLiteral("INSERT INTO M_LOG (ID, DD_MESSAGGIO) VALUES (:I, 'ultimo')"),
        {{QStringLiteral("I"), ultimo}});
    // The guard removes the extra row even if the test ends early.
    const auto cleanup = qScopeGuard([&] {
        cuvoro()->exec(
            QStringLiteral("DELETE FROM M_LOG WHERE ID = :I"), {{QStringLiteral("I"), ultimo}});
    });
    TDmViewLog dm(cuvoro());
    dm.Aggiorna({});
    EXPECT_EQ(ids(dm.TblLog()), QList<int>({3, 4, 5, ultimo}));
}

TEST_F(ViewLogTest, TheAnswerReadsAsTheButtonsName)
{
    // The position in the table is the stored answer code; 0 and 8, at both ends, have no button
    // and read as empty.
    const char *texts[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "YES", "NO", ""};
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(TDmViewLog::RispostaText(i), QString::fromLatin1(texts[i])) << i;
    TDmViewLog dm(cuvoro());
    dm.Aggiorna({});
    Query &q = dm.TblLog();
    const int risposta = q.fieldIndex(QStringLiteral("RISPOSTA"));
    // Rows 2, 3 and 4 were stored with answers 6, 0 and 7.
    EXPECT_EQ(q.valueAt(2, risposta).toString(), "YES");
    EXPECT_EQ(q.valueAt(3, risposta).toString(), "");
    EXPECT_EQ(q.valueAt(4, risposta).toString(), "NO");
}

TEST_F(ViewLogTest, TheViewerRefusesAWrongTimeAndShowsTheRowsOfItsFilters)
{
    TFmViewLog viewer(cuvoro());
    viewer.setCatalogue(catalogue());
    viewer.show();
    // The window opens on today's date with an empty grid, as no refresh has run yet.
    EXPECT_EQ(viewer.EdDataInizio()->date(), SystemClock::today());
    EXPECT_EQ(viewer.grid()->tableModel()->rowCount(), 0);
    // The two days hold rows 1 to 4, and the program keeps 1 and 3. Row 5 is of the same program
    // but belongs to 11 May.
    viewer.EdDataInizio()->setDate(QDate(2024, 5, 9));
    viewer.EdDataFine()->setDate(QDate(2024, 5, 10));
    viewer.cbxProcedura()->setCurrentIndex(3); // Cuvodesk
    viewer.AggiornaGriglia();
    EXPECT_EQ(ids(viewer.dm().TblLog()), QList<int>({1, 3}));
    EXPECT_EQ(viewer.grid()->tableModel()->rowCount(), 2);
    // The "Errore" column is a tick for "E".
    EXPECT_EQ(
        viewer.grid()->tableModel()->index(0, 4).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    // Till 2 with the program filter taken off leaves row 4 alone. The code is decoded after it is
    // typed and before the refresh.
    viewer.FIELD_DECOD1()->setText(QStringLiteral("2"));
    viewer.cbxProcedura()->setCurrentIndex(0);
    viewer.DecodeFields(1);
    viewer.AggiornaGriglia();
    EXPECT_EQ(ids(viewer.dm().TblLog()), QList<int>({4}));
    // A wrong time: the error, the focus on the time, the rows kept.
    viewer.MeOraFine()->setText(QStringLiteral("25:99"));
    try {
        viewer.AggiornaGriglia();
        FAIL() << "a wrong time was taken";
    } catch (const EDatiErrati &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TFmViewLog::OraErrata);
    }
    EXPECT_EQ(ids(viewer.dm().TblLog()), QList<int>({4}));
}

} // namespace
