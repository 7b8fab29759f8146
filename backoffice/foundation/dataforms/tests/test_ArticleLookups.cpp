/*
 * Drives the article search forms and the product-group tree as a user would, against the demo
 * venue's rows: show, type or pick an order, confirm or leave. What is listed is read from the
 * form's dataset, and what is handed back from lookups().results() or from the form's own members.
 * The literal IDs and names are demo articles, so a change to the demo data changes the expected
 * values. Tests that need links, prices or extra groups add those rows through a Table and delete
 * them at the end.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "DatasetGrid.h"
#include "DbError.h"
#include "DeskLookups.h"
#include "Query.h"
#include "TFRM_ALBGM.h"
#include "TFRM_READART.h"
#include "TFRM_READARTFORN.h"
#include "TFRM_READARTSETT.h"
#include "TMrvEdit.h"
#include "Table.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <utility>

namespace {

// Reads by record number, counted from 1, without any navigation call; the list keeps the
// dataset's order, so comparing it checks the sorting as well as the filter.
QStringList shortDescriptions(Dataset &ds)
{
    QStringList out;
    for (int r = 1; r <= ds.recordCount(); ++r)
        out << ds.valueAt(r, ds.fieldIndex(QStringLiteral("DESCRIZIONEBREVE"))).toString();
    return out;
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ArticleLookupTest : public DemoVenueTest { };

TEST_F(ArticleLookupTest, StartsInTheShortDescriptionOrderWithTheTypedLetter)
{
    TFRM_READART search(cuvoro());
    search.setCatalogue(catalogue());
    search.show();
    // Confirming in another order first shows that the next activation does not simply keep the
    // last order used.
    search.SetOrder(TFRM_READART::Codice);
    search.Conferma();
    search.hide();
    // The next activation starts in the short-description order, with the letter typed.
    search.StartText = QStringLiteral("B");
    search.show();
    EXPECT_EQ(search.order(), TFRM_READART::DescrBreve);
    EXPECT_EQ(search.lookups().results().ArticleSearchKind, 1);
    EXPECT_EQ(search.Edit1()->text(), "B");
    EXPECT_EQ(
        shortDescriptions(search.TB_ARTI()), QStringList({"Bibita", "Birra media", "Bruschetta"}));
    // StartText is emptied before the next show, otherwise the B would narrow the list again.
    search.StartText.clear();
    search.reject();
    search.show();
    EXPECT_GT(search.TB_ARTI().recordCount(), 20); // the emptied search shows everything again
}

// As a cashier types: the opening letter and the next ones, in any case.
TEST_F(ArticleLookupTest, TheShortDescriptionSearchIgnoresCaseAndKeepsTheFirstLetter)
{
    TFRM_READART search(cuvoro());
    search.setCatalogue(catalogue());
    search.StartText = QStringLiteral("M");
    search.show();
    search.activateWindow();
    // The selection check and the typed keys depend on the window being active and its focus
    // events having been handled.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&search));
    QApplication::processEvents();
    // Were the M selected, the first key would replace it and the text would end as "ar" instead
    // of "Mar".
    EXPECT_FALSE(search.Edit1()->hasSelectedText());
    QTest::keyClicks(search.Edit1(), "ar");
    EXPECT_EQ(search.Edit1()->text(), "Mar");
    EXPECT_EQ(shortDescriptions(search.TB_ARTI()), QStringList({"Margherita", "Marinara"}));
    for (const char *typed : {"birra", "BIRRA", "bIrRa m"}) {
        // Setting the text is enough to search here; no Enter is sent.
        search.Edit1()->setText(QString::fromLatin1(typed));
        EXPECT_EQ(shortDescriptions(search.TB_ARTI()), QStringList({"Birra media"})) << typed;
    }
    // A quote in the text is only a letter to look for.
    search.Edit1()->setText(QStringLiteral("l'"));
    EXPECT_TRUE(shortDescriptions(search.TB_ARTI()).isEmpty());
    search.StartText.clear();
    search.reject();
}

// In the code order typed digits move to the article with that code, and the form decides by the
// character whether to drop it or to change order.
TEST_F(ArticleLookupTest, TypingInTheCodeOrder)
{
    TFRM_READART search(cuvoro());
    search.setCatalogue(catalogue());
    search.show();
    search.activateWindow();
    search.SetOrder(TFRM_READART::Codice);
    QTest::keyClicks(search.Edit1(), QStringLiteral("52"));
    EXPECT_EQ(search.TB_ARTI().value(QStringLiteral("ID")).toInt(), 52);
    QTest::keyClicks(search.Edit1(), QStringLiteral("x")); // not a digit: dropped
    EXPECT_EQ(search.Edit1()->text(), "52");
    // A letter as the first character switches to the short descriptions, kept.
    search.Edit1()->clear();
    QTest::keyClicks(search.Edit1(), QStringLiteral("Ma"));
    EXPECT_EQ(search.order(), TFRM_READART::DescrBreve);
    EXPECT_EQ(search.Edit1()->text(), "Ma");
    EXPECT_EQ(shortDescriptions(search.TB_ARTI()), QStringList({"Margherita", "Marinara"}));
    // Down is sent to the edit but moves the table: from Margherita, the first match, to Marinara,
    // whose ID is 51.
    QTest::keyClick(search.Edit1(), Qt::Key_Down);
    EXPECT_EQ(search.TB_ARTI().value(QStringLiteral("ID")).toInt(), 51);
}

TEST_F(ArticleLookupTest, ProductGroupOrderAndConfirming)
{
    TFRM_READART search(cuvoro());
    search.setCatalogue(catalogue());
    // Stands in for the group tree, so that ScegliGruppo gets a fixed code without opening a
    // dialog.
    search.setGroupLookup([] { return QStringLiteral("010100"); });
    search.show();
    search.SetOrder(TFRM_READART::ClassMerc);
    // isVisibleTo asks about the edit's own hidden state relative to the form; in this order the
    // group code field takes its place.
    EXPECT_FALSE(search.Edit1()->isVisibleTo(&search));
    // Writing the code into the field already filters the list, before any button is used.
    search.FIELD_DECOD3()->setText(QStringLiteral("070100"));
    EXPECT_EQ(shortDescriptions(search.TB_ARTI()), QStringList({"Acqua", "Bibita", "Birra media"}));
    // The chosen code replaces 070100, and both the description label and the list have to follow
    // it.
    search.ScegliGruppo();
    EXPECT_EQ(search.FIELD_DECOD3()->text(), "010100");
    EXPECT_EQ(
        search.findChild<QLabel *>(QStringLiteral("LBL_DECOD3"))->text(), "antipasti di mare");
    EXPECT_EQ(shortDescriptions(search.TB_ARTI()), QStringList({"Insalata mare"}));
    // Cleared first, so that the 12 checked below can come from this confirmation alone.
    search.lookups().results().FoundArticleId = 0;
    search.Conferma();
    EXPECT_EQ(search.lookups().results().FoundArticleId, 12);
    EXPECT_EQ(search.lookups().results().FoundArticleShortDesc, "Insalata mare");
    EXPECT_EQ(search.lookups().results().FoundArticleGroup, "010100");
    EXPECT_FALSE(search.isVisible());
    EXPECT_TRUE(search.FIELD_DECOD3()->text().isEmpty()); // the next one starts clean
    // At most 15 characters of the short description are handed back.
    Table arti(cuvoro(), QStringLiteral("TAB_ARTI"));
    // The row is changed through a separate Table, and the search has to pick it up at its next
    // show.
    arti.open();
    ASSERT_TRUE(arti.locate(QStringLiteral("ID"), {90}));
    arti.edit();
    arti.setValue(QStringLiteral("DESCRIZIONEBREVE"), QStringLiteral("Pasto completo fisso"));
    arti.post();
    search.StartText = QStringLiteral("Pasto");
    search.show();
    search.Conferma();
    EXPECT_EQ(search.lookups().results().FoundArticleId, 90);
    // "Pasto" is 5 characters, the blank the 6th, "completo" ends at the 14th and the second blank
    // is the 15th: the cut text keeps its trailing blank.
    EXPECT_EQ(search.lookups().results().FoundArticleShortDesc, "Pasto completo ");
    // Nothing to confirm: nothing happens.
    search.StartText = QStringLiteral("Zzz");
    search.show();
    search.Conferma();
    EXPECT_TRUE(search.isVisible());
    // The ID is still the one from the confirmation before, and the form stays open.
    EXPECT_EQ(search.lookups().results().FoundArticleId, 90);
}

// Group codes have six digits, read in pairs: 010000 is a group, 010100 a sub-group of it, 010101
// a code below that.
TEST_F(ArticleLookupTest, ProductGroupTreeOfThreeLevels)
{
    TFRM_ALBGM tree(cuvoro());
    tree.show();
    QTreeWidget *t = tree.Outline();
    ASSERT_EQ(t->topLevelItemCount(), 9);
    QTreeWidgetItem *antipasti = t->topLevelItem(0);
    EXPECT_EQ(antipasti->text(0), "010000 Antipasti");
    ASSERT_EQ(antipasti->childCount(), 2);
    EXPECT_EQ(antipasti->child(0)->text(0), "010100 Antipasti di mare");
    EXPECT_EQ(t->topLevelItem(6)->childCount(), 3); // Bevande
    // Codes below a sub-group hang under it; a loose code of a new group under the group.
    Table cmer(cuvoro(), QStringLiteral("TAB_CMER"));
    cmer.open();
    // 010101 finds its sub-group 010100 in the tree, while 020001 has 00 as its middle pair and so
    // no sub-group to hang under.
    for (const char *code : {"010101", "020001"}) {
        cmer.append();
        cmer.setValue(QStringLiteral("ID"), QString::fromLatin1(code));
        cmer.setValue(QStringLiteral("DESCRIZIONE"),
            QStringLiteral("Voce %1").arg(QString::fromLatin1(code)));
        cmer.post();
    }
    // The tree was filled before the rows were added, so it has to be built again to show them.
    tree.BuildTree();
    ASSERT_EQ(t->topLevelItem(0)->child(0)->childCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->child(0)->child(0)->text(0), "010101 Voce 010101");
    ASSERT_EQ(t->topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(t->topLevelItem(1)->child(0)->text(0), "020001 Voce 020001");
    // The added codes are removed from the table, though the tree already built still shows them.
    for (const char *code : {"010101", "020001"}) {
        ASSERT_TRUE(cmer.locate(QStringLiteral("ID"), {QString::fromLatin1(code)}));
        cmer.deleteRecord();
    }
    // Fetched again because BuildTree has run since the pointer was first taken.
    antipasti = t->topLevelItem(0);
    t->setCurrentItem(antipasti->child(1));
    tree.Conferma();
    EXPECT_EQ(tree.SelectedGroup, "010200");
    // Leaving without confirming gives nothing.
    tree.show();
    tree.reject();
    // The 010200 confirmed before must not survive a later visit that is left without confirming.
    EXPECT_EQ(tree.SelectedGroup, "");
}

TEST_F(ArticleLookupTest, SectorArticlesAreSearchedWithParametersAtEnter)
{
    Table artsett(cuvoro(), QStringLiteral("ARTSETT"));
    artsett.open();
    // Two articles go to sector 3 and one each to sectors 2 and 1, so a filter on 3 must leave
    // exactly 50 and 51.
    for (auto [art, sett] :
        {std::pair {50, 3}, std::pair {51, 3}, std::pair {70, 2}, std::pair {12, 1}}) {
        artsett.append();
        artsett.setValue(QStringLiteral("ART"), art);
        artsett.setValue(QStringLiteral("SETT"), sett);
        artsett.post();
    }
    TFRM_READARTSETT search(cuvoro());
    search.setCatalogue(catalogue());
    search.SectorFilter = 3;
    search.show();
    EXPECT_EQ(shortDescriptions(search.Articoli()), QStringList({"Margherita", "Marinara"}));
    // Typing alone does not search; Enter does. Case does not matter, wildcards are text.
    QTest::keyClicks(search.MrvEdit1(), QStringLiteral("mari"));
    // Still both articles of the sector: the typed text has not been applied yet.
    EXPECT_EQ(search.Articoli().recordCount(), 2);
    QTest::keyClick(search.MrvEdit1(), Qt::Key_Return);
    EXPECT_EQ(shortDescriptions(search.Articoli()), QStringList({"Marinara"}));
    // Taken as a wildcard, the percent sign would list both articles; as plain text it matches
    // neither.
    search.MrvEdit1()->setText(QStringLiteral("%"));
    search.Cerca();
    EXPECT_EQ(search.Articoli().recordCount(), 0);
    // A product group covers its sub-groups.
    search.SectorFilter = 0;
    search.SetOrder(TFRM_READARTSETT::ClassMerc);
    search.FIELD_DECOD3()->setText(QStringLiteral("070000"));
    search.Cerca();
    // 070000 is a main group, and of the four linked articles only Acqua lies under it, in one of
    // its sub-groups.
    EXPECT_EQ(shortDescriptions(search.Articoli()), QStringList({"Acqua"}));
    search.FIELD_DECOD3()->setText(QStringLiteral("10000")); // short: read as 010000
    search.Cerca();
    EXPECT_EQ(shortDescriptions(search.Articoli()), QStringList({"Insalata mare"}));
    // 10100 is padded to 010100; ending in 00 it covers everything up to 010199, whereas 10101
    // names a single code and its range starts and ends there.
    EXPECT_EQ(TFRM_READARTSETT::GroupRange(10100),
        qMakePair(QStringLiteral("010100"), QStringLiteral("010199")));
    EXPECT_EQ(TFRM_READARTSETT::GroupRange(10101),
        qMakePair(QStringLiteral("010101"), QStringLiteral("010101")));
    // A code that is not a whole number is refused, the list kept.
    search.MrvEdit1()->clear();
    search.SetOrder(TFRM_READARTSETT::Codice);
    EXPECT_EQ(search.Articoli().recordCount(), 4);
    search.MrvEdit1()->setText(QStringLiteral("5x"));
    // The refusal has to come before the list is replaced, which is why the four rows are counted
    // again afterwards.
    EXPECT_THROW(search.Cerca(), RefusedError);
    EXPECT_EQ(search.Articoli().recordCount(), 4);
    search.MrvEdit1()->setText(QStringLiteral("70"));
    search.Cerca();
    search.Conferma();
    EXPECT_EQ(search.lookups().results().FoundSectorArticleId, 70);
    // Empties the link table again, deleting from the first row until none is left.
    artsett.first();
    while (!artsett.isEmpty())
        artsett.deleteRecord();
}

// The group button's work, reached without throwing through the button's signal.
class SectorSearch : public TFRM_READARTSETT {
public:
    using TFRM_READARTSETT::chooseGroup;
    using TFRM_READARTSETT::TFRM_READARTSETT;
};

// Both article searches: a group tree that fails leaves the tool panel usable again.
TEST_F(ArticleLookupTest, AFailedGroupTreeGivesTheToolPanelBack)
{
    TFRM_READART search(cuvoro());
    SectorSearch sector(cuvoro());
    // The two forms reach the group choice through differently named methods, so each is paired
    // with its own call and checked by the same loop.
    const std::pair<TArticleSearchForm *, std::function<void()>> forms[]
        = {{&search, [&search] { search.ScegliGruppo(); }},
            {&sector, [&sector] { sector.chooseGroup(); }}};
    for (const auto &[form, choose] : forms) {
        SCOPED_TRACE(form->objectName().toStdString());
        form->setCatalogue(catalogue());
        // The failure is raised inside the lookup, midway through the choice, when the form may
        // already have changed its panel.
        form->setGroupLookup([]() -> QString { throw DbError(QStringLiteral("albero guasto")); });
        form->show();
        form->SetOrder(TArticleSearchForm::ClassMerc);
        auto *ok = form->findChild<QPushButton *>(QStringLiteral("BTN_OK"));
        ASSERT_TRUE(ok);
        // The error must still reach the caller; the form restores its buttons but does not
        // swallow it.
        EXPECT_THROW(choose(), DbError);
        EXPECT_TRUE(ok->isEnabled());
    }
}

TEST_F(ArticleLookupTest, SupplierPriceListSearch)
{
    Table listino(cuvoro(), QStringLiteral("LISTINO"));
    listino.open();
    // Article 70 is priced by suppliers 5 and 6, so the count of 2 below also shows that the other
    // supplier's row is left out.
    for (auto [art, forn, price] :
        {std::tuple {70, 5, 1.1}, std::tuple {72, 5, 2.0}, std::tuple {70, 6, 1.0}}) {
        listino.append();
        listino.setValue(QStringLiteral("IDART"), art);
        listino.setValue(QStringLiteral("IDFORN"), forn);
        listino.setValue(QStringLiteral("PREZZONETTO"), price);
        listino.post();
    }
    TFRM_READARTFORN search(cuvoro());
    search.SupplierId = QStringLiteral("5");
    search.show();
    EXPECT_EQ(search.LISTINO().recordCount(), 2);
    // This search narrows with each key and needs no Enter: "bir" leaves Birra media, article 72.
    QTest::keyClicks(search.MrvEdit1(), QStringLiteral("bir"));
    ASSERT_EQ(search.LISTINO().recordCount(), 1);
    search.Conferma();
    EXPECT_EQ(search.ChosenArticleId, 72);
    search.show();
    search.SetOrder(TFRM_READARTFORN::CodiceArticolo);
    // Supplier 5 has prices for 70 and 72 only, yet 31 is handed back: in the article-code order
    // the typed code itself is the answer, listed or not.
    QTest::keyClicks(search.MrvEdit1(), QStringLiteral("31"));
    search.Conferma();
    EXPECT_EQ(search.ChosenArticleId, 31);
    listino.first();
    while (!listino.isEmpty())
        listino.deleteRecord();
}

TEST_F(ArticleLookupTest, TheSearchLabelNamesTheOrderClicked)
{
    TFRM_READART articles(cuvoro());
    TFRM_READARTFORN priceList(cuvoro());
    // Each form is paired with its captions, and a caption's position is the number in its radio
    // button's name, so RB_ORDINE0 goes with the first.
    const struct {
        QDialog *form;
        QStringList captions;
    } cases[] = {
        {&articles, {"Codice", "Descr. breve", "Class. Merc."}},
        {&priceList, {"Codice articolo", "Descrizione", "Descr. del forn"}},
    };
    for (const auto &c : cases) {
        c.form->show();
        const auto *label = c.form->findChild<QLabel *>(QStringLiteral("LBL_DESCRI"));
        ASSERT_NE(label, nullptr) << qPrintable(c.form->objectName());
        // Going from the last button to the first, each click after the first one picks a button
        // not yet checked, so the label has to change every time.
        for (int i = int(c.captions.size()) - 1; i >= 0; --i) {
            auto *radio = c.form->findChild<QRadioButton *>(QStringLiteral("RB_ORDINE%1").arg(i));
            ASSERT_NE(radio, nullptr);
            radio->click();
            EXPECT_TRUE(radio->isChecked());
            EXPECT_EQ(label->text(), c.captions.at(i))
                << qPrintable(c.form->objectName()) << " order " << i;
        }
        c.form->hide();
    }
}

} // namespace
