/*
 * Reads and edits an INI file while keeping its layout: the bytes become a list of classified
 * lines, lookups search that list, and edits change single lines before the list is turned back
 * into bytes. Reads go through a cached copy, which is kept as long as the file's stat data stays
 * the same. Writes read the file again under a lock file, let a callback edit a copy, and replace
 * the file only when the bytes differ. One non-recursive mutex per object guards the cache and the
 * list of unreadable values, so code that holds it must not call a method that locks it too.
 */
#include "IniFile.h"

#include "CodePage.h"
#include "OperationError.h"
#include "ProgramFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtDebug>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// What identifies one version of the file: a write through rename changes the inode,
// an in-place write changes size or mtime.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    // Catches a rewrite that keeps the size and sets mtime back. A chmod moves it as well, so a
    // file that could not be opened is tried again once its permissions change.
    long long ctimeNs = 0;

    bool operator==(const Stamp &) const = default;
};

// Anything but a regular file, a directory for instance, gives the same default stamp as a missing
// file. Two such stamps compare equal, so a file that stays missing is not looked at further.
Stamp stampOf(const QString &path)
{
    Stamp s;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.ctimeNs = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

enum class Kind { Blank, Comment, Section, Key, Other };

// `text` is what gets written back; `name` and `value` are derived from it for lookups. Build
// changed lines with parseLine so that the three stay in step.
struct Line {
    QString text;
    Kind kind = Kind::Other;
    QString name; // section or key name, trimmed
    QString value; // key value, trimmed
};

// The order of the tests decides: "; a=1" is a comment and "[a=b]" a section, although both hold
// an equals sign.
Line parseLine(const QString &text)
{
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (t.startsWith(QLatin1Char(';'))) {
        line.kind = Kind::Comment;
    } else if (t.startsWith(QLatin1Char('['))) {
        line.kind = Kind::Section;
        const qsizetype close = t.indexOf(QLatin1Char(']'));
        // For "[Main] x" the bracket is at 5, so mid(1, 4) gives "Main"; what follows it lives on
        // only in `text`. Without a closing bracket the rest of the line is the name.
        line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    } else if (const qsizetype eq = t.indexOf(QLatin1Char('=')); eq >= 0) {
        line.kind = Kind::Key;
        line.name = t.left(eq).trimmed();
        line.value = t.mid(eq + 1).trimmed();
    }
    return line;
}

// The lines of one file plus what serialize needs to write them back in the same form: encoding,
// byte order mark, line ends. The defaults describe a file that does not exist yet.
struct Doc {
    QList<Line> lines;
    bool utf8 = true;
    bool bom = false;
    bool crlf = true; // new files: CRLF, as the Windows-born programs that share them expect
    bool finalEol = true;
    bool notText = false; // bytes no text file holds
    QByteArray bytes; // as read, to skip writes that change nothing

    // The first match wins, so reads do not see a later section of the same name.
    qsizetype findSection(const QString &section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].kind == Kind::Section
                && lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // A new section with its key lines at the end of the file, a blank line before it.
    void appendSection(const QString &section, const QList<Line> &keyLines)
    {
        if (!lines.isEmpty() && lines.last().kind != Kind::Blank)
            lines.append(parseLine(QString()));
        lines.append(parseLine(QLatin1Char('[') + section + QLatin1Char(']')));
        lines.append(keyLines);
        // Without this, a file that had no final line end would still lack one after the new
        // section, and check() would report it as cut short.
        finalEol = true;
    }

    // One past the last line of the section whose header is at `header`.
    qsizetype sectionEnd(qsizetype header) const
    {
        // Works from any header index, including that of a repeated section. An empty section
        // gives header + 1.
        qsizetype i = header + 1;
        while (i < lines.size() && lines[i].kind != Kind::Section)
            ++i;
        return i;
    }

    qsizetype findKey(const QString &section, const QString &key) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (lines[i].kind == Kind::Key && lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    }

    // Where a new key of the section goes: after its last key or other content, and
    // after comments that follow it directly; before the blank lines (and any comment
    // after them) that lead to the next section.
    qsizetype insertionPoint(qsizetype header) const
    {
        // Example: header at 4, key at 5, comment at 6, blank at 7, comment at 8, next section at
        // 9. `last` stops at 6 because the blank at 7 bars the comment at 8, so the new key goes
        // in at 7.
        const qsizetype end = sectionEnd(header);
        qsizetype last = header;
        bool blankSince = false;
        for (qsizetype i = header + 1; i < end; ++i) {
            switch (lines[i].kind) {
            case Kind::Blank:
                blankSince = true;
                break;
            case Kind::Comment:
                if (!blankSince)
                    last = i;
                break;
            // A key or unknown line after a blank still belongs to the section's content, so
            // comments directly below it count again.
            default:
                last = i;
                blankSince = false;
                break;
            }
        }
        return last + 1;
    }
};

// Binary bytes, not text: a NUL, or control characters that no text file holds (beyond
// tabs, line and page ends and the old end-of-file mark) in more than one byte in a
// hundred, so a stray one in a settings file still reads.
bool looksBinary(const QByteArray &bytes)
{
    qsizetype controls = 0;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == 0)
            return true;
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v' && u != 0x1A)
            ++controls;
    }
    // Integer division sets the limit: 250 bytes allow two control characters, and fewer than 100
    // bytes allow none.
    return controls > bytes.size() / 100;
}

