/*
 * Checks TDmCrediti against one customer's open documents: which ones the oldest-first tick picks,
 * how the remainder is classed as deposit or discount, what a settlement writes, and that a failed
 * one leaves the documents open. Each test loads the rows with DocumentiAperti and ticks them by
 * SpuntaDocumentiVecchi or by hand; two go on to RegistraSaldo. Checks build on the records left
 * by earlier steps, so their order matters.
 */
#include "Database.h"
#include "DbError.h"
#include "SalesFixture.h"
#include "SqlHelpers.h"
#include "TDmCrediti.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

// A customer on account with documents of 10, 20 and 5 (oldest first), one of another
// customer and one already settled.
class CreditiTest : public SalesFixtureTest {
protected:
    void fill() override
    {
        // The LIQUIDITA of 100 is the base of later checks: 135 once 35 is settled, still 100
        // after a failure.
        f->insert("Tab_cli",
            {{"ID", 7}, {"RAGIONESOCIALE", "Rossi Srl"}, {"ACCONTO", 0.0}, {"LIQUIDITA", 100.0}});
        // Numbers 3, 1, 2 run against the times, so a list sorted by number would fail the order
        // check.
        sale(3, QTime(9, 0), 7, 10);
        sale(1, QTime(10, 0), 7, 20);
        sale(2, QTime(11, 0), 7, 5);
        sale(4, QTime(9, 30), 8, 50);
        // The earliest document of the day, so it would head the list if closed ones were not left
        // out.
        f->sale(5, QDateTime(Day, QTime(8, 0)),
            {{"CLIENTEBADGE", 7}, {"IMPBADGE", 40.0}, {"DATA_CHIUSURA", QDateTime(Day, {})}});
    }

    void sale(int n, const QTime &at, int customer, double amount)
    {
        f->sale(n, QDateTime(Day, at),
            {{"CLIENTEBADGE", customer}, {"IMPBADGE", amount}, {"NUMEROBADGE", 123}});
    }

    QVariant scalar(const QString &sql) { return SqlHelpers::primo(f->db(), sql); }

    static QList<int> ticked(const QList<CreditoRow> &rows)
    {
        QList<int> out;
        for (const CreditoRow &r : rows)
            if (r.DA_CHIUDERE)
                out << r.PROGRESSIVO;
        return out;
    }
};

TEST_P(CreditiTest, OpenDocumentsAndTheOldestThePaymentCovers)
{
    TDmCrediti dm(f->db());
    ASSERT_EQ(dm.CaricaCliente(7), std::optional<double>(0.0));
    // An unknown customer gives an empty optional, distinct from a known one whose deposit is 0.
    EXPECT_FALSE(dm.CaricaCliente(99).has_value());
    QList<CreditoRow> rows = dm.DocumentiAperti(7);
    QList<int> order;
    for (const CreditoRow &r : rows)
        order << r.PROGRESSIVO;
    EXPECT_EQ(order, QList<int>({3, 1, 2})) << "open ones of the customer, oldest first";

    struct Case {
        const char *name;
        double available;
        QList<int> ticked;
        TDmCrediti::Resto kind;
        double remainder;
        double due;
    };
    // The due amount is the open total of 35 less the available one, never below 0: 25 leaves 10,
    // 30 leaves 5, 50 leaves 0. With 25, the 10 is ticked and 15 remains, too little for the 20,
    // so the walk stops there.
    const Case cases[] = {
        {"10 + 20 exceeds 25: the 5 after it is never looked at", 25, {3},
            TDmCrediti::Resto::Acconto, 15, 10},
        {"exactly the first two", 30, {3, 1}, TDmCrediti::Resto::Sconto, 0, 5},
        {"more than everything", 50, {3, 1, 2}, TDmCrediti::Resto::Acconto, 15, 0},
        {"nothing available", 0, {}, TDmCrediti::Resto::Sconto, 0, 35},
    };
    for (const Case &c : cases) {
        // Each case needs a fresh copy, because ticks already set are kept.
        QList<CreditoRow> r = rows;
        TDmCrediti::SpuntaDocumentiVecchi(r, c.available);
        EXPECT_EQ(ticked(r), c.ticked) << c.name;
        const TDmCrediti::Saldo s = TDmCrediti::CalcolaSaldo(r, c.available);
        EXPECT_EQ(s.tipo, c.kind) << c.name;
        EXPECT_DOUBLE_EQ(s.resto, c.remainder) << c.name;
        EXPECT_DOUBLE_EQ(s.daSaldare, c.due) << c.name;
    }

    // A lower payment after a higher one keeps the earlier ticks.
    TDmCrediti::SpuntaDocumentiVecchi(rows, 30);
    TDmCrediti::SpuntaDocumentiVecchi(rows, 10);
    EXPECT_EQ(ticked(rows), QList<int>({3, 1}));
}

