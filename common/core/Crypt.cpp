/*
 * Each text byte is added to the cipher byte before it, modulo 255, then XORed with the next key
 * byte and written as two hex digits; the seed stands in for the byte before the first.
 * Deciphering undoes the two steps in reverse order, so both directions must walk the key and the
 * chain alike.
 */
#include "Crypt.h"

#include "CodePage.h"
#include "OperationError.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace {

QByteArray keyBytes(const QString &key)
{
    // An empty key has no byte to index, so both directions stop here before their loops read
    // k.at(p - 1).
    const QByteArray k = CodePage::toSingleByte(key);
    if (k.isEmpty())
        throw OperationError(QStringLiteral("Crypt: chiave di cifratura vuota"));
    return k;
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

int hexPair(const QString &s, qsizetype at)
{
    const int hi = hexDigit(s.at(at));
    const int lo = hexDigit(s.at(at + 1));
    // hexDigit's -1 is caught here, before it can enter the sum.
    if (hi < 0 || lo < 0)
        throw OperationError(
            QStringLiteral("Crypt: '%1' non è un valore esadecimale valido").arg(s.mid(at, 2)));
    return hi * 16 + lo;
}

QString decipher(const QString &source, const QString &key)
{
    const QByteArray k = keyBytes(key);
    // Whole pairs only, and at least one character after the seed.
    if (source.size() < 4 || source.size() % 2 != 0)
        throw OperationError(QStringLiteral("Crypt: testo cifrato non valido"));
    int r = hexPair(source, 0);
    qsizetype p = 0;
    QByteArray out;
    for (qsizetype i = 2; i < source.size(); i += 2) {
        const int v = hexPair(source, i);
        p = (p == k.size()) ? 1 : p + 1;
        const int t = v ^ static_cast<quint8>(k.at(p - 1));
        // Undoes the sum modulo 255: byte 200 after 100 gave 300 % 255 = 45, and 45 + 255 - 100 is
        // 200 again.
        const int c = t > r ? t - r : t + 255 - r;
        // 255 after a 255 enciphers as 0 ((255 + 255) mod 255); no text holds a 0.
        out.append(static_cast<char>(c == 0 ? 255 : c));
        r = v;
    }
    return CodePage::fromSingleByte(out);
}

} // namespace

QString CryptEncipher(const QString &source, const QString &key, quint8 seed)
{
    const QByteArray k = keyBytes(key);
    const QByteArray s = CodePage::toSingleByte(source);
    int r = seed;
    QString out = QStringLiteral("%1").arg(r, 2, 16, QLatin1Char('0'));
    qsizetype p = 0;
    for (const char ch : s) {
        int v = (static_cast<quint8>(ch) + r) % 255;
        // p counts from 1 and goes back to 1 after the last key byte; decipher steps it in the
        // same way.
        p = (p == k.size()) ? 1 : p + 1;
        v ^= static_cast<quint8>(k.at(p - 1));
        out += QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0'));
        r = v;
    }
    return out.toUpper();
}

QString Crypt(const QString &mode, const QString &source, const QString &key)
{
    if (mode == QLatin1String("E"))
        return CryptEncipher(
            source, key, static_cast<quint8>(QRandomGenerator::global()->bounded(256)));
    if (mode == QLatin1String("D"))
        return decipher(source, key);
    return {};
}
