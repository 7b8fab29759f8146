/*
 * Exercises the article data modules without any window: new codes and defaults, the counter
 * customer's price, deletes, export callbacks and searches. Most article tests write through the
 * module's TB_0 and then read the tables back with plain SQL, so they check what is stored and not
 * only what the dataset shows. Two groups without a fixture cover the print style sets and the
 * amount formats. The last group checks the sub-lists, which depend on an article table already
 * positioned on their master row.
 */
#include "ArticleErrors.h"
#include "ArticleFormats.h"
#include "ArticlesFixture.h"
#include "AuditStamp.h"
#include "Database.h"
#include "OperationError.h"
#include "PrintStyles.h"
#include "Query.h"
#include "TDmArtSubList.h"
#include "TDmArticol.h"
#include "TDmArticoli.h"
#include "Table.h"

#include <QSqlQuery>

namespace {

// Fixture for the article module. It fixes the parameter row first and then builds the two
// modules, so the expected defaults and the counter customer do not depend on the initial data.
class ArticoliTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // The parameter row: counter customer 7, the defaults of a new article.
        cuvoro()->exec(QStringLiteral("UPDATE Cliente SET CLIENTEVENDITABANCO = 7, "
                                      "DEFARTITIPOPRODOTTO = 1, DEFARTICM = '020000', "
                                      "DEFARTIUM = 2, CD_REPARTO = 3, FL_ESPNORMART = 'S', "
                                      "FL_NEROART = 'N', FL_ESPNORMRIEPART = 'N', "
                                      "FL_COLORERIEPART = 'S' WHERE ID = 1"));
        // TDmArticoli takes a reference to this module, so it has to be created first.
        articol = std::make_unique<TDmArticol>(cuvoro());
        dm = std::make_unique<TDmArticoli>(cuvoro(), *articol, &prompter);
    }

    // What the touch program's look-ups read for an article (same queries).
    double standardPrice(int id)
    {
        return scalar(
            QStringLiteral("SELECT PREZZOSTANDARD FROM Tab_arti WHERE ID = :ID"), {{"ID", id}})
            .toDouble();
    }
    // The price sits in ArtCli under the customer named in the parameter row, so two reads are
    // needed. The variant is returned unconverted, leaving it to the caller to turn it into a
    // number.
    QVariant counterPrice(int id)
    {
        const QVariant banco
            = scalar(QStringLiteral("SELECT CLIENTEVENDITABANCO FROM Cliente WHERE ID = 1"));
        return scalar(
            QStringLiteral("SELECT PREZZO FROM ArtCli WHERE IDART = :ART AND IDCLI = :CLI"),
            {{"ART", id}, {"CLI", banco}});
    }
    // Tab_arti.IVA holds the ID of a T_iva row, not the rate itself, hence the join. In these
    // tests the row with ID 10 also has the rate 10.
    double vatRate(int id)
    {
        return scalar(
            QStringLiteral("SELECT T_iva.IVA FROM Tab_arti, T_iva WHERE Tab_arti.ID = :ID "
                           "AND T_iva.ID = Tab_arti.IVA"),
            {{"ID", id}})
            .toDouble();
    }
    // Table and column names cannot be bound as parameters, so they are placed in the SQL text;
    // pass literal names only. The id is bound.
    int rows(const QString &table, const QString &key, int id)
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :ID").arg(table, key), {{"ID", id}})
            .toInt();
    }

    // Posts an article and returns the code that the append gave it. The post also writes a price
    // row for the counter customer, which tests counting ArtCli rows must take into account.
    int newArticle(const QString &descr, const QString &shortDescr, double price)
    {
        Table &a = dm->TB_0();
        a.append();
        a.setValue("DESCRIZIONE", descr);
        a.setValue("DESCRIZIONEBREVE", shortDescr);
        a.setValue("PREZZOSTANDARD", price);
        a.setValue("IVA", 10);
        a.setValue("SETTORESTAMPA", 2);
        a.post();
        return a.value("ID").toInt();
    }

    // Members are destroyed in reverse order, so dm goes before the module it refers to; keep
    // these two in this order.
    std::unique_ptr<TDmArticol> articol;
    std::unique_ptr<TDmArticoli> dm;
};

