// Master data of the main database: articles and their sub-lists, suppliers,
// customers and badges, the small lookup tables of the venue, variants,
// messages, set menus and the menu of the day.

#include "FieldHelpers.h"

namespace {

using namespace CatalogueFields;
using Fields = QList<FieldDef>;

// The address and contacts of a supplier, a customer or a meal-ticket issuer, in their
// tables' order.
Fields postalAddress()
{
    // A field added here goes into three tables at once: TAB_FORN, Tab_cli and Tab_tick. CAP is a
    // whole number, so leading zeros are not kept: 00184 would read back as 184.
    return {alpha("VIA", 30), alpha("COMUNE", 20), alpha("PROVINCIA", 2), longInt("CAP"),
        alpha("TELEFONO", 30), alpha("FAX", 30), alpha("TELEX", 30), alpha("REFERENTE", 30)};
}

// The ten print styles of a ticket line, each an "S"/"N" flag named
// FL_<style><suffix>. With two suffixes each style gets both flags in turn
// (the line's own style, then the summary's).
Fields printStyleFlags(const QString &suffix, const QString &secondSuffix = {})
{
    // The order here becomes the column order, and each entry adds one flag per suffix. A new
    // style therefore adds one column to T_messaggi and two each to Tab_arti and T_varianti.
    static const char *const styles[] = {
        "COMPRNORM",
        "COMPRDALT",
        "COMPRDLARGH",
        "COMPRDALTLARGH",
        "ESPNORM",
        "ESPDALT",
        "ESPDLARGH",
        "ESPDALTLARGH",
        "COLORE",
        "NERO",
    };
    Fields flags;
    for (const char *style : styles) {
        // The names are put together at run time, so field() is used with Alpha and size 1, which
        // is what flag() gives for a literal name. The suffixes ART and RIEP give FL_COMPRNORMART,
        // FL_COMPRNORMRIEP, FL_COMPRDALTART and so on.
        flags.append(
            field(QStringLiteral("FL_") + QLatin1String(style) + suffix, FieldKind::Alpha, 1));
        // Without a second suffix the result has 10 flags, with one it has 20.
        if (!secondSuffix.isEmpty())
            flags.append(field(
                QStringLiteral("FL_") + QLatin1String(style) + secondSuffix, FieldKind::Alpha, 1));
    }
    return flags;
}

// Articles.
void addArticleRows(Catalogue &catalogue)
{
    // The lists are joined in column order: 24 fields, 20 style flags, 8 more fields and the 3 of
    // the audit stamp, 55 in all. SchemaChecker looks columns up by name, so their position counts
    // when a table is created but is not compared afterwards. CLASSMERCEOLOGICA has the 6
    // characters of TAB_CMER's ID; no definition links the two, so a change of width must be made
    // in both.
    addMat(catalogue, "Tab_arti", {"ID"},
           Fields{
               longInt("ID"),
               alpha("DESCRIZIONE", 120),
               alpha("DESCRIZIONEBREVE", 20),
               money("PREZZOSTANDARD"),
               money("PREZZOUNITARIOUC"),
               number("IVA"),
               longInt("RAGGRUPPAMENTO"),
               alpha("CD_HOST", 20),
               longInt("CT_CLIENTE"),
               longInt("TIPOPRODOTTO"),
               longInt("UM"),
               alpha("CLASSMERCEOLOGICA", 6),
               longInt("SETTORESTAMPA"),
               longInt("SETTORESTAMPA2"),
               longInt("SETTORESTAMPA3"),
               longInt("CT_REPARTO"),
               flag("FLAGLT"),
               flag("FL_MODIFICABILE"),
               flag("FL_TRONCA_DESC"),
               flag("FL_FORZA_SETT_BAR"),
               flag("FL_FORZA_SETT_PIZZA"),
               number("PUNTI"),
               longInt("NR_GIACENZA"),
               longInt("NR_GIACENZA_MINIMA"),
           } + printStyleFlags("ART", "RIEP")
               + Fields{
                   longInt("NR_FOGLIOMENU"),
                   longInt("NR_POSIZIONEMENU"),
                   number("QUANTITAUC"),
                   money("IMPORTOUC"),
                   longInt("FORNITOREUC"),
                   timestamp("DATAUC"),
                   timestamp("DATAINSERIMENTO"),
                   longInt("FLAGINSERIMENTO"),
               }
               + auditStamp());
}

// Each price table has the article first in its key and a second field that tells its prices
// apart: customer, supplier or venue. ArtCli and LISTINO write out DATAMODIFICA and STATORECORD
// because they have no UTENTE field, which auditStamp() would add. The kinds differ too: PREZZO is
// Money in ArtCli but Number in ARTLOC.
void addArticlePriceTables(Catalogue &catalogue)
{
    // Price of an article for a customer; the counter customer's row is the standard price.
    addMat(catalogue, "ArtCli", {"IDART", "IDCLI"},
        {
            longInt("IDART"),
            longInt("IDCLI"),
            money("PREZZO"),
            number("SCONTO"),
            timestamp("DATAMODIFICA"),
            alpha("STATORECORD", 1),
        });

    // One row for each pair of article and sector. The moment of insertion is split here into a
    // date and a time field, whereas Tab_arti keeps DATAINSERIMENTO as one timestamp, so the two
    // cannot be compared directly.
    addMat(catalogue, "ARTSETT", {"ART", "SETT"},
        Fields {
            longInt("ART"),
            longInt("SETT"),
            flag("STAMPANORMALE"),
            flag("STAMPAESPANSO"),
            flag("STAMPACOMPRESSO"),
            flag("STAMPAGRASSETTO"),
            flag("STAMPACOLORE"),
            date("DATAINSERIMENTO"),
            timeOfDay("ORAINSERIMENTO"),
        } + auditStamp());

    // Purchase prices by supplier.
    addMat(catalogue, "LISTINO", {"IDART", "IDFORN"},
        {
            longInt("IDART"),
            alpha("CODARTFORN", 16),
            longInt("IDFORN"),
            number("PREZZOLORDO"),
            number("SCONTO"),
            number("PREZZONETTO"),
            date("DATAINIZIO"),
            date("DATAFINE"),
            timestamp("DATAMODIFICA"),
            alpha("STATORECORD", 1),
        });

    // Prices by venue; IDLOCALE is described through the profiles of the configuration database.
    addMat(catalogue, "ARTLOC", {"IDART", "IDLOCALE"},
        Fields {
            longInt("IDART"),
            longInt("IDLOCALE"),
            number("PREZZO"),
        } + auditStamp());

    // ID has the same kind as IDFORN in LISTINO and FORNITOREUC in Tab_arti. The definitions
    // declare no foreign keys, so nothing here stops a supplier from being deleted while those
    // fields still hold its ID.
    addMat(catalogue, "TAB_FORN", {"ID"},
        Fields {
            longInt("ID"),
            alpha("RAGIONESOCIALE", 60),
            alpha("DESCRIZIONE", 60),
        } + postalAddress() + Fields {
            alpha("CODICEHOST", 20),
        } + auditStamp());
}

void addArticleTables(Catalogue &catalogue)
{
    addArticleRows(catalogue);
    addArticlePriceTables(catalogue);
}

// Customers.
void addCustomerRows(Catalogue &catalogue)
{
    // The 8 address fields sit between the first 3 and the 32 that are the customer's own; with
    // the audit stamp the table has 46. RAPPORTO and MODOPAGAMENTO are one character wide, like
    // the text keys of Tab_rapp and Tab_mpag, and must stay as wide as those. Balances are Money
    // while discounts and rates are Number. On PostgreSQL both share a column type, but the kind
    // is kept in the column's comment, so swapping them still shows up as a difference in
    // SchemaChecker.
    addMat(catalogue, "Tab_cli", {"ID"},
        Fields {
            longInt("ID"),
            alpha("RAGIONESOCIALE", 60),
            alpha("DESCRIZIONE", 60),
        } + postalAddress() + Fields {
            alpha("PIVA", 16),
            alpha("CD_CODICE_FISCALE", 16),
            longInt("CT_BANCAAPPOGGIO"),
            longInt("CT_BANCA"),
            memo("DD_NOTE_CLIENTE", 200),
            flag("FL_STAMPA_NOTE"),
            flag("FT_STRISCIATAGG"),
            flag("FL_TUTTOBADGE"),
            alpha("RAPPORTO", 1),
            alpha("MODOPAGAMENTO", 1),
            longInt("CARTADICREDITO"),
            number("SCONTO"),
            number("SCONTO_DOCUMENTO"),
            number("SCONTO_DOC_IMP"),
            number("IVA"),
            money("FIDO"),
            date("DATARIFERIMENTO"),
            money("LIQUIDITA"),
            money("VERSACONTANTI"),
            money("VERSATICKET"),
            money("ACCONTO"),
            money("SALDOINIZIALE"),
            money("IM_CONVFATTURA"),
            flag("FLAGCLIENTEBUONO"),
            money("IM_BUONO"),
            longInt("CT_TICKET"),
            shortInt("NR_IM_TICKET"),
            number("RAPP_PUNTI_EURO"),
            number("SALDOPUNTI"),
            longInt("NR_LASTFATTURA"),
            date("DT_LASTFATTURA"),
            flag("FL_FATTURAINEURO"),
        } + auditStamp());
}

// Badges and meal-ticket issuers.
void addBadgeAndTicketTables(Catalogue &catalogue)
{
    // Both indexes end with BADGE, the primary key, so badges with the same customer or the same
    // name come out in badge order. The two meal counters follow the audit stamp, so the stamp
    // must not be taken for the last three columns. ID_MENU is text of 4 characters, like the key
    // of MenuT.
    addMat(catalogue, "Badge", {"BADGE"},
           Fields{
               longInt("BADGE"),
               longInt("CLIENTE"),
               longInt("TIPO"),
               date("DATAATTRIBUZIONE"),
               date("DATASCADENZA"),
               alpha("NOME", 60),
               money("IMPORTO"),
               alpha("ID_MENU", 4),
               alpha("MATRICOLA", 35),
               longInt("ID_CDC"),
               longInt("NR_TESSERA"),
               date("DD_ULTIMASTRISCIATA"),
           } + auditStamp()
               + Fields{
                   longInt("NR_PASTI"),
                   longInt("NR_PASTI_CONSUMATI"),
               },
           {
               indexOn("CLIENTE_BADGE", {"CLIENTE", "BADGE"}),
               indexOn("NOME_BADGE", {"NOME", "BADGE"}),
           });

    // Meal-ticket issuers; IMPORTO1..10 are the face values, non-zero ones first, ascending.
    Fields faceValues;
    // Builds IMPORTO1 to IMPORTO10 apart because their names are computed. The kind is Number,
    // unlike the Money IMPORTO of Badge. The fields are plain columns: the order of the values in
    // them is up to the code that writes the rows.
    for (int i = 1; i <= 10; ++i)
        faceValues.append(field(QStringLiteral("IMPORTO%1").arg(i), FieldKind::Number, 0));
    // DESCRIZIONE comes after the address here, while TAB_FORN and Tab_cli have it before. The
    // note is a memo with no stated size, so its size is 0. In all there are 35 fields: 2, the 8
    // of the address, 8 more, the 10 face values, 4 and the audit stamp.
    addMat(catalogue, "Tab_tick", {"ID"},
           Fields{
               longInt("ID"),
               alpha("RAGIONESOCIALE", 60),
           } + postalAddress() + Fields{
               alpha("DESCRIZIONE", 60),
               alpha("PIVA", 16),
               alpha("CD_CODICE_FISCALE", 16),
               memo("DD_NOTE_DITTA"),
               alpha("CODICEHOST", 20),
               longInt("CT_BANCAAPPOGGIO"),
               longInt("CT_BANCA"),
               flag("FL_PRINT_DL_136_10"),
           } + faceValues
               + Fields{
                   number("SCONTO"),
                   alpha("MODOPAGAMENTO", 1),
                   number("IVA"),
                   flag("FL_FATTURAINEURO"),
               }
               + auditStamp());
}

void addCustomerTables(Catalogue &catalogue)
{
    addCustomerRows(catalogue);
    addBadgeAndTicketTables(catalogue);
}

// The keys are of two kinds. TAB_CMER, Tab_rapp, Tab_mpag and LegameCM have text codes, where
// leading zeros count: "000120" and "120" are different rows. The others have whole numbers. A
// field that holds one of these codes must have the kind, and for text also the width, of the key
// it stands for.
void addProductAndTillLookups(Catalogue &catalogue)
{
    // Product groups: six-digit text codes.
    addMat(catalogue, "TAB_CMER", {"ID"},
        Fields {
            alpha("ID", 6),
            alpha("DESCRIZIONE", 60),
            number("NR_PERCDAMATURARE"),
        } + auditStamp());

    // GIACENZA is a one-character flag of the product type, not a quantity; the quantities are
    // NR_GIACENZA and NR_GIACENZA_MINIMA in Tab_arti.
    addMat(catalogue, "TAB_TIPR", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            flag("GIACENZA"),
        } + auditStamp());

