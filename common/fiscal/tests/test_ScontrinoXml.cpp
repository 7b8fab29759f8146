/*
 * Pins the XML that receipts and direct commands turn into. Most tests fill a TScontrino through
 * its setters and compare GetItem, which renders one section, or GetXmlScontrino, which renders
 * the whole receipt. Both take a flag for the extended protocol and a printer family, and the
 * expected text changes with them. The last test covers the command, reset and query strings,
 * which need no receipt.
 */
#include "ElamiTipi.h"
#include "ElamiXml.h"
#include "ScontrinoXml.h"
#include "TScontrino.h"

#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

using namespace ElamiXml;

namespace {

// Job text with its CR line breaks shown as "\n" for readable expectations.
QString leggibile(const QString &s)
{
    return QString(s).replace(QChar(13), QLatin1Char('\n'));
}

const QString printVuota = "\n<CMD><PRINT><MESSAGE/></PRINT></CMD>";
// The text goes in as it stands, so callers pass it already escaped and with its single quotes.
QString print(const QString &testo)
{
    return "\n<CMD><PRINT><MESSAGE>" + testo + "</MESSAGE></PRINT></CMD>";
}

} // namespace

TEST(TestoXml, EscapesAndQuotesUserText)
{
    // Accented letters, the semicolon and the tilde each become one underscore, while "§" passes.
    // Markup characters turn into entities, and the outer quotes are added afterwards, so an
    // apostrophe in the text cannot end it early. Empty text stays empty and gets no quotes.
    const struct {
        QString in, out;
    } casi[] = {
        {QString::fromUtf8("Caffè & brioche"), "'Caff_ &amp; brioche'"},
        {"L'Aperitivo <bar>", "'L&apos;Aperitivo &lt;bar&gt;'"},
        {"Menu; 2 persone", "'Menu_ 2 persone'"},
        {"", ""},
        {QString::fromUtf8("PERCHÈ però \"x\" ~1"), "'PERCH_ per_ &quot;x&quot; _1'"},
        {QString::fromUtf8("§ 10% (a/b)"), QString::fromUtf8("'§ 10% (a/b)'")},
    };
    for (const auto &c : casi)
        EXPECT_EQ(TestoXml(c.in), c.out) << c.in.toStdString();
}

// The normal protocol sends the line total as the amount and the quantity with the unit price as
// an option line. The department does not appear in it.
TEST(ScontrinoXml, SaleLineNormalProtocol)
{
    TScontrino due(stFiscale);
    // 2 x 1.50 gives the amount 3,00. A quantity other than 1 also puts a space before the
    // description, and a VAT rate of 0 leaves VATVALUE empty.
    due.SetArticolo("Pizza", 2, 1.50, 2, 0);
    EXPECT_EQ(leggibile(GetItem(due, ssArticolo, false, 1)),
        "\n<CMD><SALE><AMOUNT>3,00</AMOUNT><DESCRIPTION>' Pizza'</DESCRIPTION><VATVALUE/>"
        "<LINEOPT>'2 x  1,50'</LINEOPT></SALE></CMD>");

    TScontrino uno(stFiscale);
    // With quantity 1 and VAT 0 both the option line and the VAT element are left out, and the
    // description has no leading space.
    uno.SetArticolo("Pizza", 2, 1.50, 1, 0);
    // A fractional quantity is multiplied the same way: 1.5 x 4 gives 6,00.
    uno.SetArticolo("Vino", 1, 4, 1.5, 22);
    uno.SetArticolo("Caffe", 1, 1.2, 3, 10);
    EXPECT_EQ(leggibile(GetItem(uno, ssArticolo, false, 1)),
        "\n<CMD><SALE><AMOUNT>1,50</AMOUNT><DESCRIPTION>'Pizza'</DESCRIPTION></SALE></CMD>"
        "\n<CMD><SALE><AMOUNT>6,00</AMOUNT><DESCRIPTION>' Vino'</DESCRIPTION>"
        "<VATVALUE>22,00</VATVALUE><LINEOPT>'1,5 x  4,00'</LINEOPT></SALE></CMD>"
        "\n<CMD><SALE><AMOUNT>3,60</AMOUNT><DESCRIPTION>' Caffe'</DESCRIPTION>"
        "<VATVALUE>10,00</VATVALUE><LINEOPT>'3 x  1,20'</LINEOPT></SALE></CMD>");
}

