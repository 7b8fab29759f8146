/*
 * Checks the article list at two levels over one small set of articles: first the IDs the query
 * returns for each selection and order, then the text lines of the printed page. The fixture fills
 * the tables, and both tests are parameterised so that they run on each configured engine.
 */
#include "Database.h"
#include "ListingTestKit.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpAnagraficaArticoli.h"

#include <gtest/gtest.h>

namespace {

class AnagraficaArticoliTest : public SalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("TAB_TIPR", {{"ID", 1}, {"DESCRIZIONE", "Cibo"}});
        f->insert("Tab_cdc", {{"ID", 1}, {"DESCRIZIONE", "Cucina"}});
        f->insert("Tab_cdc", {{"ID", 2}, {"DESCRIZIONE", "Bar"}});
        f->merchClass("030100", "Dolci");
        f->merchClass("030200", "Gelati");
        f->merchClass("040100", "Vini");
        auto art = [&](int id, const char *d, const char *c, double p, double iva, int sett,
                       const QVariant &stock, int min) {
            // The short description is the first five letters, so "Gelato" prints as "Gelat" in
            // the expected lines.
            QVariantMap v {{"ID", id}, {"DESCRIZIONE", d}, {"DESCRIZIONEBREVE", QString(d).left(5)},
                {"CLASSMERCEOLOGICA", c}, {"PREZZOSTANDARD", p}, {"IVA", iva},
                {"SETTORESTAMPA", sett}, {"TIPOPRODOTTO", 1}, {"NR_GIACENZA_MINIMA", min}};
            // A null stock is left out of the insert, so the column gets no value.
            if (!stock.isNull())
                v.insert("NR_GIACENZA", stock);
            f->insert("Tab_arti", v);
        };
        // The four articles cover the edge cases: 1 and 4 are below their minimum stock, 2 is
        // above it, 3 has no stock figure, and 4 has zero price, VAT and sector.
        art(1, "Tiramisu", "030100", 4.5, 10, 1, 3, 5);
        art(2, "Gelato", "030200", 12.5, 10, 1, 10, 5);
        art(3, "Rosso", "040100", 15, 22, 2, {}, 5);
        art(4, "Acqua", "040100", 0, 0, 0, 1, 2);
    }

    QList<int> ids(const TDatiStampaAnagraficaArticoli &s, int order)
    {
        return keysListed(f->db(), &TDmRpAnagraficaArticoli::OpenArticlesQuery,
            &AnagraficaArticoliRow::ID, BuildArticlesWhere(s), order);
    }
};

TEST_P(AnagraficaArticoliTest, SelectionsAndOrders)
{
    struct Case {
        const char *name;
        std::function<void(TDatiStampaAnagraficaArticoli &)> set;
        int order;
        QList<int> ids;
    };
    // Ties show the second sort field: articles 1 and 2 share sector 1, so Gelato comes before
    // Tiramisu, and 3 and 4 share a class, so Acqua precedes Rosso. Article 2 costs exactly 12.5
    // and appears under both price limits, which makes the bounds inclusive.
    const QList<Case> cases = {
        {"all by code", [](auto &) {}, 1, {1, 2, 3, 4}},
        {"by description", [](auto &) {}, 2, {4, 2, 3, 1}},
        {"by sector, then description", [](auto &) {}, 3, {4, 2, 1, 3}},
        {"by class", [](auto &) {}, 4, {1, 2, 4, 3}},
        {"lowest price", [](auto &s) { s.PrezzoDa = 12.5; }, 1, {2, 3}},
        {"highest price", [](auto &s) { s.PrezzoA = 12.5; }, 1, {1, 2, 4}},
        {"sector", [](auto &s) { s.Settore = 1; }, 1, {1, 2}},
        {"group covers its classes", [](auto &s) { s.Classe = "030000"; }, 1, {1, 2}},
        {"a quote in the class is a value", [](auto &s) { s.Classe = "0' OR '1'='1"; }, 1, {}},
        {"product type", [](auto &s) { s.TipoProdotto = 2; }, 1, {}},
        {"under stock, null stock left out", [](auto &s) { s.SoloSottoscorta = true; }, 1, {1, 4}},
    };
    for (const Case &c : cases) {
        TDatiStampaAnagraficaArticoli s;
        c.set(s);
        // The case name is printed on failure, since all cases share this line.
        EXPECT_EQ(ids(s, c.order), c.ids) << c.name;
    }
}

TEST_P(AnagraficaArticoliTest, ListGroupedBySectorWithItsSelections)
{
    TDmRpAnagraficaArticoli m(f->db());
    TDatiStampaAnagraficaArticoli s;
    // Order 3 with no selections: groups appear, the search lines do not.
    ReportDocument doc = TRpAnagraficaArticoli::Execute(m, s, 3, {});
    ASSERT_EQ(doc.pageCount(), 1);
    QString all = doc.pageLines(0).join('\n');
    EXPECT_FALSE(all.contains("Ricerche :"));
    // The headings print without selections, some on two lines.
    EXPECT_TRUE(all.contains("Cod. Descrizione Descrizione Prezzo IVA % Tipo Settore"))
        << all.toStdString();
    // Found as a text of its own because "Giac. min." wraps.
    EXPECT_NE(doc.findText(0, "min."), nullptr);
    // The article without a sector heads the list under an empty caption; its zero price
    // and VAT print nothing.
    EXPECT_TRUE(all.contains("Settore di stampa:\n4 Acqua Acqua Cibo Vini 1 2"))
        << all.toStdString();
    EXPECT_TRUE(all.contains(
        "Settore di stampa: 1 Cucina\n2 Gelat Gelato 12,50 10 Cibo Cucina Gelati 10 5"))
        << all.toStdString();

    // The second run reuses the module with order 1, so the group captions must vanish. The class
    // is set by code but expected by its description, "Dolci".
    s.Classe = "030100";
    s.PrezzoDa = 4.5;
    doc = TRpAnagraficaArticoli::Execute(m, s, 1, {});
    all = doc.pageLines(0).join('\n');
    EXPECT_TRUE(all.contains("Ricerche : Prezzo da 4,5\nClassificazione merceologica: Dolci"))
        << all.toStdString();
    EXPECT_FALSE(all.contains("Settore di stampa"));
}

// Parameterised tests run only once they are instantiated.
POS_INSTANTIATE_ON_ENGINES(AnagraficaArticoliTest);

} // namespace