    addMat(catalogue, "TAB_UM", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
        } + auditStamp());

    // Cost centres, which are also the print sectors; the invoice totals are rebuilt by each ticket
    // run.
    addMat(catalogue, "Tab_cdc", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            flag("STAMPASETTORE"),
            flag("FL_STAMPAPREZZI"),
            longInt("NR_COMM"),
        } + auditStamp()
            + Fields {
                number("IM_FATTURATICKET"),
                number("IM_IVAFATTTICKET"),
                number("IM_FATTURACONVENZIONI"),
                number("IM_IVAFATTCONVENZIONI"),
            });

    // Tills.
    addMat(catalogue, "TAB_CASS", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            number("IVA"),
            longInt("SETTORE_STAMPA_BAR"),
            longInt("SETTORE_STAMPA_PIZZA"),
        } + auditStamp()
            + Fields {
                longInt("REGISTROIVA"),
            });

    // Customer relationship kinds: one-character codes.
    addMat(catalogue, "Tab_rapp", {"ID"},
        Fields {
            alpha("ID", 1),
            alpha("DESCRIZIONE", 60),
        } + auditStamp());

    // Payment methods: one-character codes.
    addMat(catalogue, "Tab_mpag", {"ID"},
        Fields {
            alpha("ID", 1),
            alpha("DESCRIZIONE", 60),
            flag("FL_RIBA"),
        } + auditStamp());

    // Short text codes standing for a product group at the sale.
    addMat(catalogue, "LegameCM", {"ID"},
        Fields {
            alpha("ID", 10),
            alpha("DESCRIZIONE", 60),
            alpha("CLASSMERCEOLOGICA", 6),
        } + auditStamp());
}