// The quantity line carries at most the fiscal printer's decimals: a sixth of a line is
// 0,167, not the seventeen digits of the number.
TEST(ScontrinoXml, QuantityLinesHaveThePrintersDecimals)
{
    // Three decimals at most, rounded, with trailing zeros dropped: 2.0005 becomes 2,001, 0.5
    // stays 0,5 and 12 has no decimals. The unit price keeps its two.
    const struct {
        double qta;
        const char *riga;
    } casi[] = {
        {1.0 / 6, "0,167 x  2,00"},
        {2.0 / 3, "0,667 x  2,00"},
        {0.5, "0,5 x  2,00"},
        {1.25, "1,25 x  2,00"},
        {2.0005, "2,001 x  2,00"},
        {12, "12 x  2,00"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.riga);
        TScontrino s(stFiscale);
        s.SetArticolo("Pizza", 1, 2, c.qta, 0);
        // The same quantity text travels differently: inside the sale as LINEOPT in the normal
        // protocol, as a printed message of its own in the extended one.
        EXPECT_TRUE(
            GetItem(s, ssArticolo, false, 1)
                .contains(QStringLiteral("<LINEOPT>'%1'</LINEOPT>").arg(QLatin1String(c.riga))));
        EXPECT_TRUE(
            GetItem(s, ssArticolo, true, 3)
                .contains(QStringLiteral("<MESSAGE>'%1'</MESSAGE>").arg(QLatin1String(c.riga))));
    }
}

// In the extended protocol the quantity message comes before its sale, the department is sent as
// NUMBER, and ". " is the prefix that marks a line sold in a quantity other than 1.
TEST(ScontrinoXml, SaleLineExtendedProtocolAndLeadingSpace)
{
    TScontrino s(stFiscale);
    s.SetArticolo("Pizza", 3, 1.50, 2, 10);
    // A description starting with a space after a line of quantity other than 1 gets the
    // prefix twice when its own quantity is not 1 either.
    s.SetArticolo(" Extra", 3, 0.5, 2, 10);
    // Quantity 1 sends no quantity message. The single prefix comes from the leading space after a
    // line of quantity 2, giving ".  Acqua".
    s.SetArticolo(" Acqua", 4, 1, 1, 10);
    const QString vendita = "<LISTPRICE/><SALETYPE>1</SALETYPE>";
    const QString quantita = "<QUANTITY_1/><QUANTITY_2/><QUANTITY_3/><QUANTITY_4/><M_QUANTITY/>"
                             "<S_QUANTITY/></E_SALE></CMD>";
    EXPECT_EQ(leggibile(GetItem(s, ssArticolo, true, 3)),
        print("'2 x  1,50'") + "\n<CMD><E_SALE><OPTYPE>1</OPTYPE><BARCODETYPE/><NUMBER>3</NUMBER>"
            + vendita + "<DESCRIPTION>'. Pizza'</DESCRIPTION><AMOUNT>3,00</AMOUNT>" + quantita
            + print("'2 x  0,50'")
            + "\n<CMD><E_SALE><OPTYPE>1</OPTYPE><BARCODETYPE/><NUMBER>3</NUMBER>" + vendita
            + "<DESCRIPTION>'. .  Extra'</DESCRIPTION><AMOUNT>1,00</AMOUNT>" + quantita
            + "\n<CMD><E_SALE><OPTYPE>1</OPTYPE><BARCODETYPE/><NUMBER>4</NUMBER>" + vendita
            + "<DESCRIPTION>'.  Acqua'</DESCRIPTION><AMOUNT>1,00</AMOUNT>" + quantita);
}

