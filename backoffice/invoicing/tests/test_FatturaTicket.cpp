/*
 * Runs the ticket invoicing of TDmFatturaTicket and checks the invoices, the marks left on the
 * source rows and the numerators. The tests start from the data of seed(), and the second
 * constructor argument decides what is read: sales under CUVORO, activities under ZARP, deposits
 * under both. The first Start writes provisional invoices, and a later one over them follows the
 * scripted choices. Invoice tables and numerator are shared with the voucher and badge run, so an
 * open run of that kind has to be dealt with before tickets can be invoiced.
 */
#include "Database.h"
#include "InvoicingFixture.h"
#include "TDmFatturaTicket.h"

class FatturaTicket : public InvoicingTest {
protected:
    void seed() override
    {
        // The IVA column of Tab_tick holds an ID of this table and not a rate: company 3 points to
        // 1, which is 10 per cent, and company 4 to 2, which is 4 per cent.
        db->exec(QStringLiteral("INSERT INTO T_iva (ID, IVA) VALUES (1, 10), (2, 4)"));
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE, IVA, SCONTO) VALUES "
                                "(3, 'Pasto Tre', 1, 10), (4, 'Buono Quattro', 2, 0), "
                                "(5, 'Ticket Cinque', 1, 0)"));
        // A deposit in tickets of 3; a sale with two kinds of 3 at 5.29 and one of 4; a
        // sale of 5 after the movements date.
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "IMPTICKET, DITTATICKET1, TICKETIMPUNITARIO1, NUMEROTICKET1) "
                                "VALUES (5, :AT, 10.58, 3, 5.29, 2)"),
            {{QStringLiteral("AT"), QDateTime(QDate(2026, 1, 10), QTime(9, 0))}});
        // The position in the list decides the columns: company 3 fills the first two slots and
        // company 4 the third. The marks checked later follow these slots, so changing the order
        // here changes which NR_FATTURATICKET column holds which invoice.
        sale(201, QDate(2026, 1, 12), {{3, 5.29, 2}, {3, 5.29, 3}, {4, 7.0, 1}});
        sale(202, QDate(2026, 2, 3), {{5, 8.0, 1}});
    }
    // One group of equal tickets in a sale. It is filled by position, so the order of the fields
    // must stay as it is.
    struct Kind {
        int company;
        double faceValue;
        int count;
    };
    // Builds the INSERT to fit the number of kinds, since each one takes its own set of numbered
    // columns. The ticket amount of the sale is worked out from the kinds: for 201 it is 5 x 5.29
    // + 7.00 = 33.45.
    void sale(int prog, const QDate &day, const QList<Kind> &kinds)
    {
        QVariantMap p {
            {QStringLiteral("P"), prog}, {QStringLiteral("D"), QDateTime(day, QTime(12, 0))}};
        QString cols, vals;
        double total = 0;
        for (int k = 0; k < kinds.size(); ++k) {
            // Slots are numbered from 1 in the column names while the list starts at 0.
            const QString i = QString::number(k + 1);
            // arg() replaces each %1 in the string, so one call numbers all three names. Columns
            // and placeholders are added in the same order, company, face value, count, and must
            // stay in step.
            cols += QStringLiteral(", DITTATICKET%1, TICKETIMPUNITARIO%1, NUMEROTICKET%1").arg(i);
            vals += QStringLiteral(", :C%1, :V%1, :N%1").arg(i);
            p.insert(QStringLiteral("C") + i, kinds[k].company);
            p.insert(QStringLiteral("V") + i, kinds[k].faceValue);
            p.insert(QStringLiteral("N") + i, kinds[k].count);
            total += kinds[k].faceValue * kinds[k].count;
        }
        p.insert(QStringLiteral("T"), total);
        db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, "
                                "DATAEMISSIONEDOC, TIPODOCUMENTO, NUMERORICEVUTA, IMPTICKET")
                + cols + QStringLiteral(") VALUES (:P, 1, :D, 'RI', 7, :T") + vals
                + QStringLiteral(")"),
            p);
    }
    ElaboraFattureParams params() const
    {
        ElaboraFattureParams p;
        p.invoiceDate = QDate(2026, 1, 31);
        p.movementsDate = QDate(2026, 1, 31);
        return p;
    }
    // The inner join gives one row per detail line, so an invoice with two lines appears twice and
    // one with no lines not at all. The row count is therefore a count of lines and not of
    // invoices.
    QStringList invoices()
    {
        return rows(QStringLiteral("SELECT T.NUMEROFATTURA, T.CLIENTE, T.FT_TIPOSTAMPA, "
                                   "T.FTTIPOELABORAZIONE, D.NR_RIGA, D.QUANTITA, D.IMPORTO FROM "
                                   "M_FatturaT T JOIN M_FatturaD D ON D.ANNO = T.ANNO AND "
                                   "D.NUMEROFATTURA = T.NUMEROFATTURA ORDER BY T.NUMEROFATTURA, "
                                   "D.NR_RIGA"),
            {QStringLiteral("NUMEROFATTURA"), QStringLiteral("CLIENTE"),
                QStringLiteral("FT_TIPOSTAMPA"), QStringLiteral("FTTIPOELABORAZIONE"),
                QStringLiteral("NR_RIGA"), QStringLiteral("QUANTITA"), QStringLiteral("IMPORTO")});
    }
};

