// The warehouse database's tables that the stock refresh reads; kept by the
// warehouse program, so only the fields read here are described.
#include "FieldHelpers.h"

using namespace CatalogueFields;

void addWarehouseTables(Catalogue &c)
{
    const QStringList wh = {Alias::Warehouse};

    c.add({wh, "M_SALDI", {alpha("ID_ARTICOLO", 20), number("NR_GIACENZA_ATTUALE")}, {}, {}});
    c.add({wh, "A_LINK_CUVODESK_MAGAZZINO",
        {longInt("ID_CODICE_CUVODESK"), alpha("CT_CODICE_MAGAZZINO", 20), alpha("ID_TIPO", 1)}, {},
        {}});
}
