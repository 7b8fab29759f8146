/*
 * Drives the message and variant search dialogs and the two code pickers as a cashier would, with
 * text, key presses and button clicks. Typing narrows the dialog's table or moves to a code;
 * confirming puts the current row's ID in Result. Leaving gives 0 in the message search and -1 in
 * the global message picker. Each dialog is shown and waited for before it gets keys, because
 * focus and key handling need a real window.
 */
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "LookupsFixture.h"
#include "MessageSearches.h"
#include "Table.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Adds two messages that begin alike, for narrowing, and two of kind G, which the global message
// picker's row refers to.
class MessageSearchesTest : public LookupsTest {
protected:
    void SetUp() override
    {
        LookupsTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO T_messaggi (ID, DESCRIZIONE, TIPOLOGIA, CD_ORDINE) VALUES "
            "(12, 'caffè dopo', 'M', ''), (15, 'caffè subito', 'M', ''), (20, 'Inizio', 'G', ''), "
            "(21, 'Fine', 'G', '')"));
    }
    // Lists the codes in the table's present order, so a comparison checks the sorting as well as
    // the filter. Records are numbered from 1.
    static QList<int> ids(Table &t)
    {
        QList<int> out;
        for (int r = 1; r <= t.recordCount(); ++r)
            out << t.valueAt(r, t.fieldIndex(QStringLiteral("ID"))).toInt();
        return out;
    }
};

TEST_F(MessageSearchesTest, TheMessageSearchNarrowsByDescriptionOrGoesToACode)
{
    TWnRicercaMessaggi d(&db());
    d.Edit1->setText(QStringLiteral("caf")); // as SearchMessage puts the cashier's text
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    EXPECT_EQ(ids(d.table()), QList<int>({12, 15}));
    // Moves off the first match, so that Result can be 15 only if Conferma takes the current row.
    d.table().last();
    d.Conferma();
    EXPECT_EQ(d.Result, 15);

    // Leaving gives 0; a digit typed into the empty edit switches to the code order.
    TWnRicercaMessaggi e(&db());
    e.setPrompter(&prompter);
    e.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&e));
    e.Edit1->setFocus();
    QTest::keyClicks(e.Edit1, QStringLiteral("12"));
    EXPECT_TRUE(e.codeOrder());
    EXPECT_EQ(e.Label1->text(), QStringLiteral("Codice"));
    // In code order the text moves to the row with that code.
    EXPECT_EQ(e.table().value(QStringLiteral("ID")).toInt(), 12);
    QTest::keyClicks(e.Edit1, QStringLiteral("x")); // refused in code order
    EXPECT_EQ(e.Edit1->text(), QStringLiteral("12"));
    e.findChild<QPushButton *>(QStringLiteral("SpeedButton5"))->click();
    EXPECT_EQ(e.Result, 0);
    EXPECT_TRUE(e.Edit1->text().isEmpty());
}

TEST_F(MessageSearchesTest, TheVariantSearchDoesNotSwitchOnADigit)
{
    TWnRicercaVarianti d(&db());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Edit1->setFocus();
    QTest::keyClicks(d.Edit1, QStringLiteral("+ "));
    EXPECT_FALSE(d.codeOrder());
    // "+ bufala", "+ ghiaccio", "+ mozzarella", each with its operator variants (the short
    // description is the base variant's).
    EXPECT_EQ(ids(d.table()),
        QList<int>({1, 101, 201, 301, 401, 7, 107, 207, 307, 407, 4, 104, 204, 304, 404}));
    // Here code order has to be asked for, as digits may be part of a variant's text; after that,
    // typing 5 goes to variant 5.
    d.SetOrder(true);
    QTest::keyClicks(d.Edit1, QStringLiteral("5"));
    EXPECT_EQ(d.table().value(QStringLiteral("ID")).toInt(), 5);
}

