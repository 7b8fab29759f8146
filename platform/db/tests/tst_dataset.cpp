/*
 * Exercises the navigation, editing, searching, ranges, filters, master-detail links and derived
 * fields of a dataset, on five seeded articles and on order headers with their lines. The fixture
 * hands each parameterised test a closed Table; the test sets its options, opens it and compares
 * position, state and values. The expected code lists rest on the seeded rows, so a changed seed
 * breaks them. Statements run directly on the connection play the part of changes the open dataset
 * has not read. The last test does without a database and counts on a MemTable how often
 * calculated fields are worked out.
 */
#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "DbFixture.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "Table.h"

namespace {
// Collects one integer field over the rows the dataset shows now, in their current order; an empty
// view gives an empty list. It moves the dataset and leaves it at eof, so a test has to reposition
// before it checks the current row again.
QList<int> codes(Dataset &ds, const char *field = "CODICE")
{
    QList<int> out;
    ds.first();
    while (!ds.eof()) {
        out << ds.fieldByName(QString::fromLatin1(field)).asInteger();
        ds.next();
    }
    return out;
}
} // namespace

class DatasetTest : public SeededDbFixture {
protected:
    void SetUpDb() override
    {
        // The base set-up goes first because the table is built on m_db. The table stays closed
        // here, since some options, such as setUniDirectional, are refused once it is open.
        SeededDbFixture::SetUpDb();
        arti = std::make_unique<Table>(m_db.get(), QStringLiteral("tab_arti"));
    }
    // The order lines as the detail of the order headers, by order number and split.
    static void linkLines(Table &master, Table &lines)
    {
        lines.setIndexName(QStringLiteral("ORDD_ORD"));
        // Several field names go in one string, separated by semicolons. The same pair selects the
        // lines of the current header and is copied into a line appended under it.
        lines.setMasterSource(&master, QStringLiteral("PROGRESSIVO;FRAZIONAMENTO"));
    }
    std::unique_ptr<Table> arti;
};

TEST_P(DatasetTest, NavigatesInKeyOrder)
{
    Table &t = *arti;
    // A closed table refuses to navigate instead of behaving like an empty one.
    EXPECT_THROW(t.first(), DbError);
    t.open();
    EXPECT_TRUE(t.active());
    EXPECT_EQ(t.state(), DatasetState::Browse);
    EXPECT_EQ(t.recordCount(), 5);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.recNo(), 1);
    t.next();
    t.next();
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 3);
    t.prior();
    EXPECT_EQ(t.recNo(), 2);
    t.last();
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 5);
    // Stepping past the end sets eof but keeps the last record current, so its fields can still be
    // read.
    t.next();
    EXPECT_TRUE(t.eof());
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 5);
    // moveBy returns the distance really covered: ten steps back from record 5 stop at record 1,
    // which gives -4. Two steps forward from there end on record 3.
    EXPECT_EQ(t.moveBy(-10), -4);
    EXPECT_TRUE(t.bof());
    EXPECT_EQ(t.moveBy(2), 2);
    EXPECT_EQ(t.recNo(), 3);
    EXPECT_THROW(t.fieldByName(QStringLiteral("NOFIELD")), DbError);
    t.close();
    EXPECT_EQ(t.state(), DatasetState::Inactive);
}

