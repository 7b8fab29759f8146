/*
 * Drives the article, set-menu, course, variant and menu-of-the-day forms through their widgets,
 * then checks the result in the datasets and by SQL on the main database. A test typically shows a
 * form, finds navigators and edits by object name, types, posts, and reads the rows back with
 * scalar(). Questions and messages go to the fixture's scripted prompter: answers are queued
 * before the action that asks, and the recorded questions, errors and texts are compared after it.
 * The printing tests check report pages and PDF text in the same way, without a printer.
 */
#include "ArticleErrors.h"
#include "ArticlesFixture.h"
#include "DataMenu.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetNavigator.h"
#include "DeskLookups.h"
#include "IniFile.h"
#include "Registry.h"
#include "ReportOutput.h"
#include "TDmArticoli.h"
#include "TDmGestMenu.h"
#include "TDmMenuGiorno.h"
#include "TFRM_ARTICOLI.h"
#include "TFRM_GESTMENU.h"
#include "TGlobalSettings.h"
#include "TLookupCatalogue.h"
#include "TRpMenuGiorno.h"
#include "TWnMenuGiorno.h"
#include "TWnVarianti.h"
#include "Table.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// An ASSERT leaves only this helper: a missing navigator or a button that returns false is
// recorded as a failure, but the calling test runs on.
void click(DatasetNavigator *nav, DatasetNavigator::Button b)
{
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->btnClick(b));
}

// Replaces the whole text of the edit the way a user would, key by key, so the form's own key
// filters and change handling take part.
void type(QLineEdit *edit, const QString &text)
{
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        // keyClick takes a plain char, so other characters go as a key event carrying their text:
        // "1" is code 49 and takes this branch, "€" is 8364 and takes the other.
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Tab takes the focus away, which ends the editing; the callers read the field or the
    // reformatted text right after this.
    QTest::keyClick(edit, Qt::Key_Tab);
}

// One size style per group: ticking another size style of the record's own group unticks
// the first, the summary group keeps its own.
template<typename Form>
void expectOneSizeStylePerGroup(Form &form, Dataset &record, const QString &group)
{
    // The group is the field name's ending: "ART" gives FL_COMPRNORMART and FL_ESPNORMART, "VAR"
    // the variant's pair.
    const QString compressed = QStringLiteral("FL_COMPRNORM") + group;
    const QString expanded = QStringLiteral("FL_ESPNORM") + group;
    form.styleBox(compressed)->click();
    form.styleBox(expanded)->click();
    // Clicked last, so that a summary style wrongly sharing the group would clear the expanded
    // one. A click toggles, so this box must start unticked for the "S" expected below.
    form.styleBox("FL_COMPRNORMRIEP")->click();
    EXPECT_EQ(record.value(compressed).toString(), "N");
    EXPECT_EQ(record.value(expanded).toString(), "S");
    EXPECT_EQ(record.value("FL_COMPRNORMRIEP").toString(), "S");
    // The box itself must follow the record, not only the field behind it.
    EXPECT_FALSE(form.styleBox(compressed)->isChecked());
}

class ArticleFormsTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Points client 1's counter sale at client 7, whose ArtCli row the price checks below
        // read. It runs before any test body builds a form.
        cuvoro()->exec("UPDATE Cliente SET CLIENTEVENDITABANCO = 7 WHERE ID = 1");
    }
};