// These lookup tables have whole-number keys that the caller must supply: the fields are Long, not
// AutoInc, so the database does not number new rows.
void addRoomAndVatLookups(Catalogue &catalogue)
{
    // Rooms.
    addMat(catalogue, "T_SALA", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            longInt("SETTORESTAMPA"),
            flag("FL_SALAERRORI"),
        } + auditStamp()
            + Fields {
                flag("FL_PALMARE"),
            });

    // Waiters.
    addMat(catalogue, "T_operatore", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            alpha("DESCRIZIONEBREVE", 20),
        } + auditStamp());

    // The rate is a value of its own beside the key, so two rows may have the same rate under
    // different descriptions. The IVA field of Tab_arti is a Number like the rate here, not a Long
    // like this ID.
    addMat(catalogue, "T_iva", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            number("IVA"),
        } + auditStamp());

    // Fiscal departments, 1 to 250.
    addMat(catalogue, "T_Reparti", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
        } + auditStamp());

    // Bank and account codes are text because their leading zeros count: as a number, 03069 would
    // become 3069. The 34 characters of CD_IBAN are the longest an IBAN may be.
    addMat(catalogue, "Tab_Banca", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 120),
            alpha("ABI", 6),
            alpha("CAB", 6),
            alpha("CIN", 1),
            alpha("CD_CONTO", 12),
            alpha("CD_IBAN", 34),
        } + auditStamp());

    // The address is written out because it differs from postalAddress(): it has a second
    // telephone and no TELEX. With no audit stamp to append, the braced list converts to the field
    // list by itself and needs no Fields in front.
    addMat(catalogue, "T_CarteCredito", {"ID"},
        {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            alpha("VIA", 30),
            alpha("COMUNE", 20),
            alpha("PROVINCIA", 2),
            longInt("CAP"),
            alpha("TELEFONO", 30),
            alpha("TELEFONO1", 30),
            alpha("FAX", 30),
            alpha("REFERENTE", 30),
        });
}

