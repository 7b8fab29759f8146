/*
 * Checks TDmVarianti against the fixture's database through its three editable tables: the
 * variants of articles, the generators and the links between generators and classes. Each test
 * builds its own module, writes through a Table so that the module's event handlers run, and then
 * reads the result from the dataset or, with scalar, from the stored row. Errors that the module
 * reports to the operator instead of throwing are collected in the fixture's prompter.
 */
#include "ArticleErrors.h"
#include "ArticlesFixture.h"
#include "Database.h"
#include "OperationError.h"
#include "TDmUtilsBDE.h"
#include "TDmVarianti.h"
#include "Table.h"

namespace {

class VariantiTest : public ArticlesTest { };

TEST_F(VariantiTest, AVariantNeedsACodeAndTakesTheArticlesDescriptionWhenItHasNoShortOne)
{
    TDmVarianti dm(cuvoro(), &prompter);
    Table &v = dm.TB_0();
    ASSERT_TRUE(v.locate("ID", {2}));
    v.edit();
    // The short description is blanked before the article is set, because setting ID_ARTICOLO is
    // what fills it, cut to 15 characters.
    v.setValue("DESCRIZIONEBREVE", QString());
    v.setValue("ID_ARTICOLO", 21);
    EXPECT_EQ(v.value("DESCRIZIONEBREVE").toString(),
        scalar("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = 21").toString().left(15));
    v.setValue("PREZZO", 0.8);
    v.post();
    // What the touch program reads of the variant.
    EXPECT_DOUBLE_EQ(scalar("SELECT PREZZO FROM T_varianti WHERE ID = 2").toDouble(), 0.8);
    v.edit();
    v.setValue("ID", 0);
    EXPECT_THROW(v.post(), ECodice);
    // The refused post leaves the row in Edit with its typed values, so the test has to cancel it.
    EXPECT_EQ(v.state(), DatasetState::Edit);
    v.cancel();
}

TEST_F(VariantiTest, PostingAGeneratorZeroesThePricesOfTheOtherKindAndMarksTheFormModified)
{
    TDmVarianti dm(cuvoro(), &prompter);
    EXPECT_FALSE(dm.modificato());
    Table &g = dm.TblVarianti();
    g.append();
    g.setValue("DD_DESCRIZIONE", QStringLiteral("Aglio"));
    // With "S" the price of 1.5 survives the post while 0.5 and 0.2 become 0. With "N" further
    // down, price and multiplier become 0 and 0.3 stays.
    g.setValue("FL_GENERICA", "S");
    g.setValue("IM_PREZZO", 1.5);
    g.setValue("NR_FATT_MOLT", 2);
    g.setValue("IM_PREZZO_CON", 0.5);
    g.setValue("IM_PREZZO_POCO", 0.2);
    g.post();
    EXPECT_TRUE(dm.modificato());
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO").toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO_CON").toDouble(), 0);
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO_POCO").toDouble(), 0);
    g.edit();
    g.setValue("FL_GENERICA", "N");
    g.setValue("IM_PREZZO_SENZA", 0.3);
    g.post();
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO").toDouble(), 0);
    EXPECT_DOUBLE_EQ(g.value("NR_FATT_MOLT").toDouble(), 0);
    EXPECT_DOUBLE_EQ(g.value("IM_PREZZO_SENZA").toDouble(), 0.3);

    int runs = 0;
    EXPECT_FALSE(dm.AggiornamentoAbilitato());
    // The first function answers whether the update is enabled, the second does the work; a
    // successful run also clears the modified mark.
    dm.setGeneratore({[] { return true; }, [&runs] { ++runs; }});
    EXPECT_TRUE(dm.AggiornamentoAbilitato());
    dm.AggiornaVarianti();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(dm.modificato());
    g.deleteRecord();
}

TEST_F(VariantiTest, LinkingAGeneratorToAClassReportsADuplicateAndPassesOnAnyOtherFailure)
{
    TDmVarianti dm(cuvoro(), &prompter);
    ASSERT_TRUE(dm.tblCMer().locate("ID", {"060000"}));
    cuvoro()->exec("DELETE FROM M_CMER_VAR WHERE CT_CMER = '060000'");
    // The rows were deleted by SQL, past the open table, so it must be read again before linking.
    dm.tblCMerVar().refresh();
    dm.CollegaGeneratore(1);
    EXPECT_EQ(dm.tblCMerVar().recordCount(), 1);
    EXPECT_EQ(dm.tblCMerVar().value("CT_VARIANTE").toInt(), 1);
    EXPECT_TRUE(dm.modificato());
    // The repeated link does not throw: the key violation goes to the prompter and the stored
    // count stays 1.
    dm.CollegaGeneratore(1);
    EXPECT_EQ(prompter.errors, QStringList {TDmUtilsBDE::KeyViolationMessage});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_CMER_VAR WHERE CT_CMER = '060000'").toInt(), 1);
    // A failure of another kind is no longer swallowed: it reaches the caller, the row cancelled.
    dm.tblCMerVar().events().beforePost
        = [](Dataset &) { throw OperationError(QStringLiteral("disco pieno")); };
    try {
        dm.CollegaGeneratore(2);
        FAIL() << "failure swallowed";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "disco pieno");
    }
    EXPECT_EQ(dm.tblCMerVar().state(), DatasetState::Browse);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM M_CMER_VAR WHERE CT_CMER = '060000'").toInt(), 1);
}

} // namespace
