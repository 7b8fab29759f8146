/*
 * Converts text between QString and single-byte code pages by table look-up. A page's table is
 * built through iconv when its name is first asked for, then kept in a process-wide map behind a
 * mutex, where tableFor finds it. Tables are const and held by shared pointer, so a thread reads
 * one without the lock. Encoding also remembers the last page used on each thread, so a run of
 * short pieces on one page takes the lock once.
 */
#include "CodePage.h"

#include "OperationError.h"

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
    // fromUnicode of the characters below 256, the common case, by position
    // (-1: no byte).
    std::array<short, 256> fromLatin1 {};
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
        // The null arguments put the descriptor back in its initial state, so an incomplete
        // sequence started by one byte cannot affect the next.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        const size_t written = sizeof(out) - outLeft;
        // The byte's own number stands unless iconv took the byte and gave exactly one UTF-16
        // unit. The output is little-endian: byte 0x80 of Windows-1252 gives AC 20, joined as
        // 0x20AC, the euro sign.
        char16_t ch = static_cast<char16_t>(b);
        if (rc != static_cast<size_t>(-1) && inLeft == 0 && written == 2)
            ch = static_cast<char16_t>(out[0] | (out[1] << 8));
        table->toUnicode[b] = ch;
    }
    iconv_close(cd);
    // Lower bytes win when two bytes give the same character.
    for (int b = 255; b >= 0; --b)
        table->fromUnicode.insert(table->toUnicode[b], static_cast<char>(b));
    // Absence is -1 because 0 is a valid byte. The cast through unsigned char below keeps byte
    // 0xE8 as 232; a negative value would read as absent.
    table->fromLatin1.fill(-1);
    for (auto it = table->fromUnicode.cbegin(); it != table->fromUnicode.cend(); ++it) {
        if (it.key() < 256)
            table->fromLatin1[it.key()] = static_cast<unsigned char>(it.value());
    }
    return table;
}

std::shared_ptr<const Table> tableFor(const char *codepage, bool mustExist)
{
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const Table>> tables;
    // Upper case makes "cp437" and "CP437" share one table. The lock is held while a table is
    // built, so two threads never build the same page at once. A name iconv refuses is not stored
    // and is tried again at the next call.
    const QByteArray name = QByteArray(codepage ? codepage : "").toUpper();
    QMutexLocker lock(&mutex);
    auto it = tables.constFind(name);
    if (it != tables.constEnd())
        return it.value();
    auto table = buildTable(name);
    if (table)
        tables.insert(name, table);
    else if (mustExist)
        throw OperationError(QStringLiteral("CodePage: code page \"%1\" non supportata")
                                 .arg(QString::fromLatin1(name)));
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

void appendSingleByte(QByteArray &out, QStringView text, const char *codepage)
{
    // Texts come in many short pieces, mostly on one page: the last page
    // found is kept by each thread.
    thread_local QByteArray lastName;
    thread_local std::shared_ptr<const Table> lastTable;
    const char *name = codepage ? codepage : "";
    if (!lastTable || lastName != name) {
        lastTable = tableFor(codepage, true);
        // The name is kept only after tableFor has succeeded. Kept earlier, a throw would leave
        // the new name beside the old page's table, and the next call would encode with the wrong
        // page.
        lastName = name;
    }
    const Table &table = *lastTable;
    const qsizetype start = out.size();
    // Each UTF-16 unit gives at most one byte, so this room is enough; truncate drops what
    // surrogate pairs leave over.
    out.resize(start + text.size());
    char *bytes = out.data() + start;
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 256) {
            const short b = table.fromLatin1[c.unicode()];
            bytes[n++] = b < 0 ? '?' : static_cast<char>(b);
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            bytes[n++] = '?'; // one '?' for the whole character
            ++i;
            continue;
        }
        const auto it = table.fromUnicode.constFind(c.unicode());
        bytes[n++] = it == table.fromUnicode.constEnd() ? '?' : it.value();
    }
    out.truncate(start + n);
}

QByteArray toSingleByte(const QString &text, const char *codepage)
{
    QByteArray bytes;
    appendSingleByte(bytes, text, codepage);
    return bytes;
}

bool isSupported(const char *codepage)
{
    return tableFor(codepage, false) != nullptr;
}

} // namespace CodePage