TEST_P(DatasetTest, AUniDirectionalDatasetOnlyMovesForward)
{
    Table &t = *arti;
    t.setUniDirectional(true);
    t.open();
    const QString refused
        = QStringLiteral("Operazione non consentita su un dataset unidirezionale");
    const auto codice = [&t] { return t.fieldByName(QStringLiteral("CODICE")).asInteger(); };
    t.first(); // still on the first record: nothing to go back to
    t.next();
    t.next();
    // From record 3 this is a forward jump and so allowed. It fixes the position that the refused
    // moves below must leave unchanged.
    t.setRecNo(4);
    EXPECT_TRUE(t.locate(QStringLiteral("CODICE"), {4})); // the current record itself
    EXPECT_EQ(codice(), 4);
    // Each entry aims at a record before 4, through a different method. The name only labels the
    // failure output.
    const std::vector<std::pair<const char *, std::function<void()>>> backwards = {
        {"prior", [&t] { t.prior(); }},
        {"first", [&t] { t.first(); }},
        {"moveBy", [&t] { t.moveBy(-1); }},
        {"setRecNo", [&t] { t.setRecNo(2); }},
        {"locate", [&t] { t.locate(QStringLiteral("CODICE"), {1}); }},
        {"findKey", [&t] { t.findKey({2}); }},
        {"findNearest", [&t] { t.findNearest({3}); }},
    };
    for (const auto &[name, move] : backwards) {
        SCOPED_TRACE(name);
        try {
            move();
            // Reached only if the move did not throw. ADD_FAILURE does not end the test, so the
            // remaining moves are still tried.
            ADD_FAILURE() << "moved back";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().contains(refused)) << e.message().toStdString();
        }
        // A refused move must not shift the record, or the next entry would start from another
        // place.
        EXPECT_EQ(codice(), 4);
    }
    // Rows before the current one are still there to be shown.
    EXPECT_EQ(t.valueAt(1, t.fieldIndex(QStringLiteral("CODICE"))).toInt(), 1);
    // Key 5 lies ahead of record 4, so the search is accepted: the direction decides, not the
    // method called.
    EXPECT_TRUE(t.findKey({5}));
    t.last();
    EXPECT_EQ(codice(), 5);
    // Switched while closed; back and forth again once off.
    EXPECT_THROW(t.setUniDirectional(false), DbError);
    EXPECT_TRUE(t.uniDirectional());
    t.close();
    t.setUniDirectional(false);
    t.open();
    t.last();
    t.prior();
    t.first();
    EXPECT_EQ(codice(), 1);
}

TEST_P(DatasetTest, EditPostCancelAppendDelete)
{
    Table &t = *arti;
    t.open();
    EXPECT_THROW(t.setValue(QStringLiteral("PREZZO"), 1.0), DbError); // browse state
    t.edit();
    EXPECT_EQ(t.state(), DatasetState::Edit);
    t.setValue(QStringLiteral("PREZZO"), 7.25);
    t.cancel();
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("PREZZO")).asFloat(), 6.5);

    t.edit();
    // The text is converted to the type of the field; the second connection below reads it back as
    // the number 7.25.
    t.setValue(QStringLiteral("PREZZO"), QStringLiteral("7.25"));
    t.post();
    EXPECT_EQ(t.state(), DatasetState::Browse);

    t.append();
    EXPECT_EQ(t.state(), DatasetState::Insert);
    t.setValue(QStringLiteral("CODICE"), 9);
    t.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Caffe'"));
    t.post();
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 9);
    // Code 9 is the highest key, so the new row stands sixth after the five seeded ones.
    EXPECT_EQ(t.recNo(), 6);

    t.first();
    t.next();
    // Deletes code 2, the second record. The row after it becomes current, hence code 3 below.
    t.deleteRecord();
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 3);

    // Another connection sees what was written.
    auto other = openDb();
    Table check(other.get(), QStringLiteral("TAB_ARTI"));
    check.open();
    EXPECT_EQ(codes(check), (QList<int> {1, 3, 4, 5, 9}));
    check.first();
    EXPECT_DOUBLE_EQ(check.fieldByName(QStringLiteral("PREZZO")).asFloat(), 7.25);

    // A duplicate key is refused and the row stays in insert state to correct.
    t.append();
    t.setValue(QStringLiteral("CODICE"), 1);
    EXPECT_THROW(t.post(), KeyViolationError);
    EXPECT_EQ(t.state(), DatasetState::Insert);
    // Only the key is corrected, and the same insert is then posted. The codes are now 1, 3, 4, 5,
    // 9 and 10, which makes six records.
    t.setValue(QStringLiteral("CODICE"), 10);
    t.post();
    EXPECT_EQ(t.recordCount(), 6);

    // Leaving a modified row posts it, as a scroll does.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("NOTE"), QStringLiteral("da posta"));
    // No post() is called here: moving on writes the pending note and brings the table back to
    // browse state.
    t.next();
    EXPECT_EQ(t.state(), DatasetState::Browse);
    // This dataset keeps the rows it read earlier, so it has to read again before the note can
    // appear.
    check.refresh();
    check.first();
    EXPECT_EQ(check.fieldByName(QStringLiteral("NOTE")).asString(), QStringLiteral("da posta"));
}