// The bytes are parsed whatever looksBinary says; `notText` only changes what check() reports.
Doc parse(const QByteArray &bytes)
{
    Doc doc;
    doc.bytes = bytes;
    doc.notText = looksBinary(bytes);
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        body.remove(0, 3);
    }
    // Stateless makes a sequence broken off at the end of the input count as an error, instead of
    // being held back for a next call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a proxy that converts when it is turned into a QString, so the type must
    // stay spelled out here: with `auto`, hasError() would be asked before anything was decoded.
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        doc.utf8 = false;
        // The single-byte reading starts again from the whole input, so the three mark bytes are
        // now part of the text and must not count as a mark too.
        doc.bom = false;
        text = CodePage::fromSingleByte(bytes);
    }
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    // The first line end decides for the whole file; text without one keeps the CRLF default.
    if (firstLf >= 0)
        doc.crlf = firstLf > 0 && text.at(firstLf - 1) == QLatin1Char('\r');
    doc.finalEol = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    // The last line end closes a line and does not start another: "a\nb\n" must give two parts,
    // not a third empty one that would grow the file by a line on each write.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // Splitting empty text gives one empty part, which would turn an empty file into one with a
    // blank line.
    if (text.isEmpty() && doc.finalEol)
        return doc;
    const QStringList parts = text.split(QLatin1Char('\n'));
    doc.lines.reserve(parts.size());
    for (QString part : parts) {
        if (part.endsWith(QLatin1Char('\r')))
            part.chop(1);
        doc.lines.append(parseLine(part));
    }
    return doc;
}

// The reverse of parse. Line ends go between lines, and after the last one only if `finalEol` is
// set, so an untouched Doc with uniform line ends can compare equal to the bytes it came from.
QByteArray serialize(const Doc &doc)
{
    const QLatin1StringView eol = doc.crlf ? QLatin1StringView("\r\n") : QLatin1StringView("\n");
    QString text;
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        text += doc.lines[i].text;
        if (i + 1 < doc.lines.size() || doc.finalEol)
            text += eol;
    }
    if (!doc.utf8)
        return CodePage::toSingleByte(text);
    return (doc.bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) + text.toUtf8();
}

