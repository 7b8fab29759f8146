/*
 * Turns a configured printer name into a kind and a location, and checks that location on disk.
 * parse() tries the narrow forms first and the queue name last, and the first form that fits
 * decides.
 */
#include "RawPrinterTarget.h"

#include "ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool validQueueName(const QString &queue)
{
    // The name becomes an argument of the spooler command, where a leading '-' could pass for an
    // option.
    if (queue.isEmpty() || queue.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar c : queue) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString filePath(const QString &path)
{
    const QString native = ProgramFolder::nativePath(path);
    if (QDir::isAbsolutePath(native))
        return QDir::cleanPath(native);
    return QDir::cleanPath(QDir(ProgramFolder::path()).filePath(native));
}

} // namespace

RawPrinterTarget RawPrinterTarget::parse(const QString &configured)
{
    RawPrinterTarget t;
    // Kept untrimmed and set before the first return, so even an unusable target carries its name.
    t.name = configured;
    const QString name = configured.trimmed();
    if (name.isEmpty())
        return t;

    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QString path = name.mid(5).trimmed();
        if (!path.isEmpty()) {
            t.kind = Kind::File;
            t.location = filePath(path);
        }
        // Returns even without a path: "file:" alone stays None and is not tried as a queue.
        return t;
    }
    if (name.startsWith(QLatin1String("lp:"), Qt::CaseInsensitive)) {
        const QString queue = name.mid(3).trimmed();
        if (validQueueName(queue)) {
            t.kind = Kind::Queue;
            t.location = queue;
        }
        return t;
    }
    // Accepts 1 to 999 without leading zeros; "COM0" goes on to the forms below and ends as a
    // queue name.
    static const QRegularExpression com(
        QStringLiteral("^COM([1-9][0-9]{0,2}):?$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(name);
    if (m.hasMatch()) {
        t.kind = Kind::SerialPort;
        // Windows counts from 1 and ttyS from 0, so COM3 is /dev/ttyS2.
        t.location = QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
        return t;
    }
    const QString native = ProgramFolder::nativePath(name);
    // Must precede the absolute path test, or a device would become a File, which is created when
    // missing.
    if (native.startsWith(QLatin1String("/dev/"))) {
        t.kind = Kind::Device;
        t.location = QDir::cleanPath(native);
        return t;
    }
    if (QDir::isAbsolutePath(native)) {
        t.kind = Kind::File;
        t.location = QDir::cleanPath(native);
        return t;
    }
    if (validQueueName(name)) {
        t.kind = Kind::Queue;
        t.location = name;
    }
    return t;
}

bool RawPrinterTarget::isInstalled() const
{
    switch (kind) {
    case Kind::None:
        return false;
    case Kind::Device:
    case Kind::SerialPort:
        return QFileInfo::exists(location);
    case Kind::File:
    case Kind::Queue:
        return true;
    }
    return false;
}

bool RawPrinterTarget::acceptsRawData() const
{
    switch (kind) {
    case Kind::None:
        return false;
    case Kind::File:
    case Kind::Device:
    case Kind::SerialPort:
        // A path that does not exist is no folder, so it passes here.
        return !QFileInfo(location).isDir();
    case Kind::Queue:
        return true;
    }
    return false;
}