TEST_P(FatturaTicket, OneInvoicePerCompanyOneLinePerFaceValueThenDefinitive)
{
    TDmFatturaTicket dm(db.get(), QStringLiteral("CUVORO"));
    ScriptedRunUi ui;
    EXPECT_EQ(dm.Start(params(), ui), TDmFatturaTicket::Outcome::Invoiced);
    const QStringList lines = invoices();
    // Company 3: the deposit's 2 and the sale's 2 + 3 at 5.29 on one line; company 4 apart.
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // Seven tickets at 5.29 make 37.03. The quantity is accepted with or without decimals, since
    // its text depends on how the value comes back from the database.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("|3|T|P|1|7.00|37.03"))
        || lines[0].endsWith(QStringLiteral("|3|T|P|1|7|37.03")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("|4|T|P|"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("|7.00"))) << lines[1].toStdString();
    // The number is read from the result and not fixed, so that the marks are compared with the
    // invoice actually written.
    const int first = lines[0].section(QLatin1Char('|'), 0, 0).toInt();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NR_FATTURATICKET1PRO AS V FROM Versamenti")).toInt(), first);
    // The second slot of 201 also holds tickets of company 3, so it must have the same invoice
    // number as the deposit.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_FATTURATICKET2PRO AS V FROM Venditat WHERE "
                                    "PROGRESSIVO = 201"))
                  .toInt(),
        first);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NR_FATTURATICKET1PRO AS V FROM Venditat WHERE "
                                      "PROGRESSIVO = 202"))
                    .isNull());

    // A later start over the open run: to definitive.
    ScriptedRunUi again;
    // The 1 opens the listing, the 0 asks for the definitive step, and the confirmation then lets
    // it go ahead.
    again.choices = {1, 0};
    again.confirmations = {true};
    EXPECT_EQ(dm.Start(params(), again), TDmFatturaTicket::Outcome::MadeDefinitive);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FTTIPOELABORAZIONE = 'D'"))
                  .toInt(),
        2);
    // The third slot is company 4's. Its definitive number must be the one the provisional invoice
    // already had.
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_FATTURATICKET3 AS V FROM Venditat WHERE "
                                    "PROGRESSIVO = 201"))
                  .toInt(),
        lines[1].section(QLatin1Char('|'), 0, 0).toInt());
    // Once the run is definitive the provisional mark must be gone, or the deposit would still
    // look like part of an open run.
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT NR_FATTURATICKET1PRO AS V FROM Versamenti")).isNull());
    // Nothing is left up to the movements date.
    ScriptedRunUi third;
    // Sale 202 has no invoice yet, but it is dated 3 February, after the movements date, and so
    // does not give this start any work.
    EXPECT_THROW(dm.Start(params(), third), EDataFatture);
}

