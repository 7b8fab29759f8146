/*
 * Names each log after the application plus a suffix and appends lines to it; the file is opened
 * anew for each call and closed on return.
 */
#include "ServerLog.h"

#include "CodePage.h"
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QFile>

namespace ServerLog {

QString path(const QString &suffix)
{
    return ProgramFolder::findFile(
        ProgramFolder::path(), QCoreApplication::applicationName() + suffix);
}

bool append(const QString &suffix, const QStringList &lines)
{
    QFile file(path(suffix));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += CodePage::toSingleByte(line) + "\r\n";
    // The lines go out as one block; fewer bytes taken than given counts as failure.
    return file.write(bytes) == bytes.size();
}

QString dateText(const QDateTime &when)
{
    return when.toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeText(const QDateTime &when)
{
    return when.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace ServerLog
