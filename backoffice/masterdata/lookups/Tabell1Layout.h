#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What each tab of the lookup tables form shows: its caption, help topic, catalogue
// table (for the search) and fields, in order. Pure data, read by TFRM_TABELL1.
namespace Tabell1Layout {

enum class FieldKind { Edit, Flag, Memo, Amount, Tipologia, Decode, ReadOnly };

struct Field {
    QString name;
    QString caption;
    FieldKind kind = FieldKind::Edit;
    int decode = 0; // Decode: the number n of FIELD_DECOD<n>
    int catalogue = 0; // Decode: the catalogue table describing the code
};

struct Tab {
    QString caption;
    int helpContext = 0;
    int catalogue = 0; // the table's own catalogue number (0: none)
    QList<Field> fields;
};

const QList<Tab> &tabs();

// The columns of tab n's copy to Excel, in order (empty: the tab has none); a caption
// other than the field's name follows it after a '='.
QStringList excelColumns(int n);

// The print-style flags of a message, in the order the tab shows them, with captions.
const QList<Field> &messageStyles();

} // namespace Tabell1Layout
