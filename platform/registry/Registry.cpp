/*
 * Keeps registry-like keys and typed values in an INI file, one file in the machine folder and one
 * in the user folder. A key path is a section name, and each value is text with a type prefix,
 * such as int:5. The typed readers go through raw(), which gives nothing for a missing value or
 * another type, and the typed writers go through writeRaw(), which creates the folder first.
 * Folder overrides and the product key are shared by the whole process under one mutex.
 */
#include "Registry.h"

#include "DelphiDateTime.h"
#include "IniFile.h"
#include "OperationError.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QMutex>
#include <QStandardPaths>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

const QString kFileName = QStringLiteral("Registro.ini");
const QString kSettingsSection = QStringLiteral("Impostazioni");
const QString kProductKeySetting = QStringLiteral("ChiaveProdotto");

// Guards the three strings below. It is not recursive, so no function may call another that locks
// it while holding it.
QMutex g_mutex;
QString g_machineFolder;
QString g_userFolder;
QString g_productKey;

QString withoutTrailingSlash(QString folder)
{
    folder = ProgramFolder::nativePath(folder);
    // A lone "/" is kept, since it is the root folder.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The folders set by the tests: the one of a kind (machine or user), none when empty.
void setFolder(QString &stored, const QString &folder)
{
    QMutexLocker lock(&g_mutex);
    stored = folder.isEmpty() ? QString() : withoutTrailingSlash(folder);
}

QString folderSet(const QString &stored)
{
    // The copy is made while the lock is held, so the caller's string is unaffected by a later
    // change.
    QMutexLocker lock(&g_mutex);
    return stored;
}

// Strings are quoted so that blanks at either end survive, and line breaks are
// escaped so that a value stays on its line.
QString quote(const QString &value)
{
    QString out;
    out.reserve(value.size() + 2);
    out += QLatin1Char('"');
    // A quote inside the value needs no escape, because unquote() removes only the first and the
    // last character.
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

std::optional<QString> unquote(const QString &text)
{
    // Text without both quotes is not a valid string value; the size check stops a single quote
    // from counting as both.
    if (text.size() < 2 || !text.startsWith(QLatin1Char('"')) || !text.endsWith(QLatin1Char('"')))
        return std::nullopt;
    QString out;
    for (qsizetype i = 1; i < text.size() - 1; ++i) {
        const QChar c = text.at(i);
        // A backslash right before the closing quote has nothing to escape and is kept as it is.
        if (c != QLatin1Char('\\') || i + 1 >= text.size() - 1) {
            out += c;
            continue;
        }
        // Steps over the escaped character, so a doubled backslash gives one and is not read as
        // the start of another escape. An unknown escape gives the character itself.
        const QChar e = text.at(++i);
        out += e == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
            : e == QLatin1Char('r')  ? QChar(QLatin1Char('\r'))
                                     : e;
    }
    return out;
}

} // namespace

// The folder is settled here: a later setMachineFolder or setUserFolder affects only objects
// created afterwards.
Registry::Registry(Scope scope)
    : m_folder(scope == Scope::Machine ? machineFolder() : userFolder())
    , m_file(std::make_unique<IniFile>(m_folder + QLatin1Char('/') + kFileName))
{
}

Registry::~Registry() = default;

void Registry::setMachineFolder(const QString &folder)
{
    setFolder(g_machineFolder, folder);
}

QString Registry::machineFolder()
{
    if (const QString set = folderSet(g_machineFolder); !set.isEmpty())
        return set;
    return ProgramFolder::pathWithSlash() + QStringLiteral("registry");
}

void Registry::setUserFolder(const QString &folder)
{
    setFolder(g_userFolder, folder);
}

QString Registry::userFolder()
{
    if (const QString set = folderSet(g_userFolder); !set.isEmpty())
        return set;
    // The last part of the product key names the folder: Software\Bar gives Bar. The names "." and
    // ".." would point at another folder, so the default is used for them.
    QString product = productKey().section(QLatin1Char('\\'), -1);
    if (product.isEmpty() || product == QLatin1String(".") || product == QLatin1String(".."))
        product = defaultProductKey().section(QLatin1Char('\\'), -1);
    // A slash would make nested folders, so A/B becomes A_B.
    product.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QLatin1Char('/') + product;
}

void Registry::setProductKey(const QString &keyPath)
{
    // An empty path clears the override, and productKey() then reads the file again.
    QMutexLocker lock(&g_mutex);
    g_productKey = normalizeKey(keyPath);
}

QString Registry::productKey()
{
    {
        // The lock ends with this block because machineFolder() below takes the same mutex and
        // would otherwise deadlock.
        QMutexLocker lock(&g_mutex);
        if (!g_productKey.isEmpty())
            return g_productKey;
    }
    const IniFile settings(machineFolder() + QLatin1Char('/') + kFileName);
    // This setting is plain text without the type prefix and quotes that registry values carry.
    const QString key = normalizeKey(settings.readString(kSettingsSection, kProductKeySetting));
    return key.isEmpty() ? defaultProductKey() : key;
}

QString Registry::defaultProductKey()
{
    return QStringLiteral("Software\\Cuvomat");
}

QString Registry::normalizeKey(const QString &keyPath)
{
    QStringList parts = keyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (QString &part : parts)
        part = part.trimmed();
    // Parts of blanks alone become empty only after trimming, so the split has not dropped them.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\\'));
}

QString Registry::fileName() const
{
    return m_file->fileName();
}

bool Registry::keyExists(const QString &key) const
{
    return m_file->sectionExists(normalizeKey(key));
}

bool Registry::valueExists(const QString &key, const QString &name) const
{
    return m_file->valueExists(normalizeKey(key), name);
}

QStringList Registry::valueNames(const QString &key) const
{
    return m_file->keys(normalizeKey(key));
}

QStringList Registry::subKeys(const QString &key) const
{
    const QString parent = normalizeKey(key);
    // The closing backslash keeps Software\Barista from counting as a child of Software\Bar.
    const QString prefix = parent.isEmpty() ? QString() : parent + QLatin1Char('\\');
    QStringList names;
    for (const QString &section : m_file->sections()) {
        const QString path = normalizeKey(section);
        if (path.size() <= prefix.size() || !path.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // Only the next part of the path is taken: under Software\Bar, the section
        // Software\Bar\Video\Colori gives Video, even if Video has no section of its own.
        const QString child = path.mid(prefix.size()).section(QLatin1Char('\\'), 0, 0);
        if (!names.contains(child, Qt::CaseInsensitive))
            names.append(child);
    }
    return names;
}

std::optional<QString> Registry::raw(
    const QString &key, const QString &name, QLatin1StringView type) const
{
    const QString k = normalizeKey(key);
    if (!m_file->valueExists(k, name))
        return std::nullopt;
    const QString text = m_file->readString(k, name);
    // The first colon ends the type; later ones belong to the value.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0 || QStringView(text).left(colon) != type)
        return std::nullopt;
    return text.mid(colon + 1);
}

std::optional<QString> Registry::readString(const QString &key, const QString &name) const
{
    const auto text = raw(key, name, QLatin1StringView("sz"));
    return text ? unquote(*text) : std::nullopt;
}

namespace {

// The number a value's text holds; none without the value or when the text is no number.
template<class T, class Parse>
std::optional<T> numberOf(const std::optional<QString> &text, Parse parse)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const T n = parse(*text, &ok);
    return ok ? std::optional<T>(n) : std::nullopt;
}

} // namespace

std::optional<int> Registry::readInteger(const QString &key, const QString &name) const
{
    // Text beyond the range of int, such as 3000000000, fails to parse and counts as no value.
    return numberOf<int>(raw(key, name, QLatin1StringView("int")),
        [](const QString &text, bool *ok) { return text.toInt(ok); });
}

std::optional<double> Registry::readFloat(const QString &key, const QString &name) const
{
    const auto x = numberOf<double>(raw(key, name, QLatin1StringView("float")),
        [](const QString &text, bool *ok) { return text.toDouble(ok); });
    // Text such as "inf" or "nan" parses as a double but is not accepted as a stored number.
    return x && std::isfinite(*x) ? x : std::nullopt;
}

std::optional<QDateTime> Registry::readDateTime(const QString &key, const QString &name) const
{
    const auto days = readFloat(key, name);
    if (!days)
        return std::nullopt;
    // A stored 0 gives an invalid date-time inside the optional, which differs from the empty
    // optional of a missing value.
    return DelphiDateTime::toDateTime(*days);
}

std::optional<QByteArray> Registry::readBinary(const QString &key, const QString &name) const
{
    const auto text = raw(key, name, QLatin1StringView("hex"));
    if (!text)
        return std::nullopt;
    const QByteArray hex = text->toLatin1();
    const auto decoded = QByteArray::fromHex(hex);
    // fromHex skips what is not hex: refuse such text instead of reading garbage.
    if (decoded.toHex() != hex.toLower())
        return std::nullopt;
    return decoded;
}

void Registry::writeRaw(const QString &key, const QString &name, const QString &text)
{
    const QString k = normalizeKey(key);
    if (k.isEmpty())
        throw OperationError(QStringLiteral("Registry.write: chiave vuota"));
    // mkpath also succeeds when the folder exists. Only writing creates it; reading leaves the
    // disk as it is.
    if (!QDir().mkpath(m_folder))
        throw OperationError(
            QStringLiteral("Registry.write: impossibile creare la cartella %1").arg(m_folder));
    m_file->writeString(k, name, text);
}

void Registry::writeString(const QString &key, const QString &name, const QString &value)
{
    writeRaw(key, name, QStringLiteral("sz:") + quote(value));
}

void Registry::writeInteger(const QString &key, const QString &name, int value)
{
    writeRaw(key, name, QStringLiteral("int:") + QString::number(value));
}

void Registry::writeFloat(const QString &key, const QString &name, double value)
{
    // Writes the fewest digits that read back as the same double, so date-times lose nothing in
    // the text.
    writeRaw(key, name,
        QStringLiteral("float:") + QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void Registry::writeDateTime(const QString &key, const QString &name, const QDateTime &value)
{
    // An invalid date-time is stored as 0 and the value stays in the file; deleteValue() removes
    // it.
    writeFloat(key, name, DelphiDateTime::fromDateTime(value));
}

void Registry::writeBinary(const QString &key, const QString &name, const QByteArray &value)
{
    writeRaw(key, name, QStringLiteral("hex:") + QString::fromLatin1(value.toHex()));
}

void Registry::deleteValue(const QString &key, const QString &name)
{
    m_file->deleteKey(normalizeKey(key), name);
}

void Registry::deleteKey(const QString &key)
{
    const QString k = normalizeKey(key);
    // An empty key deletes nothing, whereas writeRaw() throws for one.
    if (k.isEmpty())
        return;
    // Subkeys go along with the key, while a sibling that merely begins with the same letters
    // stays. The section is erased under its spelling in the file, not the normalized one.
    const QString prefix = k + QLatin1Char('\\');
    for (const QString &section : m_file->sections()) {
        const QString path = normalizeKey(section);
        if (path.compare(k, Qt::CaseInsensitive) == 0
            || path.startsWith(prefix, Qt::CaseInsensitive))
            m_file->eraseSection(section);
    }
}
