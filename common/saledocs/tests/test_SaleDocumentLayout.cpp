/*
 * Builds the text of sale documents from demo sales and compares it with the wording and columns
 * expected on paper. A test changes rows in the demo database, then calls build(), which loads INI
 * text, runs the layout and returns header, body and footer as one list. Changes made within a
 * test add up from one build() to the next. One test prints through the fake port instead and
 * searches the bytes it received.
 */
#include "DemoSaleDocs.h"
#include "FakePort.h"
#include "PrinterText.h"

#include <gtest/gtest.h>

namespace {

class LayoutRules : public ::testing::Test {
protected:
    // The default locale is shared by the whole process. The expected amounts have a decimal
    // comma, as in "3,00", so Italian is set for the test and the C locale put back after it.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // The document's lines as printable text (codes dropped).
    QStringList build(int sale, const QString &type, const QByteArray &docSection = {},
        const QByteArray &more = {})
    {
        // docSection lands inside the still open [Stampe documenti vendita] section, so it holds
        // bare keys ended by CR LF; without that ending the [Vendita] header would be glued to the
        // last key. more comes after [Vendita] and may open a section of its own.
        demo.loadIni("[Stampe documenti vendita]\r\nMargineAlto=0\r\nMargineSinistro=0\r\n"
                + docSection + "[Vendita]\r\nAliquotaUnica=0\r\n" + more,
            port);
        DocumentLists lists;
        demo.printer().layout().Build(demo.input(sale, type), lists);
        QStringList out;
        for (const QStringList *part : {&lists.header, &lists.body, &lists.footer}) {
            for (const QString &line : *part) {
                QString text;
                for (const QChar c : line) {
                    // Printer codes travel inside the lines as characters from U+F700 to U+F7FF. A
                    // line made of codes alone becomes an empty string but keeps its place in the
                    // list.
                    if (c.unicode() < 0xF700 || c.unicode() > 0xF7FF)
                        text += c;
                }
                out << text;
            }
        }
        return out;
    }

    DemoSaleDocs demo;
    FakePort port;
};

// A label with its value ending at the column (no margin).
QString at(const char *label, const char *value, int column)
{
    // The label is padded to the column less the value's length: "MAGG. 10%" with "3,00" at 39
    // fills 35 characters and the value takes 36 to 39. leftJustified does not cut, so a longer
    // label pushes the value past the column.
    const QString v = QString::fromUtf8(value);
    return QString::fromUtf8(label).leftJustified(column - int(v.size()), QLatin1Char(' ')) + v;
}

::testing::AssertionResult hasLine(const QStringList &lines, const QString &line)
{
    if (lines.contains(line))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no line \"" << line.toStdString() << "\" in\n"
                                         << lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST_F(LayoutRules, TheTimeIsPrintedOnlyWhenItFitsBeforeTheTitle)
{
    // Date and time take 16 characters, so a title at column 17 follows them directly. At 16 there
    // is room for 15: the time is left out whole and five blanks follow the date. With
    // StampaOraDoc=0 the time goes although it would fit.
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("RI"), "DistIntesta=17\r\n"),
        QStringLiteral("15/03/2024 20:45RICEVUTA n. 18")));
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("RI"), "DistIntesta=16\r\n"),
        QStringLiteral("15/03/2024     RICEVUTA n. 18")));
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("RI"), "DistIntesta=17\r\nStampaOraDoc=0\r\n"),
        QStringLiteral("15/03/2024      RICEVUTA n. 18")));
}

TEST_F(LayoutRules, AnInvoiceOfAVenueWithOneNumberingTakesTheNumberingsYear)
{
    demo.db().insert(QStringLiteral("T_numfatture"), {{"ID", 1}, {"ANNO", 2019}});
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("FA"), "DistIntesta=17\r\n"),
        QStringLiteral("15/03/2024 20:45FATTURA n. 9/2024")));
    demo.db().db().exec(QStringLiteral("update Cliente set FL_NUM_FATT_UNICO = 'S'"));
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("FA"), "DistIntesta=17\r\n"),
        QStringLiteral("15/03/2024 20:45FATTURA n. 9/2019")));
    // FL_NUM_FATT_UNICO is still 'S' here, so this shows that the year switch wins over the
    // numbering.
    demo.db().db().exec(QStringLiteral("update Cliente set FL_STAMPA_ANNO_FATTURA = 'N'"));
    EXPECT_TRUE(hasLine(build(1002, QStringLiteral("FA"), "DistIntesta=17\r\n"),
        QStringLiteral("15/03/2024 20:45FATTURA n. 9")));
}

