/*
 * Checks, text for text, the lines made of a sale for several driver numbers, and the helpers that
 * build single register lines. Tests start from one sample sale, change the fields of interest and
 * compare with literal lists, so a different decimal, separator or order fails. Driver 6 gets
 * compact register strings with amounts in hundredths, the others colon-separated commands.
 */
#include "ItalianLocale.h"
#include "ReceiptCommandLines.h"

#include <gtest/gtest.h>

using namespace ReceiptLines;

namespace {

class ReceiptLinesTest : public ItalianLocale {
protected:
    // One article "Pizza" 2 x 3.50 of department 1, net 7.00.
    static ReceiptSale pizza(double contanti)
    {
        ReceiptSale v;
        v.progressivo = 12;
        v.righe << ReceiptRow {QStringLiteral("Pizza"), 3.5, 2, 1, {}};
        v.importoNetto = 7;
        v.impContanti = contanti;
        return v;
    }
};

} // namespace

TEST_F(ReceiptLinesTest, DemoSalePaidInCashByDriver)
{
    // Cash of 10.00 against a net of 7.00 puts an amount on the payment line. Driver 7 writes
    // quantity before department, drivers 0, 2, 3 and 4 the reverse; for driver 6 the price 3.50
    // becomes 350.
    const struct {
        int driver;
        QStringList righe;
    } casi[] = {
        {5, {"VEND:Pizza:3,50:2", "PAGA:10,00:CONTANTI"}},
        {7, {"VEND:Pizza:3,50:2:1", "PAGA:10,00:CONTANTI:1"}},
        {0, {"DESC:Pizza", "VEND:3,50:1:2", "CONT:10,00:0"}},
        {3, {"DESC:Pizza", "VEND:3,50:1:2", "CONT:10,00:0"}},
        {4, {"DESC:Pizza", "VEND:3,50:1:2", "CONT:10,00:0"}},
        {6, {"\"Pizza\"2*350H1R", "1000H1T"}},
        {2,
            {"DESC:Pizza", "VEND:3,50:1:2", "CONT:10,00:0", "DESC:Totale Euro 10,00",
                "FINESCONTRINO"}},
    };
    for (const auto &c : casi) {
        const ReceiptCommandFile f = RigheFileScontrino(c.driver, pizza(10));
        EXPECT_EQ(f.righe, c.righe)
            << "driver " << c.driver << ": " << f.righe.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f.rigaVendita);
    }
}

TEST_F(ReceiptLinesTest, ExactCashClosesWithTheDriversOwnLine)
{
    // Cash equal to the net of 7.00 is not written as an amount: the closing line carries a zero,
    // nothing after the colon, or just 1T.
    const struct {
        int driver;
        QString ultima;
    } casi[]
        = {{7, "PAGA:0:CONTANTI:1"}, {5, "PAGA:"}, {0, "CONT:0:0"}, {3, "CONT:0:0"}, {6, "1T"}};
    for (const auto &c : casi)
        EXPECT_EQ(RigheFileScontrino(c.driver, pizza(7)).righe.last(), c.ultima)
            << "driver " << c.driver;
}

TEST_F(ReceiptLinesTest, HeadingVariantsDiscountAndChangeOfDriverOne)
{
    ReceiptSale v = pizza(10);
    v.nomeTavolo = QStringLiteral("12");
    v.stampaProgressivo = true;
    // The variant costs 1.00 in department 2; with two pizzas it is charged as one piece at 2.00,
    // hence VEND:2:2:1 here and 200H2R for driver 6.
    v.righe[0].varianti << ReceiptVariant {QStringLiteral("Doppia mozzarella"), 1.0, 2};
    v.importoScontato = 1;
    v.resto = 3;
    v.ultimaRiga = QStringLiteral("Grazie");
    EXPECT_EQ(RigheFileScontrino(1, v).righe,
        (QStringList {"DESC:Nr.Tavolo 12", "DESC:Progr. 12", "DESC:", "DESC:Pizza", "VEND:3,50:1:2",
            "DESC:Doppia mozzarella", "VEND:2:2:1", "BONIF:1,00:1:1", "CONT:10,00:0", "RESTO:3,00",
            "ULTIMARIGA:Grazie"}));
    // Driver 7 puts a subtotal before the discount and omits the change and the closing text;
    // driver 6 drops the heading as well.
    EXPECT_EQ(RigheFileScontrino(7, v).righe,
        (QStringList {"DESC:Nr.Tavolo 12", "DESC:Progr. 12", "DESC:", "VEND:Pizza:3,50:2:1",
            "VEND:Doppia mozzarella:2,00:1:2", "SUBT:", "SCOV:1,00", "PAGA:10,00:CONTANTI:1"}));
    EXPECT_EQ(RigheFileScontrino(6, v).righe,
        (QStringList {"\"Pizza\"2*350H1R", "\"Doppia mozzarella\"200H2R", "=100H4M", "1000H1T"}));
}

