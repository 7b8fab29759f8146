// The aggregation against sums worked out by hand from the fixture's sales.
#include "Catalogue.h"
#include "Database.h"
#include "RiepilogoIncassi.h"
#include "TakingsFixture.h"
#include "TempAliases.h"

namespace {

using Takings = TakingsFixture;

TEST_P(Takings, WholePeriodTotals)
{
    const QList<RiepilogoIncassi> rows
        = CalcolaRiepilogo(FonteIncassi::Sede(db.get()), periodo(), true);
    ASSERT_EQ(rows.size(), 1);
    const RiepilogoIncassi &r = rows.first();
    EXPECT_FALSE(r.DATA.isValid());
    EXPECT_DOUBLE_EQ(r.SCONTRINIIMP, 50);
    EXPECT_DOUBLE_EQ(r.SCONTRININETTIIMP, 50);
    EXPECT_EQ(r.SCONTRININR, 1);
    // The takeaway receipt is in C only; the receipt of IMPORTO 0 counts with its badge.
    EXPECT_DOUBLE_EQ(r.RICEVUTEIMP, 36);
    EXPECT_DOUBLE_EQ(r.RICEVUTENETTEIMP, 21);
    EXPECT_EQ(r.RICEVUTENR, 2);
    EXPECT_DOUBLE_EQ(r.RICEVUTEASPORTOIMP, 12);
    EXPECT_EQ(r.RICEVUTEASPNR, 1);
    // Number 0 is no number; the takeaway receipt's number is in the range.
    EXPECT_EQ(r.rangeRicevute.testoModulo(), " da nr. 3 a nr. 5");
    EXPECT_DOUBLE_EQ(r.FATTUREIMP, 95);
    EXPECT_DOUBLE_EQ(r.FATTURENETTEIMP, 50);
    EXPECT_DOUBLE_EQ(r.FATTUREASPORTOIMP, 30);
    EXPECT_EQ(r.FATTURENR, 1);
    EXPECT_EQ(r.FATTUREASPNR, 1);
    EXPECT_EQ(r.rangeFatture.testoReport(), " dalla nr. 7  alla nr. 9");
    // Cash payments of both desks, whole days; another kind and a later day left out.
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, 150);
    EXPECT_EQ(r.NR_FATTUREVERSCONT, 2);
    EXPECT_EQ(r.rangeFattureVersModulo(), " da nr. 21 a nr. 22");
    // The test bill: in no document total, its payments counted.
    EXPECT_DOUBLE_EQ(r.SONDEOIMP, 20);
    EXPECT_EQ(r.SONDEONR, 1);
    EXPECT_DOUBLE_EQ(r.BUONI, 25);
    EXPECT_DOUBLE_EQ(r.BADGE, 65);
    EXPECT_DOUBLE_EQ(r.BADGEC, 30);
    EXPECT_DOUBLE_EQ(r.BADGEALTRI, 35); // another class, and a customer without a row
    EXPECT_DOUBLE_EQ(r.TICKET, 8);
    EXPECT_DOUBLE_EQ(r.CARTEDICREDITO, 25);
    EXPECT_DOUBLE_EQ(r.IMPORTOSCONTATO, 12);
    // The badge-and-voucher sale's covers are badge covers.
    EXPECT_DOUBLE_EQ(r.TOTALECOPERTI, 9);
    EXPECT_DOUBLE_EQ(r.COPERTIBADGE, 4);
    EXPECT_DOUBLE_EQ(r.COPERTIBUONI, 2);
    EXPECT_DOUBLE_EQ(r.TOTFATTNETTE(), 230);
    EXPECT_DOUBLE_EQ(r.VENDITELORDE(), 223);
    EXPECT_DOUBLE_EQ(r.SOSPESI(), 98);
    EXPECT_DOUBLE_EQ(r.VENDITENETTE(), 125);
    EXPECT_DOUBLE_EQ(r.TOTVENDITENETTE(), 275);
    EXPECT_DOUBLE_EQ(r.INCASSONETTO(), 138);
    EXPECT_DOUBLE_EQ(r.INCASSONETTOSCONTATO(), 150);
    EXPECT_EQ(r.NR_VENDITE(), 6);
}

