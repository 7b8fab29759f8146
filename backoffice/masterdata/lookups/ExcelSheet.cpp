/*
 * Turns captions and rows into an XML Spreadsheet text and, on request, stores it in a file.
 * build() writes the nested elements in order through one stream writer, with cell() choosing the
 * type of each value; write() calls build() and then puts the bytes on disk.
 */
#include "ExcelSheet.h"

#include "OperationError.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamWriter>
#include <stdexcept>

namespace ExcelSheet {

namespace {
// A null number counts as text, so it gives an empty cell and not a 0.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return !v.isNull();
    default:
        return false;
    }
}

void cell(QXmlStreamWriter &x, const QVariant &v)
{
    x.writeStartElement(QStringLiteral("Cell"));
    x.writeStartElement(QStringLiteral("Data"));
    x.writeAttribute(QStringLiteral("ss:Type"),
        isNumber(v) ? QStringLiteral("Number") : QStringLiteral("String"));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as 0.3. Longer whole
    // numbers are rounded to fifteen digits.
    x.writeCharacters(isNumber(v) ? QString::number(v.toDouble(), 'g', 15) : v.toString());
    x.writeEndElement();
    x.writeEndElement();
}
} // namespace

QByteArray build(
    const QString &sheetName, const QStringList &captions, const QList<QVariantList> &rows)
{
    QByteArray out;
    QXmlStreamWriter x(&out);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    // This instruction lets Windows hand an .xml file to Excel.
    x.writeProcessingInstruction(
        QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    x.writeStartElement(QStringLiteral("Workbook"));
    x.writeDefaultNamespace(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"));
    // The same namespace is bound twice because a default namespace does not cover attributes:
    // ss:Type and ss:Name need the prefix.
    x.writeNamespace(
        QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"), QStringLiteral("ss"));
    x.writeStartElement(QStringLiteral("Worksheet"));
    // Excel accepts at most 31 characters in a sheet name.
    x.writeAttribute(QStringLiteral("ss:Name"), sheetName.left(31));
    x.writeStartElement(QStringLiteral("Table"));
    x.writeStartElement(QStringLiteral("Row"));
    for (const QString &c : captions)
        cell(x, c);
    x.writeEndElement();
    for (const QVariantList &r : rows) {
        x.writeStartElement(QStringLiteral("Row"));
        for (const QVariant &v : r)
            cell(x, v);
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();
    return out;
}

void write(const QString &fileName, const QString &sheetName, const QStringList &captions,
    const QList<QVariantList> &rows)
{
    QFile f(fileName);
    // Built before the file is opened, since opening truncates what was there.
    const QByteArray bytes = build(sheetName, captions, rows);
    // A short write counts as a failure, just as a failed open does.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        throw OperationError(QStringLiteral("Impossibile scrivere il file %1 (%2). Errore in "
                                            "ExcelSheet.write()")
                                 .arg(QDir::toNativeSeparators(fileName), f.errorString()));
    }
}

} // namespace ExcelSheet
