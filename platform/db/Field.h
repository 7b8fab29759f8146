#pragma once

#include "FieldDef.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

class Dataset;

// A handle on one field of a dataset's current record (or of its edit, key
// or calculation buffer, by the dataset's state). Cheap to copy; valid while
// the dataset keeps its fields (until it is closed).
class Field {
public:
    Field(Dataset *dataset, int index);

    QString name() const;
    FieldKind kind() const;
    int size() const;
    FieldRole role() const;
    int index() const { return m_index; }

    bool isNull() const;
    QVariant value() const;
    // Converted to the field's kind: Alpha text is cut to the field's size,
    // empty text in a non-text field gives null. Throws DbError outside the
    // edit, insert, set-key and calculation states.
    void setValue(const QVariant &value);
    void clear();

    // Null reads as "", 0, false, an invalid date. asString() writes dates as
    // dd/MM/yyyy and timestamps as dd/MM/yyyy HH:mm:ss, the Italian way.
    QString asString() const;
    int asInteger() const;
    double asFloat() const;
    bool asBoolean() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    QByteArray asBytes() const;

private:
    Dataset *m_dataset;
    int m_index;
};