TEST_F(ReceiptLinesTest, ForgedDescriptionCannotAddFieldsOrLines)
{
    ReceiptSale v = pizza(10);
    // Colons become dots, the double quote an apostrophe, and CR and LF one space each, hence the
    // two spaces before APCAS. The three colons counted below are the command's own separators.
    v.righe[0].descrizione = QStringLiteral("Pizza:0,01:1\r\nAPCAS:\"x");
    const QStringList d5 = RigheFileScontrino(5, v).righe;
    EXPECT_EQ(d5.first(), QStringLiteral("VEND:Pizza.0,01.1  APCAS.'x:3,50:2"));
    EXPECT_EQ(d5.first().count(QLatin1Char(':')), 3);
    EXPECT_EQ(RigheFileScontrino(6, v).righe.first(),
        QStringLiteral("\"Pizza.0,01.1  APCAS.'x\"2*350H1R"));
    v.cliente.tipo = ReceiptCustomer::Tipo::Intestatario;
    v.cliente.nome = QStringLiteral("Rossi\r\nCONT:0:0");
    EXPECT_TRUE(RigheFileScontrino(0, v).righe.contains(QStringLiteral("DESC:Rossi  CONT.0.0")));
}

TEST_F(ReceiptLinesTest, VoidsZeroPricesAndPaymentsWithoutCash)
{
    ReceiptSale v = pizza(0);
    // A negative quantity makes the row a void, written with a positive count: -2 gives STOR with
    // 2. With net and cash both zero no payment line follows.
    v.righe[0].qtaOrdinata = -2;
    v.importoNetto = 0;
    EXPECT_EQ(RigheFileScontrino(5, v).righe, QStringList {"STOR:Pizza:3,50:2"});
    EXPECT_EQ(RigheFileScontrino(0, v).righe, (QStringList {"DESC:Pizza", "STORNO:3,5:1:2"}));
    EXPECT_EQ(RigheFileScontrino(6, v).righe, QStringList {"0M\"Pizza\"2*350H1R"});

    ReceiptSale zero = pizza(0);
    // A row priced zero writes no line, and rigaVendita stays false to tell the caller so.
    zero.righe[0].prezzoUnitario = 0;
    zero.importoNetto = 0;
    EXPECT_FALSE(RigheFileScontrino(4, zero).rigaVendita);
    EXPECT_TRUE(RigheFileScontrino(4, zero).righe.isEmpty());

    // Paid wholly by badge and voucher: nothing collected, after the payment lines.
    ReceiptSale badge = pizza(0);
    // Together 5.00 and 2.00 cover the net of 7.00. Drivers 5 and 6 write the sum, driver 7 one
    // line each with the voucher first.
    badge.impBadge = 5;
    badge.impBuono = 2;
    EXPECT_EQ(
        RigheFileScontrino(5, badge).righe, (QStringList {"VEND:Pizza:3,50:2", "NONRIS:7,00:0"}));
    EXPECT_EQ(RigheFileScontrino(7, badge).righe,
        (QStringList {"VEND:Pizza:3,50:2:1", "PAGA:2,00:BUONO:7", "PAGA:5,00:BADGE:5"}));
    EXPECT_EQ(RigheFileScontrino(6, badge).righe, (QStringList {"\"Pizza\"2*350H1R", "700H6T"}));
}

TEST_F(ReceiptLinesTest, BadgeCustomerBlock)
{
    ReceiptSale v = pizza(7);
    v.cliente.tipo = ReceiptCustomer::Tipo::BuonoOBadge;
    v.cliente.nome = QStringLiteral("Mario Rossi");
    v.cliente.testoBadge = QStringLiteral("Badge nr. 7 - Mario");
    v.cliente.codiceFiscale = QStringLiteral("RSSMRA80A01H501U");
    v.cliente.nota = ReceiptCustomer::Nota::Credito;
    v.cliente.credito = 1234.5;
    // mid() skips the pizza, which takes two lines for driver 0 and one for 5 and 6. The tax code
    // is a description for 0 but a CODF command for 5, and 1234.5 is shown grouped as 1.234,50.
    EXPECT_EQ(RigheFileScontrino(0, v).righe.mid(2, 5),
        (QStringList {"DESC:", "DESC:Mario Rossi", "DESC:Badge nr. 7 - Mario",
            "DESC:RSSMRA80A01H501U", "DESC:Cred.Residuo  1.234,50"}));
    EXPECT_EQ(RigheFileScontrino(5, v).righe.mid(1, 6),
        (QStringList {"DESC:", "DESC:Mario Rossi", "DESC:Badge nr. 7 - Mario",
            "CODF:RSSMRA80A01H501U", "DESC:", "DESC:Cred.Residuo  1.234,50"}));
    EXPECT_EQ(RigheFileScontrino(6, v).righe.mid(1, 4),
        (QStringList {
            "\"\"@", "\"Mario Rossi\"@", "\"Badge nr. 7 - Mario\"@", "\"Seguirà fatt.riepil.\"@"}));
}

TEST_F(ReceiptLinesTest, RegisterLines)
{
    // A quantity of 1 is left out, while 1.5 is written as 1,5* before the price.
    EXPECT_EQ(
        RigaRegistratore(QStringLiteral("Acqua"), 2, 1, 1.5), QStringLiteral("\"Acqua\"150H2R"));
    EXPECT_EQ(
        RigaRegistratore(QStringLiteral("Vino"), 3, 1.5, 4), QStringLiteral("\"Vino\"1,5*400H3R"));
    EXPECT_EQ(RigaPagamentoRegistratore(3, 0), QStringLiteral("3T"));
    EXPECT_EQ(RigaPagamentoRegistratore(5, 12.34), QStringLiteral("1234H5T"));
    // Of the number's 20 characters the last 14 are kept; the empty arguments add no line.
    EXPECT_EQ(IntestazioneClienteRegistratore(
                  QStringLiteral("Ditta"), {}, QStringLiteral("IT012345678901234567"), {}),
        (QStringList {"\"\"@", "\"Ditta\"@", "\"45678901234567\"@", "39F"}));
}
