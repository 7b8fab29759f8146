/*
 * Runs the reprint module over a test database with recorded outputs and messages. The selection
 * tests compare the listed sale numbers and their order, and the message told when nothing is
 * found or the query fails. The reprint tests compare the recorded display text, device call and
 * loyalty points. The module copies its settings when built, so tests that change them build a new
 * module; the fixture's dm keeps the defaults.
 */
#include "RistampaTestSupport.h"
#include "TDmRistampaComanda.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Printed sales of tables 1 ("A1") and 2, waiters 7 "Mario" and 8; one test bill and one
// unprinted sale that are never listed.
class RistampaTest : public RistampaTestBase {
protected:
    // Sales 103 and 104 lie 30 seconds apart on the two sides of midnight, to test the day limit.
    // Sale 105 differs from the others by being unprinted, and its date falls inside the range of
    // the "dates" case, which must still leave it out.
    void SetUp() override
    {
        // Only waiter 7 gets a row; 8 stays unknown on purpose for the test of the list rows.
        db.insert(db.cuvo(), QStringLiteral("T_operatore"), {{"ID", 7}, {"DESCRIZIONE", "Mario"}});
        vendita(101, 1, 7, QDateTime(QDate(2026, 12, 15), QTime(20, 0)), 30);
        vendita(102, 2, 8, QDateTime(QDate(2026, 12, 16), QTime(12, 0)), 12.5);
        vendita(103, 1, 7, QDateTime(QDate(2026, 12, 16), QTime(23, 59, 30)), 44);
        vendita(104, 1, 7, QDateTime(QDate(2026, 12, 17), QTime(0, 0)), 5);
        vendita(105, 1, 7, QDateTime(QDate(2026, 12, 16), QTime(13, 0)), 9, "N");
    }
    // Keeps the order of the list, so comparing the numbers checks the sorting too.
    QList<int> numeri() const
    {
        QList<int> out;
        for (const RistampaRiga &r : dm.MmTtRistampaDoc())
            out << r.PROGRESSIVO;
        return out;
    }
};

} // namespace