// Follows one dish from the insert to the stored rows: the code offered, the decoded labels, the
// style boxes, the price in both tables, and a second post that changes the price.
TEST_F(ArticleFormsTest, ADishAddedAndPricedInTheFormIsWhatTheTouchProgramReads)
{
    TLookupCatalogue catalogue(cuvoro(), config());
    // The catalogue's look-ups are numbered from 1, so Count itself is included.
    for (int n = 1; n <= TLookupCatalogue::Count; ++n)
        catalogue.open(n);
    TFRM_ARTICOLI form(cuvoro(), config());
    form.setPrompter(&prompter);
    form.setCatalogue(&catalogue);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Read before the insert, as the new row would raise the maximum. On an empty table the null
    // maximum converts to 0 and the first code expected is 1.
    const int expected = scalar("SELECT MAX(ID) FROM Tab_arti").toInt() + 1;

    click(form.findChild<DatasetNavigator *>("DB_NAV3"), DatasetNavigator::Insert);
    Table &a = form.dm().TB_0();
    EXPECT_EQ(a.state(), DatasetState::Insert);
    EXPECT_FALSE(form.findChild<QPushButton *>("BTN_NOME")->isEnabled()); // during the insert
    EXPECT_EQ(form.edit("ID")->text(), QString::number(expected));
    type(form.edit("DESCRIZIONE"), QStringLiteral("Risotto ai funghi"));
    type(form.edit("DESCRIZIONEBREVE"), QStringLiteral("RISOTTO"));
    // Typed with the currency sign and the thousands dot: the form has to read it as 1234.5 and,
    // after the post, show the same text again.
    type(form.edit("PREZZOSTANDARD"), QString::fromUtf8("€ 1.234,50"));
    type(form.edit("IVA"), QStringLiteral("10"));
    type(form.edit("SETTORESTAMPA"), QStringLiteral("0"));
    EXPECT_EQ(form.findChild<QLabel *>("LBL_DECOD1")->text(), "....");
    type(form.edit("SETTORESTAMPA"), QStringLiteral("1"));
    // Code 0 left the placeholder dots; code 1 must show its description in lower case, hence the
    // toLower() on the stored text.
    EXPECT_EQ(form.findChild<QLabel *>("LBL_DECOD1")->text(),
        scalar("SELECT DESCRIZIONE FROM Tab_cdc WHERE ID = 1").toString().toLower());
    expectOneSizeStylePerGroup(form, a, QStringLiteral("ART"));
    // The insert came from DB_NAV3 and the post goes through DB_NAV1: both navigators act on the
    // same article table.
    click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Post);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(a.state(), DatasetState::Browse);
    EXPECT_TRUE(form.findChild<QPushButton *>("BTN_NOME")->isEnabled());
    EXPECT_EQ(form.edit("PREZZOSTANDARD")->text(), QString::fromUtf8("€ 1.234,50"));

    // The touch program's look-ups of the new article.
    const QVariantMap id {{"ID", expected}};
    EXPECT_EQ(scalar("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = :ID", id).toString(),
        "Risotto ai funghi");
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = :ID", id).toDouble(), 1234.5);
    // The post writes the price twice, on the article and on the ArtCli row of client 7 set up by
    // the fixture, and the two must agree.
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZO FROM ArtCli WHERE IDART = :ID AND IDCLI = 7", id).toDouble(), 1234.5);
    // Tab_arti.IVA holds the ID of a T_iva row, not the rate, so the 10 per cent is reached
    // through the join.
    EXPECT_DOUBLE_EQ(scalar("SELECT T_iva.IVA FROM Tab_arti, T_iva WHERE Tab_arti.ID = :ID AND "
                            "T_iva.ID = Tab_arti.IVA",
                         id)
                         .toDouble(),
        10);
    EXPECT_EQ(scalar("SELECT SETTORESTAMPA FROM Tab_arti WHERE ID = :ID", id).toInt(), 1);

    // A typed minus sign is dropped.
    type(form.edit("PREZZOSTANDARD"), QStringLiteral("-3"));
    click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Post);
    // "-3" was typed, so 3 is expected, here and in client 7's price.
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = :ID", id).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZO FROM ArtCli WHERE IDART = :ID AND IDCLI = 7", id).toDouble(), 3.0);
    EXPECT_FALSE(form.findChild<QLineEdit *>("edtPunti")->isVisible());
    form.reject();
}

TEST_F(ArticleFormsTest, TheArticleSearchPositionsByTheChosenOrder)
{
    TFRM_ARTICOLI form(cuvoro(), config());
    form.setPrompter(&prompter);
    // Stands in for the search window: it leaves the chosen article and the order kind in the
    // shared look-up results, from which RICERCA_AVANZATA moves the article table.
    form.setArticleSearch([&form] {
        form.lookups().results().FoundArticleId = 31;
        form.lookups().results().ArticleSearchKind = 0;
    });
    form.RICERCA_AVANZATA();
    EXPECT_EQ(form.dm().TB_0().value("ID").toInt(), 31);
    form.setArticleSearch([] {});
    form.RICERCA_AVANZATA(); // nothing chosen: stays
    EXPECT_EQ(form.dm().TB_0().value("ID").toInt(), 31);
}