TEST_F(ArticoliTest, NewArticleTakesTheNextCodeAndTheDefaultsAndIsFoundByTheTouchLookups)
{
    // Read before the append, so the new code can be predicted: a highest code of 75 would give
    // 76.
    const int highest = scalar("SELECT MAX(ID) FROM Tab_arti").toInt();
    Table &a = dm->TB_0();
    // The operator belongs to the database object, not to the table; the append copies it into
    // UTENTE. It is cleared again after the post.
    a.database()->setOperatorName(QStringLiteral("mario"));
    a.append();
    // From here to the post the test reads values that the append alone must have filled in.
    EXPECT_EQ(a.value("ID").toInt(), highest + 1);
    EXPECT_EQ(a.value("UM").toInt(), 2);
    EXPECT_EQ(a.value("CLASSMERCEOLOGICA").toString(), "020000");
    EXPECT_EQ(a.value("CT_REPARTO").toInt(), 3);
    EXPECT_EQ(a.value("TIPOPRODOTTO").toInt(), 1);
    EXPECT_EQ(a.value("FL_ESPNORMART").toString(), "S");
    EXPECT_EQ(a.value("FL_COLORERIEP").toString(), "S"); // from FL_COLORERIEPART
    EXPECT_EQ(a.value("FL_ESPNORMRIEP").toString(), "N");
    EXPECT_EQ(a.value("UTENTE").toString(), "mario");
    EXPECT_TRUE(a.value("DATAINSERIMENTO").toDateTime().isValid());
    a.setValue("DESCRIZIONE", QStringLiteral("Tagliata di manzo"));
    a.setValue("PREZZOSTANDARD", 2.5);
    a.setValue("IVA", 10);
    a.setValue("SETTORESTAMPA", 2);
    a.post();
    a.database()->setOperatorName(QString());
    const int id = highest + 1;
    // The caption is made of code and description, as in "76 - Tagliata di manzo".
    EXPECT_EQ(a.value("ARTICOLO").toString(), QStringLiteral("%1 - Tagliata di manzo").arg(id));
    EXPECT_DOUBLE_EQ(a.value("LKP_IVA").toDouble(), 10.0);

    EXPECT_DOUBLE_EQ(standardPrice(id), 2.5);
    EXPECT_DOUBLE_EQ(counterPrice(id).toDouble(), 2.5);
    EXPECT_DOUBLE_EQ(vatRate(id), 10.0);
    EXPECT_EQ(scalar("SELECT SETTORESTAMPA FROM Tab_arti WHERE ID = :ID", {{"ID", id}}).toInt(), 2);
    // One post of the article gives exactly one ArtCli row, for customer 7 of the parameter row,
    // with the standard price as its price.
    EXPECT_EQ(rows("ArtCli", "IDART", id), 1);
    EXPECT_EQ(scalar("SELECT IDCLI FROM ArtCli WHERE IDART = :ID", {{"ID", id}}).toInt(), 7);
}

TEST_F(ArticoliTest, APriceChangeRewritesTheCounterPriceSeenByTheNextOrderLine)
{
    const int id = newArticle(QStringLiteral("Branzino"), QStringLiteral("BRANZ"), 14);
    Table &a = dm->TB_0();
    ASSERT_TRUE(a.locate("ID", {id}));
    a.edit();
    a.setValue("PREZZOSTANDARD", 16.5);
    a.post();
    EXPECT_DOUBLE_EQ(standardPrice(id), 16.5);
    EXPECT_DOUBLE_EQ(counterPrice(id).toDouble(), 16.5);
    // The count shows that the existing price row was updated; a second row for the same customer
    // would give 2.
    EXPECT_EQ(rows("ArtCli", "IDART", id), 1);
}

