#pragma once

#include "FieldKind.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// The handheld's XML data files: a root element named after the list, one element
// per record, one child element per field named by its label and holding the
// field's text. The handheld's order program reads them as they are, so the text of
// each field follows its kind exactly:
//  - dates and times: "dd/mm/yyyy h:nn:ss";
//  - short and long integers: the number, "0" when null;
//  - text and memo: upper-cased, then EscapeXmlText (quoted);
//  - anything else: its plain text (a decimal comma in numbers).
// Documents are UTF-8 with an XML declaration and no indentation.

// Quotes a text for the handheld: empty stays empty; otherwise the characters
// < > & " ' become entities (the ampersands of the first two replacements are
// replaced again) and the result is put between apostrophes. The writer escapes the
// text once more when it saves the document, as the handheld expects.
QString EscapeXmlText(const QString &text);

struct XmlField {
    QString label;
    FieldKind kind = FieldKind::Alpha;
    QVariant value;
};

QString XmlFieldText(FieldKind kind, const QVariant &value);

class HandheldXmlDocument {
public:
    explicit HandheldXmlDocument(const QString &listName);

    void addRecord(const QString &recordName, const QList<XmlField> &fields);
    int recordCount() const { return int(m_records.size()); }

    QByteArray toBytes() const;
    // Written whole or not at all. Throws std::runtime_error when it cannot be written.
    void save(const QString &fileName) const;

private:
    struct Record {
        QString name;
        QList<XmlField> fields;
    };
    QString m_listName;
    QList<Record> m_records;
};
