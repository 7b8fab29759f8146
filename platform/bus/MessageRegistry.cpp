/*
 * Gives each message name a number that all programs using the same folder agree on. A lookup
 * tries the cache of this process, then the shared file, and only then picks a free number and
 * appends it. The mutex orders the threads and the lock file orders the programs.
 */
#include "MessageRegistry.h"

#include <QFile>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QSet>

namespace {

QMutex cacheMutex;
QHash<QString, quint32> cache; // folder + '\n' + upper-cased name

} // namespace

quint32 MessageRegistry::derivedNumber(const QString &name)
{
    // FNV-1a over the upper-cased UTF-8 name.
    quint32 h = 2166136261u;
    for (char c : name.toUpper().toUtf8()) {
        h ^= uchar(c);
        h *= 16777619u;
    }
    // The remainder is 0 to 16383, so the result stays in range: a hash of 20000 leaves 3616 and
    // gives 0xCE20.
    return First + h % (Last - First + 1);
}

quint32 MessageRegistry::registerMessage(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return 0;
    const QString key = name.toUpper();
    // The folder is part of the key because each folder has its own registry and may number a name
    // differently.
    const QString cacheKey = folder + QLatin1Char('\n') + key;
    QMutexLocker locker(&cacheMutex);
    if (const auto it = cache.constFind(cacheKey); it != cache.constEnd())
        return *it;

    // Held from reading to appending; otherwise two programs could both see a number as free and
    // give it to different names.
    QLockFile lock(folder + QStringLiteral("/messages.lock"));
    if (!lock.tryLock(5000))
        return 0;

    // One line per name: the number in hex, a blank, the name as first registered.
    QFile file(folder + QStringLiteral("/messages"));
    QHash<QString, quint32> byName;
    QSet<quint32> used;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        const QList<QByteArray> lines = file.readAll().split('\n');
        file.close();
        for (const QByteArray &line : lines) {
            const qsizetype blank = line.indexOf(' ');
            if (blank <= 0)
                continue;
            bool ok = false;
            const quint32 id = line.left(blank).toUInt(&ok, 16);
            const QString lineName = QString::fromUtf8(line.mid(blank + 1)).toUpper();
            if (!ok || id < First || id > Last || lineName.isEmpty())
                continue; // a torn last line of a program that died while writing
            byName.insert(lineName, id);
            used.insert(id);
        }
    }

    // 0 can stand for "not found" because lines with numbers below First were dropped above.
    quint32 id = byName.value(key);
    if (id == 0) {
        id = derivedNumber(key);
        // A clash moves on to the next free number, wrapping from 0xFFFF to 0xC000. The try count
        // ends the search when the whole range is taken.
        for (quint32 tries = 0; used.contains(id); ++tries) {
            if (tries > Last - First)
                return 0;
            id = id == Last ? First : id + 1;
        }
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return 0;
        const QByteArray line = QByteArray::number(id, 16).toUpper() + ' ' + name.toUtf8() + '\n';
        if (file.write(line) != line.size() || !file.flush())
            return 0;
        file.close();
    }
    // Reached only with a number that is in the file, so failures are not cached and the next call
    // tries again.
    cache.insert(cacheKey, id);
    return id;
}