TEST_F(ArticoliTest, CodeZeroIsRefusedAndTheRowStaysInInsert)
{
    Table &a = dm->TB_0();
    a.append();
    // Overwrites the code proposed by the append, as a user could do.
    a.setValue("ID", 0);
    try {
        a.post();
        FAIL() << "code 0 posted";
    } catch (const ECodice &e) {
        EXPECT_EQ(QString::fromStdString(e.what()), "ATTENZIONE !!!\n\rCodice errato");
    }
    // The refused post leaves the row pending, so the test has to cancel it itself.
    EXPECT_EQ(a.state(), DatasetState::Insert);
    EXPECT_EQ(prompter.beeps, 1);
    a.cancel();
}

TEST_F(ArticoliTest, DeletingAnArticleRemovesItsSubListRowsOnly)
{
    const int gone = newArticle(QStringLiteral("Da togliere"), QStringLiteral("TOGL"), 1);
    const int kept = newArticle(QStringLiteral("Da tenere"), QStringLiteral("TEN"), 1);
    // Both articles get the same rows in four tables, so the kept one shows that the delete goes
    // by article code and does not empty the tables.
    for (int id : {gone, kept}) {
        cuvoro()->exec("INSERT INTO ARTSETT (ART, SETT) VALUES (:ID, 1)", {{"ID", id}});
        cuvoro()->exec("INSERT INTO LISTINO (IDART, IDFORN) VALUES (:ID, 1)", {{"ID", id}});
        cuvoro()->exec("INSERT INTO ARTLOC (IDART, IDLOCALE) VALUES (:ID, 1)", {{"ID", id}});
        cuvoro()->exec(
            "INSERT INTO ArtCli (IDART, IDCLI, PREZZO) VALUES (:ID, 3, 1)", {{"ID", id}});
    }
    Table &a = dm->TB_0();
    ASSERT_TRUE(a.locate("ID", {gone}));
    a.deleteRecord();
    EXPECT_FALSE(scalar("SELECT ID FROM Tab_arti WHERE ID = :ID", {{"ID", gone}}).isValid());
    for (const auto &[table, key] :
        {std::pair {"ARTSETT", "ART"}, {"LISTINO", "IDART"}, {"ARTLOC", "IDART"}}) {
        EXPECT_EQ(rows(table, key, gone), 0) << table;
        EXPECT_EQ(rows(table, key, kept), 1) << table;
    }
    // The deleted article had two price rows, customer 3 and the counter customer 7, and both must
    // go.
    EXPECT_EQ(rows("ArtCli", "IDART", gone), 0);
    EXPECT_EQ(rows("ArtCli", "IDART", kept), 2); // the counter price and customer 3
}

TEST_F(ArticoliTest, APostRewritesTheArticlesExportRecordADeleteBlanksIt)
{
    // Collects the calls as text, so that their order, kind and article code are compared in one
    // step. The first of the three callbacks stays empty because nothing here starts a full
    // export.
    QStringList calls;
    dm->setExport({{},
        [&calls](int kind, int id) { calls << QStringLiteral("scrivi %1 %2").arg(kind).arg(id); },
        [&calls](
            int kind, int id) { calls << QStringLiteral("cancella %1 %2").arg(kind).arg(id); }});
    const int id = newArticle(QStringLiteral("Esportato"), QStringLiteral("ESP"), 2);
    ASSERT_TRUE(dm->TB_0().locate("ID", {id}));
    dm->TB_0().deleteRecord();
    // One insert and one delete give exactly two calls, both of kind 0; locating the record in
    // between adds none.
    EXPECT_EQ(calls,
        (QStringList {
            QStringLiteral("scrivi 0 %1").arg(id), QStringLiteral("cancella 0 %1").arg(id)}));
    // An export that fails after the write leaves the article written.
    dm->setExport({{},
        [](int, int) { throw OperationError(QStringLiteral("file di esportazione mancante")); },
        {}});
    EXPECT_THROW(
        newArticle(QStringLiteral("Scritto"), QStringLiteral("SCR"), 2), std::runtime_error);
    // newArticle threw before it could return a code, so the row is looked up by its description.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tab_arti WHERE DESCRIZIONE = 'Scritto'").toInt(), 1);
}

