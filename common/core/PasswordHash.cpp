/*
 * Turns a password into a self-describing text and checks a password against such a text. make
 * draws a salt, derives the key and joins count, salt and hash with dollar signs; verify takes
 * them apart through parse and repeats the derivation with the stored count and salt. Because the
 * count travels in the text, a new default leaves older texts verifiable.
 */
#include "PasswordHash.h"

#include "OperationError.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace {

// Must stay a multiple of four, because make fills the salt in 32-bit words: 16 / 4 = 4 words.
constexpr int SaltBytes = 16;
// parse demands exactly this length, so another value makes the texts already stored fail to
// verify.
constexpr int HashBytes = 32;

struct Parsed {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

std::optional<QByteArray> base64(const QString &text)
{
    // Without the abort flag Qt skips invalid characters, and a damaged text would decode to some
    // other bytes instead of being refused.
    const auto r
        = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!r)
        return std::nullopt;
    return r.decoded;
}

std::optional<Parsed> parse(const QString &stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts.at(0) != QLatin1String("pbkdf2"))
        return std::nullopt;
    // Digits only: no sign, blanks or leading zeros beyond a plain count.
    const QString &it = parts.at(1);
    // Nine digits reach 999999999 at most, which fits an int, so toInt below cannot overflow.
    if (it.isEmpty() || it.size() > 9)
        return std::nullopt;
    for (const QChar c : it)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    Parsed p;
    p.iterations = it.toInt();
    if (p.iterations < 1 || p.iterations > PasswordHash::MaxIterations)
        return std::nullopt;
    const auto salt = base64(parts.at(2));
    const auto hash = base64(parts.at(3));
    if (!salt || !hash || salt->isEmpty() || hash->size() != HashBytes)
        return std::nullopt;
    p.salt = *salt;
    p.hash = *hash;
    return p;
}

QByteArray derive(const QString &password, const QByteArray &salt, int iterations)
{
    QByteArray utf8 = password.toUtf8();
    QByteArray key = QPasswordDigestor::deriveKeyPbkdf2(
        QCryptographicHash::Sha256, utf8, salt, iterations, HashBytes);
    utf8.fill('\0'); // no copy of the clear password left behind
    return key;
}

bool equalConstantTime(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // A differing bit stays set in diff through the later rounds, so it ends at 0 only when all
    // bytes match.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

namespace PasswordHash {

QString make(const QString &password, int iterations)
{
    if (iterations < 1 || iterations > MaxIterations)
        throw OperationError(QStringLiteral("PasswordHash.make: numero di iterazioni non valido"));
    QByteArray salt(SaltBytes, '\0');
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(salt.data()), SaltBytes / sizeof(quint32));
    const QByteArray hash = derive(password, salt, iterations);
    return QStringLiteral("pbkdf2$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool verify(const QString &password, const QString &stored)
{
    const auto p = parse(stored);
    if (!p)
        return false;
    return equalConstantTime(derive(password, p->salt, p->iterations), p->hash);
}

bool isHashText(const QString &stored)
{
    return parse(stored).has_value();
}

} // namespace PasswordHash
