/*
 * Checks the conversions between configured texts and what reaches a printer or its port: digit
 * groups to code bytes, speed, data bits and parity to table indexes and back, and lines mixing
 * codes with text to single bytes. The tests call free functions and share no state.
 */
#include "CodePage.h"
#include "PrinterCodes.h"
#include "PrinterText.h"

#include <QList>
#include <QPair>
#include <gtest/gtest.h>

TEST(PrinterCodes, CodeTextsDecodeThreeDigitsAByte)
{
    struct Case {
        const char *text;
        QByteArray bytes;
    };
    // Groups are decimal and cut from the left: 027064 is 27 and 64, hence 1b 40. The explicit
    // length in the last case keeps its trailing zero byte.
    const Case cases[] = {
        {"027064", QByteArray("\x1b\x40")},
        {"300", QByteArray("\x2c")}, // 300 modulo 256
        {"1a3", QByteArray(1, '\0')}, // not a number
        {"02702", QByteArray("\x1b\x02")}, // a last group of two digits
        {"0271", QByteArray("\x1b\x01")},
        {"", QByteArray()},
        {"027033000", QByteArray("\x1b\x21\x00", 3)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DecodePrinterCodes(QString::fromLatin1(c.text)), c.bytes) << c.text;
}

TEST(PrinterCodes, PortSettingTextsMapToTheComponentsValues)
{
    EXPECT_EQ(BitStringToInt(QStringLiteral("0101")), 5);
    EXPECT_EQ(BitStringToInt(QStringLiteral("1000")), 8);
    EXPECT_EQ(BitStringToInt(QString()), 0);

    const QList<QPair<int, int>> bauds
        = {{110, 0}, {9600, 6}, {19200, 8}, {115200, 12}, {256000, 14}, {9601, 6}, {0, 6}};
    for (const auto &[baud, index] : bauds) {
        EXPECT_EQ(BaudRateIndex(baud), index) << baud;
        // 9601 and 0 fall back to index 6, so the way back gives 9600 and not the speed put in.
        EXPECT_EQ(BaudRateOfIndex(index), baud == 9601 || baud == 0 ? 9600 : baud);
    }
    // Case counts here: da7 gives index 3, while DA7 is unknown and falls back to 4, eight bits.
    const QList<QPair<const char *, int>> bits
        = {{"4", 0}, {"da5", 1}, {"db6", 2}, {"7", 3}, {"da7", 3}, {"DA7", 4}, {"8", 4}, {"", 4}};
    for (const auto &[text, index] : bits)
        EXPECT_EQ(DataBitsIndex(QString::fromLatin1(text)), index) << text;
    EXPECT_EQ(DataBitsOfIndex(3), 7);
    EXPECT_EQ(DataBitsOfIndex(4), 8);
    const QList<QPair<const char *, int>> parities = {{"paEven", 2}, {"EVEN", 2}, {"ptMark", 3},
        {"n", 0}, {"paNone", 0}, {"ODD", 1}, {"ptspace", 4}, {"qualunque", 0}};
    for (const auto &[text, index] : parities)
        EXPECT_EQ(ParityIndex(QString::fromLatin1(text)), index) << text;
    EXPECT_EQ(ParityOfIndex(2), SerialParity::Even);
    EXPECT_EQ(DataBitsDigits(QStringLiteral("da8")), 8);
    EXPECT_EQ(DataBitsDigits(QStringLiteral("7")), 7);
    EXPECT_EQ(ParityByName(QStringLiteral("PTodd")), SerialParity::Odd);
    // Unlike ParityIndex, which takes paEven as even, this lookup gives None for it.
    EXPECT_EQ(ParityByName(QStringLiteral("paEven")), SerialParity::None);
}

TEST(PrinterText, CodesPassUnchangedAndTextTakesThePrintersCodePage)
{
    const QString line = PrinterText::codes(QByteArray("\x1b\x45\x01", 3))
        + QStringLiteral("Caffè € ") + PrinterText::codeChar(0) + PrinterText::codeChar(200)
        + QStringLiteral("ok");
    // A code takes one column, as one byte does.
    EXPECT_EQ(line.size(), 3 + 8 + 2 + 2);
    // The length is given because a zero byte stands inside the text. The literal is split after
    // \x01, or the C of Caff would be read as another hex digit.
    EXPECT_EQ(PrinterText::bytes(line),
        QByteArray("\x1b\x45\x01"
                   "Caff\xe8 \x80 \x00\xc8ok",
            15));
    EXPECT_EQ(PrinterText::bytes(QString()), QByteArray());
    // A character the code page lacks becomes '?', as in every text sent to printers.
    EXPECT_EQ(PrinterText::bytes(QStringLiteral("ĉ")), CodePage::toSingleByte(QStringLiteral("ĉ")));
}
