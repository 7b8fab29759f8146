// Handheld parameters and the menu data exported to the handhelds.
#include "FieldHelpers.h"

using namespace CatalogueFields;

void addHandheldTables(Catalogue &c)
{
    const QStringList palm = {Alias::Palm};
    // Shared key of the article, variant and message tables; numbering by ID_PROGRESSIVO restarts
    // for each ID_PALMARE. A table using it must have both fields, though not side by side:
    // A_PALM_ARTICOLI has CT_TASTO between them.
    const QStringList handheldItem = {"ID_PALMARE", "ID_PROGRESSIVO"};

    c.add({palm, "T_PALM_PARAM",
        {longInt("ID_PALMARE"), alpha("CD_PASSWORD", 5), longInt("CT_CAMERIERE"),
            alpha("CD_LIVELLO", 5), alpha("CD_STORNO", 5), longInt("CD_CON"), longInt("CD_SENZA"),
            longInt("CD_MOLTO"), longInt("CD_POCO"), alpha("CD_IP", 15), longInt("CD_PORTA")},
        {"ID_PALMARE"}, {}});

    // The list type is written out because a bare braced list cannot stand on the left of +. The 9
    // fields here and the 3 of the audit stamp make 12.
    c.add({palm, "A_PALM_ARTICOLI",
        QList<FieldDef> {longInt("ID_PALMARE"), longInt("CT_TASTO"), longInt("ID_PROGRESSIVO"),
            alpha("CT_CODICE", 10), alpha("DD_DESCRIZIONE", 25), alpha("FT_TIPO", 1),
            flag("FL_LIBERA_TAVOLO"), flag("FL_TAVOLO_LIBERO"), flag("FL_ESAURITO")}
            + auditStamp(),
        handheldItem, {indexOn("IDX_TASTO_DESC", {"CT_TASTO", "DD_DESCRIZIONE"})}});

    // One list serves both variants and messages, so a field changed here changes both tables.
    // Descriptions hold 60 characters, against 25 in A_PALM_ARTICOLI.
    const QList<FieldDef> item
        = QList<FieldDef> {longInt("ID_PALMARE"), longInt("ID_PROGRESSIVO"), alpha("CT_CODICE", 10),
              alpha("DD_DESCRIZIONE", 60), alpha("CD_TIPO", 2)}
        + auditStamp();
    c.add({palm, "A_PALM_VARIANTI", item, handheldItem, {indexOn("IDX_DESC", {"DD_DESCRIZIONE"})}});
    c.add({palm, "A_PALM_MESSAGGI", item, handheldItem, {}});

    c.add({palm, "T_PALM_TASTI",
        QList<FieldDef> {
            longInt("ID_PALMARE"), longInt("ID_TASTO"), alpha("CD_SIGLA", 20), alpha("CD_TIPO", 1)}
            + auditStamp(),
        {"ID_PALMARE", "ID_TASTO"}, {}});
    c.add({palm, "T_PALM_SALE",
        QList<FieldDef> {longInt("ID_PALMARE"), longInt("CT_SALA"), alpha("DD_DESCRIZIONE", 60)}
            + auditStamp(),
        {"ID_PALMARE", "CT_SALA"}, {}});
}
