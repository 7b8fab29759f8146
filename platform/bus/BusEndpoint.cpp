/*
 * Turns a window's identity into a socket file name and back, so that a folder listing serves as
 * the directory of windows. The class is escaped until it holds no dot, which lets parse() split
 * the name at dots into exactly four parts. list() passes folder entries through parse(), drops
 * those it refuses, filters by class and sorts the rest.
 */
#include "BusEndpoint.h"

#include <QDir>
#include <algorithm>

namespace {

bool plainChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'
        || c == '-';
}

// For example "My.App" becomes "My%2EApp". The uchar cast keeps bytes above 127 from turning
// negative, which would spoil the two-digit hex form.
QString encodeClass(const QString &className)
{
    QString out;
    for (char c : className.toUtf8()) {
        if (plainChar(c))
            out += QLatin1Char(c);
        else
            out += QLatin1Char('%')
                + QStringLiteral("%1").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

std::optional<QString> decodeClass(const QString &text)
{
    QByteArray bytes;
    const QByteArray in = text.toLatin1();
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '%') {
            // Two characters must follow the percent sign: "%2" is refused, "%20" passes.
            if (i + 2 >= in.size())
                return std::nullopt;
            bool ok = false;
            const int v = in.mid(i + 1, 2).toInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            bytes += char(v);
            i += 2;
        } else if (plainChar(in[i])) {
            bytes += in[i];
        } else {
            return std::nullopt;
        }
    }
    if (bytes.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(bytes);
}

} // namespace

// Class "Main", stamp 1000, pid 255 and seq 1 give "Main.0000000003e8.ff.1".
QString BusEndpoint::fileName(const QString &className, qint64 stamp, qint64 pid, quint32 seq)
{
    // Joined, not arg()-chained: the encoded class may hold "%20" and the like.
    return encodeClass(className) + QLatin1Char('.')
        + QStringLiteral("%1").arg(stamp, 12, 16, QLatin1Char('0')) + QLatin1Char('.')
        + QString::number(pid, 16) + QLatin1Char('.') + QString::number(seq, 16);
}

std::optional<BusEndpoint> BusEndpoint::parse(const QString &folder, const QString &fileName)
{
    const QStringList parts = fileName.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    const auto cls = decodeClass(parts[0]);
    bool okStamp = false, okPid = false, okSeq = false;
    BusEndpoint e;
    e.stamp = parts[1].toLongLong(&okStamp, 16);
    e.pid = parts[2].toLongLong(&okPid, 16);
    e.seq = parts[3].toUInt(&okSeq, 16);
    if (!cls || !okStamp || !okPid || !okSeq || e.pid <= 0)
        return std::nullopt;
    e.className = *cls;
    e.path = folder + QLatin1Char('/') + fileName;
    return e;
}

QList<BusEndpoint> BusEndpoint::list(const QString &folder, const QString &className)
{
    QList<BusEndpoint> out;
    // Sockets only: the message registry and its lock live in the same folder.
    const QStringList names = QDir(folder).entryList(QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const auto e = parse(folder, name);
        if (e && (className.isEmpty() || e->isClass(className)))
            out += *e;
    }
    // Stamps can be equal within a millisecond; pid and then seq settle the order, so the result
    // does not depend on how the folder was listed.
    std::sort(out.begin(), out.end(), [](const BusEndpoint &a, const BusEndpoint &b) {
        if (a.stamp != b.stamp)
            return a.stamp < b.stamp;
        if (a.pid != b.pid)
            return a.pid < b.pid;
        return a.seq < b.seq;
    });
    return out;
}