TEST_F(ArticleFormsTest, ASetMenuBuiltInTheFormCarriesItsTotal)
{
    TFRM_GESTMENU form(cuvoro(), true);
    form.setPrompter(&prompter);
    // The stub answers article 21 whatever it is called with; the same 21 is looked for as APF in
    // the stored line.
    form.setArticleSearch([](int) { return 21; });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    click(form.findChild<DatasetNavigator *>("DB_NAV3"), DatasetNavigator::Insert);
    type(form.codeEdit(), QStringLiteral("SM01"));
    click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Post);
    // The header must be stored before lines are added, since they carry its code as IDMENU.
    ASSERT_EQ(form.dm().TB_0().value("ID").toString(), "SM01");
    form.RicercaArticolo(); // no lines: a new line with the chosen article
    Table &d = form.dm().TB_1();
    ASSERT_EQ(d.state(), DatasetState::Insert);
    d.setValue("QN", 2);
    d.setValue("PREZZO", 3.5);
    d.post();
    // Two pieces at 3.50 make 7.00, shown with the Italian comma and without a currency sign.
    EXPECT_EQ(form.totale()->text(), "7,00");
    // The line keeps the unit price, 3.5, not the total of 7.
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZO FROM MenuD WHERE IDMENU = 'SM01' AND APF = 21").toDouble(), 3.5);
    form.reject();
}

// A new set menu shows no lines while it is being inserted, not those of the menu shown
// before; cancelled, the menu before shows its own again.
TEST_F(ArticleFormsTest, ANewSetMenuShowsNoLinesWhileItIsInserted)
{
    TFRM_GESTMENU form(cuvoro(), true);
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *grid = form.findChild<DatasetGrid *>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(form.dm().TB_0().locate("ID", {"PR01"}));
    const int righe = grid->model()->rowCount();
    // PR01 must have lines of its own, or an empty grid during the insert would prove nothing.
    ASSERT_GT(righe, 0);
    click(form.findChild<DatasetNavigator *>("DB_NAV3"), DatasetNavigator::Insert);
    // The dataset and the grid's model are checked apart, because a grid not told of the change
    // could go on showing PR01's lines.
    EXPECT_EQ(form.dm().TB_1().recordCount(), 0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    // With no lines the total is blank, not "0,00".
    EXPECT_EQ(form.totale()->text(), "");
    click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Cancel);
    ASSERT_EQ(form.dm().TB_0().value("ID").toString(), "PR01");
    EXPECT_EQ(grid->model()->rowCount(), righe);
    form.reject();
}

// One Ctrl+Ins in the courses of the menu of the day starts one row, from the grid and from
// its cell editor alike; Ctrl+Z gives it up and nothing is written.
TEST_F(ArticleFormsTest, OneCtrlInsStartsOneCourseThatCtrlZGivesUp)
{
    // The table is emptied and given one course, so that the counts below are exact.
    cuvoro()->exec("DELETE FROM StruMenu");
    cuvoro()->exec("INSERT INTO StruMenu (ID, CT_CMER, NR_QTA) VALUES (1, '020000', 1)");
    // Counts by SQL, so it sees what was written and not a row still pending in the form's table.
    const auto corsi = [] { return scalar("SELECT COUNT(*) FROM StruMenu").toInt(); };
    TWnStruMenu form(cuvoro());
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    auto *grid = form.findChild<DatasetGrid *>("DBGrid1");
    ASSERT_NE(grid, nullptr);
    // The cast is unchecked and relies on this grid being bound to a Table.
    Table &t = *static_cast<Table *>(grid->dataset());
    ASSERT_EQ(t.recordCount(), 1);
    // The first pass presses the keys with the focus on the grid, the second with a cell editor
    // open; the state left by the first is the starting point of the second.
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        if (editor) {
            grid->edit(grid->currentIndex());
            // Unless the editor has taken the focus, the second pass would only repeat the first.
            ASSERT_NE(QApplication::focusWidget(), grid);
        }
        // The key goes to whichever widget has the focus, grid or editor, as it would from the
        // keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
        // The new row must be pending only: the table is in Insert while the database still holds
        // the one course.
        EXPECT_EQ(t.state(), DatasetState::Insert);
        EXPECT_EQ(corsi(), 1) << "an empty course was written";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(t.state(), DatasetState::Browse);
        EXPECT_EQ(t.recordCount(), 1);
        EXPECT_EQ(corsi(), 1);
    }
    form.reject();
    cuvoro()->exec("DELETE FROM StruMenu");
}