// A line break inside a value would make the rest of it a line of its own.
QString singleLine(QString value)
{
    // The pair goes first, so that a CRLF becomes one space and not two.
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// An empty result covers both blank text and text that is no decimal 64-bit number; callers tell
// the two apart by looking at the text.
std::optional<qint64> parseInteger(const QString &value)
{
    const QString t = value.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

} // namespace

// The cache fields are mutable because const reads refresh them. Hold `mutex` around current() and
// for as long as the Doc it returns is in use. resolvePath() needs no lock: of this object's
// fields it reads only `given`, which is set once in the constructor.
struct IniFile::Impl {
    QString given;
    mutable QMutex mutex;
    mutable QString path;
    mutable Stamp stamp;
    mutable Doc doc;
    mutable bool loaded = false;
    mutable bool openFailed = false; // the file is there but could not be opened
    mutable QList<IniFile::UnreadableValue> unreadable;

    // The file's name on disk: the given one, or the same name in another letter case.
    QString resolvePath() const
    {
        // The exact name is preferred; the search runs only when it is absent, and again on each
        // call, so a file that appears later under another spelling can be picked up.
        if (QFileInfo::exists(given))
            return given;
        return ProgramFolder::findPath(given);
    }

    // The file as it is now; re-read when it changed since the last look.
    const Doc &current() const
    {
        const QString now = resolvePath();
        // Taken before the bytes are read, so that the second look after reading can show a change
        // made in between.
        const Stamp s = stampOf(now);
        if (loaded && now == path && s == stamp)
            return doc;
        path = now;
        stamp = s;
        loaded = true;
        openFailed = false;
        if (!s.exists) {
            doc = Doc();
            return doc;
        }
        QFile f(now);
        openFailed = !f.open(QIODevice::ReadOnly);
        doc = openFailed ? Doc() : parse(f.readAll());
        // A file that changed while it was read is read again next time.
        if (!(stampOf(now) == s))
            loaded = false;
        return doc;
    }

    // Once per section and key: the read gave its default.
    void note(const QString &section, const QString &key, const QString &value) const
    {
        // Takes the mutex itself, so callers must have let go of it. The typed reads have, since
        // value() releases it on return.
        QMutexLocker lock(&mutex);
        for (const IniFile::UnreadableValue &u : std::as_const(unreadable)) {
            if (u.section.compare(section, Qt::CaseInsensitive) == 0
                && u.key.compare(key, Qt::CaseInsensitive) == 0)
                return;
        }
        unreadable.append({section, key, value});
        qWarning().noquote() << QStringLiteral(
            "%1: valore non leggibile in [%2] %3 = \"%4\": si usa il valore predefinito")
                                    .arg(resolvePath(), section, key, value);
    }

    // An empty optional means that there is no such key; a key with nothing after the equals sign
    // gives an empty string. The text is copied out while the mutex is held, because the next
    // refresh replaces the Doc.
    std::optional<QString> value(const QString &section, const QString &key) const
    {
        QMutexLocker lock(&mutex);
        const Doc &d = current();
        const qsizetype i = d.findKey(section, key);
        if (i < 0)
            return std::nullopt;
        return d.lines[i].value;
    }

    // Read the file fresh, let `change` edit it, and write it back through a temporary
    // file renamed over it. The lock file keeps two programs from losing each other's
    // change.
    template<typename F> void modify(const char *operation, F change)
    {
        QMutexLocker lock(&mutex);
        const QString target = resolvePath();
        QLockFile fileLock(target + QStringLiteral(".lock"));
        // Must be set before tryLock: a lock file older than ten seconds counts as left behind and
        // may be taken over, while the wait for a live one ends after five.
        fileLock.setStaleLockTime(10000);
        const bool locked = fileLock.tryLock(5000);
        // Drops the cache even if the stamp still matches, so the edit starts from what is on disk
        // now that the wait for the lock is over.
        loaded = false;
        // A copy: `change` must not touch the cached Doc, which would then show an edit that may
        // never reach the disk.
        Doc d = current();
        // Valid only after current(), which sets the stamp.
        const bool existed = stamp.exists;
        if (!change(d))
            return;
        const QByteArray bytes = serialize(d);
        // replaceSection reports a change even when the new keys equal the old ones. Comparing
        // bytes spares that write, and the file keeps its stamp.
        if (existed && bytes == d.bytes)
            return;
        // A lock that another program still holds after the wait does not stop the write; a lock
        // file that cannot be created does. The test stands this late so that calls which change
        // nothing also succeed in a folder without write permission.
        if (!locked && fileLock.error() != QLockFile::LockFailedError)
            throwFailure(QStringLiteral("IniFile"), QLatin1String(operation),
                QStringLiteral("impossibile scrivere il file %1: %2")
                    .arg(target, QStringLiteral("impossibile creare il file di blocco")));
        QSaveFile out(target);
        // The order matters: commit() does the rename and may run only after a complete write. On
        // a failure before that, such as a full disk, the temporary file is dropped and the old
        // file stays as it was.
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            throwFailure(QStringLiteral("IniFile"), QLatin1String(operation),
                QStringLiteral("impossibile scrivere il file %1: %2")
                    .arg(target, out.errorString()));
        // The cached Doc still holds the text from before the edit.
        loaded = false;
    }
};

IniFile::IniFile(const QString &fileName)
    : d(std::make_unique<Impl>())
{
    d->given = ProgramFolder::nativePath(fileName);
}

// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
IniFile::~IniFile() = default;

QString IniFile::fileName() const
{
    return d->resolvePath();
}

// True only for a regular file, so a directory of that name gives false.
bool IniFile::exists() const
{
    return stampOf(d->resolvePath()).exists;
}

// A key that is present but empty gives the empty string; `def` is only for a missing key.
QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    return d->value(section, key).value_or(def);
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const auto v = d->value(section, key);
    if (!v)
        return def;
    const auto n = parseInteger(*v);
    // Parsing in 64 bits lets the range be checked before narrowing: 3000000000 is a valid qint64
    // but no int, so it is noted and gives `def`. An empty value gives `def` without a note.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
        if (!v->isEmpty())
            d->note(section, key, *v);
        return def;
    }
    return static_cast<int>(*n);
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    const auto v = d->value(section, key);
    if (!v)
        return def;
    const auto n = parseInteger(*v);
    if (!n && !v->isEmpty())
        d->note(section, key, *v);
    // Any number but 0 is true, "-1" included. Words such as "true" are no numbers, so they are
    // noted and give `def`.
    return n ? *n != 0 : def;
}

