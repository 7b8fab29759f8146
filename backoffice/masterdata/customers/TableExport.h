#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Dataset;

// The spreadsheet export of a grid: every row of the dataset with the given columns
// (field, caption), as a CSV file that spreadsheet programs open directly: UTF-8 with
// its byte-order mark, ";" between values (the Italian list separator), decimal comma,
// dates dd/mm/yyyy, texts quoted when they hold a separator, a quote or a line break.
namespace TableExport {

// A name without an extension gets "." + extension.
QString WithExtension(const QString &fileName, const QString &extension = QStringLiteral("csv"));
// The same rows and columns as an .xlsx workbook of one sheet (SpreadsheetWriter): the
// captions, then one row per record, numbers and dates as such. Throws
// std::runtime_error (Italian) when the file cannot be written.
void WriteXlsx(const QString &fileName, const QString &sheetName, Dataset &dataset,
    const QList<QPair<QString, QString>> &columns);
// Throws std::runtime_error (Italian, with the system's reason) when the file cannot be
// written; the rows are read from the dataset's first to its last, its position kept.
void WriteCsv(
    const QString &fileName, Dataset &dataset, const QList<QPair<QString, QString>> &columns);
// One value as the file holds it.
QString CsvValue(const QVariant &value);

} // namespace TableExport
