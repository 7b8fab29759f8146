#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table copied to a spreadsheet file that Excel opens: the XML Spreadsheet format
// (one worksheet, a header row of captions, then one row per record; numbers as
// numbers, everything else as text). Throws std::runtime_error (Italian message) when
// the file cannot be written.
namespace ExcelSheet {

QByteArray build(
    const QString &sheetName, const QStringList &captions, const QList<QVariantList> &rows);
void write(const QString &fileName, const QString &sheetName, const QStringList &captions,
    const QList<QVariantList> &rows);

} // namespace ExcelSheet