TEST_F(LayoutRules, TheServiceWordingNeedsATableBelowAThousand)
{
    // Table 1000: the surcharge is "MAGG." although the venue has a service percentage.
    QStringList lines = build(1003, QStringLiteral("RI"));
    EXPECT_TRUE(hasLine(lines, at("MAGG. 10%", "3,00", 39)));
    // Moving the same sale to table 7 changes the wording alone; the 10% and the 3,00 stay.
    demo.db().db().exec(QStringLiteral("update Venditat set NTAVOLO = 7 where PROGRESSIVO = 1003"));
    lines = build(1003, QStringLiteral("RI"));
    EXPECT_TRUE(hasLine(lines, at("SERVIZIO 10%", "3,00", 39)));
}

// The waiter's line names the table by its description followed by its alternative code,
// or by its number without one, whatever the description ends with.
TEST_F(LayoutRules, TheTableIsItsDescriptionFollowedByItsCodeOrNumber)
{
    demo.db().db().exec(QStringLiteral("update Venditat set NTAVOLO = 7 where PROGRESSIVO = 1002"));
    // Description and code are joined with nothing between them: "Terrazza 2" at table 7 gives
    // "Terrazza 27". A blank appears if the description ends with one.
    const struct {
        const char *description, *alternative, *shown;
    } cases[] = {
        {"Terrazza 2", "", "Terrazza 27"},
        {"Terrazza 2", "T7", "Terrazza 2T7"},
        {"Tavolo n. ", "", "Tavolo n. 7"},
        {"Veranda ", "23", "Veranda 23"},
    };
    for (const auto &c : cases) {
        demo.db().db().exec(QStringLiteral("delete from T_tavolo where ID = 7"));
        demo.db().insert(QStringLiteral("T_tavolo"),
            {{"ID", 7}, {"ID_SALA", 1}, {"DESCRIZIONE", c.description},
                {"ID_ALTERNATIVO", c.alternative}});
        const QStringList lines = build(1002, QStringLiteral("RI"), "DistIntesta=17\r\n");
        const QString waiter = lines.filter(QStringLiteral("Cameriere ")).value(0);
        EXPECT_TRUE(waiter.trimmed().endsWith(QString::fromUtf8(c.shown)))
            << c.description << "|" << c.alternative << ": " << waiter.toStdString();
    }
    // No row for the table: the label "Tavolo n. " and the number.
    demo.db().db().exec(QStringLiteral("delete from T_tavolo where ID = 7"));
    const QString waiter = build(1002, QStringLiteral("RI"), "DistIntesta=17\r\n")
                               .filter(QStringLiteral("Cameriere "))
                               .value(0);
    EXPECT_TRUE(waiter.trimmed().endsWith(QStringLiteral("Tavolo n. 7"))) << waiter.toStdString();
}