TEST_F(ArticoliTest, ASearchByShortDescriptionLeavesThatOrderForTheNavigator)
{
    // Both articles have the same description, and ZZB is created first, so it has the lower code.
    // Only the order by short description puts ZZB right after ZZA; in code order ZZB would come
    // before it.
    const int b = newArticle(QStringLiteral("Zeta"), QStringLiteral("ZZB"), 1);
    const int a = newArticle(QStringLiteral("Zeta"), QStringLiteral("ZZA"), 1);
    ASSERT_TRUE(dm->Posiziona(TDmArticoli::PerDescrizioneBreve, a, QStringLiteral("ZZA"), {}));
    Table &t = dm->TB_0();
    EXPECT_EQ(t.value("ID").toInt(), a);
    t.next();
    EXPECT_EQ(t.value("ID").toInt(), b);
}

TEST(PrintStyles, ATickedStyleClearsTheOthersOfItsSetOnly)
{
    // The set has eight styles and the ticked one is left out, which gives seven. The checks that
    // follow show that neither the colour flags nor the RIEP styles belong to this set.
    const QStringList esp = PrintStyles::ExcludedBy("FL_ESPNORMART");
    EXPECT_EQ(esp.size(), 7);
    EXPECT_TRUE(esp.contains("FL_COMPRNORMART"));
    EXPECT_TRUE(esp.contains("FL_COMPRDALTLARGHART"));
    EXPECT_FALSE(esp.contains("FL_ESPNORMART"));
    EXPECT_FALSE(esp.contains("FL_COLOREART"));
    EXPECT_FALSE(esp.contains("FL_ESPDALTRIEP"));
    // Black and colour form sets of two, so ticking one clears just the other.
    EXPECT_EQ(PrintStyles::ExcludedBy("FL_NERORIEP"), QStringList {"FL_COLORERIEP"});
    EXPECT_EQ(PrintStyles::ExcludedBy("FL_COLOREVAR"), QStringList {"FL_NEROVAR"});
    EXPECT_EQ(PrintStyles::ExcludedBy("FL_COMPRDALTLARGHRIEP").size(), 7);
    // A field that belongs to no set clears nothing.
    EXPECT_TRUE(PrintStyles::ExcludedBy("FLAGLT").isEmpty());
}

TEST(ArticleFormats, AmountsWithItalianSeparatorsAndZeroEmpty)
{
    // The three formats differ: Euro adds the symbol and turns zero and null into an empty text,
    // Whole rounds 1234.5 up to 1.235 with the point as thousands separator, and TwoDecimals gives
    // the bare number.
    EXPECT_EQ(ArticleFormats::Euro(1234.5), QString::fromUtf8("€ 1.234,50"));
    EXPECT_EQ(ArticleFormats::Euro(0.0), "");
    EXPECT_EQ(ArticleFormats::Euro(QVariant()), "");
    EXPECT_EQ(ArticleFormats::Whole(1234.5), "1.235");
    EXPECT_EQ(ArticleFormats::TwoDecimals(7.0), "7,00");
}

class SubListTest : public ArticlesTest { };