TEST_F(RistampaTest, SelectsByEachCriterionNewestFirst)
{
    // A default QDate is invalid, which Seleziona takes as no condition.
    const QDate nessuna;
    struct Case {
        const char *name;
        int numero, tavolo;
        QDate al, dal;
        int ultime, cameriere;
        QList<int> attesi;
    };
    // The values follow Seleziona's order, with the end date ahead of the start date. In the
    // "dates" case 103, at 23:59:30 on the 16th, is in, while 104, at 00:00 on the 17th, is out.
    // The last case also passes waiter 7, so three conditions apply together.
    const QList<Case> cases {
        {"sale number", 102, 0, nessuna, nessuna, 0, 0, {102}},
        {"table", 0, 1, nessuna, nessuna, 0, 0, {104, 103, 101}},
        {"waiter", 0, 0, nessuna, nessuna, 0, 8, {102}},
        {"last n", 0, 0, nessuna, nessuna, 2, 0, {104, 103}},
        {"last n above the rows found", 0, 2, nessuna, nessuna, 3, 0, {102}},
        // "Data al" takes the whole day up to the next midnight, excluded.
        {"dates", 0, 0, QDate(2026, 12, 16), QDate(2026, 12, 16), 0, 0, {103, 102}},
        {"date from only", 0, 0, nessuna, QDate(2026, 12, 17), 0, 0, {104}},
        {"table and last n", 0, 1, nessuna, nessuna, 1, 7, {104}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the check below blames the right one for a message.
        ui.messages.clear();
        EXPECT_TRUE(dm.Seleziona(c.numero, c.tavolo, c.al, c.dal, c.ultime, c.cameriere));
        EXPECT_EQ(numeri(), c.attesi);
        EXPECT_TRUE(ui.messages.isEmpty());
    }
}

TEST_F(RistampaTest, ListRowsCarryWaiterAndTableName)
{
    // No condition at all: the four printed sales come back as 104, 103, 102, 101, which is why
    // index 2 below is sale 102.
    ASSERT_TRUE(dm.Seleziona(0, 0, {}, {}, 0, 0));
    const QList<RistampaRiga> &r = dm.MmTtRistampaDoc();
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.at(0).PROGRESSIVO, 104);
    EXPECT_EQ(r.at(0).TAVOLO_ALT, QStringLiteral("A1"));
    EXPECT_EQ(r.at(0).DESCRI_CAMERIERE, QStringLiteral("Mario"));
    EXPECT_EQ(r.at(0).DATAINSERIMENTO, QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
    // Waiter 8 has no row; table 2 no name.
    EXPECT_EQ(r.at(2).PROGRESSIVO, 102);
    // A table without ID_ALTERNATIVO shows its number as text.
    EXPECT_EQ(r.at(2).TAVOLO_ALT, QStringLiteral("2"));
    EXPECT_TRUE(r.at(2).DESCRI_CAMERIERE.isEmpty());
    EXPECT_DOUBLE_EQ(r.at(2).IMPORTONETTO, 12.5);
    dm.SvuotaSelezione();
    EXPECT_TRUE(dm.MmTtRistampaDoc().isEmpty());
}

TEST_F(RistampaTest, NothingFoundAndTableLookup)
{
    // An unprinted sale is never listed; a table name that names no table finds nothing.
    for (const auto &[numero, tavolo] : QList<std::pair<int, int>> {{105, 0}, {0, -1}, {999, 0}}) {
        // The three pairs fail for different reasons: a sale not printed, a table name not
        // recognised and a number that is not there. Each must give exactly one message.
        ui.messages.clear();
        EXPECT_FALSE(dm.Seleziona(numero, tavolo, {}, {}, 0, 0));
        EXPECT_EQ(ui.messages, QStringList {QStringLiteral("1:Dati non trovati")});
        EXPECT_TRUE(dm.MmTtRistampaDoc().isEmpty());
    }
    EXPECT_EQ(dm.TavoloDaTesto(QString()), 0);
    // Blanks around the text and the case of the letters do not matter.
    EXPECT_EQ(dm.TavoloDaTesto(QStringLiteral(" a1 ")), 1);
    EXPECT_EQ(dm.TavoloDaTesto(QStringLiteral("2")), 2);
    // A number is accepted only if that table exists: 2 does, 9 does not and gives -1 like an
    // unknown name.
    EXPECT_EQ(dm.TavoloDaTesto(QStringLiteral("9")), -1);
    EXPECT_EQ(dm.TavoloDaTesto(QStringLiteral("B7")), -1);
    // One named table is enough; table 2 has no name.
    EXPECT_TRUE(dm.TavoliConNome());
}

// A selection that cannot be read tells the database's reason, never "Dati non trovati".
TEST_F(RistampaTest, AFailedSelectionIsToldWithItsReason)
{
    // With the table gone the query itself fails, which must not look like an empty result.
    db.cuvo().exec(QStringLiteral("DROP TABLE Venditat"));
    EXPECT_FALSE(dm.Seleziona(0, 0, {}, {}, 0, 0));
    ASSERT_EQ(ui.messages.size(), 1) << ui.messages.join('|').toStdString();
    EXPECT_TRUE(ui.messages.first().startsWith(QStringLiteral(
        "1:TDmRistampaComanda.Seleziona: lettura dei documenti stampati non riuscita\n")))
        << ui.messages.first().toStdString();
    EXPECT_TRUE(ui.messages.first().contains(QStringLiteral("Venditat"), Qt::CaseInsensitive))
        << ui.messages.first().toStdString();
    EXPECT_TRUE(dm.MmTtRistampaDoc().isEmpty());
}

TEST_F(RistampaTest, ReprintShowsTotalsAndPrintsOnTheConfiguredDevice)
{
    // The rate is needed for the lire on the display: 44 x 1936.27 = 85195.88, rounded to 85.196.
    db.exec(db.cuvo(), QStringLiteral("UPDATE Cliente SET CONVLIREEURO = 1936.27 WHERE ID = 1"));
    dm.RistampaDocumento(103, 1);
    ASSERT_EQ(output.calls.size(), 2);
    EXPECT_EQ(output.calls.at(0),
        QStringLiteral("Tot. Euro: 44,00 - L. 85.196 / \r\nContanti Euro: 44,00\r\n"));
    EXPECT_EQ(output.calls.at(1), QStringLiteral("serial:103:1:timer"));

    settings.ricevutaInStampante = true;
    // Small letters on purpose: the device must still receive "PERS1".
    settings.personalizzazione = QStringLiteral("pers1");
    TDmRistampaComanda pagina(db.cuvo(), settings, output, ui);
    output.calls.clear();
    pagina.RistampaDocumento(101, 1);
    // Call 0 is the display, call 1 the document. value() gives an empty string when the call is
    // absent, so the test fails here without reading past the end.
    EXPECT_EQ(output.calls.value(1), QStringLiteral("page:PERS1:101:1"));
    settings.personalizzazione.clear();
    TDmRistampaComanda a5(db.cuvo(), settings, output, ui);
    output.calls.clear();
    a5.RistampaDocumento(101, 1);
    EXPECT_EQ(output.calls.value(1), QStringLiteral("page:A5:101:1"));

    // A sale that is not there prints nothing.
    output.calls.clear();
    // Sale 101 exists but has no part 7; not even the totals may be shown.
    a5.RistampaDocumento(101, 7);
    EXPECT_TRUE(output.calls.isEmpty());
}

TEST_F(RistampaTest, PointsOfTheCustomersLatestSaleOnly)
{
    settings.gestionePunti = true;
    TDmRistampaComanda punti(db.cuvo(), settings, output, ui);
    // One point for each 10 euro. The balance of 120.4 is rounded, so the figures below start from
    // 120.
    db.insert(db.cuvo(), QStringLiteral("Tab_cli"),
        {{"ID", 50}, {"RAPPORTO", "A"}, {"RAPP_PUNTI_EURO", 10}, {"SALDOPUNTI", 120.4}});
    // Article 900 earns 5 points a unit and 901 costs 20.
    db.insert(db.cuvo(), QStringLiteral("Tab_arti"), {{"ID", 900}, {"PUNTI", 5}});
    db.insert(db.cuvo(), QStringLiteral("Tab_arti"), {{"ID", 901}, {"PUNTI", -20}});
    vendita(
        201, 1, 7, QDateTime(QDate(2026, 12, 1), QTime(20, 0)), 80, "S", {{"CLIENTEBADGE", 50}});
    vendita(
        202, 1, 7, QDateTime(QDate(2026, 12, 2), QTime(20, 0)), 57, "S", {{"CLIENTEBADGE", 50}});
    // Article 1 is there to add nothing: its 3 units must not change the 15 points earned.
    for (const auto &[art, qta] : QList<std::pair<int, int>> {{900, 2}, {901, 1}, {1, 3}})
        db.insert(db.cuvo(), QStringLiteral("Venditad"),
            {{"PROGRESSIVO", 202}, {"FRAZIONAMENTO", 1}, {"RIGA", art}, {"ARTICOLO", art},
                {"QTAORDINATA", qta}});

    // Latest: 57 / 10 -> 5, plus 2 x 5 earned; 1 x -20 spent; balance before it.
    punti.RistampaDocumento(202, 1);
    EXPECT_TRUE(output.punti.gestionePunti);
    EXPECT_DOUBLE_EQ(output.punti.guadagnati, 15);
    EXPECT_DOUBLE_EQ(output.punti.spesi, -20);
    // 120 is the balance after the sale; taking off the 15 earned and giving back the 20 spent
    // leaves 125.
    EXPECT_DOUBLE_EQ(output.punti.precedente, 120 - 15 + 20);
    // An older sale: only the current balance.
    punti.RistampaDocumento(201, 1);
    // The 80 euro of sale 201 would give 8 points, so 0 shows that nothing is worked out for an
    // older sale.
    EXPECT_DOUBLE_EQ(output.punti.guadagnati, 0);
    EXPECT_DOUBLE_EQ(output.punti.spesi, 0);
    EXPECT_DOUBLE_EQ(output.punti.precedente, 120);
    // Points off: nothing computed.
    dm.RistampaDocumento(202, 1);
    EXPECT_FALSE(output.punti.gestionePunti);
    EXPECT_DOUBLE_EQ(output.punti.precedente, 0);
}
