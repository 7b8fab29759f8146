/*
 * Finds running programs by reading /proc, one numbered folder per process. Both searches walk the
 * folders through forEachProcess, which asks namesOf for each process and stops once the visitor
 * returns true.
 */
#include "RunningProcesses.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A process may vanish between the listing and the read; the empty result then counts as no data.
QByteArray readSmallFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

template<typename F> void forEachProcess(F visit)
{
    const QString own = QString::number(QCoreApplication::applicationPid());
    const QStringList entries
        = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric || entry == own)
            continue;
        if (visit(RunningProcesses::namesOf(entry.toLongLong())))
            return;
    }
}

} // namespace

namespace RunningProcesses {

QStringList namesOf(qint64 pid)
{
    const QString procFolder = QStringLiteral("/proc/%1").arg(pid);
    QStringList result;
    const QByteArray stat = readSmallFile(procFolder + QStringLiteral("/stat"));
    // The line reads like "42 (name) S ...". The name may itself contain a parenthesis, so the
    // last one is taken, and the state letter stands two places after it.
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0 || close + 2 >= stat.size() || stat.at(close + 2) == 'Z')
        return result;
    const QByteArray comm = readSmallFile(procFolder + QStringLiteral("/comm")).trimmed();
    if (!comm.isEmpty())
        result << QString::fromLocal8Bit(comm);
    const QByteArray cmdline = readSmallFile(procFolder + QStringLiteral("/cmdline"));
    // Arguments are separated by zero bytes, so the first one ends at the first zero.
    const QByteArray first = cmdline.left(cmdline.indexOf('\0'));
    if (!first.isEmpty()) {
        // A script's first argument is usually its interpreter; the script's own name then comes
        // from comm.
        const QString name = QFileInfo(QString::fromLocal8Bit(first)).fileName();
        if (!name.isEmpty() && !result.contains(name))
            result << name;
    }
    return result;
}

bool isRunning(const QString &executableName)
{
    if (executableName.isEmpty())
        return false;
    bool found = false;
    forEachProcess([&](const QStringList &names) {
        found = names.contains(executableName, Qt::CaseInsensitive);
        return found;
    });
    return found;
}

QStringList names()
{
    QStringList all;
    forEachProcess([&](const QStringList &names) {
        all << names;
        return false;
    });
    return all;
}

} // namespace RunningProcesses