// Closing the set-menu form with a line being written asks about the line first: "no" drops
// it, "yes" saves it, and a line the module refuses keeps the form open with the line in edit.
TEST_F(ArticleFormsTest, ClosingTheSetMenuFormSettlesTheLineBeingWritten)
{
    // Counts the stored lines of SM02; the three blocks below build on one another's count: 0,
    // then 1, then still 1.
    auto lines = [] { return scalar("SELECT COUNT(*) FROM MenuD WHERE IDMENU = 'SM02'").toInt(); };
    // Returns the exposure result instead of asserting it, since gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    auto open = [this](TFRM_GESTMENU &form) {
        form.setPrompter(&prompter);
        form.setArticleSearch([](int) { return 21; });
        form.show();
        return QTest::qWaitForWindowExposed(&form);
    };
    {
        // This block also creates the SM02 header, which the next two blocks locate.
        TFRM_GESTMENU form(cuvoro(), true);
        ASSERT_TRUE(open(form));
        click(form.findChild<DatasetNavigator *>("DB_NAV3"), DatasetNavigator::Insert);
        type(form.codeEdit(), QStringLiteral("SM02"));
        click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Post);
        form.RicercaArticolo();
        ASSERT_EQ(form.dm().TB_1().state(), DatasetState::Insert);
        prompter.answers = {false};
        form.reject();
        EXPECT_FALSE(form.isVisible());
        // The whole list is compared, so exactly one question may have been asked.
        EXPECT_EQ(prompter.questions, QStringList {TDataForm::PendingChangesQuestion});
        EXPECT_EQ(prompter.beeps, 1);
        // "No" drops the line only: the header was posted earlier and stays.
        EXPECT_EQ(lines(), 0);
    }
    {
        TFRM_GESTMENU form(cuvoro(), true);
        ASSERT_TRUE(open(form));
        ASSERT_TRUE(form.dm().TB_0().locate("ID", {"SM02"}));
        form.RicercaArticolo();
        // The article comes from the search stub; with a quantity the line is complete enough for
        // the post that "yes" triggers.
        form.dm().TB_1().setValue("QN", 2);
        prompter.answers = {true};
        form.reject();
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(lines(), 1);
    }
    {
        TFRM_GESTMENU form(cuvoro(), true);
        ASSERT_TRUE(open(form));
        ASSERT_TRUE(form.dm().TB_0().locate("ID", {"SM02"}));
        Table &d = form.dm().TB_1();
        d.append(); // no article: the module refuses the line
        prompter.answers = {true};
        // "Yes" tries to post the line, the post is refused, and so the close must be given up
        // too; otherwise the typed line would be lost.
        form.reject();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(d.state(), DatasetState::Insert);
        EXPECT_TRUE(prompter.errors.contains(TDmGestMenu::ArticoloMancante))
            << qPrintable(prompter.errors.join(QStringLiteral(" / ")));
        // With the refused line cancelled nothing is pending, so the second reject needs no
        // answer. The one line counted is that of the block before.
        d.cancel();
        form.reject();
        EXPECT_EQ(lines(), 1);
    }
}

