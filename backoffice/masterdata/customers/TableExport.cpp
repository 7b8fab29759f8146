/*
 * Turns a dataset and a list of field and caption pairs into a spreadsheet file. Both writers
 * resolve the fields to indexes once, then read the records by number; the workbook gets raw
 * values, while the CSV gets text made by CsvValue.
 */
#include "TableExport.h"

#include "Dataset.h"
#include "OperationError.h"
#include "SpreadsheetWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <stdexcept>

namespace TableExport {

// Any suffix counts, not just the wanted one: "listino" becomes "listino.csv", but "listino.txt"
// stays as it is.
QString WithExtension(const QString &fileName, const QString &extension)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QLatin1Char('.') + extension
                                                  : fileName;
}

void WriteXlsx(const QString &fileName, const QString &sheetName, Dataset &dataset,
    const QList<QPair<QString, QString>> &columns)
{
    QStringList captions;
    QList<int> indexes;
    for (const auto &c : columns) {
        captions << c.second;
        indexes << dataset.fieldIndex(c.first);
    }
    QList<QVariantList> rows;
    rows.reserve(dataset.recordCount());
    // Records are numbered from 1. A field the dataset lacks has a negative index and gives an
    // empty cell, so the later columns stay under their captions.
    for (int r = 1; r <= dataset.recordCount(); ++r) {
        QVariantList row;
        for (int i : std::as_const(indexes))
            row << (i < 0 ? QVariant() : dataset.valueAt(r, i));
        rows << row;
    }
    SpreadsheetWriter::writeXlsx(fileName, sheetName, captions, rows);
}

QString CsvValue(const QVariant &value)
{
    if (value.isNull())
        return {};
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        text = QLocale(QLocale::Italian, QLocale::Italy).toString(value.toDouble(), 'f', 2);
        // The Italian format groups thousands, and the file needs plain digits: 12345.5 is first
        // "12.345,50", then "12345,50".
        text.remove(QLocale(QLocale::Italian, QLocale::Italy).groupSeparator());
        break;
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        break;
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
        break;
    default:
        text = value.toString();
    }
    if (text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"'))
        || text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))) {
        // Inner quotes are doubled before the outer ones are added; the other way round the
        // enclosing quotes would be doubled too. A;"B" becomes "A;""B""".
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        text = QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

void WriteCsv(
    const QString &fileName, Dataset &dataset, const QList<QPair<QString, QString>> &columns)
{
    // QSaveFile writes to a temporary file and replaces the target at commit(), so an exception
    // while reading rows leaves an existing file untouched. A failed write also makes commit()
    // return false, which is why the result is checked there.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw OperationError(QStringLiteral("TableExport.WriteCsv: impossibile scrivere %1: %2")
                                 .arg(fileName, file.errorString()));
    QStringList line;
    for (const auto &c : columns)
        line << CsvValue(c.second);
    QByteArray out("\xEF\xBB\xBF");
    out += line.join(QLatin1Char(';')).toUtf8() + "\r\n";
    QList<int> indexes;
    for (const auto &c : columns)
        indexes << dataset.fieldIndex(c.first);
    for (int r = 1; r <= dataset.recordCount(); ++r) {
        line.clear();
        for (int i : indexes)
            line << (i < 0 ? QString() : CsvValue(dataset.valueAt(r, i)));
        out += line.join(QLatin1Char(';')).toUtf8() + "\r\n";
    }
    file.write(out);
    if (!file.commit())
        throw OperationError(QStringLiteral("TableExport.WriteCsv: impossibile scrivere %1: %2")
                                 .arg(fileName, file.errorString()));
}

} // namespace TableExport
