/*
 * Drives the table browser's window, its dialogs and its painting helpers, and checks what they
 * show and what the database then holds. Window joins a TFRM_TBBROWSE to a scripted prompter and a
 * list of failures, so that no message box stops a run; its helpers set a control and then call
 * the handler behind it. The QuorloWindowTest cases run once for each engine, while the plain
 * window tests make a SQLite venue of their own. Edits and commands are verified through a second
 * Database on the shared session, not through the window's own data.
 */
#include "Crypt.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "DatasetTableModel.h"
#include "DbError.h"
#include "LocaleSeparators.h"
#include "ModalDriver.h"
#include "QuorloCellPaint.h"
#include "QuorloFixture.h"
#include "QuorloFocus.h"
#include "QuorloGridDelegate.h"
#include "QuorloSources.h"
#include "QuorloUtils.h"
#include "TDmQuorlo.h"
#include "TFRM_OPENTABLE.h"
#include "TFRM_TBBROWSE.h"
#include "TFindReplace.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace quorlo;

namespace {

// Takes the place of the message boxes: questions and plain messages are recorded in the same
// list, so an empty `asked` means that neither came. Questions get `answer`, which is yes unless a
// test changes it.
class ScriptedPrompter : public QuorloPrompter {
public:
    QStringList asked;
    bool answer = true;
    bool Conferma(const QString &text) override
    {
        asked << text;
        return answer;
    }
    void Messaggio(const QString &text) override { asked << text; }
};

// The order of the members matters: w receives the address of ui, and its error handler writes
// into errors, so both are built before w and destroyed after it. The handler also keeps `this`,
// so a Window must stay where it was made.
struct Window {
    ScriptedPrompter ui;
    QStringList errors;
    TFRM_TBBROWSE w {TestSupport::session(), &ui};
    Window()
    {
        w.mostraErrore = [this](const QString &m) { errors << m; };
    }
    // Setting the index from code does not send the signals of a user's choice, so the handler is
    // called by hand. An unknown alias makes findText return -1, which leaves the box with nothing
    // chosen.
    void selectAlias(const QString &alias)
    {
        w.CBX_ALIAS->setCurrentIndex(w.CBX_ALIAS->findText(alias));
        w.ALIAS_Click();
    }
    // A statement typed into the SQL memo and run (executed, or opened as a query).
    void execSql(const QString &sql)
    {
        w.MEMO_SQL->setPlainText(sql);
        w.ExecSQL();
    }
    void openSql(const QString &sql)
    {
        w.MEMO_SQL->setPlainText(sql);
        w.OpenSQL();
    }
    // MatchFixedString ignores case, so the list may spell the name differently from the test. The
    // ASSERT leaves just this helper: when a table is missing the failure is recorded, but the
    // calling test goes on with the table it had.
    void selectTable(const QString &table)
    {
        const auto found = w.LBX_TABLES->findItems(table, Qt::MatchFixedString);
        ASSERT_FALSE(found.isEmpty()) << table.toStdString();
        w.LBX_TABLES->clearSelection();
        w.LBX_TABLES->setCurrentItem(found.first());
        w.TABLE_LSTClick();
    }
    // The window started on the main alias, a table chosen and the SQL tab in front.
    void sqlTab(const QString &table)
    {
        w.Avvia();
        selectAlias(QStringLiteral("CUVOMATEURO"));
        selectTable(table);
        // Tabs are counted from 0, so 1 is the second one.
        w.TabbedNotebook1->setCurrentIndex(1);
    }
};

// Opens the SQL grid's popup as a right click does and hands it to `use` while it is up.
void withSqlGridMenu(TFRM_TBBROWSE &w, const std::function<void(QMenu &)> &use)
{
    // The popup runs an event loop of its own inside the signal's emission, so the work on it has
    // to be queued beforehand: the zero timer fires once that loop is running. The menu is closed
    // from there too, since the emission does not return while it is up.
    bool shown = false;
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        // With no popup up, shown stays false and the check after the emission fails, so a menu
        // that never opened cannot pass as tested.
        if (!menu)
            return;
        shown = true;
        use(*menu);
        menu->close();
    });
    emit w.RxDBGrid1->customContextMenuRequested(QPoint(5, 5));
    EXPECT_TRUE(shown);
}

// Compares the whole text, including the ampersand of a shortcut if the item has one. When nothing
// matches it records a failure and returns nullptr, so the caller has to test the result before
// using it.
QAction *menuItem(QMenu &menu, const QString &text)
{
    for (QAction *a : menu.actions()) {
        if (a->text() == text)
            return a;
    }
    ADD_FAILURE() << "no item " << text.toStdString();
    return nullptr;
}

} // namespace

// Gives the two-engine fixture a name of its own, under which the tests below are instantiated.
class QuorloWindowTest : public QuorloDbTest { };

