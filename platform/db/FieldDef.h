#pragma once

#include "FieldKind.h"

#include <QString>
#include <QStringList>

class Dataset;

enum class FieldRole { Data, Calculated, Lookup };

// One field of a dataset. Calculated fields get their value in the dataset's
// onCalcFields event; look-up fields take resultField of the row of
// lookupDataset whose lookupKeyFields equal this dataset's keyFields.
struct FieldDef {
    QString name;
    FieldKind kind = FieldKind::Alpha;
    int size = 0;
    FieldRole role = FieldRole::Data;
    QStringList keyFields;
    Dataset *lookupDataset = nullptr;
    QStringList lookupKeyFields;
    QString lookupResultField;

    // A field of its name, kind and size, nothing more about it.
    static FieldDef of(
        const QString &name, FieldKind kind, int size = 0, FieldRole role = FieldRole::Data)
    {
        return {name, kind, size, role, {}, nullptr, {}, {}};
    }
};
