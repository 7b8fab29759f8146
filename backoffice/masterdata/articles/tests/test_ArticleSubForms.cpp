/*
 * Drives the article, menu and variant windows as live widgets on the fixture's database, with a
 * recording prompter in place of message boxes. The first two tests follow one window through its
 * commands: export enabling, then a code lookup started from the grid. The others run the same
 * checks over a list of forms: screen fit, closing, and the question before a delete. Widgets are
 * found by object name and pop-up entries by caption, so renaming either in a form breaks these
 * tests.
 */
#include "ArticlesFixture.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "IniFile.h"
#include "TDmArtSubList.h"
#include "TDmArticoli.h"
#include "TDmGestMenu.h"
#include "TFRM_ARTICOLI.h"
#include "TFRM_ARTSUBLIST.h"
#include "TFRM_GESTMENU.h"
#include "TGlobalSettings.h"
#include "TWnMenuGiorno.h"
#include "TWnVarianti.h"
#include "Table.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
class SubFormsTest : public ArticlesTest { };
} // namespace

namespace {

TEST_F(SubFormsTest, TheExportCommandIsOfferedOnlyWhenConfigured)
{
    // Declared before the form, which receives its address, so that it is destroyed after the
    // form.
    TGlobalSettings settings;
    TFRM_ARTICOLI form(cuvoro(), config(), nullptr, &settings);
    form.setPrompter(&prompter);
    QList<int> kinds;
    form.setExport({[&kinds](int kind) { kinds << kind; }, {}, {}});
    EXPECT_FALSE(form.exportAction()->isEnabled()); // the settings say no export
    // The flag is changed behind the form's back; setExport is called again before the command is
    // expected to be enabled.
    settings.ExportConfigured = true;
    form.setExport({[&kinds](int kind) { kinds << kind; }, {}, {}});
    EXPECT_TRUE(form.exportAction()->isEnabled());
    form.EsportaDati();
    // EsportaDati hands the first callback kind 0, once for the single call.
    EXPECT_EQ(kinds, QList<int> {0});
    // While an article is inserted the command stays where it is (not re-enabled by the post).
    form.dm().TB_0().append();
    // Enabled in browse, disabled by the append, enabled again by the cancel: the command follows
    // the state of TB_0 as well as the settings.
    EXPECT_FALSE(form.exportAction()->isEnabled());
    form.dm().TB_0().cancel();
    EXPECT_TRUE(form.exportAction()->isEnabled());
}

TEST_F(SubFormsTest, TheCustomerPriceWindowOpensItsLookupFromTheCodeColumnAndDropsUnsavedRows)
{
    Table articles(cuvoro(), "Tab_arti");
    articles.open();
    ASSERT_TRUE(articles.locate("ID", {50}));
    // With customers 1 and 2 cleared for article 50, the query at the end can only find the row
    // this test posts.
    cuvoro()->exec("DELETE FROM ArtCli WHERE IDART = 50 AND IDCLI IN (1, 2)");
    TFRM_ELENCOCLI w(&articles, cuvoro());
    w.setPrompter(&prompter);
    QStringList asked;
    // Records the code it is given and always answers customer 2, so both directions of the lookup
    // can be checked.
    w.setCodeLookup([&asked](const QString &current) {
        asked << current;
        return QStringLiteral("2");
    });
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Table &t = w.dm().detail();
    t.append();
    t.setValue("IDCLI", 1);
    t.post();
    // Starts on column 1, where the status line must be empty, so that the hint seen later is due
    // to the move to column 0.
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 1));
    w.grid()->setFocus();
    // Focus arrives through the event loop, hence the wait of up to five seconds before the status
    // line is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.grid()->hasFocus(); }, 5000));
    EXPECT_EQ(w.status()->text(), "");
    w.grid()->setCurrentIndex(w.grid()->model()->index(0, 0));
    EXPECT_EQ(
        w.status()->text(), "Fare doppio click o premere CTRL+T per aprire la tabella Clienti");
    QTest::keyClick(w.grid(), Qt::Key_T, Qt::ControlModifier);
    // The lookup received the code of the current row, 1; its answer, 2, then replaces the field
    // value and leaves the row in edit, not posted.
    EXPECT_EQ(asked, QStringList {"1"});
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(t.value("IDCLI").toInt(), 2);
    w.reject(); // the unsaved change is dropped without a question
    EXPECT_TRUE(prompter.questions.isEmpty());
    // The query accepts either customer, so a change that had been written would show up as 2
    // instead of 1.
    EXPECT_EQ(scalar("SELECT IDCLI FROM ArtCli WHERE IDART = 50 AND IDCLI IN (1, 2)").toInt(), 1);
}

} // namespace

