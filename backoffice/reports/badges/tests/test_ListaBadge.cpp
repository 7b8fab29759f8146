/*
 * Checks the badge listing from the query to the printed pages, on a small set of customers and
 * badges that fill() inserts. The badges helper runs one selection and reduces it to badge
 * numbers, so a test can compare content and order in one step. The cases cover sorting and
 * filtering, the holder lookup, the refusal of codes that are not whole numbers and the page break
 * per customer. The suite is parameterised by database engine.
 */
#include "Database.h"
#include "OperationError.h"
#include "ReportTestKit.h"
#include "SalesFixture.h"
#include "TRpListaBadge.h"

#include <gtest/gtest.h>

namespace {

class ListaBadgeTest : public SalesFixtureTest {
protected:
    void fill() override
    {
        f->insert("Tab_cli", {{"ID", 7}, {"RAGIONESOCIALE", "Officine Rossi"}});
        f->insert("Tab_cli", {{"ID", 9}, {"RAGIONESOCIALE", "Banca Verde"}});
        f->insert("MenuT", {{"ID", "M1"}, {"DESCRIZIONE", "Menu lavoro"}});
        auto badge = [&](int n, const QVariant &cliente, const QString &nome, double importo) {
            QVariantMap v {{"BADGE", n}, {"NOME", nome}, {"IMPORTO", importo}, {"ID_MENU", "M1"},
                {"DATAATTRIBUZIONE", QDate(2026, 1, 15)}};
            // A null customer is left out of the insert, so that badge 301 has no customer value
            // while 302 holds a real 0.
            if (!cliente.isNull())
                v.insert("CLIENTE", cliente);
            f->insert("Badge", v);
        };
        // Customer 7's badges give a different sequence for each order: 101, 102, 103 by number;
        // 102, 103, 101 by name; 103, 101, 102 by amount (7, 8, 9).
        badge(101, 7, "Zeta", 8);
        badge(102, 7, "Alfa", 9);
        badge(103, 7, "Alfa", 7);
        badge(201, 9, "Beta", 10);
        badge(301, {}, "Senza", 5);
        badge(302, 0, "Nessuno", 5);
    }

    QList<int> badges(TDmListaBadge &m, const QString &c, const QString &b, int order)
    {
        m.PrepareBadgeList(c, b, order);
        return ReportTestKit::keysOf(m.rows(), &ListaBadgeRow::BADGE);
    }
};

TEST_P(ListaBadgeTest, CustomerByCustomerInTheChosenOrder)
{
    TDmListaBadge m(f->db());
    EXPECT_EQ(badges(m, "", "", 0), QList<int>({301, 302, 101, 102, 103, 201}))
        << "badges without a customer, null or 0, first as one group";
    // "Nessuno" before "Senza" shows that null and 0 are sorted together as one group. The two
    // "Alfa" badges tie on the name and come out by number, 102 before 103.
    EXPECT_EQ(badges(m, "", "", 1), QList<int>({302, 301, 102, 103, 101, 201}));
    EXPECT_EQ(badges(m, "", "", 2), QList<int>({301, 302, 103, 101, 102, 201}));
    EXPECT_EQ(badges(m, "7", "", 0), QList<int>({101, 102, 103}));
    EXPECT_EQ(badges(m, "", "201", 0), QList<int>({201}));
    // Blanks around a code are accepted, and so is an order code outside 0 to 2.
    EXPECT_EQ(badges(m, " 7 ", "103", 9), QList<int>({103}));
}

TEST_P(ListaBadgeTest, TheHolderOfABadgeByItsNumber)
{
    EXPECT_EQ(TDmListaBadge::BadgeHolder(f->db(), 102), std::optional<QString>("Alfa"));
    EXPECT_EQ(TDmListaBadge::BadgeHolder(f->db(), 999), std::nullopt);
}

TEST_P(ListaBadgeTest, CodesThatAreNoWholeNumberAreRefused)
{
    TDmListaBadge m(f->db());
    for (const auto &[c, b] : QList<std::pair<QString, QString>> {
             {"7 OR 1=1", ""}, {"", "1; DELETE FROM Badge"}, {"7.5", ""}}) {
        try {
            m.PrepareBadgeList(c, b, 0);
            // ADD_FAILURE records the failure without leaving the test, so the remaining codes are
            // still tried.
            ADD_FAILURE() << "accepted " << c.toStdString() << b.toStdString();
        } catch (const RefusedError &e) {
            EXPECT_TRUE(e.message().contains("non è un numero intero")) << e.what();
        }
        EXPECT_TRUE(m.rows().isEmpty());
    }
    EXPECT_EQ(badges(m, "", "", 0).size(), 6) << "the table is untouched";
}

TEST_P(ListaBadgeTest, ListPagesPerCustomer)
{
    TDmListaBadge m(f->db());
    m.PrepareBadgeList("", "", 0);
    TRpListaBadge::Options o;
    o.companyName = "Trattoria da Mario";
    ReportDocument doc = TRpListaBadge::Document(m, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(
        all, {"Cliente 7 Officine Rossi", "101 Zeta 8,00 Menu lavoro 15/01/2026", "Cliente 0\n"});
    o.nuovaPagina = true;
    doc = TRpListaBadge::Document(m, o);
    // The groups are 0, 7 and 9, one page each, which puts customer 9 on page index 2, printed as
    // page 3.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_TRUE(doc.pageLines(2).join('\n').contains("Cliente 9 Banca Verde"));
    EXPECT_NE(doc.findText(2, "Pagina: 3"), nullptr);

    // Customer 5 has no badges: the result is a document without pages, not a blank page.
    m.PrepareBadgeList("5", "", 0);
    EXPECT_EQ(TRpListaBadge::Document(m, o).pageCount(), 0);
}

POS_INSTANTIATE_ON_ENGINES(ListaBadgeTest);

} // namespace