// Opened from the sale's "+" as SearchVariant opens it: the "+" stays, the cashier's next
// keys follow it, and the short descriptions match whatever the letters' case.
TEST_F(MessageSearchesTest, TheVariantSearchKeepsItsFirstKeyAndIgnoresTheCase)
{
    for (const QString &typed :
        {QStringLiteral(" MO"), QStringLiteral(" mo"), QStringLiteral(" Mozz")}) {
        // A new dialog for each spelling, so no filter or text is carried over.
        TWnRicercaVarianti d(&db());
        d.Edit1->setText(QStringLiteral("+"));
        d.show();
        d.activateWindow();
        // Waits for an active window, not just an exposed one, since focusWidget() returns null
        // while the application has no active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        for (const QChar c : typed) {
            // Focus is looked up again before each key, so the test fails if filtering moves it
            // away from the edit. If showing the dialog selected the preset text, the first key
            // would replace the "+", which the text check below would catch.
            QWidget *focus = QApplication::focusWidget();
            ASSERT_EQ(focus, d.Edit1);
            QTest::keyClick(focus, c.toLatin1());
        }
        EXPECT_EQ(d.Edit1->text(), QStringLiteral("+") + typed);
        EXPECT_EQ(ids(d.table()), QList<int>({4, 104, 204, 304, 404})) << typed.toStdString();
        // Return confirms the first of the five rows, the base variant 4.
        QTest::keyClick(d.Edit1, Qt::Key_Return);
        EXPECT_EQ(d.Result, 4);
    }
    // A quote is text like any other, and backspace to empty shows every variant again.
    TWnRicercaVarianti d(&db());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Counted before any filter, so the last check does not depend on how many variants the test
    // data holds.
    const int tutte = d.table().recordCount();
    d.Edit1->setText(QStringLiteral("+ d'"));
    EXPECT_EQ(d.table().recordCount(), 0);
    d.Edit1->clear();
    EXPECT_EQ(d.table().recordCount(), tutte);
}

// The prices with their cents, and Enter in the search confirms the variant found.
TEST_F(MessageSearchesTest, TheVariantSearchShowsCentsAndEnterConfirms)
{
    TWnRicercaVarianti d(&db());
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    auto *grid = d.findChild<DatasetGrid *>();
    ASSERT_NE(grid, nullptr);
    const int prezzo = grid->tableModel()->columnOfField(QStringLiteral("PREZZO"));
    d.Edit1->setFocus();
    QTest::keyClicks(d.Edit1, QStringLiteral("+ mozz"));
    ASSERT_EQ(d.table().value(QStringLiteral("ID")).toInt(), 4);
    EXPECT_EQ(grid->tableModel()
                  ->data(grid->tableModel()->index(d.table().recNo() - 1, prezzo))
                  .toString(),
        QLocale().toString(1.5, 'f', 2));
    QTest::keyClick(d.Edit1, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.Result, 4);
}

TEST_F(MessageSearchesTest, ThePickersReturnTheCodeOrMinusOneOnExit)
{
    TWnReadMessaggi d(&db());
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // Setting the code moves to its row, which Conferma then returns.
    d.EdCodice->setText(QStringLiteral("15"));
    d.Conferma();
    EXPECT_EQ(d.Result, 15);

    exec(QStringLiteral("INSERT INTO T_Glob2Msg (ID, CT_MSG_INIZIO, CT_MSG_FINE, CT_MSG_STAMPA) "
                        "VALUES (1, 20, 21, 3)"));
    TWnReadGlob2 g(&db());
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    // The description is looked up through CT_MSG_STAMPA, here message 3.
    EXPECT_EQ(g.table().value(QStringLiteral("LKP_DES_STAMPA")).toString(),
        QStringLiteral("Porzione per bambino"));
    g.EdCodice->setText(QStringLiteral("9")); // none: the first row
    EXPECT_EQ(g.table().value(QStringLiteral("ID")).toInt(), 1);
    g.findChild<QPushButton *>(QStringLiteral("SpeedButton5"))->click();
    EXPECT_EQ(g.Result, -1);
}

} // namespace