TEST(ScontrinoXml, OpeningAndClosingByFamilyAndProtocol)
{
    TScontrino s(stFiscale);
    s.SetApertura();
    s.SetChiusura();
    const QString cassetto = "<CMD><OPENDRAWER><DRAWER>1</DRAWER></OPENDRAWER></CMD>";
    // These families get no drawer command after the closing; the families in the next loop do.
    for (int famiglia : {1, 2, 5})
        EXPECT_EQ(GetXmlScontrino(s, false, famiglia),
            "<ECR><CMD><FISCALOPEN/></CMD><CMD><FISCALCLOSE/></CMD></ECR>");
    for (int famiglia : {0, 3, 4})
        EXPECT_EQ(GetXmlScontrino(s, false, famiglia),
            "<ECR><CMD><FISCALOPEN/></CMD><CMD><FISCALCLOSE/></CMD>" + cassetto + "</ECR>");
    // In the extended protocol the closing row adds nothing to the text, and family 4 gets no
    // drawer command either, though it does in the normal protocol.
    EXPECT_EQ(GetXmlScontrino(s, true, 4),
        "<ECR><CMD><E_TICKETOPEN><OPTYPE>1</OPTYPE><DOCNUM/><DOCDATE/></E_TICKETOPEN></CMD>"
        "</ECR>");

    TScontrino nf(stNonFiscale);
    // The four opening texts do not show up in the expected XML, and neither does the free line
    // with empty text, even though it has an attribute.
    nf.SetApertura("a", "b", "c", "d");
    nf.SetRigaLibera("Grazie", 2);
    nf.SetRigaLibera("", 1);
    nf.SetChiusura();
    EXPECT_EQ(leggibile(GetXmlScontrino(nf, false, 3)),
        "<ECR><CMD><NOFISCALOPEN/></CMD>\n<CMD><PRINT><MESSAGE>'Grazie'</MESSAGE>"
        "<ATTRIBUTE>2</ATTRIBUTE></PRINT></CMD><CMD><NOFISCALCLOSE/></CMD></ECR>");
    // A receipt without rows gives an empty string, not an empty ECR element.
    EXPECT_EQ(GetXmlScontrino(TScontrino(stFiscale), false, 1), "");
}

TEST(ScontrinoXml, TableCustomerAndPoints)
{
    TScontrino s(stFiscale);
    s.SetTavolo("12", 345);
    // An empty table name and sale number 0 leave out their lines, so this row prints just its
    // blank line.
    s.SetTavolo("", 0);
    // This call stores no row, so the expected customer text holds one block, not two.
    s.SetCliente("", "", "", "solo altro");
    s.SetCliente("", "", "01234567890", "");
    // Points used are given as a negative number and printed without the sign: 100 + 10 - 4 makes
    // 106.
    s.SetSaldoPunti(10, -4, 100);
    // With no points gained or used, the previous balance line is dropped too and only the
    // resulting 7,5 is printed.
    s.SetSaldoPunti(0, 0, 7.5);
    EXPECT_EQ(leggibile(GetItem(s, ssTavolo, false, 1)),
        print("'Nr.T. 12'") + print("'Progr. 345'") + printVuota + printVuota);
    EXPECT_EQ(leggibile(GetItem(s, ssCliente, false, 1)),
        printVuota + print("'P.Iva: 01234567890'") + printVuota);
    EXPECT_EQ(leggibile(GetItem(s, ssSaldoPunti, false, 1)),
        printVuota + print("'Saldo punti prec.: 100'") + print("'Punti accumulati:  10'")
            + print("'Punti utilizzati:  4'") + print("'Saldo punti:       106'") + printVuota
            + printVuota + print("'Saldo punti:       7,5'") + printVuota);
}