// Typing puts the record in edit; the post writes the amount still being typed, and
// the edit shows it as money again.
TEST_F(ArticleFormsTest, AnAmountStillBeingTypedIsWrittenByThePost)
{
    TFRM_ARTICOLI form(cuvoro(), config());
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Table &a = form.dm().TB_0();
    ASSERT_TRUE(a.locate("ID", {31}));
    QLineEdit *price = form.edit("PREZZOUNITARIOUC");
    price->setFocus();
    price->selectAll();
    // No Tab follows, unlike in type(): the edit keeps the focus and its text has not yet been
    // through the leaving of the field.
    QTest::keyClicks(price, QStringLiteral("7,25"));
    EXPECT_EQ(a.state(), DatasetState::Edit);
    // The button is called directly, not clicked with the mouse, so no focus change hands the
    // amount over: the post has to fetch it.
    click(form.findChild<DatasetNavigator *>("DB_NAV1"), DatasetNavigator::Post);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join('\n').toStdString();
    EXPECT_EQ(a.state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(
        scalar("SELECT PREZZOUNITARIOUC FROM Tab_arti WHERE ID = 31").toDouble(), 7.25);
    EXPECT_EQ(price->text(), QString::fromUtf8("€ 7,25"));
}

// The grid page's caption of the current article is only shown.
TEST_F(ArticleFormsTest, TheArticleCaptionAboveTheGridIsReadOnly)
{
    TFRM_ARTICOLI form(cuvoro(), config());
    form.setPrompter(&prompter);
    auto *caption = form.findChild<QLineEdit *>("EdArticolo");
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->isReadOnly());
    // The counterpart on the same form: the description's own edit stays open to typing.
    EXPECT_FALSE(form.edit("DESCRIZIONE")->isReadOnly());
}

// A variant's print styles exclude one another within each group, as an article's do.
TEST_F(ArticleFormsTest, AVariantsTickedStyleUnticksTheOthersOfItsGroup)
{
    TWnVarianti form(cuvoro(), TDmVarianti::Generatore {});
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Table &v = form.dm().TB_0();
    ASSERT_FALSE(v.isEmpty());
    // The boxes write to the current record, so it must be in edit before they are clicked.
    v.edit();
    expectOneSizeStylePerGroup(form, v, QStringLiteral("VAR"));
    // Gives up the ticked styles, so the variant is left as it was found.
    v.cancel();
    // Queued in case leaving the form asks something.
    prompter.answers = {true};
    form.reject();
}

// What the generation wrote is only shown; the unit and the quantity are typed. A
// generator's price takes a minus sign, and an emptied price edit leaves no price.
TEST_F(ArticleFormsTest, TheVariantsFormShowsTheGeneratedFieldsReadOnlyAndTakesSignedPrices)
{
    TWnVarianti form(cuvoro(), TDmVarianti::Generatore {});
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Each edit's object name with whether it must be read-only; only the last two, unit and
    // quantity, are typed.
    const std::pair<const char *, bool> fields[]
        = {{"EdID", true}, {"EdPREZZO", true}, {"EdDESCRIZIONE", true},
            {"EdDESCRIZIONEBREVE", true}, {"FIELD_DECOD2", true}, {"EdNR_FATT_MOLT", true},
            {"EdVariante", true}, {"FIELD_DECOD8", false}, {"EdNR_QTA", false}};
    for (const auto &[name, readOnly] : fields) {
        // The generators' page has its own multiplier edit.
        QWidget *page = form.pages()->widget(QLatin1String(name) == "EdVariante" ? 1 : 0);
        auto *edit = page->findChild<QLineEdit *>(QLatin1String(name));
        // A renamed or moved edit fails here with its name, before it is dereferenced.
        ASSERT_NE(edit, nullptr) << name;
        EXPECT_EQ(edit->isReadOnly(), readOnly) << name;
    }

    form.pages()->setCurrentIndex(2);
    Table &g = form.dm().TblVarianti();
    g.insert();
    g.setValue("FL_GENERICA", "N");
    QLineEdit *con = form.priceEdit("IM_PREZZO_CON");
    // AbilitaPrezzi is not called by the test here: a generator with FL_GENERICA "N" must already
    // have this price enabled.
    ASSERT_TRUE(con->isEnabled());
    type(con, QStringLiteral("-1,50"));
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO_CON").toDouble(), -1.5);
    EXPECT_EQ(con->text(), QString::fromUtf8("€ -1,50"));
    // A click into the price selects it whole, as Tab does: what is typed replaces it.
    for (const int x : {3, con->width() / 2, con->width() - 4}) {
        // The focus is dropped first, so that each click is the one that enters the edit. The
        // three places lie near the left end, in the middle and near the right end.
        con->clearFocus();
        QTest::mouseClick(con, Qt::LeftButton, {}, QPoint(x, con->height() / 2));
        ASSERT_TRUE(con->hasFocus());
        QTest::keyClicks(con, "2");
        QTest::keyClick(con, Qt::Key_Tab);
        // Had the click only placed the caret, the "2" would have landed inside the text already
        // there and the value would not be 2.
        EXPECT_DOUBLE_EQ(g.value("IM_PREZZO_CON").toDouble(), 2) << "clicked at " << x;
    }
    con->setFocus();
    con->selectAll();
    QTest::keyClick(con, Qt::Key_Delete);
    QTest::keyClick(con, Qt::Key_Tab);
    // An emptied price must be stored as null: a zero would be a price.
    EXPECT_TRUE(g.value("IM_PREZZO_CON").isNull())
        << g.value("IM_PREZZO_CON").toString().toStdString();
    EXPECT_EQ(con->text(), QString());
    // The inserted generator is given up and never posted.
    g.cancel();
    prompter.answers = {true};
    form.reject();
}