// The grid popup's AutoCalcFields and UniDirectional are ticked by the results' options and
// switch them; read forward only, the results keep every row in the grid, their first and
// prior buttons are off and the grid refuses a move to an earlier row.
TEST_P(QuorloWindowTest, SqlGridPopupSwitchesAutoCalcFieldsAndUniDirectional)
{
    Window win;
    win.sqlTab(QStringLiteral("T_operatore"));
    win.openSql(QStringLiteral("SELECT * FROM T_operatore"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    TDmQuorlo &dm = win.w.dm();

    // Opens the menu once and goes over both items, checking the tick each had and then flipping
    // it. So toggle(true, false) expects AutoCalcFields on and UniDirectional off, and leaves them
    // the other way round.
    const auto toggle = [&win](bool autoCalcWas, bool uniWas) {
        withSqlGridMenu(win.w, [&](QMenu &menu) {
            for (const auto &[text, was] :
                {std::pair {QStringLiteral("AutoCalcFields"), autoCalcWas},
                    std::pair {QStringLiteral("UniDirectional"), uniWas}}) {
                QAction *a = menuItem(menu, text);
                ASSERT_NE(a, nullptr);
                EXPECT_TRUE(a->isEnabled()) << text.toStdString();
                EXPECT_TRUE(a->isCheckable()) << text.toStdString();
                EXPECT_EQ(a->isChecked(), was) << text.toStdString();
                a->trigger();
            }
        });
    };
    toggle(true, false);
    EXPECT_FALSE(dm.autoCalcFields());
    EXPECT_FALSE(dm.datasetSql()->autoCalcFields());
    EXPECT_TRUE(dm.uniDirectional());

    // The navigator of this tab is split in two: the first part has the First and Prior buttons,
    // the last part has Next and Last.
    DatasetNavigator *firstPrior = win.w.navigators2.first();
    DatasetNavigator *nextLast = win.w.navigators2.last();
    // Tells whether First and Prior are enabled, in that order, so one comparison covers both ways
    // of going back.
    const auto back = [&] {
        return std::pair {firstPrior->button(DatasetNavigator::First)->isEnabled(),
            firstPrior->button(DatasetNavigator::Prior)->isEnabled()};
    };
    // Open before the switch: still both ways until run again.
    nextLast->btnClick(DatasetNavigator::Last);
    EXPECT_EQ(back(), std::pair(true, true));

    win.w.OpenSQL();
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    Dataset &ds = *dm.datasetSql();
    EXPECT_TRUE(ds.uniDirectional());
    DatasetTableModel *model = win.w.RxDBGrid1->tableModel();
    // The moves below rely on these three rows: Next goes from record 1 to 2, the refused moves
    // leave it at 2, and the last grid row is record 3.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(nextLast->btnClick(DatasetNavigator::Next));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(back(), std::pair(false, false));
    EXPECT_FALSE(firstPrior->btnClick(DatasetNavigator::Prior));
    // This first error is the refused Prior. The refused move in the grid adds a second, and the
    // count must still be 2 at the end of the test.
    ASSERT_EQ(win.errors.size(), 1);
    EXPECT_TRUE(win.errors.last().contains(
        QStringLiteral("Operazione non consentita su un dataset unidirezionale")))
        << win.errors.last().toStdString();
    // The grid: the earlier rows stay shown, moving up to them is refused.
    const int id = model->columnOfField(QStringLiteral("ID"));
    EXPECT_TRUE(model->data(model->index(0, id)).isValid());
    QAbstractItemModel *shown = win.w.RxDBGrid1->model();
    // Grid rows count from 0 and records from 1, so row 0 is record 1, which lies behind the
    // current record 2. After the refusal the grid's own index has to return to row 1, or the grid
    // and the dataset would point at different rows.
    win.w.RxDBGrid1->setCurrentIndex(shown->index(0, id));
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(win.w.RxDBGrid1->currentIndex().row(), 1);
    EXPECT_EQ(win.errors.size(), 2);
    // Row 2 is record 3, ahead of the current one, so this move is allowed.
    win.w.RxDBGrid1->setCurrentIndex(shown->index(2, id));
    EXPECT_EQ(ds.recNo(), 3);
    EXPECT_EQ(back(), std::pair(false, false));

    // Switched back: both ways again from the next run.
    toggle(false, true);
    EXPECT_TRUE(dm.autoCalcFields());
    EXPECT_FALSE(dm.uniDirectional());
    win.w.OpenSQL();
    nextLast->btnClick(DatasetNavigator::Last);
    EXPECT_EQ(back(), std::pair(true, true));
    EXPECT_TRUE(firstPrior->btnClick(DatasetNavigator::First));
    EXPECT_EQ(dm.datasetSql()->recNo(), 1);
    EXPECT_EQ(win.errors.size(), 2) << win.errors.join('\n').toStdString();
}

TEST_P(QuorloWindowTest, TableTabOpensATableAndEditsARowInTheGrid)
{
    Window win;
    win.w.Avvia();
    // Avvia fills the alias list, so it has to run before an alias can be chosen.
    ASSERT_GT(win.w.CBX_ALIAS->count(), 5);
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    // The arrow keys in the table list open the table they move to.
    win.selectTable(QStringLiteral("T_operatore"));
    const int row = win.w.LBX_TABLES->currentRow();
    // The Down key needs a table below the current one, or nothing would change and the wait would
    // run out.
    ASSERT_GT(win.w.LBX_TABLES->count(), row + 1);
    QTest::keyClick(win.w.LBX_TABLES, Qt::Key_Down);
    // The table may open some time after the key event, so its name is waited for instead of being
    // checked at once.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return win.w.dm().tableName().compare(
                   win.w.LBX_TABLES->item(row + 1)->text(), Qt::CaseInsensitive)
            == 0;
    })) << win.w.dm().tableName().toStdString();
    QTest::keyClick(win.w.LBX_TABLES, Qt::Key_Up);
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return win.w.dm().tableName().compare(QStringLiteral("T_operatore"), Qt::CaseInsensitive)
            == 0;
    })) << win.w.dm().tableName().toStdString();
    // The caption repeats the name as the data module holds it, so the expected text is built from
    // there and does not depend on how the engine spells it.
    const QString table = win.w.dm().tableName();
    EXPECT_EQ(win.w.windowTitle(), QStringLiteral("Quorlo 32 - CUVOMATEURO\\") + table);
    DatasetTableModel *model = win.w.DBGrid1->tableModel();
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(win.w.CBX_INDICI->itemText(0), QStringLiteral("<indice primario>"));

    // The panel starts with the names of the guide fields in angle brackets, four of them here;
    // the current record's values follow.
    EXPECT_TRUE(win.w.PAN_INFO->text().startsWith(
        QStringLiteral("<ID - DESCRIZIONE - DESCRIZIONEBREVE - UTENTE> "), Qt::CaseInsensitive))
        << win.w.PAN_INFO->text().toStdString();

    // An edit in the grid, posted after the question.
    const int col = model->columnOfField(QStringLiteral("DESCRIZIONEBREVE"));
    // The new value waits in the record being edited until post is called, and the question comes
    // on the way. The prompter says yes by default, so the change goes through.
    ASSERT_TRUE(model->setData(model->index(0, col), QStringLiteral("Marietto")));
    win.w.dm().table()->post();
    EXPECT_TRUE(win.ui.asked.contains(QStringLiteral("Confermi la modifica?")));
    // Reads the row back through another Database, which shows that the edit was stored and is not
    // just held by the grid.
    Database check {TestSupport::session()};
    check.open(QStringLiteral("CUVOMATEURO"));
    QSqlQuery q = check.exec(QStringLiteral(
        "SELECT COUNT(*) AS QUANTI FROM T_operatore WHERE DESCRIZIONEBREVE = 'Marietto'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("QUANTI")).toInt(), 1);

    // Another alias without the table: nothing stays open.
    win.selectAlias(QStringLiteral("CUVORCONFIGEURO"));
    EXPECT_FALSE(win.w.dm().table()->active());
    // With no table open the caption stops at the alias, without the backslash and the name.
    EXPECT_EQ(win.w.windowTitle(), QStringLiteral("Quorlo 32 - CUVORCONFIGEURO"));
    // Four guide fields asked, two in the table: both shown, the spin lowered.
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    // The statement runs on the source chosen at that moment, so the alias is selected before the
    // table is created.
    win.execSql(
        QStringLiteral("CREATE TABLE DUE_CAMPI (ID INTEGER PRIMARY KEY, NOME VARCHAR(20))"));
    win.execSql(QStringLiteral("INSERT INTO DUE_CAMPI VALUES (1, 'Bar')"));
    win.selectTable(QStringLiteral("DUE_CAMPI"));
    win.w.SpinEdit1->setValue(4);
    EXPECT_EQ(win.w.SpinEdit1->value(), 2);
    // Upper case evens out the spelling of the field names and turns the stored Bar into BAR.
    EXPECT_EQ(win.w.PAN_INFO->text().toUpper(), QStringLiteral("<ID - NOME> 1 - BAR"));
    EXPECT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
}

TEST_P(QuorloWindowTest, SqlTabRunsAQueryAndACommand)
{
    Window win;
    win.sqlTab(QStringLiteral("T_iva"));

    // Empty memo: nothing runs.
    win.w.OpenSQL();
    // This button tells whether there are results to work on: it is off after the empty memo and
    // on after the first query that opens.
    EXPECT_FALSE(win.w.SpeedButton9->isEnabled());

    // Fields of one table with a condition and an order: the grid shows the statement's
    // columns and edits the table through them.
    win.openSql(QStringLiteral("SELECT IVA, ID FROM T_iva WHERE IVA > 5 ORDER BY ID"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    // The model belongs to the grid and the same pointer is used for the join further down, where
    // it has to show the new result's rows and columns.
    DatasetTableModel *model = win.w.RxDBGrid1->tableModel();
    EXPECT_EQ(model->rowCount(), 2);
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString().toUpper(), QStringLiteral("IVA"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString().toUpper(), QStringLiteral("ID"));
    EXPECT_FALSE(win.w.RxDBGrid1->isReadOnly());
    EXPECT_TRUE(win.w.SpeedButton9->isEnabled());
    // ID is the second field of the statement, hence column 1. It is read before the edit so that
    // the same row can be looked up in the table afterwards.
    const int id = model->data(model->index(0, 1)).toInt();
    // The new value 12 still meets the condition IVA > 5, so the edited row stays within the
    // results.
    ASSERT_TRUE(model->setData(model->index(0, 0), 12.0));
    win.w.dm().datasetSql()->post();
    {
        // The query and its Database end with this block, before the statements that follow.
        Database check {TestSupport::session()};
        check.open(QStringLiteral("CUVOMATEURO"));
        QSqlQuery q = check.exec(
            QStringLiteral("SELECT IVA FROM T_iva WHERE ID = :ID"), {{QStringLiteral("ID"), id}});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(QStringLiteral("IVA")).toDouble(), 12.0);
    }
    // A join opens read-only, with its own columns.
    win.openSql(QStringLiteral(
        "SELECT A.ID, B.DESCRIZIONE FROM T_iva A JOIN T_iva B ON B.ID = A.ID WHERE A.IVA > 5"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    // Joining the table to itself on ID yields one row for each row over 5. The row changed to 12
    // is still among them, so the count remains two.
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->columnCount(), 2);
    EXPECT_TRUE(win.w.RxDBGrid1->isReadOnly());

    win.execSql(QStringLiteral("CREATE TABLE NUOVA_TB (ID INTEGER PRIMARY KEY)"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    // The test asks for no reload: running the command has to refresh the table list by itself.
    EXPECT_FALSE(
        win.w.LBX_TABLES->findItems(QStringLiteral("NUOVA_TB"), Qt::MatchFixedString).isEmpty());

    // A command inside the user's transaction stays in it until the commit.
    win.w.dm().StartTransaction();
    win.execSql(QStringLiteral("INSERT INTO NUOVA_TB (ID) VALUES (7)"));
    EXPECT_TRUE(win.w.dm().inTransaction());
    EXPECT_TRUE(win.w.windowTitle().endsWith(QStringLiteral(" - in transaction")));
    // The row is counted after the commit, so the 1 below shows that the insert was kept and not
    // undone.
    win.w.dm().Commit();
    {
        Database check {TestSupport::session()};
        check.open(QStringLiteral("CUVOMATEURO"));
        QSqlQuery q = check.exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM NUOVA_TB"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(QStringLiteral("QUANTI")).toInt(), 1);
    }

    win.openSql(QStringLiteral("SELEC * FRM T_iva"));
    ASSERT_EQ(win.errors.size(), 1);
    // The wording differs between engines, so either the misspelt word or "syntax" is accepted, in
    // upper or lower case.
    EXPECT_TRUE(win.errors.first().contains(QStringLiteral("SELEC"), Qt::CaseInsensitive)
        || win.errors.first().contains(QStringLiteral("syntax"), Qt::CaseInsensitive))
        << win.errors.first().toStdString();
}

TEST_P(QuorloWindowTest, EngineTabsShowUsersVersionAndFolders)
{
    Window win;
    win.w.Avvia();
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    // The timer belongs to this tab: it has to run while the tab is in front and stop when another
    // one is chosen, as the step to index 4 checks.
    win.w.TabbedNotebook1->setCurrentIndex(2);
    EXPECT_TRUE(win.w.Timer1->isActive());
    // A lower bound, because the number of users connected at a given moment is not fixed.
    EXPECT_GE(win.w.RxDBGrid2->tableModel()->rowCount(), 1);
    // On SQLite the condition is false whatever the label holds, so an empty one is accepted; on
    // PostgreSQL it has to have a text.
    EXPECT_FALSE(win.w.LB_NETUSER->text().isEmpty() && isPostgres());
    win.w.TabbedNotebook1->setCurrentIndex(4);
    EXPECT_FALSE(win.w.Timer1->isActive());
    // Stops the test on a short list, before item 0 is read.
    ASSERT_GT(win.w.SysInformation->count(), 5);
    EXPECT_TRUE(
        win.w.SysInformation->item(0)->text().startsWith(QStringLiteral("Percorso file CFG: ")));
    EXPECT_FALSE(win.w.LB_NETDIR->text().isEmpty());
    EXPECT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
}

// Two browsers on the same table: the second one's exclusive access is refused with the
// reason, and its box goes back off; once the first lets go, the second has it.
TEST_P(QuorloWindowTest, ExclusiveAccessBoxFollowsWhatTheEngineGranted)
{
    Window first;
    first.w.Avvia();
    first.selectAlias(QStringLiteral("CUVOMATEURO"));
    first.selectTable(QStringLiteral("T_operatore"));
    // Unlike a combo box's user signals, a check box's toggled signal is sent for changes made in
    // code too, so no handler has to be called after this. The table must be open again once the
    // access is granted.
    first.w.CheckBox2->setChecked(true);
    ASSERT_TRUE(first.errors.isEmpty()) << first.errors.join('\n').toStdString();
    EXPECT_TRUE(first.w.dm().esclusivo());
    EXPECT_TRUE(first.w.dm().table()->active());

    Window second;
    second.w.Avvia();
    second.selectAlias(QStringLiteral("CUVOMATEURO"));
    // A different table from the first window's, which is what brings out how far each engine's
    // lock reaches.
    second.selectTable(QStringLiteral("T_iva"));
    second.w.CheckBox2->setChecked(true);
    if (isPostgres()) {
        // A lock of its own per table: the other table is granted, the held one refused
        // as it opens.
        EXPECT_TRUE(second.errors.isEmpty()) << second.errors.join('\n').toStdString();
        EXPECT_TRUE(second.w.CheckBox2->isChecked());
        // The helper calls the click handler directly, so the failure reaches the test as an
        // exception and is not added to errors.
        EXPECT_THROW(second.selectTable(QStringLiteral("T_operatore")), DbError);
    } else {
        // One lock for the whole database: refused at once.
        ASSERT_EQ(second.errors.size(), 1);
        EXPECT_TRUE(second.errors.first().contains(QStringLiteral("in uso da un altro programma")));
        // This refusal has been checked; clearing it lets the last check on errors speak for the
        // second attempt alone.
        second.errors.clear();
    }
    // Both branches end here in the same state: the tick was taken back although one engine
    // refused at the check box and the other when the table opened.
    EXPECT_FALSE(second.w.CheckBox2->isChecked());
    EXPECT_FALSE(second.w.dm().esclusivo());

    // The first window has to let go before the second tries again, or the request would be
    // refused as before.
    first.w.CheckBox2->setChecked(false);
    // Giving up exclusive access must leave no transaction open, and an open one would show in the
    // caption.
    EXPECT_FALSE(first.w.windowTitle().endsWith(QStringLiteral(" - in transaction")));
    second.selectTable(QStringLiteral("T_operatore"));
    second.w.CheckBox2->setChecked(true);
    EXPECT_TRUE(second.errors.isEmpty()) << second.errors.join('\n').toStdString();
    EXPECT_TRUE(second.w.CheckBox2->isChecked());
    EXPECT_TRUE(second.w.dm().esclusivo());
    EXPECT_TRUE(second.w.dm().table()->active());
}

// Supplies the engines as parameters to the TEST_P cases above, which have nothing to run with
// otherwise. The tests after it are plain TEST cases and take no engine.
POS_INSTANTIATE_ON_ENGINES(QuorloWindowTest);

TEST(QuorloWindow, FolderSourceAndVisitedFolders)
{
    // Declared before the windows, so the temporary folder is removed after they are gone.
    const QuorloSqliteVenue local;
    const QString &venue = local.folder;
    Window win;
    win.w.Avvia();
    // An empty path is turned down with a text in the panel and raises no exception.
    win.w.DirectoryEdit1->clear();
    win.w.DirectoryCambia();
    EXPECT_EQ(win.w.PAN_INFO->text(), QStringLiteral(" PATH INESISTENTE!"));

    // A folder that does not exist reaches the engine and fails there.
    win.w.DirectoryEdit1->setText(venue + QStringLiteral("/nonesiste"));
    EXPECT_THROW(win.w.DirectoryCambia(), DbError);
    // A failed change does not fall back to the source used before; nothing remains connected.
    EXPECT_FALSE(win.w.dm().isConnected());

    // Fills the list past its limit: each entry goes in at the top, so /vecchia21 ends up first.
    // The next change puts the new folder above them and cuts the list to 21, dropping entries
    // from the bottom.
    for (int i = 0; i < 22; ++i)
        win.w.ComboBox1->insertItem(0, QStringLiteral("/vecchia%1").arg(i));
    const QString folder = venue + QStringLiteral("/data/cuvomateuro");
    win.w.DirectoryEdit1->setText(folder);
    win.w.DirectoryCambia();
    EXPECT_EQ(win.w.PAN_INFO->text(), QStringLiteral(" PATH:  ") + folder);
    EXPECT_EQ(win.w.ComboBox1->count(), 21);
    EXPECT_EQ(win.w.ComboBox1->itemText(0), folder);
    win.selectTable(QStringLiteral("T_iva"));
    // With a folder as the source, its path stands in the caption where the alias would be.
    EXPECT_EQ(
        win.w.windowTitle(), QStringLiteral("Quorlo 32 - ") + folder + QStringLiteral("\\T_iva"));

    // The settings keep the folder source for the next start.
    win.w.close();
    Window again;
    again.w.Avvia();
    EXPECT_EQ(again.w.dm().sourceText(), folder);
    EXPECT_EQ(again.w.dm().tableName(), QStringLiteral("T_iva"));

    // A table path on the command line.
    Window byPath;
    // The path has to win over the source and table kept in the settings, which name T_iva. Its
    // last part is the table and what precedes it is the folder.
    byPath.w.Avvia({folder + QStringLiteral("/T_operatore")});
    EXPECT_EQ(byPath.w.dm().tableName(), QStringLiteral("T_operatore"));
    EXPECT_TRUE(byPath.errors.isEmpty()) << byPath.errors.join('\n').toStdString();

    QWidget &shown = win.w;
    shown.resize(1100, 700);
    win.w.DirectoryEdit1->setText(folder);
    win.w.DirectoryCambia();
    win.selectTable(QStringLiteral("T_operatore"));
    // Checks nothing: when the variable names a file, a picture of the window is saved there.
    if (!qEnvironmentVariableIsEmpty("QUORLO_SHOT"))
        shown.grab().save(qEnvironmentVariable("QUORLO_SHOT"));
}

// Ctrl+F searches the column of the cell the operator clicked, in the grid it is in, even
// while the find dialog holds the focus.
TEST(QuorloWindow, FindSearchesTheColumnOfTheGridLastClicked)
{
    const QuorloSqliteVenue local;
    Window win;
    win.w.Avvia();
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    win.selectTable(QStringLiteral("T_messaggi"));
    // A widget in a hidden or inactive window does not get the focus, so the window is shown,
    // activated and settled before the grids are tried.
    win.w.show();
    win.w.activateWindow();
    ASSERT_TRUE(TestSupport::settle(&win.w));
    // The second pass shows that the search moves on to the other grid and is not tied to the one
    // used first.
    for (DatasetGrid *grid : {win.w.RxDBGrid3, win.w.DBGrid1}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        DatasetTableModel *model = grid->tableModel();
        const int descrizione = model->columnOfField(QStringLiteral("DESCRIZIONE"));
        ASSERT_GE(descrizione, 0);
        grid->setFocus();
        ASSERT_TRUE(TestSupport::waitFor([&] { return grid->hasFocus(); }));
        // The index chooses the column to search, and first() then takes the record back to the
        // start, wherever the previous pass ended.
        grid->setCurrentIndex(model->index(0, descrizione));
        grid->dataset()->first();
        QTest::keyClick(&win.w, Qt::Key_F, Qt::ControlModifier);
        // Looked up after the key press, since the dialog may not exist before it.
        auto *find = win.w.findChild<TFindReplace *>();
        ASSERT_NE(find, nullptr);
        ASSERT_TRUE(TestSupport::waitFor([&] { return find->isVisible(); }));
        // The dialog holds the focus while it finds, as when the operator types in it.
        find->activateWindow();
        find->testo->setFocus();
        // Without a window manager the activation may have no effect, so the focus is taken from
        // the grid by hand. If a grid kept it, the search could pick the right column just because
        // of the focus, which is not what is being tested.
        if (grid->hasFocus())
            grid->clearFocus();
        ASSERT_FALSE(win.w.RxDBGrid3->hasFocus() || win.w.DBGrid1->hasFocus());
        find->testo->setText(QStringLiteral("fretta"));
        // Does what a click on the find button does, since the button is connected to this signal.
        emit find->findNext();
        // The first record from the top whose text holds the word has ID 5; no message may have
        // come up on the way.
        EXPECT_EQ(grid->dataset()->value(QStringLiteral("ID")).toInt(), 5);
        EXPECT_TRUE(win.ui.asked.isEmpty()) << win.ui.asked.join('\n').toStdString();
        // Hidden again, so that the next pass waits for a new opening and does not find the dialog
        // already visible.
        find->hide();
        win.w.activateWindow();
    }
    EXPECT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
}

// Browsing the station's temporary alias, whose database does not exist on this PC, is told
// and leaves no empty database behind; the Info tab speaks Italian.
TEST(QuorloWindow, AnAliasWithoutItsDatabaseIsToldAndNotMade)
{
    const QuorloSqliteVenue local;
    Window win;
    win.w.Avvia();
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    win.selectTable(QStringLiteral("T_iva"));
    EXPECT_EQ(win.w.LB_TBVIEW->text(), QStringLiteral("No"));
    ASSERT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
    // SQLite can create a missing database file merely by opening it. Comparing the file names
    // before and after would reveal such a file under whatever name it had.
    const QStringList before = QDir(local.folder).entryList(QDir::Files);
    // Chosen in the alias list, as the operator does.
    win.w.CBX_ALIAS->setCurrentIndex(win.w.CBX_ALIAS->findText(QStringLiteral("CUVOTEMPEURO")));
    ASSERT_GE(win.w.CBX_ALIAS->currentIndex(), 0);
    // Changing the index in code does not send this signal, so it is sent by hand. It goes through
    // the control's own connection, and the failure then arrives as a text for the user and not as
    // an exception.
    emit win.w.CBX_ALIAS->textActivated(QStringLiteral("CUVOTEMPEURO"));
    EXPECT_EQ(QDir(local.folder).entryList(QDir::Files), before);
    EXPECT_FALSE(QFileInfo::exists(local.folder + QStringLiteral("/CUVOTEMPEURO.sqlite")));
    // The text may come as a failure or as a prompter's message, so both lists are searched.
    const QString told = (win.errors + win.ui.asked).join('\n');
    EXPECT_TRUE(told.contains(QStringLiteral("Il database dell'alias CUVOTEMPEURO non esiste")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("Sources."))) << told.toStdString();
    // The source opened earlier is not kept either: after the refused choice nothing is connected.
    EXPECT_FALSE(win.w.dm().isConnected());
}

TEST(QuorloWindow, DecipheredColumnAndTableRemoval)
{
    const QuorloSqliteVenue local;
    {
        Database db {TestSupport::session()};
        db.open(QStringLiteral("CUVORCONFIGEURO"));
        // Just the SALA row gets a text enciphered with the key that the window is given below;
        // the other rows keep what the venue holds. The block ends this connection before the
        // window starts.
        db.exec(QStringLiteral("UPDATE UTENTI SET PASSWORD = :P WHERE LOGIN = 'SALA'"),
            {{QStringLiteral("P"),
                CryptEncipher(QStringLiteral("SALA1"), QStringLiteral("chiave"), 0x33)}});
    }
    Window win;
    // Answers for the key dialog. An empty optional would mean that the user cancelled.
    win.w.chiediChiave = [] { return std::optional<QString>(QStringLiteral("chiave")); };
    win.w.Avvia();
    win.selectAlias(QStringLiteral("CUVORCONFIGEURO"));
    win.selectTable(QStringLiteral("UTENTI"));
    DatasetGrid *grid = win.w.DBGrid1;
    DatasetTableModel *model = grid->tableModel();
    const int col = model->columnOfField(QStringLiteral("PASSWORD"));
    const int loginCol = model->columnOfField(QStringLiteral("LOGIN"));
    ASSERT_GE(col, 0);
    grid->setFocus();
    // Decripta takes no argument, so the grid and the column it is to work on have to be set
    // first.
    grid->setCurrentIndex(model->index(0, col));
    win.w.Decripta();
    auto *delegate = qobject_cast<QuorloGridDelegate *>(grid->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    int seen = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString login = model->value(row, loginCol).toString();
        // The text is asked of the delegate, which writes the cells, and not of the model.
        const QString shown = delegate->testoCella(model->index(row, col));
        if (login == QStringLiteral("SALA")) {
            EXPECT_EQ(shown, QStringLiteral("SALA1"));
            ++seen;
        } else {
            // What the key cannot decipher is shown as one fixed text in place of garbled
            // characters.
            EXPECT_EQ(shown, testoHashNonDecifrabile()) << login.toStdString();
        }
    }
    // Proves that the loop met the SALA row; without this count a table lacking it would pass.
    EXPECT_EQ(seen, 1);

    // Two tables selected: two questions, both gone from the list.
    win.execSql(QStringLiteral("CREATE TABLE TB_X (ID INTEGER PRIMARY KEY)"));
    win.execSql(QStringLiteral("CREATE TABLE TB_Y (ID INTEGER PRIMARY KEY)"));
    // UTENTI is still selected from before, and clearing keeps it out of the removal. The two new
    // tables are then added to the selection one at a time.
    win.w.LBX_TABLES->clearSelection();
    for (const QString &name : {QStringLiteral("TB_X"), QStringLiteral("TB_Y")})
        win.w.LBX_TABLES->findItems(name, Qt::MatchFixedString).first()->setSelected(true);
    // Drops the earlier texts, so that the count below is one question for each table removed.
    win.ui.asked.clear();
    win.w.CancellaSelezionate();
    EXPECT_EQ(win.ui.asked.size(), 2);
    EXPECT_TRUE(
        win.w.LBX_TABLES->findItems(QStringLiteral("TB_X"), Qt::MatchFixedString).isEmpty());
    EXPECT_TRUE(
        win.w.LBX_TABLES->findItems(QStringLiteral("TB_Y"), Qt::MatchFixedString).isEmpty());
    EXPECT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
}

TEST(QuorloOpenTable, ChoosesADatabaseAndATable)
{
    const QuorloSqliteVenue local;
    const QString &venue = local.folder;
    // Two aliases with a table of the same name.
    {
        Database db {TestSupport::session()};
        db.open(QStringLiteral("CUVOPROVAEURO"));
        db.exec(QStringLiteral("CREATE TABLE T_iva (ID INTEGER PRIMARY KEY)"));
    }
    SourceConnections sources(TestSupport::session());
    QStringList errors;

    // No database preset: the current folder.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(venue + QStringLiteral("/data/cuvomateuro"));
    {
        TFRM_OPENTABLE dlg(sources);
        dlg.mostraErrore = [&](const QString &m) { errors << m; };
        // The dialog is never shown here, so the step that fills it on activation is called by
        // hand.
        dlg.FormActivate();
        // Compared with what the system reports, which may spell the folder differently from the
        // path that was set, for example when a link is involved.
        EXPECT_EQ(dlg.LB_NOMEDB->text(), QDir::currentPath());
        EXPECT_FALSE(
            dlg.LBX_LISTATB->findItems(QStringLiteral("T_iva"), Qt::MatchFixedString).isEmpty());
    }
    QDir::setCurrent(previous);

    TFRM_OPENTABLE dlg(sources);
    dlg.mostraErrore = [&](const QString &m) { errors << m; };
    // The preset has to be in scelta before FormActivate, which takes the starting alias and table
    // from it.
    dlg.scelta.source = QStringLiteral("CUVOMATEURO");
    dlg.scelta.table = QStringLiteral("T_iva");
    dlg.tabellaRichiesta = true;
    dlg.FormActivate();
    EXPECT_EQ(dlg.CBX_LISTDB->currentText(), QStringLiteral("CUVOMATEURO"));
    EXPECT_EQ(dlg.LB_NOMETABELLA->text(), QStringLiteral("T_iva"));
    // The other alias has it too: it stays chosen.
    dlg.SelezionaAlias(QStringLiteral("CUVOPROVAEURO"));
    EXPECT_EQ(dlg.LB_NOMETABELLA->text(), QStringLiteral("T_iva"));
    // An alias without it: nothing chosen, and OK is refused while a table is required.
    dlg.SelezionaAlias(QStringLiteral("CUVORCONFIGEURO"));
    EXPECT_TRUE(dlg.LB_NOMETABELLA->text().isEmpty());
    EXPECT_FALSE(dlg.ChiudiClick());
    EXPECT_FALSE(dlg.confermato);
    // Nothing else changes, so the different answer from ChiudiClick comes from this flag alone:
    // an empty table is now accepted and the choice is written to scelta.
    dlg.tabellaRichiesta = false;
    EXPECT_TRUE(dlg.ChiudiClick());
    EXPECT_EQ(dlg.scelta.source, QStringLiteral("CUVORCONFIGEURO"));
    EXPECT_FALSE(dlg.scelta.isFolder);
    EXPECT_TRUE(dlg.scelta.table.isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();

    // The lock table is never listed.
    for (int i = 0; i < dlg.LBX_LISTATB->count(); ++i)
        EXPECT_NE(dlg.LBX_LISTATB->item(i)->text(), QStringLiteral("pos_record_locks"));

    // The wrapper: cancel leaves the table as it was; OK opens the chosen one.
    Table table;
    // The values are source, isFolder, table and db, in that order; db starts out null.
    TabellaScelta s {QStringLiteral("CUVOMATEURO"), false, QStringLiteral("T_Reparti"), nullptr};
    // The call below does not return while its modal dialog is open, so the action that ends the
    // dialog is set up before it.
    ModalDriver::whenShown<TFRM_OPENTABLE>([](TFRM_OPENTABLE *d) { d->reject(); });
    EXPECT_FALSE(ApriTabellaDialogo(nullptr, sources, table, s));
    EXPECT_FALSE(table.active());
    // No table is picked in the dialog: the preset T_Reparti is already a valid choice, so OK
    // closes at once.
    ModalDriver::whenShown<TFRM_OPENTABLE>(
        [](TFRM_OPENTABLE *d) { EXPECT_TRUE(d->ChiudiClick()); });
    ASSERT_TRUE(ApriTabellaDialogo(nullptr, sources, table, s));
    EXPECT_TRUE(table.active());
    EXPECT_EQ(table.recordCount(), 4);
    // The database choice: the table list cannot be used.
    ModalDriver::whenShown<TFRM_OPENTABLE>([](TFRM_OPENTABLE *d) {
        EXPECT_FALSE(d->LBX_LISTATB->isEnabled());
        EXPECT_TRUE(d->LBX_LISTATB->isVisible());
        EXPECT_EQ(d->windowTitle(), QStringLiteral(" Apri database"));
        d->ChiudiClick();
    });
    TabellaScelta db {QStringLiteral("CUVOMATEURO"), false, QString(), nullptr};
    ASSERT_TRUE(ApriDatabaseDialogo(nullptr, sources, db, QStringLiteral(" Apri database")));
    // The chosen database comes back in db, which was null before the call.
    EXPECT_NE(db.db, nullptr);
    EXPECT_TRUE(db.table.isEmpty());
}

TEST(QuorloFocus, EditsTurnAquaAndTheStatusShowsTheHint)
{
    QWidget host;
    auto *edit = new QLineEdit(&host);
    auto *combo = new QComboBox(&host);
    QLabel panel;
    edit->setText(QStringLiteral("12:30"));
    // The mask takes two digits, a colon and two digits, with an underscore shown for a blank.
    edit->setInputMask(QStringLiteral("99:99;_"));
    edit->setToolTip(QStringLiteral("Ora"));
    edit->setCursorPosition(0);
    // A colour of the edit's own, set before entering, shows what leaving does: the background
    // goes back to the application's colour and not to this red.
    QPalette red = edit->palette();
    red.setColor(QPalette::Base, Qt::red);
    edit->setPalette(red);
    EntraFuoco(edit, &panel);
    EXPECT_EQ(edit->palette().color(QPalette::Base), QColor(0, 255, 255));
    EXPECT_EQ(edit->selectionStart(), 0);
    // In an edit with a mask the selection is the single character at the cursor, here the 1 of
    // 12:30, and not the whole text.
    EXPECT_EQ(edit->selectedText().size(), 1);
    EXPECT_EQ(panel.text(), QStringLiteral("Ora"));
    EsciFuoco(edit, &panel);
    EXPECT_EQ(
        edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));
    EXPECT_TRUE(panel.text().isEmpty());
    // Other controls keep their look.
    const QColor before = combo->palette().color(QPalette::Base);
    // A null panel is accepted: there is then no hint to show.
    EntraFuoco(combo, nullptr);
    EXPECT_EQ(combo->palette().color(QPalette::Base), before);
}

TEST(QuorloCellPaint, CellsAreFilledFramedAndWritten)
{
    // This format keeps every pixel opaque, so pixel() can be compared directly with a colour's
    // rgb().
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::white);
    const QColor face = QApplication::palette().color(QPalette::Button);
    {
        // The painter ends with its block, before the pixels are read back.
        QPainter p(&img);
        // The rectangle covers pixels 0 to 9 both ways, so the lines checked at 10 lie just
        // outside it.
        DisegnaCellaPiana(p, QRect(0, 0, 10, 10), Qt::green, QFont::Bold, false, Qt::blue);
        // The pen and the font stay set on the painter after the call, ready for the cell's text.
        EXPECT_EQ(p.pen().color(), QColor(Qt::blue));
        EXPECT_TRUE(p.font().bold());
    }
    EXPECT_EQ(img.pixel(5, 5), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(10, 5), face.rgb()); // the grid line right of the cell
    EXPECT_EQ(img.pixel(5, 10), face.rgb()); // and under it
    {
        QPainter p(&img);
        DisegnaCellaRilievo(p, QRect(20, 0, 10, 10), Qt::yellow, QFont::Normal, true, Qt::black);
    }
    EXPECT_EQ(img.pixel(25, 5), QColor(Qt::yellow).rgb());
    // The raised look comes from its edges: light on the cell's first column, 20, and dark at 30,
    // just past its last column, 29.
    EXPECT_EQ(img.pixel(20, 5), QApplication::palette().color(QPalette::Light).rgb());
    EXPECT_EQ(img.pixel(30, 5), QApplication::palette().color(QPalette::Dark).rgb());
    {
        QPainter p(&img);
        DisegnaCellaSelezionata(p, QRect(0, 12, 10, 6));
    }
    EXPECT_EQ(img.pixel(5, 14), QApplication::palette().color(QPalette::Highlight).rgb());
    // An empty text draws nothing.
    QImage blank(40, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    // The two images share their pixels until the painter writes to blank, which then gets its
    // own; copy stays white for the comparisons.
    const QImage copy = blank;
    {
        QPainter p(&blank);
        p.setPen(Qt::black);
        ScriviTestoCella(p, blank.rect(), QString(), Qt::AlignLeft);
    }
    EXPECT_EQ(blank, copy);
    {
        QPainter p(&blank);
        p.setPen(Qt::black);
        ScriviTestoCella(p, blank.rect(), QStringLiteral("WW"), Qt::AlignLeft);
    }
    // Checks just that something was drawn, as the shape of the letters depends on the font.
    EXPECT_NE(blank, copy);
    // Two pixels in from the left edge.
    for (int y = 0; y < blank.height(); ++y)
        EXPECT_EQ(blank.pixel(0, y), QColor(Qt::white).rgb());
}

TEST(QuorloWindow, OtherTabsFollowTheTableAndHoursColumnsReadAndWriteMinutes)
{
    const QuorloSqliteVenue local;
    Window win;
    QList<TabellaScelta> told;
    // Collects every notice. One change may send several, so the checks below look at the last.
    win.w.tabellaCambiata = [&](const TabellaScelta &t) { told << t; };
    win.w.Avvia();
    win.selectAlias(QStringLiteral("CUVOMATEURO"));
    win.execSql(QStringLiteral("CREATE TABLE TURNI (ID INTEGER PRIMARY KEY, DURATA INTEGER)"));
    win.execSql(QStringLiteral("INSERT INTO TURNI VALUES (1, 750)"));
    // Forgets the notices from the start and the alias, so that what follows comes from choosing
    // the table.
    told.clear();
    win.selectTable(QStringLiteral("TURNI"));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last().source, QStringLiteral("CUVOMATEURO"));
    EXPECT_EQ(told.last().table.toUpper(), QStringLiteral("TURNI"));
    // The notice carries the window's own database, not a second connection to it.
    EXPECT_EQ(told.last().db, win.w.dm().database());

    // Hours: 750 minutes show as 12:30; typing 01:15 stores 75.
    DatasetGrid *grid = win.w.DBGrid1;
    DatasetTableModel *model = grid->tableModel();
    const int col = model->columnOfField(QStringLiteral("DURATA"));
    // With true the integer is read as minutes: 750 is 12 * 60 + 30.
    win.w.FormattaCampo(grid, col, true);
    auto *delegate = qobject_cast<QuorloGridDelegate *>(grid->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QModelIndex cell = model->index(0, col);
    // Taken from the locale, so the expected texts hold whatever separator the machine uses.
    const QString sep = LocaleSeparators::timeSeparator();
    EXPECT_EQ(delegate->testoCella(cell), QStringLiteral("12") + sep + QStringLiteral("30"));
    QStyleOptionViewItem option;
    // Made by hand as the view would do it. The editor is a child of the viewport but is destroyed
    // first, being declared after the window, so the viewport does not delete it again.
    std::unique_ptr<QWidget> editor(delegate->createEditor(grid->viewport(), option, cell));
    auto *edit = qobject_cast<QLineEdit *>(editor.get());
    ASSERT_NE(edit, nullptr);
    delegate->setEditorData(edit, cell);
    EXPECT_EQ(edit->text(), QStringLiteral("12") + sep + QStringLiteral("30"));
    edit->setText(QStringLiteral("01") + sep + QStringLiteral("15"));
    win.w.dm().confermaRecord = false;
    // Turns the text back into minutes, 1 * 60 + 15 = 75, and puts them in the record; the post
    // then stores them.
    delegate->setModelData(edit, model, cell);
    win.w.dm().table()->post();
    EXPECT_EQ(win.w.dm().table()->value(QStringLiteral("DURATA")).toInt(), 75);
    // Days: hundredths with the decimal separator.
    win.w.FormattaCampo(grid, col, false);
    EXPECT_EQ(delegate->testoCella(cell),
        QStringLiteral("0") + LocaleSeparators::decimalSeparator() + QStringLiteral("75"));

    // Another source without the table: the tabs hear of no table.
    told.clear();
    win.selectAlias(QStringLiteral("CUVORCONFIGEURO"));
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.last().table.isEmpty());
    EXPECT_EQ(told.last().source, QStringLiteral("CUVORCONFIGEURO"));
    EXPECT_TRUE(win.errors.isEmpty()) << win.errors.join('\n').toStdString();
}