// None of these four tables has an audit stamp, so their rows do not tell who changed them or
// when. In T_SettoreSala the key is the room with the article's own sector, and SETTORESTAMPA2
// lies outside it. A room can thus have only one replacement for each sector, while the same
// sector may be replaced differently in another room.
void addPrintAndInvoiceLookups(Catalogue &catalogue)
{
    // Replacement of an article's print sector for the tables of one room.
    addMat(catalogue, "T_SettoreSala", {"SALA", "SETTORESTAMPA"},
        {
            longInt("SALA"),
            longInt("SETTORESTAMPA"),
            longInt("SETTORESTAMPA2"),
        });

    // Where the customer code and the badge number lie in a read badge code.
    addMat(catalogue, "Tab_Badge", {"ID"},
        {
            longInt("ID"),
            longInt("NR_POS_IMPIANTO"),
            longInt("NR_IMPIANTO"),
            longInt("NR_POS_BADGE"),
            longInt("NR_BADGE"),
        });

    // Invoice footnotes.
    addMat(catalogue, "T_MESSAGGI_FATTURA", {"ID"},
        {
            longInt("ID"),
            alpha("DESCRIZIONE", 255),
        });

    // Service kinds printed on invoice lines.
    addMat(catalogue, "T_TipoServizio", {"ID"},
        {
            longInt("ID"),
            alpha("DD_DESCRIZIONE", 60),
        });
}

