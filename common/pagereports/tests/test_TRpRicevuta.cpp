/*
 * Checks what PrepareRicevuta makes of a sale before it is laid out on paper: rows, VAT lines,
 * discount or surcharge, paid and unpaid amounts, heading and customer block. A test writes a
 * sale, adjusts the flags of the venue or customer where needed, and calls prepare. That call
 * reopens the queries and tables and reads the settings again, so an update made between two calls
 * shows in the second. Rows and VAT lines are flattened to strings, so a failed comparison shows
 * the whole row.
 */
#include "RicevutaFixture.h"

#include <QDateTime>

namespace {

// Texts of the rows as the receipts print them: quantity, description, price, amount.
QStringList rowTexts(const TRpRicevutaContent &c)
{
    QStringList rows;
    for (const TFieldArticoli &r : c.DxDettaglio) {
        // The amount is worked out here from quantity and price. A variant row shows no quantity
        // but still carries one: 3 at 0,50 gives 1,50.
        rows.append(QStringList {RicevutaQuantityText(r), r.DESCRIZIONE,
            RicevutaPriceText(r.PREZZOUNITARIO),
            RicevutaPriceText(r.QTAORDINATA * r.PREZZOUNITARIO)}
                        .join(QLatin1Char('|')));
    }
    return rows;
}

QStringList vatTexts(const TRpRicevutaContent &c)
{
    // Place markers without L ignore the locale, hence the decimal point in the expected texts.
    // The taxable amount is not padded with zeros, so 100,00 reads 100.
    QStringList lines;
    for (const TRpRicevutaVatLine &v : c.vatLines)
        lines.append(QStringLiteral("%1 %2 %3").arg(v.rate).arg(v.taxable).arg(v.vat, 0, 'f', 2));
    return lines;
}

class RicevutaTest : public RicevutaFixture {
protected:
    // A sale of one line (article 70) with its header fields over a plain receipt.
    void sale(int number, const QVariantMap &fields)
    {
        QVariantMap header {{"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", number}};
        // Inserting an existing key replaces its value, so a test can turn the default receipt
        // into an invoice by passing its own TIPODOCUMENTO.
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            header.insert(it.key(), it.value());
        // Writes the header row alone; tests that look at rows or VAT add their lines themselves.
        t.insertSale(number, header);
    }
};

} // namespace

TEST_F(RicevutaTest, VariantsAddToThePriceOrPrintAsRowsOfTheirOwn)
{
    sale(1, {{"IMPORTO", 7.5}, {"IMPORTONETTO", 7.5}});
    t.insertLine(1, 1, 70, 3, 2.00, QStringLiteral("Acqua"));
    t.insertVariant(1, 1, 1, QStringLiteral("Frizzante"), 0.50);
    // A multiplying variant prints in any case, without a price.
    t.insertVariant(1, 1, 2, QStringLiteral("Doppia porzione"), 0.0);

    // With N the 0,50 goes into the price: 3 x 2,50 = 7,50. With S it gets its own row: 6,00 +
    // 1,50, the same total. The description is the article's short text, not the "Acqua" stored on
    // the line.
    const struct {
        const char *printsVariants;
        QStringList rows;
    } cases[] = {
        {"N", {"3|Acqua naturale|2,50|7,50", "|     Doppia porzione||"}},
        {"S",
            {"3|Acqua naturale|2,00|6,00", "|     Frizzante|0,50|1,50", "|     Doppia porzione||"}},
    };
    for (const auto &c : cases) {
        t.update(QStringLiteral("update Cliente set FL_STAMPA_VARIANTI = :V"),
            {{"V", c.printsVariants}});
        EXPECT_EQ(rowTexts(prepare(1)), c.rows) << c.printsVariants;
    }
}

