/*
 * Exercises the in-memory dataset without a database: key order, auto numbering, filtering, edit
 * states, field validation and post errors. Each test builds the same table with defineLines,
 * opens it, fills it through add and reads it back by cursor or with texts. Values are set between
 * append, insert or edit and the post or cancel that ends it. A refused post leaves the record
 * pending, so the tests cancel it before moving on.
 */
#include "DbError.h"
#include "MemTable.h"

#include <gtest/gtest.h>

namespace {
// The receipt-lines memory table: rows of a section come back in the order added.
void defineLines(MemTable &m)
{
    m.addField(QStringLiteral("NR_SEZIONE"), FieldKind::Short);
    m.addField(QStringLiteral("NR_PROGRESSIVO"), FieldKind::AutoInc);
    m.addField(QStringLiteral("DD_CAMPO0"), FieldKind::Alpha, 100);
    // Section comes first in the key and the number orders rows inside it; the number alone would
    // mix the sections.
    m.addIndex(QStringLiteral("PRIMARIO"), QStringLiteral("NR_SEZIONE;NR_PROGRESSIVO"), true, true);
}

void add(MemTable &m, int section, const QString &text)
{
    m.append();
    m.setValue(QStringLiteral("NR_SEZIONE"), section);
    m.setValue(QStringLiteral("DD_CAMPO0"), text);
    m.post();
}

// Reads through the cursor, so it sees what the filter lets through and leaves the table at its
// end; callers must reposition before using a current row.
QStringList texts(MemTable &m)
{
    QStringList out;
    m.first();
    while (!m.eof()) {
        out << m.fieldByName(QStringLiteral("DD_CAMPO0")).asString();
        m.next();
    }
    return out;
}
} // namespace

TEST(MemTable, OrdersByItsPrimaryIndexAndNumbersAutoIncFields)
{
    MemTable m;
    defineLines(m);
    m.open();
    add(m, 2, QStringLiteral("b1"));
    add(m, 1, QStringLiteral("a1"));
    add(m, 2, QStringLiteral("b2"));
    add(m, 1, QStringLiteral("a2"));
    // Numbers run across sections: b1 gets 1, a1 2, b2 3, a2 4. Sorted by key that is (1,2),
    // (1,4), (2,1), (2,3), so the last row carries 3, not 4.
    EXPECT_EQ(texts(m),
        (QStringList {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b1"),
            QStringLiteral("b2")}));
    m.last();
    EXPECT_EQ(m.fieldByName(QStringLiteral("NR_PROGRESSIVO")).asInteger(), 3);

    m.setFilter(QStringLiteral("NR_SEZIONE = 2"));
    m.setFiltered(true);
    EXPECT_EQ(texts(m), (QStringList {QStringLiteral("b1"), QStringLiteral("b2")}));
    m.setFiltered(false);

    // A second row with the same unique key is refused.
    m.append();
    m.setValue(QStringLiteral("NR_SEZIONE"), 1);
    // Section 1 with number 2 is already the key of a1, so a number set by hand is checked too.
    m.setValue(QStringLiteral("NR_PROGRESSIVO"), 2);
    EXPECT_THROW(m.post(), KeyViolationError);
    m.cancel();
    // Editing a row without changing its key is no violation.
    m.first();
    m.edit();
    m.setValue(QStringLiteral("DD_CAMPO0"), QStringLiteral("A1"));
    m.post();
    EXPECT_EQ(texts(m).first(), QStringLiteral("A1"));

    EXPECT_TRUE(m.findKey({2, 3}));
    EXPECT_EQ(m.fieldByName(QStringLiteral("DD_CAMPO0")).asString(), QStringLiteral("b2"));
    m.deleteRecord();
    EXPECT_EQ(m.recordCount(), 3);
}