// One subtotal opens the section of discounts and another that of surcharges, however many rows
// follow. Payments have none.
TEST(ScontrinoXml, DiscountsSurchargesAndPayments)
{
    TScontrino s(stFiscale);
    s.SetSconto("Sconto 10%", 1.5);
    s.SetSconto("", 0.5);
    s.SetMaggiorazione("Servizio", 2);
    s.SetPagamento(0, 0);
    s.SetPagamento(3, 5);
    s.SetPagamento(9, 1);
    EXPECT_EQ(leggibile(GetItem(s, ssSconto, false, 1) + GetItem(s, ssMaggiorazione, false, 1)),
        "\n<CMD><SUBTOTAL/></CMD>"
        "\n<CMD><DISCOUNT><AMOUNT>1,50</AMOUNT><DESCRIPTION>'Sconto 10%'</DESCRIPTION>"
        "</DISCOUNT></CMD>"
        "\n<CMD><DISCOUNT><AMOUNT>0,50</AMOUNT><DESCRIPTION/></DISCOUNT></CMD>"
        "\n<CMD><SUBTOTAL/></CMD>"
        "\n<CMD><INCREASE><AMOUNT>2,00</AMOUNT><DESCRIPTION>'Servizio'</DESCRIPTION>"
        "</INCREASE></CMD>");
    // The extended form leaves the description empty even for the discount that has one.
    EXPECT_EQ(leggibile(GetItem(s, ssSconto, true, 3)),
        "\n<CMD><E_SUBTOTAL/></CMD>"
        "\n<CMD><E_DISCOUNT><P_TYPE>2</P_TYPE><NUMBER/><DESCRIPTION/><AMOUNT>1,50</AMOUNT>"
        "</E_DISCOUNT></CMD>"
        "\n<CMD><E_DISCOUNT><P_TYPE>2</P_TYPE><NUMBER/><DESCRIPTION/><AMOUNT>0,50</AMOUNT>"
        "</E_DISCOUNT></CMD>");
    // Amount 0 gives an empty AMOUNT element. Type 0 is a PAYMENT, while types 3 and 9 are
    // NOPAYMENT. The unknown type 9 is still printed, under a placeholder name whose angle
    // brackets are escaped.
    EXPECT_EQ(leggibile(GetItem(s, ssPagamento, false, 1)),
        "\n<CMD><PAYMENT><AMOUNT/><DESCRIPTION>'CONTANTI'</DESCRIPTION></PAYMENT></CMD>"
        "\n<CMD><NOPAYMENT><DESCRIPTION>'BUONO'</DESCRIPTION><AMOUNT>5,00</AMOUNT>"
        "</NOPAYMENT></CMD>"
        "\n<CMD><NOPAYMENT><DESCRIPTION>'&lt;sconosciuto&gt;'</DESCRIPTION>"
        "<AMOUNT>1,00</AMOUNT></NOPAYMENT></CMD>");
    // In the extended protocol type 0 becomes P_TYPE 1 with number 1, whereas 3 and 9 share P_TYPE
    // 6 and keep their own number.
    EXPECT_EQ(leggibile(GetItem(s, ssPagamento, true, 4)),
        "\n<CMD><E_PAYMENT><P_TYPE>1</P_TYPE><NUMBER>1</NUMBER><DESCRIPTION/><AMOUNT/>"
        "</E_PAYMENT></CMD>"
        "\n<CMD><E_PAYMENT><P_TYPE>6</P_TYPE><NUMBER>3</NUMBER><DESCRIPTION/>"
        "<AMOUNT>5,00</AMOUNT></E_PAYMENT></CMD>"
        "\n<CMD><E_PAYMENT><P_TYPE>6</P_TYPE><NUMBER>9</NUMBER><DESCRIPTION/>"
        "<AMOUNT>1,00</AMOUNT></E_PAYMENT></CMD>");
    // A section number that GetItem does not know raises instead of giving empty text.
    EXPECT_THROW(GetItem(s, 10, false, 1), std::runtime_error);
}

