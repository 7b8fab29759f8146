/*
 * Holds the naming and file rules of the exchange folder: where requests and answers lie, what
 * they are called, and how they are written, read and taken apart. The functions share no state;
 * writer and reader agree only through these names and the two-part message text.
 */
#include "FiscalExchange.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>

namespace FiscalExchange {

QString inFolder(const QString &root)
{
    return QDir(root).filePath(QStringLiteral("IN"));
}

QString outFolder(const QString &root, const QString &client)
{
    return QDir(root).filePath(QStringLiteral("OUT/") + client);
}

QString requestName(const QString &client, qint64 seq)
{
    // Zero padding to ten digits makes name order the same as number order: client c7x1f with 42
    // gives "req-c7x1f-0000000042.txt".
    return QStringLiteral("req-%1-%2.txt").arg(client).arg(seq, 10, 10, QLatin1Char('0'));
}

bool parseRequestName(const QString &fileName, QString &client, qint64 &seq)
{
    // The client part takes letters and digits only, since the hyphen separates the parts. On a
    // mismatch both output arguments stay untouched.
    static const QRegularExpression re(QStringLiteral("^req-([A-Za-z0-9]+)-([0-9]+)\\.txt$"));
    const auto m = re.match(fileName);
    if (!m.hasMatch())
        return false;
    client = m.captured(1);
    seq = m.captured(2).toLongLong();
    return true;
}

QString answerName(qint64 seq)
{
    return QStringLiteral("ans-%1.txt").arg(seq, 10, 10, QLatin1Char('0'));
}

QString notificationName(qint64 seq)
{
    return QStringLiteral("ntf-%1.txt").arg(seq, 10, 10, QLatin1Char('0'));
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // The temporary file lies in the same folder, so the rename stays within one file system, and
    // its ending keeps it out of the ".txt" patterns.
    const QString tmp = path + QStringLiteral(".part");
    QFile f(tmp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (f.write(bytes) != bytes.size()) {
        f.remove();
        return false;
    }
    f.close();
    // One rename puts the new file in the place of the old one: a reader finds the one or
    // the other whole, never no file (a journal read then would be empty).
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

QByteArray readFile(const QString &path, bool *ok)
{
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

void split(const QString &text, QString &head, QString &body)
{
    // "0\nabc" gives head "0" and body "abc"; without a newline the whole text is the head.
    const qsizetype nl = text.indexOf(QLatin1Char('\n'));
    head = nl < 0 ? text : text.left(nl);
    body = nl < 0 ? QString() : text.mid(nl + 1);
}

} // namespace FiscalExchange
