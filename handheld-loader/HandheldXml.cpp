/*
 * Collects records in memory and writes them as one XML document for the handheld. addRecord()
 * only stores the values; they become text in toBytes(), through XmlFieldText() by kind, and
 * save() puts the bytes in a file. Changing the text of a kind therefore changes each field of
 * that kind.
 */
#include "HandheldXml.h"

#include "OperationError.h"

#include <QDateTime>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <stdexcept>

// The order of the replacements shapes the result: A<B becomes A&lt;B, then the ampersand is
// replaced too, giving 'A&amp;lt;B'. A quote, replaced later, stays &quot;.
QString EscapeXmlText(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString result = text;
    static const QString special = QStringLiteral("<>&\"'");
    if (std::any_of(result.cbegin(), result.cend(), [](QChar c) { return special.contains(c); })) {
        result.replace(QLatin1Char('<'), QLatin1String("&lt;"));
        result.replace(QLatin1Char('>'), QLatin1String("&gt;"));
        result.replace(QLatin1Char('&'), QLatin1String("&amp;"));
        result.replace(QLatin1Char('"'), QLatin1String("&quot;"));
        result.replace(QLatin1Char('\''), QLatin1String("&apos;"));
    }
    return QLatin1Char('\'') + result + QLatin1Char('\'');
}

QString XmlFieldText(FieldKind kind, const QVariant &value)
{
    switch (kind) {
    case FieldKind::Date:
    case FieldKind::Time:
    case FieldKind::Timestamp: {
        // A date-time of 0 (also an empty field) is 30/12/1899, midnight.
        QDateTime when(QDate(1899, 12, 30), QTime(0, 0));
        // Pure dates and times are completed by hand: a time of 9:05 gives "30/12/1899 9:05:00",
        // the hour without a leading zero.
        if (value.typeId() == QMetaType::QDate && value.toDate().isValid())
            when = QDateTime(value.toDate(), QTime(0, 0));
        else if (value.typeId() == QMetaType::QTime && value.toTime().isValid())
            when = QDateTime(QDate(1899, 12, 30), value.toTime());
        else if (value.toDateTime().isValid())
            when = value.toDateTime();
        return when.toString(QStringLiteral("dd/MM/yyyy H:mm:ss"));
    }
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
        return value.isNull() ? QStringLiteral("0") : QString::number(value.toLongLong());
    case FieldKind::Alpha:
    case FieldKind::Memo:
        // Upper-casing comes first; done afterwards it would turn &lt; into &LT;.
        return EscapeXmlText(value.toString().toUpper());
    case FieldKind::Number:
    case FieldKind::Money:
        if (value.isNull())
            return {};
        // Up to 15 significant digits without trailing zeros: 12.50 gives "12,5". A null gives an
        // empty text, unlike the "0" of integers.
        return QString::number(value.toDouble(), 'g', 15)
            .replace(QLatin1Char('.'), QLatin1Char(','));
    case FieldKind::Logical:
        if (value.isNull())
            return {};
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Blob:
        return {};
    }
    return value.toString();
}

HandheldXmlDocument::HandheldXmlDocument(const QString &listName)
    : m_listName(listName)
{
}

void HandheldXmlDocument::addRecord(const QString &recordName, const QList<XmlField> &fields)
{
    m_records.append({recordName, fields});
}

QByteArray HandheldXmlDocument::toBytes() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement(m_listName);
    for (const Record &record : m_records) {
        writer.writeStartElement(record.name);
        for (const XmlField &field : record.fields)
            writer.writeTextElement(field.label, XmlFieldText(field.kind, field.value));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

void HandheldXmlDocument::save(const QString &fileName) const
{
    // QSaveFile replaces the target only at commit(), so a failure in any of the three steps
    // leaves an earlier file untouched.
    const QByteArray bytes = toBytes();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw OperationError(QStringLiteral("HandheldXmlDocument.save: impossibile scrivere %1: %2")
                                 .arg(fileName, file.errorString()));
}
