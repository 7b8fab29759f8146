/*
 * Checks the customer statement and the control listing against the shared journal venue, on the
 * engines named by the macro at the end. The fixture adds a customer without a relationship code
 * and a selection covering March; the tests load rows for it, compare them as short strings, then
 * look for lines in the printed page.
 */
#include "Database.h"
#include "GiornaleFixture.h"
#include "ReportTestKit.h"
#include "TRpEstrattoConto.h"

#include <gtest/gtest.h>

namespace {

const QDate From(2026, 3, 1);
const QDate To(2026, 3, 31);

class EstrattoContoTest : public JournalVenueTest {
protected:
    void fill() override
    {
        // This override replaces the base version, so the shared venue is filled only because it
        // is called here.
        JournalVenueTest::fill();
        // A customer without a relationship code.
        f->insert("Tab_cli", {{"ID", 9}, {"RAGIONESOCIALE", "Senza rapporto"}});
        f->sale(60, QDateTime(QDate(2026, 3, 4), QTime(9, 0)),
            {{"CLIENTEBADGE", 9}, {"IMPBADGE", 5.0}, {"TIPODOCUMENTO", "SC"}});
        d.DataInizio = From;
        d.DataFine = To;
    }

    // Shows each row as customer, type, balance and journal mark: "7 RI -55 0" is a movement of
    // customer 7 that leaves -55 and is not marked.
    static QStringList list(const TDmEstrattoConto &m)
    {
        QStringList out;
        for (const EstrattoMovimento &r : m.rows())
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(r.CLIENTE)
                       .arg(r.TIPO.trimmed())
                       .arg(r.SALDO)
                       .arg(r.GIORNALE);
        return out;
    }

    TDatiStampaEstrattoConto d;
};

TEST_P(EstrattoContoTest, StatementBalancesFromBeforeThePeriod)
{
    TDmEstrattoConto m(f->db());
    EXPECT_TRUE(m.IsExcludedCustomer(8));
    EXPECT_TRUE(m.IsExcludedCustomer(9)) << "no relationship";
    EXPECT_FALSE(m.IsExcludedCustomer(7));
    EXPECT_FALSE(m.IsExcludedCustomer(99)) << "no customer row";
    m.ApriEstratto(d);
    EXPECT_DOUBLE_EQ(m.saldoIniziale(7), -15) << "10 cash + 5 discount - 30 before March";
    // From -15: less 40 is -55, plus 50 is -5, plus 20 in tickets is 15, less 25 is -10.
    EXPECT_EQ(list(m), QStringList({"7 RI -55 0", "7 P -5 0", "7 P 15 0", "7 FA -10 0"}))
        << "tickets count in the statement; affiliated and unrelated customers left out";

    d.TipoPagamento = 1;
    m.ApriEstratto(d);
    EXPECT_EQ(list(m), QStringList({"7 P 0 0", "7 P 0 0"}))
        << "paid: the payments still, no balance";
    d.TipoPagamento = 0;
    d.TipoOperazione = 2;
    m.ApriEstratto(d);
    EXPECT_EQ(list(m), QStringList({"7 FA 0 0"}));

    TRpEstrattoConto::Options o;
    o.companyName = "Trattoria da Mario";
    d.TipoOperazione = 0;
    const ReportDocument doc = TRpEstrattoConto::Execute(m, d, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(all,
        {"Cliente 7 Rossi Srl", "Saldo precedente al 01/03/2026 -15,00",
            "RI 12 02/03/2026 10:00:00 40,00 -55,00", "P 06/03/2026 00:00:00 20,00 15,00",
            "Totali/saldo 65,00 50,00 20,00 -10,00"});
}

TEST_P(EstrattoContoTest, ControlListingMarksWhatTheJournalHolds)
{
    // The recorded day counts as held to its end: the sale of 4 March at 09:00 is marked, the
    // payment of 5 March is not.
    f->db().exec("UPDATE Cliente SET DT_STAMPA_BOLLATO = :D", {{"D", QDate(2026, 3, 4)}});
    TDmEstrattoConto m(f->db());
    m.ApriListato(d, false);
    EXPECT_EQ(list(m), QStringList({"7 RI 0 1", "9 SC 0 1", "7 P 0 0", "7 P 0 0", "7 FA 0 0"}))
        << "by date; the unrelated customer stays, the affiliated one does not";
    // With true only the marked rows stay.
    m.ApriListato(d, true);
    EXPECT_EQ(list(m), QStringList({"7 RI 0 1", "9 SC 0 1"}));
    // The report loads its own rows: its 70,00 is 40 + 5 + 25, and the 25 is not among the two
    // rows selected just above.
    const ReportDocument doc = TRpListatoControllo::Execute(m, d, false, {});
    ASSERT_EQ(doc.pageCount(), 1);
    const QString all = doc.pageLines(0).join('\n');
    ReportTestKit::expectContains(all,
        {"7 RI Nr. 12 del 02/03/2026 10:00:00 40,00 0,00 X Rossi Srl", "Totali/saldo 70,00 50,00"});
}

POS_INSTANTIATE_ON_ENGINES(EstrattoContoTest);

} // namespace