TEST_P(FatturaTicket, AFailingPassLeavesNothing)
{
    // Sale 201 fills its third slot, so the run cannot mark all its tickets without this column.
    db->exec(QStringLiteral("ALTER TABLE Venditat RENAME COLUMN NR_FATTURATICKET3PRO TO "
                            "NR_FATTURATICKET3PRX"));
    db->invalidateSchemaCache();
    TDmFatturaTicket dm(db.get(), QStringLiteral("CUVORO"));
    ScriptedRunUi ui;
    EXPECT_THROW(dm.Start(params(), ui), std::runtime_error);
    EXPECT_FALSE(ui.said.contains(QStringLiteral("info:") + TDmElaboraFatture::Success));
    // Headers, lines, marks and numerator are checked separately, because a run undone only in
    // part could leave just one of them behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaD")).toInt(), 0);
    EXPECT_TRUE(
        scalar(QStringLiteral("SELECT NR_FATTURATICKET1PRO AS V FROM Versamenti")).isNull());
    EXPECT_EQ(scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt(), 0);
}

TEST_P(FatturaTicket, ActivitiesGiveCostCentreTotalsAndRegister)
{
    // The totals of the cost centre start from 0, so the amounts found after the run are those the
    // run added.
    db->exec(QStringLiteral("INSERT INTO Tab_cdc (ID, IM_FATTURATICKET, IM_IVAFATTTICKET) "
                            "VALUES (2, 0, 0)"));
    // The activity below names cash desk 1, and the register row must take its number 4 from here.
    db->exec(QStringLiteral("INSERT INTO TAB_CASS (ID, REGISTROIVA) VALUES (1, 4)"));
    db->exec(QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, LOCALE, CENTRODICOSTO, "
                            "CASSA, DITTATICKET, IMPTICKETTOT) VALUES (2026, 1, 20, 1, 2, 1, 3, "
                            "110)"));
    TDmFatturaTicket dm(db.get(), QStringLiteral("ZARP"));
    ScriptedRunUi ui;
    EXPECT_EQ(dm.Start(params(), ui), TDmFatturaTicket::Outcome::Invoiced);
    // Company 3 has a discount of 10 per cent, so 110 becomes 99.00. That amount includes IVA at
    // 10 per cent: 99.00 / 1.10 = 90.00, which leaves 9.00 of tax. The deposit adds nothing to the
    // cost centre.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Tab_cdc"),
                  {QStringLiteral("IM_FATTURATICKET"), QStringLiteral("IM_IVAFATTTICKET")}),
        QStringList {QStringLiteral("99.00|9.00")});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM M_TicketRegistro"),
                  {QStringLiteral("CLIENTE"), QStringLiteral("NR_REGISTROIVA"),
                      QStringLiteral("FL_TIPO"), QStringLiteral("IM_IMPORTO")}),
        QStringList {QStringLiteral("3|4|T|99.00")});
    // The deposit's 10.58 and the activity's single line of 110 on company 3's invoice;
    // the sales are not read.
    const QStringList lines = invoices();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // The invoice line keeps the full 110.00; the discount shows in the totals of the cost centre
    // and the register.
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("|110.00"))) << lines[1].toStdString();
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NR_FATTURATICKET1PRO AS V FROM Venditat WHERE "
                                      "PROGRESSIVO = 201"))
                    .isNull());
    // Kept from before the definitive step, which empties this column, so that the final number
    // can be compared with it.
    const QVariant provisional
        = scalar(QStringLiteral("SELECT NR_FATTURADITTEPROVV AS V FROM ATTTICKET"));
    EXPECT_FALSE(provisional.isNull());

    // Made definitive on the same database: the activity and the deposit take their
    // numbers, the sales stay as they were.
    ScriptedRunUi again;
    again.choices = {1, 0};
    again.confirmations = {true};
    EXPECT_EQ(dm.Start(params(), again), TDmFatturaTicket::Outcome::MadeDefinitive);
    // No ordering is needed, as the table holds a single row. The expected text is the old
    // provisional number followed by a dash for the emptied column.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM ATTTICKET"),
                  {QStringLiteral("NR_FATTURADITTE"), QStringLiteral("NR_FATTURADITTEPROVV")}),
        QStringList {provisional.toString() + QStringLiteral("|-")});
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Versamenti"),
                  {QStringLiteral("NR_FATTURATICKET1"), QStringLiteral("NR_FATTURATICKET1PRO")}),
        QStringList {lines[0].section(QLatin1Char('|'), 0, 0) + QStringLiteral("|-")});
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NR_FATTURATICKET1 AS V FROM Venditat WHERE "
                                      "PROGRESSIVO = 201"))
                    .isNull());
    // Making the run definitive brings ID up to the last provisional number, so the next run goes
    // on after it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(),
        scalar(QStringLiteral("SELECT IDPROVVISORIO AS V FROM T_numfatture")).toInt());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FTTIPOELABORAZIONE = 'P'"))
                  .toInt(),
        0);
}