TEST_F(ArticleFormsTest,
    TheVariantsFormEnablesThePricesOfTheGeneratorsKindAndAsksBeforeLeavingUnregenerated)
{
    int runs = 0;
    // The second member of the Generatore is the regeneration itself, here a counter; because it
    // is given, the "Aggiorna varianti" button is expected to be visible.
    TWnVarianti form(cuvoro(), {{}, [&runs] { ++runs; }});
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(form.aggiorna()->isVisible());
    form.pages()->setCurrentIndex(2);
    Table &g = form.dm().TblVarianti();
    g.first();
    g.edit();
    // "S" goes with IM_PREZZO and the multiplier NR_FATT_MOLT; "N", set further down, goes with
    // IM_PREZZO_CON and IM_PREZZO_POCO. The two sets are never enabled together.
    g.setValue("FL_GENERICA", "S");
    form.AbilitaPrezzi();
    EXPECT_TRUE(form.priceEdit("IM_PREZZO")->isEnabled());
    EXPECT_TRUE(form.priceEdit("NR_FATT_MOLT")->isEnabled());
    EXPECT_FALSE(form.priceEdit("IM_PREZZO_CON")->isEnabled());
    g.setValue("FL_GENERICA", "N");
    form.AbilitaPrezzi();
    EXPECT_FALSE(form.priceEdit("IM_PREZZO")->isEnabled());
    EXPECT_TRUE(form.priceEdit("IM_PREZZO_POCO")->isEnabled());
    // Even a cancelled edit counts as a touched generator, so leaving still asks below.
    g.cancel();
    // The generators were touched: leaving asks, No stays.
    prompter.answers = {false};
    form.reject();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(prompter.questions.last(),
        QString::fromUtf8("I generatori delle varianti sono stati modificati ma non è stato "
                          "eseguito l'aggiornamento! Uscire dalla funzione?"));
    // This "yes" is for the confirmation that AggiornaVarianti asks before it runs the callback.
    prompter.answers = {true};
    form.AggiornaVarianti();
    EXPECT_EQ(runs, 1);
    // Taken after the regeneration's own question, so the comparison below concerns the closing
    // alone.
    const qsizetype asked = prompter.questions.size();
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(prompter.questions.size(), asked); // after a regeneration nothing is asked
}

class MenuGiornoFormsTest : public ArticlesTest {
protected:
    // Writes the slot settings, first article code and number of slots, into an ini file in the
    // venue folder. The caller owns the result and must keep it alive as long as the form that is
    // given its raw pointer.
    std::unique_ptr<IniFile> slotIni(int first, int count)
    {
        const QString file = venueFolder() + QStringLiteral("/menu-giorno.ini");
        auto ini = std::make_unique<IniFile>(file);
        ini->writeInteger(
            QStringLiteral("Menu del giorno"), QStringLiteral("CodicePrimoArticolo"), first);
        ini->writeInteger(QStringLiteral("Menu del giorno"), QStringLiteral("NrArticoli"), count);
        return ini;
    }
};