TEST_F(LayoutRules, VoucherLinesTakeThePlaceOfTheCustomer)
{
    demo.db().insert(QStringLiteral("Tab_cli"),
        {{"ID", 9}, {"RAGIONESOCIALE", "Buoni pasto"}, {"RAPPORTO", "N"}});
    demo.db().insertSale(1004,
        {{"NTAVOLO", 2}, {"DATAEMISSIONEDOC", QDateTime(QDate(2024, 3, 15), QTime(13, 0))},
            {"IMPORTO", 10.0}, {"IMPORTONETTO", 10.0}, {"IMPBUONO", 10.0}, {"CLIENTEBUONO", 9},
            {"NUMERORICEVUTA", 20}});
    demo.db().insertLine(1004, 1, 20, 1, 10.0, QStringLiteral("Tagliatelle"));
    // The vouchers' customer: the voucher lines, then no customer block.
    QStringList lines
        = build(1004, QStringLiteral("RI"), {}, "[Personalizzazioni]\r\nClienteBuono=9\r\n");
    const qsizetype used = lines.indexOf(at("BUONO USUFRUITO", "10,00", 39));
    // indexOf gives -1 for a missing line and the next check reads the line before, so the
    // position must be at least 1.
    ASSERT_GE(used, 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.at(used - 1), QString()); // a margin line before them
    EXPECT_FALSE(lines.contains(QStringLiteral("Buoni pasto")));
    // Another customer code for vouchers: no voucher lines, the customer block instead.
    lines = build(1004, QStringLiteral("RI"), {}, "[Personalizzazioni]\r\nClienteBuono=8\r\n");
    EXPECT_FALSE(lines.contains(at("BUONO USUFRUITO", "10,00", 39)));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Buoni pasto")));
}

TEST_F(LayoutRules, ADocumentWithoutLinesStillHasItsFooter)
{
    demo.db().insertSale(1005,
        {{"DATAEMISSIONEDOC", QDateTime(QDate(2024, 3, 15), QTime(13, 0))},
            {"NUMERORICEVUTA", 21}});
    // The footer has to come out both with the default form and with ModuloContinuo=1, even though
    // sale 1005 has no lines to print.
    for (const QByteArray &form : {QByteArray(), QByteArray("ModuloContinuo=1\r\n")}) {
        demo.loadIni("[Stampe documenti vendita]\r\nMargineAlto=0\r\n" + form, port);
        ASSERT_EQ(demo.printByTicks(1005, QStringLiteral("RI"), port), QString());
        EXPECT_TRUE(port.all().contains("Grazie e arrivederci!")) << form.constData();
        // The port serves both passes; without this the second could find the first one's footer.
        port.writes.clear();
    }
}

TEST_F(LayoutRules, EveryVatRateHasItsLinesHoweverMany)
{
    demo.db().insertSale(1006,
        {{"DATAEMISSIONEDOC", QDateTime(QDate(2024, 3, 15), QTime(13, 0))}, {"NUMEROFATTURA", 30},
            {"IMPORTO", 50.0}, {"IMPORTONETTO", 50.0}});
    // Five rates on five lines of 10,00 each. Rate 0 is expected as an exemption line, with no
    // "IVA 0%" among the labels.
    const double rates[] = {4, 5, 10, 22, 0};
    for (int i = 0; i < 5; ++i)
        demo.db().insertLine(1006, i + 1, 20, 1, 10.0, QStringLiteral("Riga %1").arg(i), rates[i]);
    const QStringList lines = build(1006, QStringLiteral("FA"));
    for (const char *label : {"IMPONIBILE AL 4%", "IMPONIBILE AL 5%", "IMPONIBILE AL 10%",
             "IMPONIBILE AL 22%", "ESENZIONE IVA", "IVA 4%", "IVA 5%", "IVA 10%", "IVA 22%"}) {
        bool found = false;
        for (const QString &line : lines)
            found = found || line.startsWith(QLatin1String(label) + QLatin1Char(' '));
        EXPECT_TRUE(found) << label;
    }
    // The prices include VAT: 10,00 / 1,05 = 9,52 taxable, which leaves 0,48 of VAT.
    EXPECT_TRUE(hasLine(lines, at("IMPONIBILE AL 5%", "9,52", 39)));
    EXPECT_TRUE(hasLine(lines, at("IVA 5%", "0,48", 39)));
}

TEST_F(LayoutRules, WithoutTheVenueRowTheDocumentHasNoVenueHeading)
{
    demo.db().db().exec(QStringLiteral("delete from Cliente"));
    // A title at column 18 leaves one blank after the 16 characters of date and time. Heading and
    // closing line depend on the venue row and vanish with it, while the title line is still
    // built.
    const QStringList lines = build(1002, QStringLiteral("RI"), "DistIntesta=18\r\n");
    EXPECT_FALSE(lines.contains(QStringLiteral("Trattoria da Gino")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("15/03/2024 20:45 RICEVUTA n. 18")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Grazie e arrivederci!")));
}
