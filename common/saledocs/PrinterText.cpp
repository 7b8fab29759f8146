/*
 * Carries control codes inside QString lines by shifting each byte into a private range of
 * characters, and takes them out again when the line becomes bytes. Both directions rely on the
 * same base.
 */
#include "PrinterText.h"

#include "CodePage.h"

namespace {

constexpr char16_t CodeBase = 0xF700;

bool isCode(QChar c)
{
    return c.unicode() >= CodeBase && c.unicode() <= CodeBase + 0xFF;
}

} // namespace

namespace PrinterText {

QChar codeChar(int byte)
{
    return QChar(char16_t(CodeBase + (byte & 0xFF)));
}

QString codes(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes)
        out += codeChar(quint8(b));
    return out;
}

QByteArray bytes(const QString &line)
{
    QByteArray out;
    out.reserve(line.size());
    qsizetype start = 0;
    // Runs one step past the last character, so that text after the last code is converted too.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        if (i < line.size() && !isCode(line.at(i)))
            continue;
        if (i > start)
            out += ::CodePage::toSingleByte(line.mid(start, i - start), PrinterCodePage);
        if (i < line.size())
            out += char(line.at(i).unicode() - CodeBase);
        start = i + 1;
    }
    return out;
}

} // namespace PrinterText