double IniFile::readFloat(const QString &section, const QString &key, double def) const
{
    const auto v = d->value(section, key);
    if (!v)
        return def;
    QString t = v->trimmed();
    // Files written by the Italian Windows programs may hold a decimal comma.
    if (!t.contains(QLatin1Char('.')) && t.count(QLatin1Char(',')) == 1)
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double x = t.toDouble(&ok);
    if (ok && std::isfinite(x))
        return x;
    if (!t.isEmpty())
        d->note(section, key, *v);
    return def;
}

QList<IniFile::UnreadableValue> IniFile::unreadableValues() const
{
    QMutexLocker lock(&d->mutex);
    return d->unreadable;
}

void IniFile::noteUnreadable(const QString &section, const QString &key, const QString &value) const
{
    d->note(section, key, value);
}

IniFile::Check IniFile::check() const
{
    QMutexLocker lock(&d->mutex);
    // Must come before `stamp` and `openFailed` are looked at, because it brings both up to date.
    const Doc &doc = d->current();
    Check c;
    if (!d->stamp.exists)
        return c;
    // Tested before the content, because a file that could not be opened has an empty Doc and
    // would pass for Readable below.
    if (d->openFailed) {
        c.state = State::CannotOpen;
        return c;
    }
    if (doc.notText) {
        c.state = State::NotText;
        return c;
    }
    bool sections = false;
    bool content = false;
    for (const Line &line : doc.lines) {
        sections = sections || line.kind == Kind::Section;
        content = content || line.kind == Kind::Key || line.kind == Kind::Other;
    }
    c.state = content && !sections ? State::NoSections : State::Readable;
    if (!doc.finalEol && !doc.lines.isEmpty()) {
        c.cutShort = true;
        c.lastLine = doc.lines.last().text;
    }
    return c;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString v = singleLine(value);
    d->modify("writeString", [&](Doc &doc) {
        if (const qsizetype i = doc.findKey(section, key); i >= 0) {
            // Stored values are trimmed, so the new one is compared trimmed; an equal value leaves
            // the line as it was, spacing included.
            if (doc.lines[i].value == v.trimmed())
                return false;
            // The key keeps the spelling it has in the file, while spaces around the equals sign
            // go: writing "y" to "Name = x" gives "Name=y".
            doc.lines[i] = parseLine(doc.lines[i].name + QLatin1Char('=') + v);
            return true;
        }
        const Line keyLine = parseLine(key + QLatin1Char('=') + v);
        if (const qsizetype header = doc.findSection(section); header >= 0) {
            doc.lines.insert(doc.insertionPoint(header), keyLine);
            return true;
        }
        doc.appendSection(section, {keyLine});
        return true;
    });
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    // The shortest digits that read back as the same double, so 0.1 is written as "0.1".
    // QString::number uses a decimal point in every locale, as readFloat expects.
    writeString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool IniFile::sectionExists(const QString &section) const
{
    QMutexLocker lock(&d->mutex);
    return d->current().findSection(section) >= 0;
}

// A key with an empty value exists.
bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return d->value(section, key).has_value();
}

