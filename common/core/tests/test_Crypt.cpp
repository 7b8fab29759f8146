#include "CodePage.h"
#include "Crypt.h"
#include "PasswordCipherKey.h"

#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

// Worked by hand: key "Vob3LIRA", seed 0x10, "ABC":
//   'A' 65: (65+16) mod 255 = 0x51, xor 'V' 0x56 = 0x07
//   'B' 66: (66+7)  mod 255 = 0x49, xor 'o' 0x6F = 0x26
//   'C' 67: (67+38) mod 255 = 0x69, xor 'b' 0x62 = 0x0B
// Key "AB", seed 0xFF, "xyz" (the key wraps, the sum passes 255):
//   'x' 120: 375 mod 255 = 0x78, xor 'A' = 0x39
//   'y' 121: 178 = 0xB2, xor 'B' = 0xF0
//   'z' 122: 362 mod 255 = 0x6B, xor 'A' = 0x2A
TEST(Crypt, EnciphersWorkedValues)
{
    EXPECT_EQ(CryptEncipher("ABC", "Vob3LIRA", 0x10), "1007260B");
    EXPECT_EQ(CryptEncipher("xyz", "AB", 0xFF), "FF39F02A");
    EXPECT_EQ(CryptEncipher("", "AB", 0x0A), "0A");
}

TEST(Crypt, DeciphersWorkedValues)
{
    EXPECT_EQ(Crypt("D", "1007260B", "Vob3LIRA"), "ABC");
    EXPECT_EQ(Crypt("D", "FF39F02A", "AB"), "xyz");
    EXPECT_EQ(Crypt("D", "ff39f02a", "AB"), "xyz"); // lower-case digits read too
}

TEST(Crypt, ModeIsCaseSensitiveAndOthersGiveEmpty)
{
    for (const char *mode : {"e", "d", "", "X", "EE", " E"})
        EXPECT_EQ(Crypt(mode, "1007260B", "Vob3LIRA"), QString()) << mode;
}

TEST(Crypt, RoundTripOfEveryCodeWithRandomSeed)
{
    QByteArray all;
    for (int c = 1; c <= 255; ++c)
        all.append(static_cast<char>(c));
    const QString text = CodePage::fromSingleByte(all);
    const QString key = PasswordCipherKey({});
    QSet<QString> seen;
    for (int i = 0; i < 20; ++i) {
        const QString e = Crypt("E", text, key);
        ASSERT_EQ(e.size(), 2 + 2 * 255);
        EXPECT_EQ(e, e.toUpper());
        EXPECT_EQ(Crypt("D", e, key), text);
        seen.insert(e);
    }
    EXPECT_GT(seen.size(), 1); // the seed changes the cipher text
    EXPECT_EQ(Crypt("E", "PWD", key).size(), 8);
    EXPECT_EQ(Crypt("D", Crypt("E", "perché", key), key), "perché");
}

TEST(Crypt, Code255AfterA255ComesBack)
{
    const QString text = CodePage::fromSingleByte(QByteArray("\xff\xff", 2));
    EXPECT_EQ(Crypt("D", CryptEncipher(text, "Vob3LIRA", 255), "Vob3LIRA"), text);
}

TEST(Crypt, KeyDecides)
{
    const QString e = CryptEncipher("SEGRETO", "Vob3LIRA", 77);
    EXPECT_NE(Crypt("D", e, "Xob3LIRA"), "SEGRETO");
}

TEST(Crypt, MalformedCipherTextThrows)
{
    for (const char *bad : {"1", "10", "100", "10G1", "1007260", "10 7", "-1", "+1+1"})
        EXPECT_THROW(Crypt("D", bad, "Vob3LIRA"), std::runtime_error) << bad;
    EXPECT_THROW(Crypt("D", "1007", ""), std::runtime_error);
    EXPECT_THROW(Crypt("E", "A", ""), std::runtime_error);
}

TEST(PasswordCipherKey, DefaultAndSetting)
{
    EXPECT_EQ(PasswordCipherKey({}), "Vob3LIRA");
    EXPECT_EQ(PasswordCipherKey("ChiaveXY"), "ChiaveXY");
}