TEST_P(Takings, OneRowADayAcrossTheMonthsEnd)
{
    TDatiStampaRiepIncassi d = periodo();
    d.perGiorno = true;
    const QList<RiepilogoIncassi> rows = CalcolaRiepilogo(FonteIncassi::Sede(db.get()), d, true);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].DATA, QDate(2026, 3, 30));
    EXPECT_EQ(rows[1].DATA, QDate(2026, 3, 31));
    EXPECT_EQ(rows[2].DATA, QDate(2026, 4, 1));
    EXPECT_DOUBLE_EQ(rows[0].SCONTRINIIMP, 50);
    EXPECT_DOUBLE_EQ(rows[0].RICEVUTEIMP, 36);
    EXPECT_DOUBLE_EQ(rows[0].RICEVUTEASPORTOIMP, 12);
    EXPECT_DOUBLE_EQ(rows[0].FATTUREVERSCONT, 100);
    EXPECT_DOUBLE_EQ(rows[0].TOTALECOPERTI, 4);
    EXPECT_DOUBLE_EQ(rows[1].FATTUREIMP, 95);
    EXPECT_DOUBLE_EQ(rows[1].SONDEOIMP, 20);
    EXPECT_DOUBLE_EQ(rows[1].FATTUREVERSCONT, 50);
    EXPECT_EQ(rows[1].rangeFattureVersModulo(), " da nr. 22 a nr. 22");
    EXPECT_DOUBLE_EQ(rows[1].COPERTIBADGE, 4);
    EXPECT_DOUBLE_EQ(rows[2].FATTUREASPORTOIMP, 30);
    EXPECT_DOUBLE_EQ(rows[2].RICEVUTENETTEIMP, -5);
    EXPECT_DOUBLE_EQ(rows[2].FATTUREVERSCONT, 0);
    EXPECT_EQ(rows[2].rangeFattureVersModulo(), "");
    EXPECT_EQ(rows[2].rangeRicevute.testoModulo(), " da nr. 0 a nr. 0");
    EXPECT_DOUBLE_EQ(rows[2].BADGEALTRI, 35);
    EXPECT_DOUBLE_EQ(rows[2].IMPORTOSCONTATO, 3);
}

TEST_P(Takings, FiltersAreBoundValues)
{
    const FonteIncassi fonte = FonteIncassi::Sede(db.get());
    TDatiStampaRiepIncassi d = periodo();
    d.cassa = 1;
    RiepilogoIncassi r = CalcolaRiepilogo(fonte, d, true).first();
    EXPECT_DOUBLE_EQ(r.VENDITELORDE(), 50 + 0 + 95 + 12);
    // One desk: the instants as they are; the start at midnight takes the start day.
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, 100);
    d.inizio = QDateTime(QDate(2026, 3, 30), QTime(6, 0));
    EXPECT_DOUBLE_EQ(CalcolaRiepilogo(fonte, d, true).first().FATTUREVERSCONT, 0);

    d = periodo();
    d.sala = 1;
    EXPECT_DOUBLE_EQ(CalcolaRiepilogo(fonte, d, true).first().VENDITELORDE(), 50 + 12 + 95);
    d = periodo();
    d.utente = QStringLiteral("ANNA");
    EXPECT_DOUBLE_EQ(CalcolaRiepilogo(fonte, d, true).first().VENDITELORDE(), 50);
    // A user name is a value, never SQL: a quote in it finds no sale and breaks nothing.
    d.utente = QStringLiteral("ANNA' OR '1'='1");
    r = CalcolaRiepilogo(fonte, d, true).first();
    EXPECT_DOUBLE_EQ(r.VENDITELORDE(), 0);
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, 150);
    d = periodo();
    d.operatore = 2;
    EXPECT_DOUBLE_EQ(CalcolaRiepilogo(fonte, d, true).first().VENDITELORDE(), 36);
    EXPECT_DOUBLE_EQ(CalcolaRiepilogo(fonte, d, false).first().VENDITELORDE(), 223);
}

TEST_P(Takings, PeriodWithoutSales)
{
    const FonteIncassi fonte = FonteIncassi::Sede(db.get());
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(QDate(2026, 4, 3), QTime(0, 0));
    d.fine = QDateTime(QDate(2026, 4, 3), QTime(23, 59, 59));
    RiepilogoIncassi r = CalcolaRiepilogo(fonte, d, true).first();
    EXPECT_DOUBLE_EQ(r.VENDITELORDE(), 0);
    EXPECT_EQ(r.rangeRicevute.testoModulo(), " da nr. 0 a nr. 0");
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, 500);
    d.perGiorno = true;
    const QList<RiepilogoIncassi> rows = CalcolaRiepilogo(fonte, d, true);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0].DATA.isValid());
    EXPECT_DOUBLE_EQ(rows[0].FATTUREVERSCONT, 0);
}

