// Open orders, closed sales, table rows, counters, bookings, the parameter row,
// the event log and the printer models.
#include "FieldHelpers.h"

using namespace CatalogueFields;

namespace {

const QStringList saleKey = {"PROGRESSIVO", "FRAZIONAMENTO"};
const QStringList lineKey = {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA"};

// Header of a sale: the closed sale and the open order share the columns.
QList<FieldDef> saleHeaderFields()
{
    QList<FieldDef> f = {
        longInt("PROGRESSIVO"),
        longInt("FRAZIONAMENTO"),
        longInt("NTAVOLO"),
        longInt("CASSA"),
        longInt("OPERATORE"),
        timestamp("DATAINSERIMENTO"),
        money("IMPORTO"),
        number("SCONTO"),
        money("IMPORTOSCONTATO"),
        number("MAGGIORAZIONEPERC"),
        money("MAGGIORAZIONEIMP"),
        money("IMPORTONETTO"),
        money("IMPBADGE"),
        money("IMPBUONO"),
        money("IMPTICKET"),
        money("IMPCONTANTI"),
        money("IMPCARTACREDITO"),
        money("IMPEURO"),
        money("IMPMANCIA"),
        money("RESTO"),
    };
    for (int n = 1; n <= 4; ++n) {
        f << field(QStringLiteral("NUMEROTICKET%1").arg(n), FieldKind::Long, 0)
          << field(QStringLiteral("TICKETIMPUNITARIO%1").arg(n), FieldKind::Money, 0)
          << field(QStringLiteral("DITTATICKET%1").arg(n), FieldKind::Long, 0);
    }
    f << money("SUBTOTALE") << alpha("TIPODOCUMENTO", 2) << alpha("TIPOCONTO", 2)
      << longInt("NR_OPNONSTAMPATE") << longInt("NUMERORICEVUTA") << longInt("NUMEROFATTURA")
      << timestamp("DATAEMISSIONEDOC") << longInt("CLIENTEBUONO") << longInt("CLIENTEBADGE")
      << longInt("CLIENTEINTESTA") << longInt("NUMEROBADGE") << date("DATASCADENZABADGE")
      << number("IVA") << flag("FL_CHIUSURA") << flag("DOCUMENTOSTAMPATO")
      << flag("FL_DIGITATA_A_MANO") << alpha("DD_TIPO_ATTIVITA", 2) << alpha("DD_TIPO_CONTO", 2)
      << longInt("CT_CARTACREDITO") << timestamp("DT_ARRIVO") << timestamp("DT_PARTENZA")
      << timestamp("DATA_CHIUSURA");
    // Columns the sale form and the invoicing add.
    f << longInt("LISTINO") << longInt("FLAGSTATO") << longInt("NSALA") << money("IMPORTORIMANENTE")
      << alpha("MENU", 4) << longInt("NUMEROCONTI");
    for (int n = 1; n <= 4; ++n)
        f << field(QStringLiteral("NR_FATTURATICKET%1").arg(n), FieldKind::Long, 0);
    for (int n = 1; n <= 4; ++n)
        f << field(QStringLiteral("NR_FATTURATICKET%1PRO").arg(n), FieldKind::Long, 0);
    f << longInt("NR_FATTURABUONO") << longInt("NR_FATTURABUONOPRO") << longInt("NR_FATTURABADGE")
      << longInt("NR_FATTURABADGEPRO") << auditStamp() << alpha("NOMEBADGE", 50);
    return f;
}

// Lines of a sale, closed or open.
QList<FieldDef> saleLineFields()
{
    return QList<FieldDef> {
               longInt("PROGRESSIVO"),
               longInt("FRAZIONAMENTO"),
               longInt("RIGA"),
               longInt("ARTICOLO"),
               number("QTAORDINATA"),
               money("PREZZOUNITARIO"),
               number("IVA"),
               alpha("DESCRIZIONE", 120),
               flag("FL_RECORDESPORTATO"),
               number("NR_FATT_MOLT"),
               longInt("CT_CAMERIERE"),
               timestamp("DT_ORDINAZIONE"),
               number("NR_QTAEVASA"),
               timestamp("DT_EVASIONE"),
               flag("FL_VARIANTIMESSAGGI"),
               money("PREZZOUNITARIOTOT"),
               longInt("SETTORE"),
               longInt("FLAGST"),
               number("QTACONTEGGIATA"),
               money("PREZZOUNITARIOTOTRIC"),
               number("QTACONSUMATA"),
               flag("FL_PREZZOVARIATO"),
               number("NR_TRANSAZIONE"),
           }
    + auditStamp();
}

QList<FieldDef> lineVariantFields()
{
    return QList<FieldDef> {longInt("PROGRESSIVO"), longInt("FRAZIONAMENTO"), longInt("RIGA"),
               longInt("ID_VARIANTE"), alpha("DESCRIZIONE", 60), money("PREZZO"),
               flag("FL_PREZZOVARIATO")}
    + auditStamp();
}

} // namespace

namespace {

// The open orders of the tills and the closed sales, with their lines, variants and messages.
void addSaleRowTables(Catalogue &c)
{
    const QStringList mat = {Alias::Mat};
    const QStringList matAndProva = {Alias::Mat, Alias::Prova};
    c.add({mat, "TempVenditat", saleHeaderFields(), saleKey, {}});
    c.add({mat, "TempVenditad", saleLineFields(), lineKey, {}});
    c.add({mat, "W_Varianti", lineVariantFields(), lineKey + QStringList {"ID_VARIANTE"}, {}});
    c.add({mat, "W_Messaggi",
        QList<FieldDef> {longInt("PROGRESSIVO"), longInt("FRAZIONAMENTO"), longInt("RIGA"),
            longInt("ID_MESSAGGIO"), alpha("DESCRIZIONE", 60)}
            + auditStamp(),
        lineKey + QStringList {"ID_MESSAGGIO"}, {}});

    // The test-bill database keeps its copies with the same layout. The quantity of an
    // article sold since the last stock update reads the closed sales by date and by
    // article, which must not scan the whole history; the takings summary reads them by
    // the document's date, the test-bill summaries by the entry date. The sales summary
    // walks a period's sales to their lines and the lines' variants, the VAT split the
    // lines by rate: both date indexes carry the sale's key, and the lines and variants
    // have indexes that hold what the summaries add up, so none of the wide rows is
    // read. A till looks for its fiscal receipts still to print at start and before each
    // receipt: by the printed flag, so that a year of printed ones is never read.
    c.add({matAndProva, "Venditat", saleHeaderFields(), saleKey,
        {indexOn("DATAINSERIMENTO", {"DATAINSERIMENTO", "PROGRESSIVO", "FRAZIONAMENTO"}),
            indexOn("NR_OPNONSTAMPATE", {"NR_OPNONSTAMPATE"}),
            indexOn("DA_STAMPARE", {"DOCUMENTOSTAMPATO", "CASSA", "TIPODOCUMENTO", "PROGRESSIVO"}),
            indexOn("DATAEMISSIONEDOC_VENDITA",
                {"DATAEMISSIONEDOC", "PROGRESSIVO", "FRAZIONAMENTO"})}});
    c.add({matAndProva, "Venditad", saleLineFields(), lineKey,
        {indexOn("ARTICOLO", {"ARTICOLO"}),
            indexOn("VENDUTO",
                {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ARTICOLO", "PREZZOUNITARIO",
                    "QTAORDINATA", "IVA"})}});
    c.add({matAndProva, "M_Varianti", lineVariantFields(), lineKey + QStringList {"ID_VARIANTE"},
        {indexOn("PREZZI", {"PROGRESSIVO", "FRAZIONAMENTO", "RIGA", "ID_VARIANTE", "PREZZO"})}});
}

// The tables, the handheld lines left for them, the counters and the bookings.
void addTableAndNumberTables(Catalogue &c)
{
    const QStringList mat = {Alias::Mat};
    QList<FieldDef> tavolo = {
        longInt("ID"),
        longInt("ID_SALA"),
        longInt("NR_POSTI"),
        longInt("NR_POSTI_UNIONE"),
        longInt("ID_TAVOLO_UNIONE"),
        alpha("ID_ALTERNATIVO", 5),
        longInt("CT_ARTICOLO_COPERTO"),
        alpha("CT_MENU", 4),
        alpha("FL_STATO", 2),
        longInt("NR_OP_PROGRESSIVO"),
        longInt("NR_OP_FRAZIONAMENTO"),
        longInt("NR_COPERTI"),
        flag("FL_P1"),
        flag("FL_P2"),
        flag("FL_P3"),
        flag("FL_P4"),
        flag("FL_P5"),
        flag("FL_PARCHEGGIATO"),
        longInt("FL_TIPOCONTO"),
        alpha("DD_NOME_PRENOTAZIONE", 20),
        alpha("NR_PRENOTAZIONE", 10),
        alpha("DESCRIZIONE", 60),
        longInt("ID_OPERATORE"),
        flag("FL_ARRIVO_PARTENZA"),
        timestamp("DT_STATO"),
        timestamp("DT_OCCUPATO"),
    };
    c.add({mat, "T_tavolo", tavolo + auditStamp(), {"ID"}, {indexOn("SALA", {"ID_SALA", "ID"})}});

    QList<FieldDef> errors = {number("NR_TRANSAZIONE"), longInt("ID_ERRORE"), longInt("ID_TAVOLO"),
        longInt("ID_CAMERIERE"), longInt("ID_ARTICOLO"), number("QUANTITA")};
    for (int n = 1; n <= 5; ++n)
        errors << field(QStringLiteral("ID_VARIANTE%1").arg(n), FieldKind::Long, 0);
    for (int n = 1; n <= 5; ++n)
        errors << field(QStringLiteral("ID_MESSAGGIO%1").arg(n), FieldKind::Long, 0);
    errors << number("NR_FATT_MOLT") << autoInc("AUTOINC") << auditStamp();
    // Every opening of a table reads the lines left for it, in the order they came: the rows
    // kept for good (those of no table) must not be read each time.
    c.add({mat, "T_Errors", errors, {"AUTOINC"}, {indexOn("TAVOLO", {"ID_TAVOLO", "AUTOINC"})}});

    // The handheld orders the handheld server stored, each under a key of its own, written
    // in the transaction of its lines: a handheld left without its answer sends the order
    // again, and the row says whether it is stored already. The server keeps each
    // handheld's last only.
    c.add({mat, "T_COMANDE_PALMARI",
        {alpha("DD_CHIAVE", 40), alpha("DD_PALMARE", 50), timestamp("DT_IMPORTAZIONE")},
        {"DD_CHIAVE"}, {indexOn("PALMARE", {"DD_PALMARE"})}});

    c.add({mat, "TAB_NUMV",
        {longInt("CASSA"), longInt("PROGRESSIVOVENDITA"), longInt("NR_OPNONSTAMPATE")}, {"CASSA"},
        {}});
    c.add({mat, "Tab_numr", {longInt("PROGRESSIVO")}, {"PROGRESSIVO"}, {}});
    c.add({mat, "Tab_numf", {longInt("PROGRESSIVO")}, {"PROGRESSIVO"}, {}});
    // One row each: the last forced table number and the last booking number.
    c.add({mat, "Tab_numt", {longInt("PROGRESSIVO")}, {}, {}});
    c.add({mat, "Tab_nump", {longInt("PROGRESSIVO")}, {}, {}});

    c.add({mat, "M_Prenotazioni_T",
        {longInt("ID"), alpha("CT_STATO", 1), longInt("CT_RICHIEDENTE"),
            longInt("CT_TIPO_SERVIZIO"), alpha("CD_CDC", 10), alpha("DD_NOME", 20),
            alpha("NR_TELEFONO", 20), alpha("DD_AULA", 10), alpha("CT_SERVIZIO", 10),
            longInt("NR_COPERTI"), memo("DD_NOTA", 200), timestamp("DT_PRENOTAZIONE"),
            longInt("NR_TAVOLO"), timestamp("DT_CREAZIONE"), alpha("NR_TICKET", 10),
            flag("FL_CARICATO"), longInt("NR_OPERAZIONE"), flag("FL_CONTEGGIATA"),
            timestamp("DT_ANNULLAMENTO"), timestamp("DT_CARICAMENTO"), timestamp("DT_MODIFICA")},
        {"ID"},
        {indexOn("TAVOLO_DATA", {"NR_TAVOLO", "DT_PRENOTAZIONE"}, false, true),
            indexOn("NR_OPERAZIONE", {"NR_OPERAZIONE"})}});
}

void addParameterRow(Catalogue &c)
{
    const QStringList mat = {Alias::Mat};
    // The parameter row ID 1: the venue's data, options and the shared table lock.
    QList<FieldDef> cliente = {
        longInt("ID"),
        alpha("DESCRIZIONE", 60),
        alpha("VIA", 60),
        alpha("COMUNE", 50),
        alpha("PROVINCIA", 2),
        alpha("CAP", 5),
        alpha("PIVA", 16),
        alpha("RAGIONESOCIALE", 60),
        alpha("TELEFONO", 20),
        alpha("FAX", 20),
        longInt("CT_BANCAAPPOGGIO"),
        alpha("DD_RIGA_AGGIUNTIVA", 100),
        alpha("CD_CODICE_FISCALE", 16),
        alpha("RAPPCONVENZIONATO", 1),
        longInt("CLIENTEVENDITABANCO"),
        number("CONVLIREEURO"),
        longInt("ARTICOLOVINOSPEC"),
        alpha("MENUSTANDARD", 4),
        longInt("CODICECOPERTO"),
        longInt("DEFARTITIPOPRODOTTO"),
        alpha("DEFARTICM", 6),
        longInt("DEFARTIUM"),
        longInt("CLIENTEVENDITATAVOLO"),
        longInt("CODICEBADGE"),
        alpha("DD_ULTIMA_RIGA_DOC", 100),
        alpha("DD_LETTERA_FATT", 2),
        longInt("CD_REPARTO"),
        number("PC_MAGG_SERVIZIO"),
        longInt("CT_CLIENTE_HOTEL"),
        flag("FL_COMPATTATAVOLI"),
        flag("FL_NASCONDIVARMESS"),
        flag("FL_ESPORTACOMANDA"),
        flag("FL_STAMPA_ELEM_NO_PREZ"),
        flag("FL_AGGIORNA_VARIANTI"),
        flag("FL_STAMPA_VARIANTI"),
        flag("FL_ST_NONPAGATO_CLIENTI"),
        flag("FL_NUM_FATT_UNICO"),
        longInt("ID_ART_GENERICO"),
        longInt("ID_VAR_GENERICO"),
        longInt("ID_MESS_GENERICO"),
        money("IM_ARROTONDAMENTO"),
        longInt("CT_MESSAGGI_FATTURA"),
        flag("FL_STAMPA_ANNO_FATTURA"),
    };
    // Print-style defaults: FL_ + style + group.
    const char *styles[] = {"COMPRNORM", "COMPRDALT", "COMPRDLARGH", "COMPRDALTLARGH", "ESPNORM",
        "ESPDALT", "ESPDLARGH", "ESPDALTLARGH", "COLORE", "NERO"};
    const char *groups[] = {"VAR", "RIEPVAR", "ART", "RIEPART", "MESS"};
    for (const char *group : groups) {
        for (const char *style : styles)
            cliente << field(
                QStringLiteral("FL_%1%2").arg(QLatin1String(style), QLatin1String(group)),
                FieldKind::Alpha, 1);
    }
    cliente << longInt("ID_TAV_MOD_CUVODESK") << longInt("ID_TAV_SUBORD_CUVODESK")
            << longInt("ID_TAV_MOD_ACQUI") << date("DT_FATTURATICKETFINOAL")
            << date("DT_STAMPA_BOLLATO");
    c.add({mat, "Cliente", cliente + auditStamp(), {"ID"}, {}});
}

// The table claims, the log and the printers.
void addLockAndLogTables(Catalogue &c)
{
    const QStringList mat = {Alias::Mat};
    // The tables the sale stations are editing: one row per table, naming the
    // station's till, its host, its process with the process's start time and,
    // on PostgreSQL, its database session, so that a claim of a program that is
    // gone can be told void.
    c.add({mat, "T_BLOCCHI_TAVOLO",
        {longInt("ID_TAVOLO"), flag("FL_SECONDO"), longInt("NR_CASSA"), alpha("DD_HOST", 64),
            longInt("NR_PID"), alpha("DD_AVVIO_PROCESSO", 30), longInt("NR_PID_SESSIONE"),
            alpha("DD_AVVIO_SESSIONE", 30), timestamp("DT_BLOCCO")},
        {"ID_TAVOLO"}, {}});

    c.add({mat, "M_LOG",
        {longInt("ID"), timestamp("DT_MESSAGGIO"), longInt("CT_CASSA"), alpha("DD_PROCEDURA", 50),
            alpha("FL_ERRORE", 1), alpha("DD_MESSAGGIO", 255), longInt("CD_MODALRESULT")},
        {"ID"}, {}});

    QList<FieldDef> stampanti = {longInt("ID"), alpha("DESCRIZIONE", 60)};
    for (const char *code : {"PRIMARIGA", "SESPANSO", "NESPANSO", "SCOMPRESSO", "NCOMPRESSO",
             "SCOLORE", "NCOLORE", "SGRASSETTO", "NGRASSETTO", "STAGLIO", "SCARRELLO", "SREVERSE",
             "NREVERSE", "SAVANZA", "SSALTO", "SRESET", "SPAGINA", "PAPERDETECTORS"})
        stampanti << alpha(code, 60);
    stampanti << alpha("SCASSETTO", 30) << timestamp("DATAMODIFICA") << alpha("STATORECORD", 1)
              << alpha("UTENTE", 20) << longInt("NR_INTERVALLO_TIMER") << alpha("FL_TIPO", 1);
    c.add({mat, "Stampanti", stampanti, {"ID"}, {}});
}

} // namespace

void addSaleTables(Catalogue &c)
{
    addSaleRowTables(c);
    addTableAndNumberTables(c);
    addParameterRow(c);
    addLockAndLogTables(c);
}