// Takes one menu through its whole life: posted with its slots, filled by double click and by
// drop, searched, printed to PDF, and found again through the stored menu date.
TEST_F(MenuGiornoFormsTest, TheMenuOfTheDayPrintsItsDishesAndTheRoomsScreenSeesItsDate)
{
    const QDate day(2032, 1, 15);
    // Declared before the form, so it is destroyed after it.
    const auto ini = slotIni(800, 3);
    TWnMenuGiorno form(cuvoro(), ini.get());
    form.setPrompter(&prompter);
    Table &t = form.dm().TB_0();
    t.append();
    t.setValue("DT_VALIDITA", day);
    t.setValue("DESCRIZIONE", QStringLiteral("Pranzo del giovedì"));
    t.post();
    // Posting the menu's header creates its slots, as many as the ini says: 3.
    ASSERT_EQ(form.dm().TB_1().recordCount(), 3);
    // A double click on an article puts it into the first empty slot.
    ASSERT_TRUE(form.findChild<DatasetGrid *>("GrArticoli"));
    Dataset *articles = form.articles()->dataset();
    ASSERT_TRUE(articles->locate("ID", {31}));
    form.ArticoloDoppioClick();
    // A price unlike the article's own, so that the report and the query further down can tell
    // which of the two they got.
    form.dm().TB_1().setValue("IM_ARTICOLO", 99.25);
    form.dm().TB_1().post();
    // A dish dropped on the "Articolo" column of the current slot; elsewhere it is refused.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Table &slotTable = form.dm().TB_1();
    // The third and last slot becomes current, the row that the drop aims at with index 2.
    slotTable.last();
    QAbstractItemModel *model = form.slotGrid()->model();
    // Sends the viewport a drag-enter and then a drop at the centre of the cell, with article 21
    // as text in the form's own drag format, and returns whether the drop was accepted.
    auto drop = [&](int column) {
        QMimeData data;
        data.setData(TWnMenuGiorno::DragFormat, "21");
        const QPoint at = form.slotGrid()->visualRect(model->index(2, column)).center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.slotGrid()->viewport(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.slotGrid()->viewport(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(drop(0));
    // A refused drop must not put the slot in edit either.
    EXPECT_EQ(slotTable.state(), DatasetState::Browse);
    EXPECT_TRUE(drop(1));
    // The accepted drop fills the slot but does not save it; the post below does.
    EXPECT_EQ(slotTable.value("CT_ARTICOLO_LEGATO").toInt(), 21);
    slotTable.post();
    // A date that has no menu.
    form.Ricerca(QStringLiteral("01/01/2040"));
    EXPECT_EQ(prompter.shown.last(), "ATTENZIONE!!! Menu' con data 01/01/2040 inesistente!");

    // The A4 report, through pdftotext.
    const QString pdf = venueFolder() + QStringLiteral("/menu.pdf");
    ReportOutput::writePdf(
        MenuGiornoDocument(cuvoro(), day, false, DeskReportLook::of(TGlobalSettings {})), pdf);
    const QString text = TestSupport::pdfToText(pdf);
    // pdfToText gives a null string when it has no text to return, which is told apart here from a
    // report with the wrong content.
    ASSERT_FALSE(text.isNull());
    const QString dish = scalar("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = 31").toString();
    const double price = scalar("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = 31").toDouble();
    EXPECT_TRUE(text.contains("Menu' del giorno"));
    EXPECT_TRUE(text.contains(QString::fromUtf8("Data: giovedì, 15/01/2032")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Descrizione: Pranzo del giovedì")));
    EXPECT_TRUE(text.contains("Articolo"));
    EXPECT_TRUE(text.contains(dish)) << text.toStdString();
    // The printed price is the article's standard one, written with a comma and two decimals.
    EXPECT_TRUE(text.contains(QLocale(QLocale::Italian).toString(price, 'f', 2)));
    EXPECT_FALSE(text.contains("99,25")); // the menu price is not printed
    EXPECT_TRUE(text.contains("Pagina: 1"));

    // The rooms screen reads the menu date and finds the dish served on it.
    Registry::setMachineFolder(venueFolder() + QStringLiteral("/registro"));
    // The date is written and read back through the registry, whose machine folder was just moved
    // into the venue folder.
    ScriviDataMenu(QDateTime(day, QTime(0, 0)));
    bool found = false;
    const QDateTime read = LeggiDataMenu(&found);
    ASSERT_TRUE(found);
    EXPECT_EQ(read.date(), day);
    // Exactly one slot of that date holds article 31: the double click filled one slot, not all
    // three.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM A_MenuD_GG WHERE DT_VALIDITA = :DATA AND "
                     "CT_ARTICOLO_LEGATO = :ART",
                  {{"DATA", read.date()}, {"ART", 31}})
                  .toInt(),
        1);
    EXPECT_DOUBLE_EQ(scalar("SELECT IM_ARTICOLO FROM A_MenuD_GG WHERE DT_VALIDITA = :DT AND "
                            "CT_ARTICOLO_LEGATO = :ART",
                         {{"DT", read.date()}, {"ART", 31}})
                         .toDouble(),
        99.25);
    // The folder is set by a static call and not on the fixture, so it is put back before other
    // tests run.
    Registry::setMachineFolder(QString());
}

TEST_F(MenuGiornoFormsTest, EveryDatePrintsEachOnItsOwnPageAndAnEmptyDateOnlyItsHeadings)
{
    TDmMenuGiorno dm(
        cuvoro(),
        [] {
            // First code 810 and two slots for each menu, given directly instead of through an ini
            // file.
            return TDmMenuGiorno::Slots {810, 2};
        },
        &prompter);
    for (const QDate &d : {QDate(2033, 2, 1), QDate(2033, 2, 2)}) {
        dm.TB_0().append();
        dm.TB_0().setValue("DT_VALIDITA", d);
        dm.TB_0().post();
    }
    // This date has slots but no dish in them, so its page carries just the headings and the
    // footer.
    const ReportDocument empty = MenuGiornoDocument(
        cuvoro(), QDate(2033, 2, 1), false, DeskReportLook::of(TGlobalSettings {}));
    ASSERT_EQ(empty.pageCount(), 1);
    const QStringList lines = empty.pageLines(0);
    EXPECT_TRUE(lines.join('\n').contains("Articolo Prezzo"));
    EXPECT_EQ(lines.last(), "Pagina: 1");
    // Counted in the table, not taken as the two added here, because the venue may hold other
    // menus.
    const int dates = scalar("SELECT COUNT(*) FROM A_MenuT_GG").toInt();
    // An invalid date asks for all the menus; with the page flag on, the page count equals the
    // number of dates.
    EXPECT_EQ(MenuGiornoDocument(cuvoro(), QDate(), true, DeskReportLook::of(TGlobalSettings {}))
                  .pageCount(),
        dates);
    // Without the flag the menus share pages. At least two dates are needed for fewer pages than
    // dates, and the loop above provides them.
    EXPECT_LT(MenuGiornoDocument(cuvoro(), QDate(), false, DeskReportLook::of(TGlobalSettings {}))
                  .pageCount(),
        dates);
}

TEST_F(MenuGiornoFormsTest, ThePrintFormRefusesADateWithoutMenu)
{
    TWnRpMenuGiorno form(cuvoro());
    form.setPrompter(&prompter);
    QList<std::tuple<QDate, bool, int>> printed;
    // Takes the place of the printing and records what it was asked for, so the test can also show
    // that nothing was printed.
    form.setPrinter([&printed](const QDate &d, bool page, int modo) {
        printed.append({d, page, modo});
    });
    form.dateEdit()->setText(QStringLiteral("02/03/2041"));
    try {
        form.Esegui(1);
        // Reached only if no exception came; FAIL also leaves the test.
        FAIL() << "printed a date without menu";
    } catch (const articles::EData &e) {
        // The exception is caught by hand because its text, with the date as typed, is part of
        // what is checked.
        EXPECT_EQ(QString::fromStdString(e.what()),
            "ATTENZIONE!!! Menu' inesistente in data: 02/03/2041");
    }
    EXPECT_TRUE(printed.isEmpty());
    form.dateEdit()->clear();
    form.newPage()->setChecked(true);
    // With the date cleared nothing is refused: the printer gets an invalid date, which stands for
    // every menu, the new-page choice and the mode passed to Esegui.
    form.Esegui(0);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_FALSE(std::get<0>(printed[0]).isValid());
    EXPECT_TRUE(std::get<1>(printed[0]));
    EXPECT_EQ(std::get<2>(printed[0]), 0);
}

} // namespace
