#include "CodePage.h"

#include <QHash>
#include <QMutex>
#include <array>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace {

// Each page is turned into a 256-entry table once, through iconv one byte at a time;
// conversions are then table look-ups.
struct Table {
    std::array<char16_t, 256> toUnicode {};
    QHash<char16_t, char> fromUnicode;
};

std::shared_ptr<const Table> buildTable(const QByteArray &name)
{
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    auto table = std::make_shared<Table>();
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        unsigned char out[8] = {};
        char *inPtr = &in;
        char *outPtr = reinterpret_cast<char *>(out);
        size_t inLeft = 1;
        size_t outLeft = sizeof(out);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const size_t written = sizeof(out) - outLeft;
        char16_t ch = static_cast<char16_t>(b);
        if (rc != static_cast<size_t>(-1) && inLeft == 0 && written == 2)
            ch = static_cast<char16_t>(out[0] | (out[1] << 8));
        table->toUnicode[b] = ch;
    }
    iconv_close(cd);
    // Lower bytes win when two bytes give the same character.
    for (int b = 255; b >= 0; --b)
        table->fromUnicode.insert(table->toUnicode[b], static_cast<char>(b));
    return table;
}

std::shared_ptr<const Table> tableFor(const char *codepage, bool mustExist)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const Table>> tables;
    const QByteArray name = QByteArray(codepage ? codepage : "").toUpper();
    QMutexLocker lock(&mutex);
    auto it = tables.constFind(name);
    if (it != tables.constEnd())
        return it.value();
    auto table = buildTable(name);
    if (table)
        tables.insert(name, table);
    else if (mustExist)
        throw std::runtime_error(QStringLiteral("CodePage: code page \"%1\" non supportata")
                                     .arg(QString::fromLatin1(name))
                                     .toStdString());
    return table;
}

} // namespace

namespace CodePage {

QString fromSingleByte(const QByteArray &bytes, const char *codepage)
{
    const auto table = tableFor(codepage, true);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table->toUnicode[static_cast<unsigned char>(bytes.at(i))]);
    return text;
}

QByteArray toSingleByte(const QString &text, const char *codepage)
{
    const auto table = tableFor(codepage, true);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes.append('?'); // one '?' for the whole character
            ++i;
            continue;
        }
        const auto it = table->fromUnicode.constFind(c.unicode());
        bytes.append(it == table->fromUnicode.constEnd() ? '?' : it.value());
    }
    return bytes;
}

bool isSupported(const char *codepage)
{
    return tableFor(codepage, false) != nullptr;
}

} // namespace CodePage
