/*
 * Exercises the life of a stored password text: make derives it with a fresh salt, verify checks a
 * password against it, and isHashText tells whether a text has the right form. The text has four
 * fields split by '$': scheme, iteration count, salt and hash, and several tests take it apart or
 * alter one field.
 */
#include "Crypt.h"
#include "PasswordHash.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
constexpr int Fast = 1000; // keeps the tests quick; the default count is checked once
}

TEST(PasswordHash, DefaultTextFitsTheFieldAndVerifies)
{
    const QString h = PasswordHash::make("CASSA1");
    EXPECT_LE(h.size(), 128);
    // In Base64 16 bytes take 24 characters and 32 bytes take 44, so the whole text is 6 + 1 + 6 +
    // 1 + 24 + 1 + 44 = 83 characters, within the 128 checked above.
    EXPECT_TRUE(QRegularExpression("^pbkdf2\\$120000\\$[A-Za-z0-9+/=]{24}\\$[A-Za-z0-9+/=]{44}$")
                    .match(h)
                    .hasMatch())
        << h.toStdString();
    EXPECT_TRUE(PasswordHash::verify("CASSA1", h));
    EXPECT_FALSE(PasswordHash::verify("CASSA2", h));
}

TEST(PasswordHash, VerifiesOnlyTheSamePassword)
{
    // Covers the empty password, one character, characters outside ASCII and a long text; an extra
    // character at either end must make verification fail.
    for (const QString &pw : {QString(), QString("A"), QString("perché €"), QString(60, 'x')}) {
        const QString h = PasswordHash::make(pw, Fast);
        EXPECT_TRUE(PasswordHash::verify(pw, h)) << pw.toStdString();
        EXPECT_FALSE(PasswordHash::verify(pw + "1", h));
        EXPECT_FALSE(PasswordHash::verify("Z" + pw, h));
        EXPECT_TRUE(PasswordHash::isHashText(h));
    }
}

TEST(PasswordHash, SaltMakesEachTextDifferent)
{
    const QString a = PasswordHash::make("UGUALE", Fast);
    const QString b = PasswordHash::make("UGUALE", Fast);
    EXPECT_NE(a, b);
    // Section 2 is the salt. It must differ between the two texts, yet both verify because the
    // salt is read back from the text.
    EXPECT_NE(a.section('$', 2, 2), b.section('$', 2, 2));
    EXPECT_TRUE(PasswordHash::verify("UGUALE", a));
    EXPECT_TRUE(PasswordHash::verify("UGUALE", b));
}

TEST(PasswordHash, MalformedStoredTextIsRefused)
{
    const QString good = PasswordHash::make("PW", Fast);
    const QStringList parts = good.split('$');
    // A genuine salt and hash are reused below, so that an entry is refused for its one altered
    // field and not for the rest.
    const QString salt = parts.at(2), hash = parts.at(3);
    const QStringList bad = {
        QString(),
        "pbkdf2",
        "pbkdf2$$$",
        CryptEncipher("PW", "Vob3LIRA", 5), // an older cipher text
        "sha1$1000$" + salt + "$" + hash,
        "pbkdf2$abc$" + salt + "$" + hash,
        "pbkdf2$-5$" + salt + "$" + hash,
        "pbkdf2$0$" + salt + "$" + hash,
        "pbkdf2$ 1000$" + salt + "$" + hash,
        "pbkdf2$99999999999$" + salt + "$" + hash,
        "pbkdf2$20000000$" + salt + "$" + hash, // above the cap: never derived
        "pbkdf2$1000$$" + hash,
        "pbkdf2$1000$" + salt + "$",
        "pbkdf2$1000$" + salt + "$" + hash.left(40), // short hash
        "pbkdf2$1000$" + salt + "$" + hash + "$x",
        "pbkdf2$1000$!!!!$" + hash,
        "PBKDF2$1000$" + salt + "$" + hash,
    };
    // Both functions must agree: a text that verify refuses for its form must not pass as a hash
    // text either.
    for (const QString &s : bad) {
        EXPECT_FALSE(PasswordHash::verify("PW", s)) << s.toStdString();
        EXPECT_FALSE(PasswordHash::isHashText(s)) << s.toStdString();
    }
}

TEST(PasswordHash, IterationCountIsPartOfTheText)
{
    const QString h = PasswordHash::make("PW", 1500);
    EXPECT_EQ(h.section('$', 1, 1), "1500");
    QString other = h;
    // The '$' signs in the pattern confine the change to the count, as the Base64 alphabet has no
    // '$'. Salt and hash stay the same, so only the different count can make verify fail.
    other.replace("$1500$", "$1501$");
    EXPECT_FALSE(PasswordHash::verify("PW", other));
    // The count is checked at both ends: zero and one above MaxIterations throw.
    EXPECT_THROW(PasswordHash::make("PW", 0), std::runtime_error);
    EXPECT_THROW(PasswordHash::make("PW", PasswordHash::MaxIterations + 1), std::runtime_error);
}