TEST_F(SubListTest, SectorsTakeTheArticleCapitaliseFlagsAndRefuseOtherValues)
{
    Table articles(cuvoro(), "Tab_arti");
    articles.open();
    // The sub-list takes its article from the current row of this table, so it is positioned
    // before setMaster; the appended row then carries ART 21.
    ASSERT_TRUE(articles.locate("ID", {21}));
    TDmArtSubList dm(TDmArtSubList::Kind::Settori, cuvoro(), config(), &prompter);
    dm.setMaster(&articles);
    Table &t = dm.detail();
    t.append();
    EXPECT_EQ(t.value("ART").toInt(), 21);
    t.setValue("SETT", 2);
    t.setValue("STAMPANORMALE", "s");
    // The lower-case letter is turned into a capital as it is assigned, before any post.
    EXPECT_EQ(t.value("STAMPANORMALE").toString(), "S");
    // The refusal comes from setValue itself, so a wrong flag never waits for the post. The catch
    // is written out because the message, which names the field, is checked too.
    try {
        t.setValue("STAMPACOLORE", "X");
        FAIL() << "X accepted";
    } catch (const articles::EValueParamSt &e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
            QString::fromUtf8(
                "ATTENZIONE!!!\n\rIl campo STAMPACOLORE può contenere i valori S o N"));
    }
    EXPECT_EQ(prompter.beeps, 1);
    t.post();
    // The description shown is that of sector 2 in Tab_cdc, in lower case.
    EXPECT_EQ(t.value("DESCRISETT").toString(),
        scalar("SELECT DESCRIZIONE FROM Tab_cdc WHERE ID = 2").toString().toLower());
    EXPECT_TRUE(t.value("DATAINSERIMENTO").toDate().isValid());
    // Code 0 means nothing chosen and gives an empty text; a code that is not found gives dots.
    EXPECT_EQ(dm.Descrizione(0), "");
    EXPECT_EQ(dm.Descrizione(987654), "....");
    t.deleteRecord();
}

TEST_F(SubListTest, ChoosingTheCustomerAlreadyOnTheRowChangesNothing)
{
    Table articles(cuvoro(), "Tab_arti");
    articles.open();
    ASSERT_TRUE(articles.locate("ID", {31}));
    // Frees customers 1 and 2 for article 31, so that rows already there cannot interfere with the
    // post.
    cuvoro()->exec("DELETE FROM ArtCli WHERE IDART = 31 AND IDCLI IN (1, 2)");
    TDmArtSubList dm(TDmArtSubList::Kind::Clienti, cuvoro(), config(), &prompter);
    dm.setMaster(&articles);
    Table &t = dm.detail();
    t.append();
    t.setValue("IDCLI", 1);
    t.setValue("PREZZO", 5);
    t.post();
    // The row already holds customer 1, so it must not even enter edit; only a different code, 2,
    // does that.
    dm.ScegliCodice(1);
    EXPECT_EQ(t.state(), DatasetState::Browse);
    dm.ScegliCodice(2);
    EXPECT_EQ(t.state(), DatasetState::Edit);
    EXPECT_EQ(t.value("IDCLI").toInt(), 2);
    // The change to customer 2 is dropped first, and then the posted row is removed from the
    // shared table.
    t.cancel();
    t.deleteRecord();
}

TEST_F(SubListTest, ArticlesBySectorInArticleOrder)
{
    // Inserted with the higher article first, so insertion order alone would not satisfy the check
    // below.
    cuvoro()->exec("INSERT INTO ARTSETT (ART, SETT) VALUES (75, 3)");
    cuvoro()->exec("INSERT INTO ARTSETT (ART, SETT) VALUES (21, 3)");
    TDmVisuArtSett dm(cuvoro());
    dm.Settore(3);
    Query &q = dm.articoli();
    // At least two, because the sector may hold other articles besides the two inserted here.
    ASSERT_GE(q.recordCount(), 2);
    q.first();
    int previous = 0;
    for (; !q.eof(); q.next()) {
        // Strictly greater, so an article listed twice would fail as well as one out of order.
        EXPECT_GT(q.value("ART").toInt(), previous);
        previous = q.value("ART").toInt();
    }
    cuvoro()->exec("DELETE FROM ARTSETT WHERE SETT = 3 AND ART IN (21, 75)");
}

} // namespace