TEST_F(RicevutaTest, PricelessVariantsOnlyWhenTheVenuePrintsPricelessElements)
{
    sale(1, {});
    t.insertLine(1, 1, 70, 1, 2.00, QStringLiteral("Acqua"));
    // Has no price and, unlike variant 2 above, does not multiply, so it depends on the venue's
    // flag, which starts as N.
    t.insertVariant(1, 1, 3, QStringLiteral("Senza ghiaccio"), 0.0);
    EXPECT_EQ(rowTexts(prepare(1)), QStringList({"1|Acqua naturale|2,00|2,00"}));
    t.update(QStringLiteral("update Cliente set FL_STAMPA_ELEM_NO_PREZ = 'S'"));
    EXPECT_EQ(rowTexts(prepare(1)),
        QStringList({"1|Acqua naturale|2,00|2,00", "|     Senza ghiaccio||"}));
}

TEST_F(RicevutaTest, VatLinesOnlyOnInvoicesBroughtToTheNetAmount)
{
    // One rate: 110,00 at 10 %.
    sale(1,
        {{"TIPODOCUMENTO", "FA"}, {"NUMEROFATTURA", 3}, {"IMPORTO", 110.0},
            {"IMPORTONETTO", 110.0}});
    t.insertLine(1, 1, 20, 10, 11.0, QStringLiteral("Tagliatelle"), 10);
    // Prices include VAT: 110,00 / 1,10 = 100,00 taxable, which leaves 10,00 of VAT.
    EXPECT_EQ(vatTexts(prepare(1)), QStringList({"10 100 10.00"}));
    EXPECT_EQ(prepare(1).title, QStringLiteral("Fattura"));

    // The same as a receipt: no VAT lines.
    sale(2, {{"IMPORTO", 110.0}, {"IMPORTONETTO", 110.0}});
    t.insertLine(2, 1, 20, 10, 11.0, QStringLiteral("Tagliatelle"), 10);
    EXPECT_TRUE(prepare(2).vatLines.isEmpty());

    // Two rates and a discount of 20,00: each rate gives up its share.
    sale(3,
        {{"TIPODOCUMENTO", "FA"}, {"IMPORTO", 200.0}, {"IMPORTOSCONTATO", 20.0},
            {"IMPORTONETTO", 180.0}});
    t.insertLine(3, 1, 20, 1, 100.0, QStringLiteral("Pranzo"), 10);
    t.insertLine(3, 2, 70, 1, 100.0, QStringLiteral("Vino"), 22);
    // Both rates have a gross of 100,00, so each bears 10,00 of the discount and keeps 90,00. At
    // 10 % that is 90 / 1,10 = 81,82 plus 8,18; at 22 % it is 90 / 1,22 = 73,77 plus 16,23.
    // Together they give back the net of 180,00.
    EXPECT_EQ(vatTexts(prepare(3)), QStringList({"10 81.82 8.18", "22 73.77 16.23"}));

    // Four rates: every one has its line, none is left out.
    sale(4, {{"TIPODOCUMENTO", "FA"}, {"IMPORTO", 40.0}, {"IMPORTONETTO", 40.0}});
    const double rates[] = {4, 5, 10, 22};
    for (int i = 0; i < 4; ++i)
        t.insertLine(4, i + 1, 20 + i, 1, 10.0, QStringLiteral("Riga"), rates[i]);
    EXPECT_EQ(vatTexts(prepare(4)).size(), 4);
}