TEST_P(CreditiTest, SettlementClosesDocumentsAndAddsIntoTheDaysPayment)
{
    TDmCrediti dm(f->db());
    QList<CreditoRow> rows = dm.DocumentiAperti(7);
    // Ticked by hand beyond what 25 covers: the remainder is a discount.
    for (CreditoRow &r : rows)
        r.DA_CHIUDERE = true;
    const TDmCrediti::Saldo s = TDmCrediti::CalcolaSaldo(rows, 25);
    ASSERT_EQ(s.tipo, TDmCrediti::Resto::Sconto);
    TDmCrediti::Versamento v;
    v.cliente = 7;
    v.carta = 2;
    v.data = QDate(2026, 3, 12);
    v.tipo = s.tipo;
    v.resto = s.resto;
    v.importo = 25;
    // Returns the total of the closed documents, 10 + 20 + 5, although 25 was paid. The missing 10
    // is stored as SCONTO, and LIQUIDITA grows by the full 35.
    EXPECT_DOUBLE_EQ(dm.RegistraSaldo(v, rows), 35);
    EXPECT_TRUE(dm.DocumentiAperti(7).isEmpty());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Venditat WHERE CLIENTEBADGE = 8 AND "
                     "DATA_CHIUSURA IS NULL")
                  .toInt(),
        1);
    // The closing date is that of the payment, two days after the documents.
    EXPECT_EQ(scalar("SELECT DATA_CHIUSURA FROM Venditat WHERE PROGRESSIVO = 3").toDate(),
        QDate(2026, 3, 12));
    EXPECT_DOUBLE_EQ(scalar("SELECT CONTANTI FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 25);
    EXPECT_DOUBLE_EQ(scalar("SELECT SCONTO FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 10);
    EXPECT_EQ(scalar("SELECT CT_CARTACREDITO FROM Versamenti WHERE IDCLIENTE = 7").toInt(), 2);
    EXPECT_DOUBLE_EQ(scalar("SELECT ACCONTO FROM Tab_cli WHERE ID = 7").toDouble(), 0);
    EXPECT_DOUBLE_EQ(scalar("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 7").toDouble(), 135);

    // The same day again, no documents: a deposit of the previous deposit + payment.
    TDmCrediti::Versamento acconto = v;
    acconto.tipo = TDmCrediti::Resto::Acconto;
    acconto.importo = 5;
    acconto.resto = 0 + 5;
    EXPECT_DOUBLE_EQ(dm.RegistraSaldo(acconto, {}), 0);
    // The second payment joins the row of the same day: CONTANTI becomes 25 + 5 = 30 and SCONTO
    // keeps its 10. LIQUIDITA stays at 135, as no document was closed.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Versamenti WHERE IDCLIENTE = 7").toInt(), 1);
    EXPECT_DOUBLE_EQ(scalar("SELECT CONTANTI FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 30);
    EXPECT_DOUBLE_EQ(scalar("SELECT SCONTO FROM Versamenti WHERE IDCLIENTE = 7").toDouble(), 10);
    EXPECT_DOUBLE_EQ(scalar("SELECT ACCONTO FROM Tab_cli WHERE ID = 7").toDouble(), 5);
    EXPECT_DOUBLE_EQ(scalar("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 7").toDouble(), 135);
}

TEST_P(CreditiTest, AFailedSettlementLeavesEverythingOpen)
{
    TDmCrediti dm(f->db());
    QList<CreditoRow> rows = dm.DocumentiAperti(7);
    TDmCrediti::SpuntaDocumentiVecchi(rows, 30);
    // Without its table the payment cannot be written, so the registration has to fail as a whole.
    f->db().exec("DROP TABLE Versamenti");
    TDmCrediti::Versamento v;
    v.cliente = 7;
    v.data = Day;
    v.importo = 30;
    EXPECT_THROW(dm.RegistraSaldo(v, rows), DbError);
    EXPECT_EQ(dm.DocumentiAperti(7).size(), 3) << "no document closed without its payment";
    EXPECT_DOUBLE_EQ(scalar("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 7").toDouble(), 100);
}

// TEST_P bodies run only through an instantiation, which supplies their parameter.
POS_INSTANTIATE_ON_ENGINES(CreditiTest);

} // namespace