namespace {

TEST_F(SubFormsTest, EveryFormFitsA1024x768Screen)
{
    // The usable height is 768 - 40 = 728 pixels.
    const QSize screen(1024, 768 - 40); // less the main menu's status bar
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.emplace_back(std::make_unique<TFRM_ARTICOLI>(cuvoro(), config()));
    forms.emplace_back(std::make_unique<TFRM_GESTMENU>(cuvoro(), true));
    forms.emplace_back(std::make_unique<TWnMenuGiorno>(cuvoro(), nullptr));
    forms.emplace_back(std::make_unique<TWnStruMenu>(cuvoro()));
    forms.emplace_back(std::make_unique<TWnRpMenuGiorno>(cuvoro()));
    forms.emplace_back(std::make_unique<TWnVarianti>(cuvoro(), TDmVarianti::Generatore {}));
    Table articles(cuvoro(), "Tab_arti");
    articles.open();
    forms.emplace_back(std::make_unique<TFRM_ARTSETT>(&articles, cuvoro()));
    forms.emplace_back(std::make_unique<TFRM_VISUARTSETT>(cuvoro()));
    for (const auto &f : forms) {
        // The hint is the least room the layout asks for, while width() and height() give the size
        // the form was built with. Both are checked because a form can have a small minimum and
        // still open too large.
        const QSize need = f->minimumSizeHint();
        EXPECT_LE(need.width(), screen.width()) << f->objectName().toStdString();
        EXPECT_LE(need.height(), screen.height()) << f->objectName().toStdString();
        EXPECT_LE(f->width(), screen.width()) << f->objectName().toStdString();
        EXPECT_LE(f->height(), screen.height()) << f->objectName().toStdString();
    }
}

// The exit button and the pop-up's "Ritorno al menù" close each form.
TEST_F(SubFormsTest, EveryFormClosesFromItsExitButtonAndItsReturnEntry)
{
    // The menu structures' window has no pop-up menu.
    std::vector<std::pair<std::unique_ptr<TDataForm>, bool>> forms;
    forms.emplace_back(std::make_unique<TFRM_ARTICOLI>(cuvoro(), config()), true);
    forms.emplace_back(std::make_unique<TFRM_GESTMENU>(cuvoro(), true), true);
    forms.emplace_back(std::make_unique<TWnMenuGiorno>(cuvoro(), nullptr), true);
    forms.emplace_back(std::make_unique<TWnStruMenu>(cuvoro()), false);
    forms.emplace_back(std::make_unique<TWnRpMenuGiorno>(cuvoro()), true);
    forms.emplace_back(std::make_unique<TWnVarianti>(cuvoro(), TDmVarianti::Generatore {}), true);
    for (const auto &[f, hasMenu] : forms) {
        SCOPED_TRACE(f->objectName().toStdString());
        f->setPrompter(&prompter);
        auto *esc = f->findChild<QPushButton *>(QStringLiteral("BTN_ESC"));
        // A fatal assertion ends the whole test, so the forms after a failing one are not tried;
        // the trace names the form concerned.
        ASSERT_NE(esc, nullptr);
        EXPECT_EQ(esc->property("Tag").toInt(), 2);
        f->show();
        esc->click();
        EXPECT_FALSE(f->isVisible());
        if (!hasMenu)
            continue;
        QAction *entry = nullptr;
        for (QAction *a : f->actions())
            if (a->text() == QString::fromUtf8("Ritorno al menù"))
                entry = a;
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::ALT | Qt::Key_U));
        // The exit button has already closed the form, so it is shown again to prove that the
        // entry closes it by itself.
        f->show();
        entry->trigger();
        EXPECT_FALSE(f->isVisible());
    }
    // Checked once after the loop: the prompter is shared, so an error raised by any of the forms
    // appears here.
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
}

// Each master form asks before its record goes; No keeps the record.
TEST_F(SubFormsTest, TheMasterFormsAskBeforeDeletingTheirRecord)
{
    TFRM_ARTICOLI articoli(cuvoro(), config());
    TFRM_GESTMENU menu(cuvoro(), true);
    TWnVarianti varianti(cuvoro(), TDmVarianti::Generatore {});
    // Pairs each form with the table its navigator deletes from, so one loop body serves all
    // three.
    const std::pair<TDataForm *, Table *> forms[] = {{&articoli, &articoli.dm().TB_0()},
        {&menu, &menu.dm().TB_0()}, {&varianti, &varianti.dm().TB_0()}};
    for (const auto &[form, table] : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->setPrompter(&prompter);
        form->show();
        ASSERT_TRUE(table->active());
        // The delete needs a current record, so an empty table would make the rest of the check
        // meaningless.
        ASSERT_FALSE(table->isEmpty());
        const int rows = table->recordCount();
        auto *nav = form->findChild<DatasetNavigator *>(QStringLiteral("DB_NAV3"));
        ASSERT_NE(nav, nullptr);
        // The prompter is shared by the three forms; without the clearing, the second form would
        // find two questions instead of one.
        prompter.questions.clear();
        prompter.answers = {false};
        // With the answer No, btnClick reports false and the row count must stay the same.
        EXPECT_FALSE(nav->btnClick(DatasetNavigator::Delete));
        EXPECT_EQ(prompter.questions, QStringList {QStringLiteral("Cancellare il record?")});
        EXPECT_EQ(table->recordCount(), rows);
        form->close();
    }
}

} // namespace