TEST_F(RicevutaTest, DiscountSurchargePaidAndUnpaid)
{
    // In each case the amount is the distance between gross and net. A net below the gross is a
    // discount, one above it a surcharge, and equal amounts leave the label empty. The percentage
    // joins the label when the sale has one, with a decimal comma, as in 7,5%.
    const struct {
        QVariantMap fields;
        const char *label;
        double amount;
    } cases[] = {
        {{{"SCONTO", 10.0}, {"IMPORTO", 50.0}, {"IMPORTONETTO", 45.0}}, "SCONTO 10%", 5},
        {{{"IMPORTOSCONTATO", 4.0}, {"IMPORTO", 50.0}, {"IMPORTONETTO", 46.0}}, "SCONTO", 4},
        {{{"SCONTO", 7.5}, {"IMPORTO", 40.0}, {"IMPORTONETTO", 37.0}}, "SCONTO 7,5%", 3},
        {{{"MAGGIORAZIONEPERC", 10.0}, {"IMPORTO", 50.0}, {"IMPORTONETTO", 55.0}},
            "MAGGIORAZIONE 10%", 5},
        {{{"IMPORTO", 50.0}, {"IMPORTONETTO", 52.0}}, "MAGGIORAZIONE", 2},
        {{{"IMPORTO", 50.0}, {"IMPORTONETTO", 50.0}}, "", 0},
    };
    int number = 10;
    for (const auto &c : cases) {
        // Every case gets a sale number of its own, 11 to 16, because the sales stay in the same
        // database until the test ends.
        sale(++number, c.fields);
        const TRpRicevutaContent content = prepare(number);
        EXPECT_EQ(content.discountLabel, QString::fromUtf8(c.label));
        EXPECT_NEAR(content.discountAmount, c.amount, 1e-9) << c.label;
    }

    // A test bill never shows the paid amount; its title is "CONTO" with no number.
    sale(30,
        {{"TIPODOCUMENTO", "CP"}, {"IMPCONTANTI", 20.0}, {"IMPBUONO", 5.0},
            {"IMPORTONETTO", 25.0}});
    TRpRicevutaContent bill = prepare(30);
    EXPECT_EQ(bill.paid, 0);
    // The voucher of 5,00 still counts as unpaid, although the 20,00 in cash is left out of the
    // bill.
    EXPECT_EQ(bill.unpaid, 5);
    EXPECT_EQ(bill.title, QStringLiteral("CONTO"));
    // The header does hold a receipt number, 30, set by the helper; the document type is what
    // keeps it off the bill.
    EXPECT_TRUE(bill.number.isEmpty());
    // The same total on a receipt: cash and credit card both count as paid, 20,00 + 5,00.
    sale(31, {{"IMPCONTANTI", 20.0}, {"IMPCARTACREDITO", 5.0}, {"IMPORTONETTO", 25.0}});
    EXPECT_EQ(prepare(31).paid, 25);
}

TEST_F(RicevutaTest, HeaderTitleNumberAndCustomerBlock)
{
    t.addDemoReceipt();
    TRpRicevutaContent c = prepare(1003);
    EXPECT_EQ(c.date, QStringLiteral("14/03/2024"));
    EXPECT_EQ(c.title, QStringLiteral("Ricevuta"));
    EXPECT_EQ(c.number, QStringLiteral("42"));
    EXPECT_EQ(c.table, QStringLiteral("7"));

    setting("StampaDescriRicevutaInDoc", "0");
    EXPECT_TRUE(prepare(1003).title.isEmpty());

    // One case for each form of the block: VAT number alone, fiscal code alone, an id with no
    // customer row, and no customer. A missing province leaves its two separating spaces at the
    // end of the address line.
    const struct {
        int customer;
        QStringList block;
    } cases[] = {
        {3,
            {"Studio Marchetti", "Via Santo Stefano 5  Bologna  40125  BO",
                "P.IVA e C.F. 09876540372"}},
        {4, {"Laura Bianchi", "Strada Maggiore 9  Bologna  40125  ", "Cod.Fisc. BNCLRA80A41A944X"}},
        {99, {}},
        {0, {}},
    };
    for (const auto &c : cases) {
        t.update(QStringLiteral("update Venditat set CLIENTEINTESTA = :C where PROGRESSIVO = 1003"),
            {{"C", c.customer}});
        EXPECT_EQ(prepare(1003).customer, c.block) << c.customer;
    }
    // Both codes, different: both on the tax line.
    t.update(
        QStringLiteral("update Tab_cli set CD_CODICE_FISCALE = 'MRCLCU60A01A944Z' where ID = 3"));
    // The loop above left the sale with customer 0, so it has to be tied to customer 3 again.
    t.update(QStringLiteral("update Venditat set CLIENTEINTESTA = 3 where PROGRESSIVO = 1003"));
    // Reading with value gives an empty string past the end, so a block that is too short fails
    // the comparison instead of stopping the program.
    EXPECT_EQ(prepare(1003).customer.value(2),
        QStringLiteral("P.IVA/C.F. 09876540372 / MRCLCU60A01A944Z"));
}