void addLookupTables(Catalogue &catalogue)
{
    addProductAndTillLookups(catalogue);
    addRoomAndVatLookups(catalogue);
    addPrintAndInvoiceLookups(catalogue);
}

// Messages and variants.
void addMessageAndVariantRows(Catalogue &catalogue)
{
    // A single suffix is passed, so there are 10 style flags, such as FL_COMPRNORMMESS, and no
    // RIEP ones. With the 10 fields before them, the audit stamp and FL_PALMARE the table has 24
    // fields. CD_ORDINE is text and sorts as such: "10" comes before "9" unless the codes are
    // padded to "09".
    addMat(catalogue, "T_messaggi", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
            alpha("DESCRIZIONEBREVE", 20),
            flag("FL_MODIFICABILE"),
            flag("FL_CANCELLA"),
            longInt("SETTORESTAMPA"),
            alpha("TIPOLOGIA", 1),
            alpha("CD_ORDINE", 2),
            longInt("NR_FOGLIOMENU"),
            longInt("NR_POSIZIONEMENU"),
        } + printStyleFlags("MESS")
            + auditStamp()
            + Fields {
                flag("FL_PALMARE"),
            });

    // The audit stamp comes before the style flags here and after them in T_messaggi. The sum is 8
    // fields, 3 of the stamp, 20 flags and 6 more, 37 in all. DESCRIZIONEBREVE holds 15
    // characters, as in A_Varianti, against 20 for articles and messages; a short description
    // copied from those may be too long.
    addMat(catalogue, "T_varianti", {"ID"},
        Fields {
            longInt("ID"),
            longInt("ID_ARTICOLO"),
            alpha("DESCRIZIONE", 60),
            alpha("DESCRIZIONEBREVE", 15),
            number("PREZZO"),
            flag("FL_MODIFICABILE"),
            longInt("NR_FOGLIOMENU"),
            longInt("NR_POSIZIONEMENU"),
        } + auditStamp()
            + printStyleFlags("VAR", "RIEP")
            + Fields {
                longInt("CT_REPARTO"),
                longInt("SETTORESTAMPA"),
                number("NR_FATT_MOLT"),
                longInt("CT_UM"),
                number("NR_QTA"),
                flag("FL_PALMARE"),
            });
}