TEST_P(Takings, VatSplitOnTheSlots)
{
    const AliquoteIva a = AliquoteIva::Leggi(*db);
    EXPECT_EQ(a.slot(10), 0);
    EXPECT_EQ(a.slot(22), 1);
    EXPECT_EQ(a.slot(0), 2); // the spare slots have rate 0
    EXPECT_EQ(a.slot(4), -1);
    const QList<RigaRiepilogoIva> rows
        = CalcolaRiepilogoIva(FonteIncassi::Sede(db.get()), periodo(), a);
    ASSERT_EQ(rows.size(), 1);
    const RiepilogoIva &v = rows[0].iva;
    EXPECT_DOUBLE_EQ(v.IMP_SC[0], 50);
    // 10 % off sale 2: its article with the variant 32 -> 28.80, its covers 8 -> 7.20.
    EXPECT_DOUBLE_EQ(v.IMP_RI[0], 19.2);
    EXPECT_DOUBLE_EQ(v.IMP_RI[1], 28.8);
    // A discount given as 5 on 100 is 5 %.
    EXPECT_DOUBLE_EQ(v.IMP_FA[0], 95);
    // The test bill only in the total; the line at 4 % in no slot.
    EXPECT_DOUBLE_EQ(v.IMP_TOT[0], 164.2);
    EXPECT_DOUBLE_EQ(v.IMP_TOT[1], 48.8);
    EXPECT_DOUBLE_EQ(v.IMP_TOT[2], 0);
    EXPECT_DOUBLE_EQ(v.IMP_INCASSO[0], 117.2);
    EXPECT_DOUBLE_EQ(v.IMP_INCASSO[1], 32.8);
    EXPECT_DOUBLE_EQ(v.IMP_IVA_TOT[0], 10.65);
    EXPECT_DOUBLE_EQ(v.IMP_IVA_TOT[1], 5.91);
    EXPECT_DOUBLE_EQ(v.IMP_IVA_RI[1], 5.19);
    // Confirmed customer invoices only: 110 less 10 % at 10 %, and 20 at 4 % (no slot).
    EXPECT_EQ(v.NR_FATTURE_SOSPESI, 2);
    EXPECT_DOUBLE_EQ(v.IMP_FATTURE_SOSPESI, 119);
    EXPECT_EQ(v.NR_FAS[0], 1);
    EXPECT_DOUBLE_EQ(v.IMP_FAS[0], 99);
    EXPECT_DOUBLE_EQ(v.IMP_IVA_FA[0], 9);
}

TEST_P(Takings, VatSplitPerDay)
{
    TDatiStampaRiepIncassi d = periodo();
    d.perGiorno = true;
    const QList<RigaRiepilogoIva> rows
        = CalcolaRiepilogoIva(FonteIncassi::Sede(db.get()), d, AliquoteIva::Leggi(*db));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_DOUBLE_EQ(rows[0].iva.IMP_TOT[0], 50 + 7.2 + 12);
    EXPECT_DOUBLE_EQ(rows[1].iva.IMP_TOT[0], 95);
    EXPECT_DOUBLE_EQ(rows[1].iva.IMP_FAS[0], 99);
    EXPECT_EQ(rows[2].iva.NR_FATTURE_SOSPESI, 1);
    EXPECT_EQ(rows[2].iva.NR_FAS[0], 0);
}