TEST_P(FatturaTicket, AnOpenVoucherRunIsKeptOrThrownAway)
{
    // A provisional voucher and badge run: invoice 1 of customer 5 for sale 301.
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                            "DATAOPERAZIONE, LORDOIVA1, FTTIPOELABORAZIONE, FT_TIPOSTAMPA) "
                            "VALUES (2026, 1, 5, :D, 20, 'P', 'B')"),
        {{QStringLiteral("D"), QDate(2026, 1, 31)}});
    db->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, "
                            "DATAOPERAZIONE, IMPORTO) VALUES (2026, 1, 1, 5, :D, 20)"),
        {{QStringLiteral("D"), QDate(2026, 1, 31)}});
    // The mark 1 on this sale ties it to the invoice inserted above; throwing the run away has to
    // clear it.
    db->exec(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAEMISSIONEDOC, "
                            "TIPODOCUMENTO, NUMERORICEVUTA, CLIENTEBADGE, IMPBADGE, "
                            "NR_FATTURABADGEPRO) VALUES (301, 1, :D, 'RI', 9, 5, 20, 1)"),
        {{QStringLiteral("D"), QDateTime(QDate(2026, 1, 20), QTime(13, 0))}});
    // Brings the numerator to where a real run of one invoice would have left it.
    db->exec(QStringLiteral("UPDATE T_numfatture SET IDPROVVISORIO = 1"));
    TDmFatturaTicket dm(db.get(), QStringLiteral("CUVORO"));

    // Shown, then asked to become definitive: it holds no ticket invoice, so it stays.
    ScriptedRunUi look;
    // The same answers that make a ticket run definitive in the other tests. Here they end in a
    // warning, and the confirmation set to true shows that the refusal does not come from the
    // user.
    look.choices = {1, 0};
    look.confirmations = {true};
    EXPECT_EQ(dm.Start(params(), look), TDmFatturaTicket::Outcome::LeftOpen);
    ASSERT_EQ(look.listings.size(), 1);
    EXPECT_EQ(look.listings[0].kind, QStringLiteral("B"));
    EXPECT_EQ(look.listings[0].dateFrom, QDate(2026, 1, 31));
    EXPECT_TRUE(look.said.contains(QStringLiteral("avviso:Impossibile proseguire\n\rOccorre "
                                                  "chiudere la fatturazione provvisoria "
                                                  "buoni/badge")))
        << look.said.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM M_FatturaT"),
                  {QStringLiteral("NUMEROFATTURA"), QStringLiteral("FT_TIPOSTAMPA"),
                      QStringLiteral("FTTIPOELABORAZIONE")}),
        QStringList {QStringLiteral("1|B|P")});

    // "Proseguire": the voucher run goes with its marks, the ticket run takes its place.
    ScriptedRunUi go;
    // The single 0 goes straight on without viewing the data.
    go.choices = {0};
    EXPECT_EQ(dm.Start(params(), go), TDmFatturaTicket::Outcome::Invoiced);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FT_TIPOSTAMPA = 'B'"))
                  .toInt(),
        0);
    EXPECT_TRUE(scalar(QStringLiteral("SELECT NR_FATTURABADGEPRO AS V FROM Venditat WHERE "
                                      "PROGRESSIVO = 301"))
                    .isNull());
    const QStringList lines = invoices();
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    // Both invoices are numbered from 1 again, so company 3 takes the number that the discarded
    // invoice of customer 5 had. The badge sale 301 holds no tickets and adds no line.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1|3|T|P|"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2|4|T|P|"))) << lines[1].toStdString();
}

DESK_DB_INSTANTIATE(FatturaTicket);
