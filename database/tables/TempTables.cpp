// Work tables of a station's own temporary database.
#include "FieldHelpers.h"

using namespace CatalogueFields;

void addTempTables(Catalogue &c)
{
    const QStringList temp = {Alias::Temp};

    c.add({temp, "CLIENTERICCUMULATIVAT",
        QList<FieldDef> {longInt("PROGRESSIVO"), longInt("FRAZIONAMENTO"), longInt("CLIENTE"),
            longInt("CLIENTEBADGE"), longInt("CLIENTEBUONO"), money("IMPORTO"),
            money("IMPORTONETTO"), money("IMPBUONO"), money("IMPBADGE"), money("IMPCONTANTI"),
            money("IMPEURO")}
            + auditStamp(),
        {"PROGRESSIVO", "FRAZIONAMENTO"}, {}});

    c.add({temp, "RICEVUTACUMULATIVAT",
        QList<FieldDef> {longInt("PROGRESSIVO"), timestamp("DATAINSERIMENTO"), longInt("CASSA"),
            longInt("CLIENTEBADGE"), longInt("CLIENTEBUONO"), alpha("TIPOCONTO", 2),
            flag("DOCUMENTOSTAMPATO"), alpha("TIPODOCUMENTO", 2), longInt("NUMERORICEVUTA"),
            timestamp("DATAEMISSIONEDOC"), money("IMPORTO"), money("IMPORTONETTO"),
            money("IMPCONTANTI"), money("SUBTOTALE"), money("IMPBADGE"), money("IMPBUONO"),
            money("IMPEURO")}
            + auditStamp(),
        {"PROGRESSIVO"}, {}});

    c.add({temp, "RICEVUTACUMULATIVAD",
        QList<FieldDef> {longInt("PROGRESSIVO"), longInt("ARTICOLO"), money("PREZZOUNITARIO"),
            alpha("DESCRIZIONE", 120), number("QTAORDINATA"), money("IMPORTOTOTALE")}
            + auditStamp(),
        {"PROGRESSIVO", "ARTICOLO", "PREZZOUNITARIO"}, {}});

    // The order being edited on a touch station.
    c.add({temp, "M_COMANDA_TOUCH",
        {longInt("NR_PROGRESSIVO"), alpha("ID_ELEMENTO", 10), alpha("DD_DESCRIZIONE_ELEMENTO", 120),
            number("QTA_ORDINATA"), money("IM_PREZZO_UNITARIO"), longInt("FT_CATEGORIA"),
            longInt("NR_PROGR_PADRE"), flag("FL_FIGLIO"), flag("FL_RECORDESPORTATO"),
            number("PC_IVA"), longInt("NR_LIVELLO"), number("NR_FATT_MOLT"),
            longInt("CT_CAMERIERE"), timestamp("DT_ORDINAZIONE"), number("NR_QTAEVASA"),
            timestamp("DT_EVASIONE"), longInt("NR_CAMERA"), flag("FL_INSERITO"), number("PUNTI"),
            // A line of one part of a bill divided in equal parts: the part of the order
            // line's quantity it stands for and the line's unit price.
            number("QTA_CONTEGGIATA"), money("IM_PREZZO_TOTRIC")},
        {"NR_PROGR_PADRE", "NR_PROGRESSIVO"}, {}});

    // The save of the order above that has not reached its table yet (the database
    // went away, the program ended): its table, the operation number it may have been
    // stored under, the save's flags and the bill header (DD_TESTATA, JSON).
    c.add({temp, "M_COMANDA_SOSPESA",
        {longInt("ID"), longInt("NR_TAVOLO"), longInt("PROGRESSIVO"), flag("FL_FINE"),
            flag("FL_STAMPATO"), memo("DD_TESTATA")},
        {"ID"}, {}});
}