// A_Varianti is the one table here with an AutoInc field, and as that is its whole key
// SchemaDialect::isSoleAutoIncKey() holds for it. M_CMER_VAR has neither a key nor a unique index,
// so the same pair can be stored twice, which the keys of the two M_CLASS_MERC tables prevent. In
// ArtMess the message is outside the key, so an article may have the same message at two
// positions, say 1 and 3.
void addVariantGeneratorTables(Catalogue &catalogue)
{
    // Variant generators; ID order is the order in which variants are generated.
    addMat(catalogue, "A_Varianti", {"ID"},
        {
            autoInc("ID"),
            alpha("DD_DESCRIZIONE", 60),
            alpha("DD_DESCRIZIONEBREVE", 15),
            flag("FL_GENERICA"),
            number("IM_PREZZO"),
            number("IM_PREZZO_CON"),
            number("IM_PREZZO_SENZA"),
            number("IM_PREZZO_MOLTO"),
            number("IM_PREZZO_POCO"),
            number("NR_FATT_MOLT"),
            longInt("CT_REPARTO"),
            longInt("CT_CDC"),
        });

    // Product group to generator links.
    addMat(catalogue, "M_CMER_VAR", {},
        {
            alpha("CT_CMER", 6),
            longInt("CT_VARIANTE"),
        },
        {
            indexOn("CT_VARIANTE_CT_CMER", {"CT_VARIANTE", "CT_CMER"}),
        });

    // Variants allowed per product group.
    addMat(catalogue, "M_CLASS_MERC_VARIANTE", {"CT_CLASS_MERCEOLOGICA", "CT_VARIANTE"},
        {
            alpha("CT_CLASS_MERCEOLOGICA", 6),
            longInt("CT_VARIANTE"),
        });

    // Messages allowed per product group.
    addMat(catalogue, "M_CLASS_MERC_MESSAGGIO", {"CT_CLASS_MERCEOLOGICA", "CT_MESSAGGIO"},
        {
            alpha("CT_CLASS_MERCEOLOGICA", 6),
            longInt("CT_MESSAGGIO"),
        });

    // Messages of an article; PROGRESSIVO runs 1, 2, ... within the article.
    addMat(catalogue, "ArtMess", {"ID_ARTICOLO", "PROGRESSIVO"},
        {
            longInt("ID_ARTICOLO"),
            longInt("PROGRESSIVO"),
            longInt("ID_MESSAGGIO"),
        });
}

// The order of the T_Opera_var rows carries meaning, so renumbering them changes which operator a
// position stands for. The three message fields of T_Glob2Msg have the kind of the ID in
// T_messaggi, but no link is declared, so the tables alone do not keep them pointing at existing
// messages.
void addOperatorAndGlobalMessageTables(Catalogue &catalogue)
{
    // Variant operators (CON, SENZA, MOLTO, POCO in ID order).
    addMat(catalogue, "T_Opera_var", {"ID"},
        Fields {
            longInt("ID"),
            alpha("DESCRIZIONE", 60),
        } + auditStamp());

    // Global messages: a start and an end message of kind "G" around a print message.
    addMat(catalogue, "T_Glob2Msg", {"ID"},
        Fields {
            longInt("ID"),
            longInt("CT_MSG_INIZIO"),
            longInt("CT_MSG_FINE"),
            longInt("CT_MSG_STAMPA"),
        } + auditStamp());
}