TEST(MemTable, ClosingAndOpeningEmptiesItAndFieldsNeedEditMode)
{
    MemTable m;
    defineLines(m);
    m.open();
    add(m, 1, QStringLiteral("x"));
    EXPECT_THROW(m.setValue(QStringLiteral("DD_CAMPO0"), QStringLiteral("y")), DbError);
    try {
        m.setValue(QStringLiteral("DD_CAMPO0"), QStringLiteral("y"));
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Dataset not in edit or insert mode")));
    }
    m.close();
    m.open();
    EXPECT_TRUE(m.isEmpty());
    EXPECT_TRUE(m.eof());
    add(m, 1, QStringLiteral("again"));
    // Reopening restarts the numbering as well, so the first new row gets 1 rather than 2.
    EXPECT_EQ(m.fieldByName(QStringLiteral("NR_PROGRESSIVO")).asInteger(), 1);
    m.emptyTable();
    EXPECT_EQ(m.recordCount(), 0);

    // Insert puts the row before the current one when no index orders them.
    MemTable plain;
    plain.addField(QStringLiteral("T"), FieldKind::Alpha, 5);
    plain.open();
    plain.append();
    plain.setValue(QStringLiteral("T"), QStringLiteral("b"));
    plain.post();
    plain.first();
    plain.insert();
    plain.setValue(QStringLiteral("T"), QStringLiteral("a"));
    plain.post();
    plain.first();
    EXPECT_EQ(plain.fieldByName(QStringLiteral("T")).asString(), QStringLiteral("a"));
    EXPECT_EQ(plain.recordCount(), 2);
}

TEST(MemTable, ValidatorsRunBeforeTheValueIsStoredAndLocateScrollsFirst)
{
    MemTable m;
    defineLines(m);
    QStringList seen;
    // Registered in lower case yet run for DD_CAMPO0: field names match in any case.
    m.setFieldValidator(
        QStringLiteral("dd_campo0"), [&](Dataset &ds, const QString &field, const QVariant &v) {
            // The old value is still in place while the validator runs.
            seen << ds.fieldByName(field).asString() + QStringLiteral("->") + v.toString();
            if (v.toString() == QStringLiteral("no"))
                throw DbError(QStringLiteral("valore rifiutato"));
        });
    int scrolls = 0;
    m.events().beforeScroll = [&](Dataset &) { ++scrolls; };
    m.open();
    add(m, 1, QStringLiteral("a"));
    m.edit();
    EXPECT_THROW(m.setValue(QStringLiteral("DD_CAMPO0"), QStringLiteral("no")), DbError);
    EXPECT_EQ(m.fieldByName(QStringLiteral("DD_CAMPO0")).asString(), QStringLiteral("a"));
    m.cancel();
    // The refused value is listed too, because the validator records before it throws. The first
    // entry has nothing before the arrow, as the appended row was still empty.
    EXPECT_EQ(seen, (QStringList {QStringLiteral("->a"), QStringLiteral("a->no")}));

    // Earlier steps may have scrolled, so counting restarts here. The search finds nothing, yet
    // beforeScroll still fires once.
    scrolls = 0;
    EXPECT_FALSE(m.locate(QStringLiteral("DD_CAMPO0"), {QStringLiteral("zz")}));
    EXPECT_EQ(scrolls, 1);
}

TEST(MemTable, APostErrorHandlerAbortsThePostKeepingTheRecordOrPassesTheErrorOn)
{
    MemTable m;
    defineLines(m);
    m.open();
    add(m, 1, QStringLiteral("uno"));
    QStringList seen;
    PostErrorAction action = PostErrorAction::Abort;
    // Captures action by reference, so changing the variable later switches the handler's answer
    // without setting it again.
    m.events().onPostError = [&](Dataset &, const DbError &e) {
        seen << e.message();
        return action;
    };
    // The same key again: the handler sees the key violation and abandons the post.
    m.append();
    m.setValue(QStringLiteral("NR_SEZIONE"), 1);
    m.setValue(QStringLiteral("NR_PROGRESSIVO"), 1);
    EXPECT_THROW(m.post(), AbortError);
    ASSERT_EQ(seen.size(), 1);
    // An aborted post stays in Insert with the typed values, which lets the same record be posted
    // again below.
    EXPECT_EQ(m.state(), DatasetState::Insert);
    EXPECT_EQ(m.value(QStringLiteral("NR_PROGRESSIVO")).toInt(), 1);
    action = PostErrorAction::Fail;
    try {
        m.post();
        FAIL() << "the post went through";
    } catch (const AbortError &) {
        FAIL() << "the error was not passed on";
    } catch (const KeyViolationError &) {
    }
    EXPECT_EQ(seen.size(), 2);
    // A failure of the before-post handler is not a write: the handler is not asked.
    m.events().beforePost = [](Dataset &) { throw DbError(QStringLiteral("no")); };
    // The record still has the duplicate key, but beforePost throws first, so the count of seen
    // errors stays at 2.
    EXPECT_THROW(m.post(), DbError);
    EXPECT_EQ(seen.size(), 2);
    m.cancel();
    EXPECT_EQ(m.recordCount(), 1);
}