TEST_P(DatasetTest, EditReadsTheRowAsStoredNow)
{
    Table &t = *arti;
    t.open();
    // The statement goes round the dataset, which goes on showing the 6.5 it read at open. Only
    // edit() fetches the row again, so that the change starts from the stored 9.
    m_db->exec(QStringLiteral("UPDATE TAB_ARTI SET PREZZO = 9 WHERE CODICE = 1"));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("PREZZO")).asFloat(), 6.5);
    t.edit();
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("PREZZO")).asFloat(), 9.0);
    t.setValue(QStringLiteral("PREZZO"), 10.0);
    t.post();
    m_db->exec(QStringLiteral("DELETE FROM TAB_ARTI WHERE CODICE = 2"));
    // Code 2 is gone from the database but still among the rows read earlier, so next() lands on
    // it. edit() then finds nothing to read, throws and leaves the browse state as it was.
    t.next();
    EXPECT_THROW(t.edit(), DbError);
    EXPECT_EQ(t.state(), DatasetState::Browse);
}

TEST_P(DatasetTest, LocateWithCaseAndPartialOptions)
{
    Table &t = *arti;
    t.open();
    // Without options the comparison respects case. A failed search leaves the current record
    // where it is.
    EXPECT_FALSE(t.locate(QStringLiteral("DESCRIZIONE"), {QStringLiteral("PIZZA DIAVOLA")}));
    EXPECT_EQ(t.recNo(), 1);
    // The field name matches in any case by itself; the option concerns the compared values only.
    EXPECT_TRUE(t.locate(QStringLiteral("descrizione"), {QStringLiteral("PIZZA DIAVOLA")},
        {.caseInsensitive = true}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 2);
    EXPECT_TRUE(
        t.locate(QStringLiteral("DESCRIZIONE"), {QStringLiteral("Birra")}, {.partialKey = true}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 4);
    // Values pair with the field names in order. Group 2 holds codes 3 and 4, and the N picks code
    // 3.
    EXPECT_TRUE(t.locate(QStringLiteral("GRUPPO;ATTIVO"), {2, QStringLiteral("N")}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 3);
    EXPECT_EQ(t.lookup(QStringLiteral("CODICE"), {5}, QStringLiteral("DESCRIZIONE")).toString(),
        QStringLiteral("Tiramisu'"));
    EXPECT_EQ(t.recNo(), 3); // lookup does not move
}

TEST_P(DatasetTest, KeyLookupOnPrimaryAndNamedIndex)
{
    Table &t = *arti;
    t.open();
    EXPECT_TRUE(t.findKey({4}));
    EXPECT_EQ(
        t.fieldByName(QStringLiteral("DESCRIZIONE")).asString(), QStringLiteral("Birra media"));
    // An unknown key returns false and keeps the record found before, code 4.
    EXPECT_FALSE(t.findKey({42}));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 4);

    // In this state setValue fills in a key to search for and not the record, which is why no
    // edit() is needed. gotoKey() then looks that key up.
    t.setKey();
    EXPECT_EQ(t.state(), DatasetState::SetKey);
    t.setValue(QStringLiteral("CODICE"), 3);
    EXPECT_TRUE(t.gotoKey());
    EXPECT_EQ(t.recNo(), 3);

    t.setIndexName(QStringLiteral("tab_arti_gruppo"));
    EXPECT_EQ(codes(t), (QList<int> {1, 2, 3, 4, 5}));
    EXPECT_TRUE(t.findKey({2})); // partial key: first row of group 2
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 3);

    t.setIndexFieldNames(QStringLiteral("DESCRIZIONE"));
    // The order respects case: code 2 begins with a small p, so it sorts after the capital T of
    // Tiramisu'.
    EXPECT_EQ(codes(t), (QList<int> {3, 4, 1, 5, 2}));
    // No description begins with C, so the search stops at the first one that sorts after it,
    // Pizza Margherita.
    t.findNearest({QStringLiteral("C")});
    EXPECT_EQ(t.fieldByName(QStringLiteral("CODICE")).asInteger(), 1);
    // Nothing sorts at or after this text, so the table ends at eof instead of on a match.
    t.findNearest({QStringLiteral("zzz")});
    EXPECT_TRUE(t.eof());
    EXPECT_THROW(t.setIndexName(QStringLiteral("NO_INDEX")), DbError);
}

TEST_P(DatasetTest, RangesOnTheIndexFields)
{
    Table &t = *arti;
    t.setIndexName(QStringLiteral("TAB_ARTI_GRUPPO"));
    t.open();
    // Both bounds are included, and they may give just the leading field of the index.
    t.setRange({2}, {2});
    EXPECT_EQ(codes(t), (QList<int> {3, 4}));
    // Bounds are compared as whole keys, group first and then code. From (1,2) to (2,3) the range
    // leaves out (1,1) and (2,4) and keeps codes 2 and 3.
    t.setRange({1, 2}, {2, 3});
    EXPECT_EQ(codes(t), (QList<int> {2, 3}));
    t.setRange({2}, {3});
    EXPECT_EQ(codes(t), (QList<int> {3, 4, 5}));
    // A row posted outside the range leaves the view.
    t.first();
    t.edit();
    t.setValue(QStringLiteral("GRUPPO"), 1);
    t.post();
    EXPECT_EQ(codes(t), (QList<int> {4, 5}));
    t.cancelRange();
    EXPECT_EQ(t.recordCount(), 5);
}

TEST_P(DatasetTest, RefreshRangeReadsTheRangeAsStoredNow)
{
    Table &t = *arti;
    t.open();
    // Stands on the last record first, so that recNo 1 below proves that the new range starts at
    // its own first record.
    t.last();
    t.refreshRange({3}, {3});
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(codes(t), (QList<int> {3}));
    // The same key again reads what another statement stored meanwhile.
    m_db->exec(QStringLiteral("UPDATE tab_arti SET DESCRIZIONE = 'Cambiata' WHERE CODICE = 3"));
    t.refreshRange({3}, {3});
    EXPECT_EQ(t.fieldByName(QStringLiteral("DESCRIZIONE")).asString(), QStringLiteral("Cambiata"));
    // A key that no row has gives an empty view and not an error.
    t.refreshRange({42}, {42});
    EXPECT_TRUE(t.isEmpty());
    // A range that is not one key is narrowed in memory, over fresh rows.
    t.setIndexName(QStringLiteral("TAB_ARTI_GRUPPO"));
    t.refreshRange({2}, {3});
    EXPECT_EQ(codes(t), (QList<int> {3, 4, 5}));
    m_db->exec(QStringLiteral("DELETE FROM tab_arti WHERE CODICE = 4"));
    t.refreshRange({2}, {3});
    EXPECT_EQ(codes(t), (QList<int> {3, 5}));
}

TEST_P(DatasetTest, FiltersOnFieldExpressions)
{
    Table &t = *arti;
    t.open();
    struct Case {
        const char *filter;
        bool caseInsensitive;
        QList<int> expected;
    };
    // Some cases guard a detail of the syntax. A doubled quote inside a text stands for one quote,
    // 2.5 is not rounded to match group 2, and the asterisk matches any ending. The date pair
    // includes its lower bound but not 1 April, and a comparison with NULL finds the rows without
    // a note.
    const Case cases[] = {
        {"GRUPPO = 2", false, {3, 4}},
        {"gruppo <> 1 and ATTIVO = 'S'", false, {4, 5}},
        {"(GRUPPO = 1 or GRUPPO = 3) and PREZZO > 6", false, {1, 2}},
        {"PREZZO < 5 or CODICE >= 5", false, {3, 4, 5}},
        {"DESCRIZIONE = 'Pizza*'", false, {1}},
        {"DESCRIZIONE = 'pizza*'", true, {1, 2}},
        {"DESCRIZIONE = 'Tiramisu'''", false, {5}},
        {"DATAINS >= '2024-03-02' and DATAINS < '2024-04-01'", false, {2, 3, 4}},
        {"NOTE = NULL and not ATTIVO = 'N'", false, {1, 2, 4, 5}},
        {"ATTIVO = 'S' and GRUPPO = 1", false, {1, 2}},
        {"GRUPPO = 2.5", false, {}},
        {"DESCRIZIONE = 'PIZZA DIAVOLA' and GRUPPO = 1", true, {2}},
    };
    for (const Case &c : cases) {
        t.setFilterCaseInsensitive(c.caseInsensitive);
        t.setFilter(QString::fromUtf8(c.filter));
        // From the second pass on the filter is already active, so new text and a new case option
        // must take effect without reopening the table.
        t.setFiltered(true);
        EXPECT_EQ(codes(t), c.expected) << c.filter;
    }
    // A row posted out of the filter leaves the view.
    t.setFilterCaseInsensitive(false);
    // The filter is still on from the loop, so this text applies at once and first() lands on code
    // 3.
    t.setFilter(QStringLiteral("GRUPPO = 2"));
    t.first();
    t.edit();
    t.setValue(QStringLiteral("GRUPPO"), 3);
    t.post();
    EXPECT_EQ(codes(t), (QList<int> {4}));
    t.setFiltered(false);
    EXPECT_EQ(t.recordCount(), 5);
    t.setFilter(QStringLiteral("GRUPPO = "));
    // The unfinished expression was accepted while the filter was off; it is refused when the
    // filter is switched on. An unknown field name is met at the same point.
    EXPECT_THROW(t.setFiltered(true), DbError);
    t.setFiltered(false);
    t.setFilter(QStringLiteral("NOFIELD = 1"));
    EXPECT_THROW(t.setFiltered(true), DbError);
}

TEST_P(DatasetTest, MasterDetailFollowsTheMasterRecord)
{
    Table master(m_db.get(), QStringLiteral("ORDT"));
    Table lines(m_db.get(), QStringLiteral("ORDD"));
    linkLines(master, lines);
    master.open();
    lines.open();
    EXPECT_EQ(codes(lines, "ARTICOLO"), (QList<int> {1, 3, 4}));
    // Only the master moves; the detail reads the lines of the new header by itself.
    master.next();
    EXPECT_EQ(codes(lines, "ARTICOLO"), (QList<int> {5}));
    master.next();
    EXPECT_TRUE(lines.isEmpty());
    // A new line takes its master's link fields; the auto-increment key is filled.
    lines.append();
    lines.setValue(QStringLiteral("RIGA"), 1);
    lines.setValue(QStringLiteral("ARTICOLO"), 2);
    lines.post();
    EXPECT_EQ(lines.fieldByName(QStringLiteral("PROGRESSIVO")).asInteger(), 3);
    // The four seeded lines were there before, so a newly assigned ID lies above 4.
    EXPECT_GT(lines.fieldByName(QStringLiteral("ID")).asInteger(), 4);
    // With controls disabled the detail waits for enableControls.
    master.disableControls();
    master.first();
    // The master is already on its first order, yet the detail still shows the single line added
    // under the third one.
    EXPECT_EQ(lines.recordCount(), 1);
    master.enableControls();
    EXPECT_EQ(lines.recordCount(), 3);
}

TEST_P(DatasetTest, ADetailOpenedBeforeItsMasterReadsItsRowsOnceTheMasterOpens)
{
    Table master(m_db.get(), QStringLiteral("ORDT"));
    Table lines(m_db.get(), QStringLiteral("ORDD"));
    linkLines(master, lines);
    // With the master closed there are no link values to follow, so the detail opens empty instead
    // of failing.
    lines.open();
    EXPECT_TRUE(lines.isEmpty());
    master.open();
    EXPECT_EQ(codes(lines, "ARTICOLO"), (QList<int> {1, 3, 4}));
}

TEST_P(DatasetTest, CalculatedAndLookupFieldsAndEvents)
{
    Table lines(m_db.get(), QStringLiteral("ORDD"));
    arti->open();
    // DESCR is found by matching ARTICOLO of the line to CODICE of the articles, so the articles
    // table is opened beforehand.
    lines.addLookupField(QStringLiteral("DESCR"), FieldKind::Alpha, 30, QStringLiteral("ARTICOLO"),
        arti.get(), QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"));
    lines.addCalculatedField(QStringLiteral("DOPPIO"), FieldKind::Number);
    QStringList log;
    // The handler may write the calculated field even in browse state, where setValue is otherwise
    // refused.
    lines.events().onCalcFields = [&](Dataset &ds) {
        ds.setValue(QStringLiteral("DOPPIO"), ds.fieldByName(QStringLiteral("QTA")).asFloat() * 2);
    };
    lines.events().beforeEdit = [&](Dataset &) { log << QStringLiteral("beforeEdit"); };
    lines.events().afterEdit = [&](Dataset &) { log << QStringLiteral("afterEdit"); };
    lines.events().beforePost = [&](Dataset &ds) {
        log << QStringLiteral("beforePost");
        AuditStamp::stamp(ds, QStringLiteral("MARIO"));
        // By the time this throws, the log entry and the stamp are already done. A refused post
        // therefore leaves beforePost in the log without an afterPost.
        if (ds.fieldByName(QStringLiteral("QTA")).asFloat() < 0)
            throw DbError(QStringLiteral("quantità negativa"));
    };
    lines.events().afterPost = [&](Dataset &) { log << QStringLiteral("afterPost"); };
    lines.events().afterScroll = [&](Dataset &) { log << QStringLiteral("afterScroll"); };
    lines.open();
    EXPECT_EQ(
        lines.fieldByName(QStringLiteral("DESCR")).asString(), QStringLiteral("Pizza Margherita"));
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("DOPPIO")).asFloat(), 2.0);
    EXPECT_EQ(lines.fieldByName(QStringLiteral("DESCR")).role(), FieldRole::Lookup);
    // A grid reads other rows without moving the dataset.
    const int descr = lines.fieldIndex(QStringLiteral("descr"));
    // Rows count from 1. The fourth line refers to article 5, whose description is looked up for
    // that row, and a fifth line does not exist, so its value is invalid.
    EXPECT_EQ(lines.valueAt(4, descr).toString(), QStringLiteral("Tiramisu'"));
    EXPECT_EQ(lines.valueAt(4, lines.fieldIndex(QStringLiteral("ARTICOLO"))).toInt(), 5);
    EXPECT_FALSE(lines.valueAt(5, descr).isValid());
    EXPECT_EQ(lines.recNo(), 1);
    lines.next();
    EXPECT_EQ(
        lines.fieldByName(QStringLiteral("DESCR")).asString(), QStringLiteral("Acqua naturale"));
    lines.edit();
    lines.setValue(QStringLiteral("QTA"), 3);
    // The change of QTA shows before any post: 3 * 2 gives 6.
    EXPECT_DOUBLE_EQ(lines.fieldByName(QStringLiteral("DOPPIO")).asFloat(), 6.0);
    lines.setValue(QStringLiteral("QTA"), -1);
    EXPECT_THROW(lines.post(), DbError); // a before-post handler that throws abandons the post
    EXPECT_EQ(lines.state(), DatasetState::Edit);
    lines.setValue(QStringLiteral("QTA"), 2);
    lines.post();
    // The two afterScroll entries come from open() and next(); reading other rows with valueAt
    // adds none. The first beforePost belongs to the refused post, the second to the one that went
    // through.
    EXPECT_EQ(log,
        (QStringList {QStringLiteral("afterScroll"), QStringLiteral("afterScroll"),
            QStringLiteral("beforeEdit"), QStringLiteral("afterEdit"), QStringLiteral("beforePost"),
            QStringLiteral("beforePost"), QStringLiteral("afterPost")}));

    // The audit stamp fills only the fields the table has (ORDD has none of them).
    arti->edit();
    AuditStamp::stamp(*arti, QStringLiteral("MARIO"));
    arti->post();
    EXPECT_EQ(arti->fieldByName(QStringLiteral("UTENTE")).asString(), QStringLiteral("MARIO"));
    EXPECT_EQ(arti->fieldByName(QStringLiteral("STATORECORD")).asString(), QStringLiteral("M"));
    EXPECT_EQ(arti->fieldByName(QStringLiteral("DATAMODIFICA")).asDate(), SystemClock::today());
}

