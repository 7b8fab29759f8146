/*
 * Checks the fixed-width texts written for an order and the helpers that read numbers, letters and
 * file names out of text. The expectations are literals, so a change of width, sign or padding
 * shows at once. Both tests switch the process-wide default locale and put the old one back at the
 * end, which works because EXPECT macros carry on after a failure.
 */
#include "ComandaFileFormat.h"
#include "ImportTesto.h"

#include <QLocale>
#include <gtest/gtest.h>

TEST(ComandaFileFormat, PricesQuantitiesAndArticleNumbers)
{
    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(ComandaFileFormat::Prezzo(12.5), "+000000012,50");
    EXPECT_EQ(ComandaFileFormat::Prezzo(0), "+000000000,00");
    // A sign, nine digits, a comma and two decimals make 13 characters; -3.256 rounds to 3,26 and
    // its minus takes the place of the plus.
    EXPECT_EQ(ComandaFileFormat::Prezzo(-3.256), "-000000003,26");
    // The comma whatever the machine's locale: the reading program expects it.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(ComandaFileFormat::Prezzo(1234.5), "+000001234,50");
    QLocale::setDefault(prima);

    // A missing quantity becomes +001. With false the number is made of three digits: A7 has too
    // few and gives 0, A1234 gives 123. With true all the digits before the plus count, so A1234
    // gives 1234.
    const struct {
        const char *token, *parte;
        int ordine, contoProva;
    } casi[] = {
        {"A012+2", "A012+002", 12, 12},
        {"A012+12", "A012+012", 12, 12},
        {"A012+123", "A012+123", 12, 12},
        {"A012", "A012+001", 12, 12},
        {"A7+2", "A7+002", 0, 7},
        {"A12+1", "A12+001", 0, 12},
        {"A1234", "A1234+001", 123, 1234},
    };
    for (const auto &c : casi) {
        EXPECT_EQ(ComandaFileFormat::ParteArticolo(c.token), c.parte) << c.token;
        EXPECT_EQ(ComandaFileFormat::NumeroArticolo(c.token, false), c.ordine) << c.token;
        EXPECT_EQ(ComandaFileFormat::NumeroArticolo(c.token, true), c.contoProva) << c.token;
    }
    EXPECT_EQ(ComandaFileFormat::Settore(3), "03");
    EXPECT_EQ(ComandaFileFormat::Gruppo(101), "0101");
}

TEST(ImportTesto, DigitsLettersNumbersAndFileNames)
{
    EXPECT_EQ(CifreTesto("T1a2"), 12);
    EXPECT_EQ(CifreTesto("C"), 0);
    EXPECT_EQ(CifreTesto(""), 0);
    EXPECT_EQ(LettereTesto("T1a2"), "Ta");
    EXPECT_EQ(LettereTesto("C12"), "C");

    const QLocale prima;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_DOUBLE_EQ(TestoToFloat("q 2,5 kg"), 2.5);
    EXPECT_DOUBLE_EQ(TestoToFloat("-3"), -3);
    EXPECT_DOUBLE_EQ(TestoToFloat("abc"), 0);
    EXPECT_DOUBLE_EQ(TestoToFloat("1/2"), 0);
    QLocale::setDefault(prima);

    EXPECT_TRUE(NomeFileComandaValido("x"));
    EXPECT_TRUE(NomeFileComandaValido("C00000042"));
    for (const char *nome : {"", "..", "a/b", "a\\b", "x.y", "a b", "è"})
        EXPECT_FALSE(NomeFileComandaValido(QString::fromUtf8(nome))) << nome;
}
