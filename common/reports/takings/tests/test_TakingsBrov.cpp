// The takings by service and activity on the fixture's sales, with the venue's hotel
// customer, old-currency cash, cash-outs and customers' payments added.
#include "Database.h"
#include "TRpRiepIncassiBrov.h"
#include "TakingsFixture.h"

namespace {

class TakingsBrov : public TakingsFixture {
protected:
    void fill() override
    {
        Database &d = *db;
        d.exec("UPDATE Cliente SET CT_CLIENTE_HOTEL = 11, CONVLIREEURO = 1936.27");
        d.exec("INSERT INTO TAB_CASS (ID, DESCRIZIONE, IVA) VALUES (1, 'Cassa sala', 10)");
        d.exec("UPDATE Venditat SET DD_TIPO_ATTIVITA = 'PA', IMPCONTANTI = 40, RESTO = 10, "
               "IMPMANCIA = 2 WHERE PROGRESSIVO = 1");
        d.exec("UPDATE Venditat SET DD_TIPO_ATTIVITA = 'BR', IMPCONTANTI = 26, IMPEURO = 3873 "
               "WHERE PROGRESSIVO = 2");
        d.exec("UPDATE Venditat SET DD_TIPO_ATTIVITA = 'XX' WHERE PROGRESSIVO = 4");
        // A bill of neither kind counts nowhere.
        d.exec("UPDATE Venditat SET DD_TIPO_CONTO = '' WHERE PROGRESSIVO = 5");
        d.exec("UPDATE Venditat SET CLIENTEBADGE = 11 WHERE PROGRESSIVO = 3");
        // A cash-out and a cash difference in the period, a cash-out after it.
        const struct {
            int id;
            const char *causale;
            QDate giorno;
            int cassa;
            double euro;
        } uscite[] = {
            {1, "U", QDate(2026, 3, 31), 1, -20},
            {2, "D", QDate(2026, 4, 1), 2, 1.5},
            {3, "U", QDate(2026, 4, 5), 1, -99},
        };
        for (const auto &u : uscite)
            d.exec("INSERT INTO M_USCITE (ID_CODICE, CD_CAUSALE, DT_MOV, CT_CASSA, IM_IMPORTO, "
                   "IM_EURO) VALUES (:ID, :C, :D, :CS, 0, :E)",
                {{"ID", u.id}, {"C", u.causale}, {"D", QDateTime(u.giorno, QTime(18, 0))},
                    {"CS", u.cassa}, {"E", u.euro}});
        d.exec(
            "INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, CONTANTI) VALUES (10, :D, 40)",
            {{"D", QDateTime(QDate(2026, 3, 31), QTime(11, 0))}});
    }
};

TEST_P(TakingsBrov, ServiceAndRetailColumns)
{
    const AliquoteIva a = AliquoteIva::Leggi(*db);
    const RiepilogoBrov r = RiepilogoBrov::Calcola(*db, periodo(), 1, a);
    EXPECT_DOUBLE_EQ(r.RICEVUTE_LORDO, 36);
    EXPECT_DOUBLE_EQ(r.RICEVUTE_SOSP, 15);
    EXPECT_DOUBLE_EQ(r.FATTURE_LORDO, 95);
    EXPECT_DOUBLE_EQ(r.FATTURE_SOSP, 45);
    EXPECT_DOUBLE_EQ(r.IVA_PERC, 10);
    EXPECT_DOUBLE_EQ(r.IVA_IMP_RICEVUTE(), 3.27);
    EXPECT_DOUBLE_EQ(r.IVA_IMP_FATTURE(), 8.64);
    // The fiscal receipt counts in its activity; an unknown activity in none.
    EXPECT_DOUBLE_EQ(r.ATTIVITA_LORDO[0], 50);
    EXPECT_EQ(r.ATTIVITA_NR_COPERTI[0], 2);
    EXPECT_DOUBLE_EQ(r.ATTIVITA_LORDO[1], 36);
    EXPECT_DOUBLE_EQ(r.ATTIVITA_LORDO[2] + r.ATTIVITA_LORDO[3], 0);
    EXPECT_DOUBLE_EQ(r.CREDITO[0], 35);
    EXPECT_DOUBLE_EQ(r.HOTEL[0], 0);
    EXPECT_DOUBLE_EQ(r.BUONI[0], 25);
    EXPECT_DOUBLE_EQ(r.TICKET[0] + r.TICKET[1], 0); // the ticket was on the bill of no kind
    // Cash less change, plus the old currency's share to the cent.
    EXPECT_DOUBLE_EQ(r.CONTANTE[0], 58);
    EXPECT_DOUBLE_EQ(r.POS[0], 18);
    EXPECT_DOUBLE_EQ(r.MANCE[0], 2);
    // Retail: the hotel's badge, and every line of a badge customer's sale suspended.
    EXPECT_DOUBLE_EQ(r.HOTEL[1], 30);
    EXPECT_DOUBLE_EQ(r.VEN_LORDO[0], 12);
    EXPECT_DOUBLE_EQ(r.VEN_SOSP[0], 12);
    EXPECT_DOUBLE_EQ(r.TOT_VEN_DETT_LORDO(), 12); // the line at 4 % is in no slot
    EXPECT_DOUBLE_EQ(r.USCITE_CASSA, -20);
    EXPECT_DOUBLE_EQ(r.DIFF_CASSA, 1.5);
    EXPECT_DOUBLE_EQ(r.VERSAMENTI_TOT, 40);
    EXPECT_DOUBLE_EQ(r.TOT_INC_TOT(), 116);
    EXPECT_DOUBLE_EQ(r.SALDO_TOT(), 99.5);
    EXPECT_EQ(RiepilogoBrov::CodiceAttivita("BH"), 4);
    EXPECT_EQ(RiepilogoBrov::CodiceAttivita(""), 0);
}

// Two months read in parts side by side: sale 8 at the midnight of a cut counts once.
TEST_P(TakingsBrov, ALongPeriodReadInPartsCountsEachSaleOnce)
{
    db->exec("UPDATE Venditat SET DD_TIPO_ATTIVITA = 'PA', IMPCONTANTI = 1000 "
             "WHERE PROGRESSIVO = 8");
    const AliquoteIva a = AliquoteIva::Leggi(*db);
    const RiepilogoBrov breve = RiepilogoBrov::Calcola(*db, periodo(), 1, a);
    const RiepilogoBrov r = RiepilogoBrov::Calcola(*db, periodoLungo(), 1, a);
    EXPECT_DOUBLE_EQ(r.ATTIVITA_LORDO[0], breve.ATTIVITA_LORDO[0] + 1000);
    EXPECT_EQ(r.ATTIVITA_NR_COPERTI[0], breve.ATTIVITA_NR_COPERTI[0] + 3);
    EXPECT_DOUBLE_EQ(r.CONTANTE[0], breve.CONTANTE[0] + 1000);
    EXPECT_DOUBLE_EQ(r.RICEVUTE_LORDO, breve.RICEVUTE_LORDO);
    EXPECT_DOUBLE_EQ(r.FATTURE_LORDO, breve.FATTURE_LORDO);
    EXPECT_DOUBLE_EQ(r.HOTEL[1], breve.HOTEL[1]);
    EXPECT_DOUBLE_EQ(r.VEN_LORDO[0], breve.VEN_LORDO[0]);
    // The cash-out of 05/04 is in the two months.
    EXPECT_DOUBLE_EQ(r.USCITE_CASSA, breve.USCITE_CASSA - 99);
}

TEST_P(TakingsBrov, CashDeskAndAMissingConversionRate)
{
    db->exec("UPDATE Cliente SET CONVLIREEURO = 0");
    TDatiStampaRiepIncassi d = periodo();
    d.cassa = 2;
    const RiepilogoBrov r = RiepilogoBrov::Calcola(*db, d, 1, AliquoteIva::Leggi(*db));
    // Desk 2: sales 2 and 6; without a rate the old currency adds nothing.
    EXPECT_DOUBLE_EQ(r.CONTANTE[0], 26);
    EXPECT_DOUBLE_EQ(r.RICEVUTE_LORDO, 36);
    EXPECT_DOUBLE_EQ(r.FATTURE_LORDO, 0);
    EXPECT_DOUBLE_EQ(r.HOTEL[1], 30);
    EXPECT_DOUBLE_EQ(r.USCITE_CASSA, 0);
    EXPECT_DOUBLE_EQ(r.DIFF_CASSA, 1.5);
    // The restaurant's rate is still this workstation's desk's.
    EXPECT_DOUBLE_EQ(r.IVA_PERC, 10);
}

TEST_P(TakingsBrov, OnePageReport)
{
    OpzioniReportIncassi o;
    o.companyName = "Trattoria da Gino";
    const ReportDocument doc = TRpRiepIncassiBrov::Documento(*db, periodo(), 1, o);
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList lines = doc.pageLines(0);
    auto has = [&lines](const QString &l) { return lines.contains(l); };
    EXPECT_TRUE(has("  Ricevute 36,00 21,00 15,00 3,27 10,00")) << lines.join('\n').toStdString();
    EXPECT_TRUE(has("  Vendite al 10% 12,00 0,00 12,00 1,09 10,00"));
    EXPECT_TRUE(has("  Vendite esenti 0,00 0,00 0,00 0,00 0,00"));
    EXPECT_TRUE(has("  HOTEL (badge) 0,00 30,00 30,00"));
    EXPECT_TRUE(has("  Versamenti  a chiusura crediti 40,00"));
    EXPECT_TRUE(has("Saldo   99,50"));
    EXPECT_TRUE(has("  Passanti 50,00 2"));
    EXPECT_TRUE(has("Totale   86,00 4"));
}

INSTANTIATE_TEST_SUITE_P(Engines, TakingsBrov,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), TestSupport::engineName);

} // namespace