// The payments other than cash in the order the rules give, then the cash line.
TEST(TScontrino, PaymentsInTheirOrder)
{
    struct Case {
        long double ticket, badge, voucher, netto, contanti;
        bool zeroPaymentWithoutCash;
        const char *payments;
    };
    // In the first case 2 + 3 + 4 + 11 makes the net of 20. The second has no cash, so the voucher
    // moves ahead of the badge, and the flag adds no cash line because other payments exist. Cash
    // equal to the net still gives a line. The last two differ only in the flag, which decides
    // whether an unpaid bill gets its bare cash line.
    const Case cases[] = {
        {2, 3, 4, 20, 11, false, "TICKET BADGE BUONO CONTANTI"},
        {2, 3, 4, 9, 0, true, "TICKET BUONO BADGE"},
        {0, 3, 0, 3, 0, false, "BADGE"},
        {0, 0, 0, 10, 10, false, "CONTANTI"},
        {0, 0, 0, 10, 0, true, "CONTANTI"},
        {0, 0, 0, 10, 0, false, ""},
    };
    // Picks the payment names out of the normal protocol's XML. Amounts are not compared here.
    const QRegularExpression description(QStringLiteral("<DESCRIPTION>'([A-Z]+)'"));
    for (const Case &c : cases) {
        TScontrino s(stFiscale);
        s.SetPagamenti(c.ticket, c.badge, c.voucher, c.netto, c.contanti, c.zeroPaymentWithoutCash);
        QStringList payments;
        auto it = description.globalMatch(GetItem(s, ssPagamento, false, 1));
        while (it.hasNext())
            payments << it.next().captured(1);
        EXPECT_EQ(payments.join(QLatin1Char(' ')), c.payments) << c.payments;
    }
}

// Each refusal must name its own method and must leave the receipt without a row.
TEST(TScontrino, RefusesWhatItsKindCannotTake)
{
    TScontrino nf(stNonFiscale);
    const struct {
        std::function<void()> chiamata;
        const char *messaggio;
    } casi[] = {
        {[&] { nf.SetArticolo("x", 1, 1, 1, 0); }, "TScontrino.SetArticolo"},
        {[&] { nf.SetSconto("x", 1); }, "TScontrino.SetSconto"},
        {[&] { nf.SetMaggiorazione("x", 1); }, "TScontrino.SetMaggiorazione"},
        {[&] { nf.SetPagamento(0, 1); }, "TScontrino.SetPagamento"},
    };
    for (const auto &c : casi) {
        try {
            c.chiamata();
            // Reached only when the call did not throw. ADD_FAILURE records the failure and lets
            // the loop go on to the other methods.
            ADD_FAILURE() << c.messaggio << " accepted on a non-fiscal receipt";
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()),
                std::string(c.messaggio)
                    + ": Non è possibile usare questo comando per scontrino non stFiscale");
        }
    }
    TScontrino f(stFiscale);
    // A fiscal receipt takes sale lines, so it is the negative quantity that is refused here.
    EXPECT_THROW(f.SetArticolo("Reso", 1, 2, -1, 10), std::runtime_error);
    // Empty XML shows that neither receipt kept anything from the refused calls.
    EXPECT_EQ(GetXmlScontrino(nf, false, 1), "");
    EXPECT_EQ(GetXmlScontrino(f, false, 1), "");
}