void addVariantAndMessageTables(Catalogue &catalogue)
{
    addMessageAndVariantRows(catalogue);
    addVariantGeneratorTables(catalogue);
    addOperatorAndGlobalMessageTables(catalogue);
}

// Header and detail tables are tied only by equal values: IDMENU repeats the 4-character ID of
// MenuT, and the two menu-of-the-day tables share DT_VALIDITA. Both sides must change kind or
// width together. FLAGU and FL_ALTERNA are written with alpha() and not flag(), which is meant for
// "S"/"N" values; the resulting column is the same.
void addMenuTables(Catalogue &catalogue)
{
    // Set menus: four-character text codes. FLAGU is "0" once the menu has been sold.
    addMat(catalogue, "MenuT", {"ID"},
        Fields {
            alpha("ID", 4),
            alpha("DESCRIZIONE", 60),
            date("DATACREAZIONE"),
            alpha("FLAGU", 1),
            flag("FL_SCEGLIARTICOLO"),
        } + auditStamp());

    // The key allows an APF value once in each menu, so more of it is expressed through QN and not
    // through a second row. CM_MENU_GRUPPO comes after the audit stamp and has the same kind as
    // the ID of M_MENU_GRUPPO.
    addMat(catalogue, "MenuD", {"IDMENU", "APF"},
        Fields {
            alpha("IDMENU", 4),
            longInt("APF"),
            number("QN"),
            longInt("UM"),
            number("PREZZO"),
        } + auditStamp()
            + Fields {
                longInt("CM_MENU_GRUPPO"),
            });

    // Groups of set-menu articles sent to the handhelds.
    addMat(catalogue, "M_MENU_GRUPPO", {"ID"},
        {
            longInt("ID"),
            alpha("DESCRIZIONE", 50),
            longInt("LIVELLO"),
        });

    // Menu of the day: one header per date, and the slot articles replaced on that date.
    addMat(catalogue, "A_MenuT_GG", {"DT_VALIDITA"},
        Fields {
            date("DT_VALIDITA"),
            alpha("DESCRIZIONE", 60),
        } + auditStamp());

    // An article can have only one row per date, hence one CT_ARTICOLO_LEGATO and one amount for
    // that day. The same article on another date is a separate row, so a replacement does not
    // carry over to the next day by itself.
    addMat(catalogue, "A_MenuD_GG", {"DT_VALIDITA", "ID_ARTICOLO"},
        Fields {
            date("DT_VALIDITA"),
            longInt("ID_ARTICOLO"),
            longInt("CT_ARTICOLO_LEGATO"),
            number("IM_ARTICOLO"),
        } + auditStamp());

    // Courses of a set menu, in ID order; a new course takes the smallest free ID.
    addMat(catalogue, "StruMenu", {"ID"},
        {
            shortInt("ID"),
            alpha("CT_CMER", 6),
            flag("FL_OBBL"),
            alpha("FL_ALTERNA", 1),
            shortInt("NR_QTA"),
            shortInt("CT_ART_DEF"),
        });
}

} // namespace

// This is the one function here visible to other source files, as the rest are in the unnamed
// namespace. A new group of tables must be called from here or from one of these five functions,
// otherwise its tables never reach the catalogue and SchemaChecker does not look for them. The
// definitions do not refer to one another, so the order of the calls only sets the order in which
// tables are added.
void addMasterDataTables(Catalogue &catalogue)
{
    addArticleTables(catalogue);
    addCustomerTables(catalogue);
    addLookupTables(catalogue);
    addVariantAndMessageTables(catalogue);
    addMenuTables(catalogue);
}
