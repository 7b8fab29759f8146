// The touch keyboard layout: groups, their buttons, layout parameters and keypad keys.
#include "FieldHelpers.h"

using namespace CatalogueFields;

// Adds the touch keyboard's tables to the catalogue, each as one entry giving database, name,
// columns, key and indexes; buttons refer to their group by value, through CA_GRUPPO.
void addTouchLayoutTables(Catalogue &c)
{
    const QStringList tap = {Alias::Tap};

    // The sort position is kept out of the key, so groups can be reordered without touching the
    // CA_GRUPPO of their buttons.
    c.add({tap, "A_GRUPPI",
        {longInt("ID_CODICE"), memo("DD_DESCRIZIONE", 80), longInt("CD_ORDINAMENTO"),
            longInt("CD_COLORE"), blob("BL_PICTURE"), longInt("CT_LISTINO")},
        {"ID_CODICE"}, {indexOn("CD_ORDINAMENTO", {"CD_ORDINAMENTO"})}});

    // A button is identified by its group and its number within the group.
    c.add({tap, "A_ELEMENTI",
        {longInt("CA_GRUPPO"), longInt("ID_CODICE"), alpha("ID_CODELEM", 10),
            longInt("CD_ORDINAMENTO"), longInt("CT_CATEGORIA"), longInt("CD_COLORE"),
            flag("FL_PALMARE")},
        {"CA_GRUPPO", "ID_CODICE"},
        {indexOn("GRUPPO_ORDINAMENTO", {"CA_GRUPPO", "CD_ORDINAMENTO"})}});

    // Keyed by ID_CODICE, so the table has room for more than one set of parameters.
    c.add({tap, "Z_PARAMS",
        {longInt("ID_CODICE"), alpha("DD_DESCRIZIONE", 50), longInt("NR_BTN_GRUPPO_H"),
            longInt("NR_BTN_GRUPPO_W"), longInt("NR_BTN_ELEM_H"), longInt("NR_BTN_ELEM_W"),
            alpha("DD_NAME_FONT_GRUPPO", 30), longInt("NR_SIZE_FONT_GRUPPO"),
            alpha("DD_NAME_FONT_ELEM", 30), longInt("NR_SIZE_FONT_ELEM")},
        {"ID_CODICE"}, {}});

    // TASTI is one character wide: a key can hold "7" but not "00".
    c.add({tap, "A_TASTI", {longInt("IDTASTO"), alpha("TASTI", 1), flag("FL_PALMARE")}, {"IDTASTO"},
        {}});
}
