#pragma once

#include "FormBase.h"

#include <QList>
#include <QString>
#include <QStringList>

// What each tab of the lookup tables form shows: its caption, help topic, catalogue
// table (for the search) and its column of fields, in order, as rows of the form base's
// field tables (FormBase::LayOutColumn lays them out). Pure data, read by TFRM_TABELL1.
namespace Tabell1Tabs {

struct Tab {
    QString caption;
    int helpContext = 0;
    int catalogue = 0; // the table's own catalogue number (0: none)
    QList<FormBase::FormField> fields;
};

const QList<Tab> &tabs();

// The columns of tab n's copy to Excel, in order (empty: the tab has none); a caption
// other than the field's name follows it after a '='.
QStringList excelColumns(int n);

// The print-style flags of a message, in the order the tab shows them, with captions.
const QList<FormBase::FormField> &messageStyles();

} // namespace Tabell1Tabs
