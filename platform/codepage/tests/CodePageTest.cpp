/*
 * Checks the conversions against iconv's real tables: Windows-1252 both ways, '?' for characters
 * without a byte, printer pages, and the refusal of an unknown name.
 */
#include "CodePage.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(CodePage, Windows1252BytesRoundTrip)
{
    // Every byte, the undefined ones (0x81, 0x8D, 0x8F, 0x90, 0x9D) included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = CodePage::fromSingleByte(all);
    EXPECT_EQ(text.size(), 256);
    // Byte 0x81 shows the path of an undefined one: it becomes U+0081 and finds its way back to
    // 0x81, not '?'.
    EXPECT_EQ(CodePage::toSingleByte(text), all);
}

TEST(CodePage, Windows1252Characters)
{
    EXPECT_EQ(CodePage::fromSingleByte("\x80 caff\xE8 \x93x\x94"), QStringLiteral("€ caffè “x”"));
    EXPECT_EQ(CodePage::toSingleByte(QStringLiteral("€ Menù")), QByteArray("\x80 Men\xF9"));
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks)
{
    // A CJK character, a character outside the BMP (one '?', not two) and a Greek letter.
    EXPECT_EQ(CodePage::toSingleByte(
                  QStringLiteral("a日b") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("Ω")),
        QByteArray("a?b??"));
}

TEST(CodePage, PrinterCodePages)
{
    EXPECT_EQ(CodePage::toSingleByte(QStringLiteral("è€"), "CP850"), QByteArray("\x8A?"));
    // CP858 has the euro sign at 0xD5, while CP850 has no byte for it, hence the '?' above.
    EXPECT_EQ(CodePage::fromSingleByte("\x8A\xD5", "CP858"), QStringLiteral("è€"));
    // The lower-case name must work as well, since names are put in upper case before the look-up.
    EXPECT_EQ(CodePage::fromSingleByte("\x85", "cp437"), QStringLiteral("à"));
}

TEST(CodePage, UnknownCodePageThrows)
{
    EXPECT_FALSE(CodePage::isSupported("NO-SUCH-PAGE"));
    EXPECT_TRUE(CodePage::isSupported("WINDOWS-1252"));
    EXPECT_THROW(CodePage::fromSingleByte("x", "NO-SUCH-PAGE"), std::runtime_error);
    EXPECT_THROW(CodePage::toSingleByte(QStringLiteral("x"), "NO-SUCH-PAGE"), std::runtime_error);
}
