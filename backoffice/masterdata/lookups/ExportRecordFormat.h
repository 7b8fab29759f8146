#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// The fixed-length records of the order-printing program's export files: each field
// written in exactly its width, the fields one after the other. Pure text rules, so
// the layouts are tested without files or tables.
namespace ExportRecordFormat {

enum class ColumnKind {
    Integer, // decimal, zero-padded on the left (more digits when the value needs them)
    String, // left-aligned, padded with blanks and cut to the width
    Float, // sign, width - 4 integer digits, the decimal separator, 2 decimals
    Style, // one byte: the style code when the "S"/"N" flag is set, else a blank
};

struct Column {
    QString field;
    int width = 0;
    ColumnKind kind = ColumnKind::String;
    int styleCode = 0; // Style only: 191 .. 200
};
using Layout = QList<Column>;

QString integer(const QVariant &value, int width);
QString string(const QVariant &value, int width);
QString floating(const QVariant &value, int width, QChar decimalSeparator);
// The character whose Windows-1252 byte is the code when flag is "S", else a blank.
QChar style(const QVariant &flag, int code);

// Sum of the widths: the record length L (a slot is L + 2 bytes with CR LF).
int recordLength(const Layout &layout);
// The record of a row (field names upper case), without line end.
QString build(const Layout &layout, const QVariantMap &row, QChar decimalSeparator);

// The print-style columns of a flag suffix ("ART", "RIEP", "MESS", "VAR"), each with
// its code: compressed normal 191 ... expanded double height and width 198, colour
// 199, black 200. With blackFirst the black flag comes first, then the other nine.
Layout styleColumns(const QString &suffix, bool blackFirst);

} // namespace ExportRecordFormat
