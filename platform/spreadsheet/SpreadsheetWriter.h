#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table written as a spreadsheet that any office suite opens: an .xlsx workbook of one
// worksheet, a header row of captions, then one row per record. Numbers are number cells,
// dates and times date cells (dd/mm/yyyy, hh:mm), everything else text; a null value
// leaves its cell empty. The file is replaced only once it is written whole.
namespace SpreadsheetWriter {

// The sheet's name as the format allows it: at most 31 characters, none of []:*?/\ .
QString sheetName(const QString &name);

// Throws std::runtime_error (Italian message) when the file cannot be written.
void writeXlsx(const QString &fileName, const QString &sheetName, const QStringList &captions,
    const QList<QVariantList> &rows);

} // namespace SpreadsheetWriter
