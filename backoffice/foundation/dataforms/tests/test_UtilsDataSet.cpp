/*
 * Checks the dataset helpers, first on memory tables and then on tables of the demo database. The
 * helpers look at a dataset's state before they act, so callers may repeat a step without harm.
 * The tests also fix how failures travel: a failed lookup gives empty text, a failed reopening
 * leaves the table closed, a duplicate key is raised as an exception, and with the handler
 * attached the operator is told of it first.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "TDmUtilsBDE.h"
#include "TWyndxMemData.h"
#include "Table.h"
#include "UtilsDataSet.h"

#include <QDate>

using namespace UtilsDataSet;

namespace {

// ID is the key, so posting a second record with the same ID fails with KeyViolationError. Fields
// can be defined only through this helper before the table is opened by its caller or by the copy.
void defineLines(MemTable &m)
{
    m.addField(QStringLiteral("ID"), FieldKind::Long);
    m.addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 30);
    m.addField(QStringLiteral("IMPORTO"), FieldKind::Money);
    m.addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
}

// The table must be open already. The record counts only after the post at the end.
void addLine(MemTable &m, int id, const QString &text, double amount)
{
    m.append();
    m.setValue(QStringLiteral("ID"), id);
    m.setValue(QStringLiteral("DESCRIZIONE"), text);
    m.setValue(QStringLiteral("IMPORTO"), amount);
    m.post();
}

} // namespace

TEST(UtilsDataSet, StateSafeStepsLookOnlyAtTheEditingState)
{
    MemTable m;
    defineLines(m);
    m.open();
    // On a browsing table this starts a new record; the second call below must not start another,
    // or the ID just set would be lost.
    InsertIfBrowse(m);
    m.setValue(QStringLiteral("ID"), 1);
    InsertIfBrowse(m); // already inserting: the same record
    EXPECT_EQ(m.value(QStringLiteral("ID")).toInt(), 1);
    PostIfEditing(m);
    PostIfEditing(m); // browsing: nothing
    EXPECT_EQ(m.recordCount(), 1);
    EditIfBrowse(m);
    m.setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("x"));
    // The record is being edited already, so this changes nothing and the cancel below still
    // undoes the whole edit.
    MemEditIfBrowse(m);
    // The first cancel drops the unposted x, so the description is empty again; the second finds
    // the table browsing and does nothing.
    CancelIfEditing(m);
    CancelIfEditing(m);
    EXPECT_TRUE(m.value(QStringLiteral("DESCRIZIONE")).toString().isEmpty());
    MemAppendIfBrowse(m);
    m.setValue(QStringLiteral("ID"), 1);
    EXPECT_THROW(MemPostIfEditing(m), KeyViolationError); // the dataset's error goes on
    // The refused record is still pending after the failed post and is dropped before the
    // reopening.
    m.cancel();
    MemReopen(m);
    EXPECT_TRUE(m.active());
    // Reopening a memory table empties it: the record posted above is gone.
    EXPECT_EQ(m.recordCount(), 0);
}

TEST(UtilsDataSet, CopiesAMemoryTableIntoAClientTableByFieldName)
{
    // The source is left closed on purpose of the check further down: the copy itself has to open
    // it.
    TWyndxMemData mem;
    defineLines(mem);
    TWyndxMemData client;
    client.addField(QStringLiteral("ID"), FieldKind::Long);
    client.addField(QStringLiteral("IMPORTO"), FieldKind::Alpha, 10); // converted
    client.addField(QStringLiteral("NOTE"), FieldKind::Alpha, 10); // no namesake
    client.open();
    client.append();
    // An old row that must disappear even when there is nothing to copy.
    client.setValue(QStringLiteral("ID"), 99);
    client.post();
    // An empty memory table leaves the client empty but open.
    CopyMemDataToClientDataSet(mem, client);
    EXPECT_TRUE(mem.active());
    EXPECT_TRUE(client.active());
    EXPECT_EQ(client.recordCount(), 0);
    // Posted as 2 then 1, but the client starts with 1: rows are copied in the source's key order.
    // The amount 12 becomes the text "12", and the description is left out because the client has
    // no such field.
    addLine(mem, 2, QStringLiteral("Cena"), 30.5);
    addLine(mem, 1, QStringLiteral("Pranzo"), 12);
    CopyMemDataToClientDataSet(mem, client);
    ASSERT_EQ(client.recordCount(), 2);
    client.first();
    EXPECT_EQ(client.value(QStringLiteral("ID")).toInt(), 1);
    EXPECT_EQ(client.value(QStringLiteral("IMPORTO")).toString(), "12");
    EXPECT_TRUE(client.value(QStringLiteral("NOTE")).isNull());
}

TEST(UtilsDataSet, TheMemoryTableRefusesValuesOutsideAnEditAndValidatesFirst)
{
    TWyndxMemData mem;
    defineLines(mem);
    mem.open();
    addLine(mem, 1, QStringLiteral("Pranzo"), 10);
    try {
        mem.setValue(QStringLiteral("IMPORTO"), 5);
        FAIL() << "a value was set while browsing";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Dataset not in edit or insert mode")));
    }
    // The validator reads the field from the table while the new value is still on its way:
    // setting 7 over 10, it sees 10. By throwing on -1 it stops the store, so the field keeps 7.
    QVariant seenStored;
    mem.setFieldValidator(
        QStringLiteral("IMPORTO"), [&](Dataset &ds, const QString &, const QVariant &v) {
            seenStored = ds.value(QStringLiteral("IMPORTO"));
            if (v.toDouble() < 0)
                throw DbError(QStringLiteral("importo negativo"));
        });
    mem.edit();
    mem.setValue(QStringLiteral("IMPORTO"), 7);
    EXPECT_DOUBLE_EQ(seenStored.toDouble(), 10.0); // the handler ran before the store
    EXPECT_THROW(mem.setValue(QStringLiteral("IMPORTO"), -1), DbError);
    EXPECT_DOUBLE_EQ(mem.value(QStringLiteral("IMPORTO")).toDouble(), 7.0);
}

class UtilsDataSetDb : public DemoVenueTest { };

TEST_F(UtilsDataSetDb, LooksUpADescriptionByATwoPartKey)
{
    Table rapp(cuvoro(), QStringLiteral("Tab_rapp"));
    rapp.open();
    // A one-field key: the second part is not part of the index and is refused.
    EXPECT_EQ(LookupDescription(rapp, QStringLiteral("C"), QStringLiteral("x")), "");
    Table arti(cuvoro(), QStringLiteral("TAB_ARTI"));
    // Both key parts must be in the index for the two-value search to work.
    arti.setIndexFieldNames(QStringLiteral("ID;DESCRIZIONE"));
    arti.open();
    const QString descr = arti.value(QStringLiteral("DESCRIZIONE")).toString();
    const QString id = arti.value(QStringLiteral("ID")).toString();
    EXPECT_EQ(LookupDescription(arti, id, descr), descr);
    EXPECT_EQ(LookupDescription(arti, QStringLiteral("999999"), descr), "");
    // Text that can't be an ID counts as not found and raises nothing.
    EXPECT_EQ(LookupDescription(arti, QStringLiteral("abc"), descr), "");
}

TEST_F(UtilsDataSetDb, ReopeningATableThatCannotOpenLeavesItClosed)
{
    Table t(cuvoro(), QStringLiteral("NESSUNA_TABELLA"));
    // The failure to open is swallowed here, so a caller has to look at active() to learn of it.
    ReopenTable(t);
    EXPECT_FALSE(t.active());
    Table cass(cuvoro(), QStringLiteral("TAB_CASS"));
    cass.open();
    ReopenTable(cass);
    EXPECT_TRUE(cass.active());
    UtilsDataSet::FlushTable(&cass);
    // A null table is accepted.
    UtilsDataSet::FlushTable(nullptr);
}

TEST_F(UtilsDataSetDb, DeletesTheRowsTheTableShows)
{
    Table numv(cuvoro(), QStringLiteral("TAB_NUMV"));
    numv.setIndexFieldNames(QStringLiteral("CASSA"));
    numv.open();
    const int before = numv.recordCount();
    ASSERT_GE(before, 2);
    // The range leaves only the rows of till 2. Deleting must stop at the range: once it is
    // lifted, exactly one row fewer is counted and the others are still there.
    numv.setRange({2}, {2});
    DeleteAllRecords(numv);
    EXPECT_EQ(numv.recordCount(), 0);
    numv.cancelRange();
    EXPECT_EQ(numv.recordCount(), before - 1);
}

TEST_F(UtilsDataSetDb, AKeyViolationIsToldOnceAndTheRecordStaysEditable)
{
    TDmUtilsBDE utils(prompter);
    QObject form;
    // The form owns the table, and the handler is attached through the form, so the table has to
    // exist before that call.
    auto *cass = new Table(cuvoro(), QStringLiteral("TAB_CASS"), &form);
    cass->open();
    utils.SetKeyViolationHandler(&form);
    cass->append();
    cass->setValue(QStringLiteral("ID"), 1); // the demo's first till
    cass->setValue(QStringLiteral("DESCRIZIONE"), QStringLiteral("Doppia"));
    // What reaches the caller is AbortError and no longer the key violation, since the operator
    // has already had the message and the beep.
    EXPECT_THROW(cass->post(), AbortError);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.at(0), TDmUtilsBDE::KeyViolationMessage);
    EXPECT_EQ(prompter.beeps, 1);
    EXPECT_EQ(cass->state(), DatasetState::Insert);
    EXPECT_EQ(cass->value(QStringLiteral("DESCRIZIONE")).toString(), "Doppia");
    // The same pending record is posted under a free ID, without typing the rest again.
    cass->setValue(QStringLiteral("ID"), 77);
    cass->post();
    EXPECT_TRUE(cass->locate(QStringLiteral("ID"), {77}));
    cass->deleteRecord();
    // Another error is not the handler's: it goes on as usual, without the dialog.
    const DbError other(QStringLiteral("altro"));
    EXPECT_EQ(utils.TablePostError(*cass, other), PostErrorAction::Fail);
    EXPECT_EQ(prompter.errors.size(), 1);
}