QStringList IniFile::sections() const
{
    QMutexLocker lock(&d->mutex);
    QStringList names;
    for (const Line &line : d->current().lines) {
        // Repeated sections are listed once, in the spelling met first.
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

// Looks only in the first section of that name, as findKey does, so each name listed is one that
// readString can find.
QStringList IniFile::keys(const QString &section) const
{
    QMutexLocker lock(&d->mutex);
    const Doc &doc = d->current();
    QStringList names;
    const qsizetype header = doc.findSection(section);
    if (header < 0)
        return names;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line &line = doc.lines[i];
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QStringList IniFile::sectionValues(const QString &section) const
{
    QStringList result;
    // No lock is held here, since keys() and readString() each take the mutex. The lines are
    // rebuilt from trimmed parts, so "A = 1" comes out as "A=1".
    for (const QString &key : keys(section))
        result.append(key + QLatin1Char('=') + readString(section, key));
    return result;
}

void IniFile::eraseSection(const QString &section)
{
    d->modify("eraseSection", [&](Doc &doc) {
        bool changed = false;
        // Searches again after each removal because the indexes have moved. Comments and blank
        // lines up to the next header go with the section. If nothing matched, `changed` stays
        // false and no file is written.
        for (qsizetype header = doc.findSection(section); header >= 0;
             header = doc.findSection(section)) {
            doc.lines.remove(header, doc.sectionEnd(header) - header);
            changed = true;
        }
        return changed;
    });
}

void IniFile::replaceSection(
    const QString &section, const QList<std::pair<QString, QString>> &values)
{
    d->modify("replaceSection", [&](Doc &doc) {
        QList<Line> keyLines;
        for (const auto &[key, value] : values)
            keyLines.append(parseLine(key + QLatin1Char('=') + singleLine(value)));
        const qsizetype header = doc.findSection(section);
        if (header < 0) {
            doc.appendSection(section, keyLines);
            return true;
        }
        // Duplicates after the first section would shadow nothing but confuse readers.
        for (qsizetype dup = doc.sectionEnd(header); dup < doc.lines.size();) {
            if (doc.lines[dup].kind == Kind::Section
                && doc.lines[dup].name.compare(section, Qt::CaseInsensitive) == 0)
                doc.lines.remove(dup, doc.sectionEnd(dup) - dup);
            else
                ++dup;
        }
        qsizetype at = -1;
        for (qsizetype i = doc.sectionEnd(header) - 1; i > header; --i) {
            if (doc.lines[i].kind == Kind::Key || doc.lines[i].kind == Kind::Other) {
                doc.lines.remove(i);
                at = i;
            }
        }
        // The section held only comments and blank lines, or nothing, so the keys go where
        // writeString would put a new one.
        if (at < 0)
            at = doc.insertionPoint(header);
        for (qsizetype i = 0; i < keyLines.size(); ++i)
            doc.lines.insert(at + i, keyLines[i]);
        return true;
    });
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    d->modify("deleteKey", [&](Doc &doc) {
        const qsizetype i = doc.findKey(section, key);
        if (i < 0)
            return false;
        // Removes the line that reads find for this key; comments next to it stay.
        doc.lines.remove(i);
        return true;
    });
}