TEST(ElamiComandi, CatalogueParametersAndQueries)
{
    EXPECT_EQ(GetNomeComando(ecRapportoGestionaleZ, "10"),
        "Rapporto gestionale reparti \"Z\" di tipo 10");
    EXPECT_EQ(GetNomeComando(ecGiorniUltimoZ), "Giorni dall'ultimo rapporto Z");
    EXPECT_THROW(GetNomeComando(16), std::runtime_error);
    EXPECT_THROW(GetXmlComando(16), std::runtime_error);
    EXPECT_EQ(GetXmlComando(ecImpostaFont, "2"), "<SETFONT><ATTRIBUTE>2</ATTRIBUTE></SETFONT>");
    // A free command passes through without escaping, so it has to be valid XML already.
    EXPECT_EQ(GetXmlComando(ecComandoLibero, "<BEEP/>"), "<BEEP/>");

    EXPECT_EQ(GetParametriComandoDiretto(ecMessaggioCliente, "2", "Grazie"),
        "<ROW>2</ROW><MESSAGE>Grazie</MESSAGE>");
    // A display text cannot break or change the command.
    EXPECT_EQ(GetParametriComandoDiretto(ecMessaggioCliente, "1", "A<B & 'C'"),
        "<ROW>1</ROW><MESSAGE>A&lt;B &amp; &apos;C&apos;</MESSAGE>");
    EXPECT_EQ(GetParametriComandoDiretto(ecRapportoFiscaleDate, "01012013", "31012013", "1"),
        "<DATEFROM>01012013</DATEFROM><DATETO>31012013</DATETO><ATTRIBUTE>1</ATTRIBUTE>");
    EXPECT_EQ(GetParametriComandoDiretto(ecRapportoFiscaleNZ, "3", "5"),
        "<NZFROM>3</NZFROM><NZTO>5</NZTO>");
    // Opening the drawer takes no parameters, so the values given are dropped without an error.
    EXPECT_EQ(GetParametriComandoDiretto(ecAperturaCassetto, "1", "2"), "");

    EXPECT_EQ(GetXmlReset(ecRapportoFiscaleZ, ""), "<RESETREPORT/>");
    // Type 10 has a reset command; a type that is not known, such as "x", gives empty text.
    EXPECT_EQ(GetXmlReset(ecRapportoGestionaleZ, "10"), "<E_RESETREPORT/>");
    EXPECT_EQ(GetXmlReset(ecRapportoGestionaleZ, "x"), "");

    EXPECT_EQ(GetComandoInfo(ciiModello, true), "<GETINFO><ATTRIBUTE>2</ATTRIBUTE></GETINFO>");
    EXPECT_EQ(
        GetComandoInfo(ciiFontCorrente, true), "<GETPRNINFO><ATTRIBUTE>3</ATTRIBUTE></GETPRNINFO>");
    EXPECT_EQ(GetComandoInfo(ciiDataOra, true), "<GETDATE/>");
    // Empty text means the protocol has no query for this item, while an item number out of range,
    // as in 15 below, raises.
    EXPECT_EQ(GetComandoInfo(ciiCartaLarghezza, true), "");
    EXPECT_EQ(GetComandoInfo(ciiModello, false), "1302;2;");
    EXPECT_EQ(GetComandoInfo(ciiDataOra, false), "713;");
    EXPECT_EQ(GetComandoInfo(ciiRigaCaratteri, false), "");
    EXPECT_THROW(GetComandoInfo(15, true), std::runtime_error);

    EXPECT_EQ(GetNomeAttributo(3), "grass. e sottol.");
    EXPECT_EQ(GetNomeDimensione(1), "doppia larg.");
    // Sizes outside the range give an empty name on both sides, unlike command numbers, which
    // raise.
    EXPECT_EQ(GetNomeDimensione(4), "");
    EXPECT_EQ(GetNomeDimensione(-1), "");
    EXPECT_EQ(GetNomePagamento(3), "BUONO");
    // The name comes back with plain angle brackets; they are escaped only when a receipt's XML is
    // built.
    EXPECT_EQ(GetNomePagamento(4), "<sconosciuto>");
    EXPECT_EQ(NomeCrfInfoItem(CrfInfoItemsMax), "ciiGestAttivato");
    // CrfInfoItemsMax is the last valid item, not the count, so the first number without a name is
    // one above it.
    EXPECT_EQ(NomeCrfInfoItem(CrfInfoItemsMax + 1), "");
    EXPECT_EQ(NomeKvoElamiOption(KvoElamiOptionMax), "eoDayFromLastFiscalClose");
}