// A line with several variants: each variant's price once, the line's own price once.
TEST_P(Takings, VatSplitOfALineWithSeveralVariants)
{
    db->exec(QStringLiteral("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                            "ID_VARIANTE, PREZZO) VALUES (2, 1, 3, 7, 3), (2, 1, 3, 0, 0.5)"));
    const QList<RigaRiepilogoIva> rows
        = CalcolaRiepilogoIva(FonteIncassi::Sede(db.get()), periodo(), AliquoteIva::Leggi(*db));
    ASSERT_EQ(rows.size(), 1);
    const RiepilogoIva &v = rows[0].iva;
    // 10 % off sale 2: its article 30 with the variants 2 + 3 + 0.50 -> 31.95.
    EXPECT_DOUBLE_EQ(v.IMP_RI[1], 31.95);
    EXPECT_DOUBLE_EQ(v.IMP_TOT[1], 51.95);
    // The lines without variants as they were.
    EXPECT_DOUBLE_EQ(v.IMP_RI[0], 19.2);
    EXPECT_DOUBLE_EQ(v.IMP_TOT[0], 164.2);
}

// A bill of 13 covers divided in 6 equal parts: each part bills the cover line once at its
// share and stands for its part of the covers (QTACONTEGGIATA); the bill's 13 covers count
// once, not one a part nor a rounded sixth a part. The parts on the third day, paid with
// a badge, add to the badge covers too.
TEST_P(Takings, TheCoversOfADividedBillCountOnce)
{
    const FonteIncassi fonte = FonteIncassi::Sede(db.get());
    TDatiStampaRiepIncassi giorni = periodo();
    giorni.perGiorno = true;
    const RiepilogoIncassi prima = CalcolaRiepilogo(fonte, periodo(), true).first();
    const QList<RiepilogoIncassi> giorniPrima = CalcolaRiepilogo(fonte, giorni, true);
    const double quote[] = {2.17, 2.17, 2.17, 2.17, 2.17, 2.15};
    for (int k = 0; k < 6; ++k) {
        const int numero = 100 + k;
        db->exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAEMISSIONEDOC, "
                 "DATAINSERIMENTO, TIPODOCUMENTO, TIPOCONTO, DD_TIPO_CONTO, IMPORTO, IMPORTONETTO, "
                 "IMPBADGE, CLIENTEBADGE, NTAVOLO, CASSA) VALUES (:P, 1, :D, :D, 'SC', 'DI', 'NO', "
                 ":I, :I, :I, 11, 1, 1)",
            {{"P", numero}, {"D", QDateTime(QDate(2026, 4, 1), QTime(13, k))}, {"I", quote[k]}});
        db->exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                 "PREZZOUNITARIO, QTACONTEGGIATA, PREZZOUNITARIOTOTRIC) VALUES (:P, 1, 1, 900, 1, "
                 ":I, :Q, 1)",
            {{"P", numero}, {"I", quote[k]}, {"Q", 13 * (quote[k] / 13)}}); // 13 x 1,00
    }
    const RiepilogoIncassi r = CalcolaRiepilogo(fonte, periodo(), true).first();
    EXPECT_DOUBLE_EQ(r.TOTALECOPERTI, prima.TOTALECOPERTI + 13);
    EXPECT_DOUBLE_EQ(r.COPERTIBADGE, prima.COPERTIBADGE + 13);
    EXPECT_DOUBLE_EQ(r.COPERTIBUONI, prima.COPERTIBUONI);
    EXPECT_DOUBLE_EQ(r.SCONTRINIIMP, prima.SCONTRINIIMP + 13);
    const QList<RiepilogoIncassi> perGiorno = CalcolaRiepilogo(fonte, giorni, true);
    ASSERT_EQ(perGiorno.size(), giorniPrima.size());
    EXPECT_DOUBLE_EQ(perGiorno.last().TOTALECOPERTI, giorniPrima.last().TOTALECOPERTI + 13);
}

// The test bills: the same aggregation over the test-bill database by entry date, the
// rooms and customers read from the venue's database.
TEST_P(Takings, TestBillDatabaseWithTheVenuesTables)
{
    aliases->add(QLatin1String(Alias::Prova));
    std::unique_ptr<Database> prova
        = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Prova));
    const QDateTime at(QDate(2026, 3, 30), QTime(9, 0));
    prova->exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, "
                "TIPODOCUMENTO, IMPORTONETTO, IMPBADGE, CLIENTEBADGE, NTAVOLO) "
                "VALUES (1, 1, :D, 'CP', 30, 10, 10, 1)",
        {{"D", at}});
    prova->exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, "
                "TIPODOCUMENTO, IMPORTONETTO, NTAVOLO) VALUES (2, 1, :D, 'CP', 12, 2)",
        {{"D", at}});
    prova->exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA) "
                "VALUES (1, 1, 1, 900, 3)");
    FonteIncassi fonte {
        prova.get(), db.get(), QStringLiteral("DATAINSERIMENTO"), QStringLiteral(":CUVOMATEURO:")};
    TDatiStampaRiepIncassi d = periodo();
    d.sala = 1;
    const RiepilogoIncassi r = CalcolaRiepilogo(fonte, d, true).first();
    EXPECT_EQ(r.SONDEONR, 1);
    EXPECT_DOUBLE_EQ(r.SONDEOIMP, 30);
    EXPECT_DOUBLE_EQ(r.BADGEC, 10);
    EXPECT_DOUBLE_EQ(r.COPERTIBADGE, 3);
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, 150); // the venue's cash-payment invoices
}

