/*
 * Builds the path of a sale's text file and appends fixed-layout records to it. AppendRecords()
 * formats each record through FormatRecord(), which pads whole numbers with zeros and passes
 * amounts to FormatValue(), where they are rounded to cents in integer arithmetic. Failures to
 * read or write the file are raised with throwFailure().
 */
#include "HotelFile.h"

#include "CodePage.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "UIniParams.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int DescriptionWidth = 30;

// "%.Nd": at least N digits, a sign in front of them.
QByteArray zeroPadded(qint64 value, int digits)
{
    // The sign comes on top of the digits: -5 in 4 digits gives "-0005", one byte wider.
    const QByteArray d = QByteArray::number(value < 0 ? -value : value).rightJustified(digits, '0');
    return value < 0 ? '-' + d : d;
}

// |value| in cents, rounded half away from zero on its decimal reading (15
// significant digits), so that 1.995 - stored as 1.99499999... - gives 200 as the
// amount the user typed would.
qint64 roundedCents(double value)
{
    const double a = std::fabs(value);
    if (!std::isfinite(a))
        return 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", a); // d.dddddddddddddde±x
    qint64 digits = 0;
    const char *p = buf;
    for (; *p && *p != 'e'; ++p) {
        // Skips the decimal separator, whichever character the locale prints.
        if (*p >= '0' && *p <= '9')
            digits = digits * 10 + (*p - '0');
    }
    // value = digits * 10^(exponent - 14); cents = digits * 10^(exponent - 12)
    const int shift = std::atoi(p + 1) - 12;
    // From 1e12 up, 15 digits hold no part of a cent. The cap keeps the result within qint64.
    if (shift >= 0) // no fraction left at this size
        return a < 9e16 ? std::llround(a * 100) : qint64(9e16) * 100;
    // The divisor would be at least 10^16 against 15 digits, so the result is below half a cent.
    // 0.005 has shift -15 and still gives 1.
    if (shift < -15)
        return 0;
    qint64 divisor = 1;
    for (int i = 0; i < -shift; ++i)
        divisor *= 10;
    const qint64 cents = digits / divisor;
    return digits % divisor * 2 >= divisor ? cents + 1 : cents;
}

} // namespace

QString HotelFile::FilePath(ProgramIni &ini, int saleNumber)
{
    return FilePath(GetServerPathFileHotel(ini), saleNumber, GetServerEstensioneHotel(ini));
}

QString HotelFile::FilePath(const QString &folder, int saleNumber, const QString &extension)
{
    QString dir = ProgramFolder::nativePath(folder);
    while (dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    // An empty setting would otherwise put the files in the root folder.
    if (dir.isEmpty() && !folder.startsWith(QLatin1Char('/'))
        && !folder.startsWith(QLatin1Char('\\')))
        dir = ProgramFolder::path();
    // dir can be empty here only for a folder that starts with a slash; the added "/" then makes a
    // path in the root.
    return dir + QLatin1Char('/') + QLatin1Char('H') + QString::number(saleNumber)
        + QLatin1Char('.') + extension;
}

int HotelFile::Cliente(ProgramIni &ini, int joinedTable)
{
    return joinedTable == 0 ? GetServerClienteDiretto(ini) : GetServerClienteAlbergo(ini);
}

QByteArray HotelFile::FormatValue(double value, int wholeDigits)
{
    const qint64 total = roundedCents(value);
    QByteArray text;
    // The sign is taken from the rounded amount too, so -0.001 gives "000,00" and -2.5 gives
    // "-002,50" with 3 whole digits.
    if (value < 0 && total != 0)
        text += '-';
    text += zeroPadded(total / 100, wholeDigits);
    text += ',';
    text += zeroPadded(total % 100, 2);
    return text;
}

QByteArray HotelFile::FormatRecord(const HotelRecord &r)
{
    // 76 bytes with the line end while every number fits its width; a longer or negative one is
    // not cut and shifts what follows.
    QByteArray line;
    line += zeroPadded(r.saleNumber, 4);
    line += zeroPadded(r.date.day(), 2) + zeroPadded(r.date.month(), 2)
        + zeroPadded(r.date.year(), 4);
    line += zeroPadded(r.customer, 4);
    line += zeroPadded(r.joinedTable, 4);
    line += zeroPadded(r.article, 4);
    // Converted before the cut, so the width counts bytes of the file; short texts are padded on
    // the left.
    line += CodePage::toSingleByte(r.description)
                .left(DescriptionWidth)
                .rightJustified(DescriptionWidth, ' ');
    line += FormatValue(r.quantity, 3);
    line += FormatValue(r.unitPrice, 4);
    // Multiplies the unrounded values: 3 at 0.335 prints a price of 0,34 and a total of 1,01, not
    // 1,02.
    line += FormatValue(r.quantity * r.unitPrice, 4);
    line += "\r\n";
    return line;
}

void HotelFile::AppendRecords(const QString &path, const QList<HotelRecord> &records)
{
    QByteArray content;
    QFile old(path);
    if (old.exists()) {
        if (!old.open(QIODevice::ReadOnly))
            throwFailure(QStringLiteral("HotelFile"), QStringLiteral("AppendRecords"),
                QStringLiteral("impossibile scrivere il file \"%1\": %2")
                    .arg(path, old.errorString()));
        content = old.readAll();
        old.close();
    }
    for (const HotelRecord &r : records)
        content += FormatRecord(r);

    // QSaveFile replaces the file only at commit(), hence the old content is written again with
    // the new records; a failure before that leaves the old file as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        throwFailure(QStringLiteral("HotelFile"), QStringLiteral("AppendRecords"),
            QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(path, out.errorString()));
    if (out.write(content) != content.size() || !out.commit())
        throwFailure(QStringLiteral("HotelFile"), QStringLiteral("AppendRecords"),
            QStringLiteral("impossibile scrivere il file \"%1\": %2").arg(path, out.errorString()));
}