POS_DB_INSTANTIATE(DatasetTest);

// With automatic calculation a change of a field of the record being edited calculates its
// calculated fields again; without it they keep the values of the record as read until it
// is posted or cancelled, or another record is read.
TEST(DatasetCalcFields, AutoCalcFieldsDecidesWhetherAFieldChangeCalculatesAgain)
{
    for (const bool autoCalc : {true, false}) {
        SCOPED_TRACE(autoCalc ? "on" : "off");
        MemTable m;
        m.addField(QStringLiteral("QTA"), FieldKind::Number);
        m.addCalculatedField(QStringLiteral("DOPPIO"), FieldKind::Number);
        int runs = 0;
        m.events().onCalcFields = [&runs](Dataset &ds) {
            ++runs;
            ds.setValue(
                QStringLiteral("DOPPIO"), ds.fieldByName(QStringLiteral("QTA")).asFloat() * 2);
        };
        EXPECT_TRUE(m.autoCalcFields());
        m.setAutoCalcFields(autoCalc);
        m.open();
        // Stores two records whose calculated values are 2 and 10.
        for (const int qta : {1, 5}) {
            m.append();
            m.setValue(QStringLiteral("QTA"), qta);
            m.post();
        }
        const auto doppio = [&m] { return m.fieldByName(QStringLiteral("DOPPIO")).asFloat(); };
        m.first();
        EXPECT_DOUBLE_EQ(doppio(), 2.0);
        m.edit();
        EXPECT_DOUBLE_EQ(doppio(), 2.0);
        // Taken after the read above, so a calculation caused by entering edit state is not
        // counted.
        const int before = runs;
        m.setValue(QStringLiteral("QTA"), 3);
        m.setValue(QStringLiteral("QTA"), 4);
        EXPECT_DOUBLE_EQ(doppio(), autoCalc ? 8.0 : 2.0);
        // Two changes followed by one read cost a single run: the calculation waits for the read
        // instead of running at each setValue.
        EXPECT_EQ(runs - before, autoCalc ? 1 : 0);
        m.post();
        // Posting calculates in both modes, from the stored QTA of 4.
        EXPECT_DOUBLE_EQ(doppio(), 8.0);

        m.edit();
        m.setValue(QStringLiteral("QTA"), 10);
        EXPECT_DOUBLE_EQ(doppio(), autoCalc ? 20.0 : 8.0);
        m.cancel();
        // Cancelling drops the 10 and goes back to the posted 4, hence 8 again.
        EXPECT_DOUBLE_EQ(doppio(), 8.0);

        // Changed before the calculated field was ever read in this edit.
        m.next();
        m.edit();
        m.setValue(QStringLiteral("QTA"), 7);
        // With automatic calculation 7 * 2 gives 14; without it the value of the stored 5 remains,
        // which is 10.
        EXPECT_DOUBLE_EQ(doppio(), autoCalc ? 14.0 : 10.0);
        // Switched on during the edit: the next read calculates.
        m.setAutoCalcFields(true);
        EXPECT_DOUBLE_EQ(doppio(), 14.0);
        m.cancel();
        EXPECT_DOUBLE_EQ(doppio(), 10.0);
    }
}