// A long period is read in parts side by side (cut at midnights: one falls on 02/04,
// where sale 8 stands at 00:00): each sale counts once, the days follow each other, and
// the whole period and the VAT split come to what the three days and sale 8 make.
TEST_P(Takings, ALongPeriodReadInPartsCountsEachSaleOnce)
{
    const FonteIncassi fonte = FonteIncassi::Sede(db.get());
    TDatiStampaRiepIncassi lungo = periodoLungo();

    const RiepilogoIncassi breve = CalcolaRiepilogo(fonte, periodo(), true).first();
    const RiepilogoIncassi r = CalcolaRiepilogo(fonte, lungo, true).first();
    EXPECT_DOUBLE_EQ(r.SCONTRINIIMP, breve.SCONTRINIIMP + 1000);
    EXPECT_EQ(r.SCONTRININR, breve.SCONTRININR + 1);
    EXPECT_DOUBLE_EQ(r.VENDITELORDE(), breve.VENDITELORDE() + 1000);
    EXPECT_EQ(r.NR_VENDITE(), breve.NR_VENDITE() + 1);
    EXPECT_DOUBLE_EQ(r.TOTALECOPERTI, breve.TOTALECOPERTI + 3);
    EXPECT_DOUBLE_EQ(r.COPERTIBADGE, breve.COPERTIBADGE);
    EXPECT_DOUBLE_EQ(r.BADGE, breve.BADGE);
    EXPECT_EQ(r.rangeRicevute.testoModulo(), breve.rangeRicevute.testoModulo());
    EXPECT_EQ(r.rangeFatture.testoReport(), breve.rangeFatture.testoReport());
    EXPECT_DOUBLE_EQ(r.FATTUREVERSCONT, breve.FATTUREVERSCONT + 500);

    lungo.perGiorno = true;
    TDatiStampaRiepIncassi giorni = periodo();
    giorni.perGiorno = true;
    const QList<RiepilogoIncassi> perGiorno = CalcolaRiepilogo(fonte, lungo, true);
    const QList<RiepilogoIncassi> tre = CalcolaRiepilogo(fonte, giorni, true);
    ASSERT_EQ(perGiorno.size(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(perGiorno[i].DATA, tre[i].DATA);
        EXPECT_DOUBLE_EQ(perGiorno[i].VENDITELORDE(), tre[i].VENDITELORDE());
        EXPECT_DOUBLE_EQ(perGiorno[i].TOTALECOPERTI, tre[i].TOTALECOPERTI);
    }
    EXPECT_EQ(perGiorno[3].DATA, QDate(2026, 4, 2));
    EXPECT_DOUBLE_EQ(perGiorno[3].SCONTRINIIMP, 1000);
    EXPECT_DOUBLE_EQ(perGiorno[3].TOTALECOPERTI, 3);

    // Sale 8's line comes to nothing: the split is that of the three days.
    const AliquoteIva a = AliquoteIva::Leggi(*db);
    lungo.perGiorno = false;
    const RiepilogoIva v = CalcolaRiepilogoIva(fonte, lungo, a).first().iva;
    const RiepilogoIva w = CalcolaRiepilogoIva(fonte, periodo(), a).first().iva;
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(v.IMP_SC[k], w.IMP_SC[k]);
        EXPECT_DOUBLE_EQ(v.IMP_RI[k], w.IMP_RI[k]);
        EXPECT_DOUBLE_EQ(v.IMP_FA[k], w.IMP_FA[k]);
        EXPECT_DOUBLE_EQ(v.IMP_TOT[k], w.IMP_TOT[k]);
        EXPECT_DOUBLE_EQ(v.IMP_INCASSO[k], w.IMP_INCASSO[k]);
    }
    EXPECT_DOUBLE_EQ(v.IMP_TOT[1], 48.8);
}

INSTANTIATE_TEST_SUITE_P(Engines, Takings,
    ::testing::Values(DriverKind::Sqlite, DriverKind::Postgres), TestSupport::engineName);

} // namespace
