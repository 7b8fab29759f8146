/*
 * Builds the record layout key by key, keeping m_keys in step with the fields that follow
 * nr_sezione. Once all keys are added, reset() readies the table for loading.
 */
#include "SectionDataset.h"

SectionDataset::SectionDataset(QObject *parent)
    : MemTable(parent)
{
    addField(QStringLiteral("nr_sezione"), FieldKind::Long);
}

void SectionDataset::addKey(const QString &name, KeyKind kind, int tag, int size)
{
    switch (kind) {
    case KeyKind::String:
        addField(name, FieldKind::Alpha, size > 0 ? size : 255);
        break;
    case KeyKind::Integer:
        addField(name, FieldKind::Long);
        break;
    case KeyKind::Boolean:
        addField(name, FieldKind::Logical);
        break;
    }
    m_keys.append({name, kind, tag});
}

int SectionDataset::section()
{
    const Field f = fieldByName(QStringLiteral("nr_sezione"));
    return f.isNull() ? -1 : f.asInteger();
}

void SectionDataset::reset()
{
    // A pending edit is cancelled rather than posted, so emptying the table never triggers the
    // handlers of a post.
    if (!active())
        open();
    else if (isEditing())
        cancel();
    emptyTable();
}

void SectionDataset::postIfEditing()
{
    if (active() && isEditing())
        post();
}
