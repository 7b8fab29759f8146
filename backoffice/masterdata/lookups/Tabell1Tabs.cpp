/*
 * Holds the lookup form's tabs and fields as constant tables and turns them into the lists the
 * form reads. kTabs gives the tabs in order, and each kFields row names its tab by a TDmTabell1
 * enumerator that serves as an index into them, so the two orders have to agree. tabs() builds the
 * whole list on its first call, passing rows through fieldOf() and ending the messages tab with
 * messageStyles(); later calls return the same list. excelColumns() keeps its own column lists by
 * tab number, so a field added to kFields does not reach the Excel copy by itself.
 */
#include "Tabell1Tabs.h"

#include "TDmTabell1.h"

namespace Tabell1Tabs {

namespace {

using T = TDmTabell1;

// The catalogue numbers of the tables the decode fields name.
enum Cat {
    // These numbers go out unchanged as a tab's catalogue and as the table of a decode field. Cdc,
    // for example, gives 10 both to the Settori tab and to the print-sector fields that decode
    // against it. The enum is unscoped, so its values fit the int members of the row tables
    // without a cast.
    Cmer = 5,
    Tipr = 6,
    Um = 11,
    Cdc = 10,
    Cass = 3,
    Rapp = 22,
    Mpag = 21,
    Tick = 23,
    LegCm = 31,
    Stamp = 35,
    Sala = 36,
    Tavolo = 37,
    Oper = 38,
    Mess = 40,
    Iva = 41,
    Rep = 42,
    Banca = 43,
    OpVar = 44,
    Glob = 45,
    // MsgG is named by decode fields and by no tab: the global messages tab itself is Glob (45),
    // while its start and end messages decode against 46. MsgMI, MenuT and Arti are likewise used
    // by decode fields alone.
    MsgG = 46,
    MsgMI = 47,
    Carte = 48,
    MsgFatt = 49,
    MenuT = 29,
    Arti = 4
};

using FormBase::FormField;
using FormBase::RowKind;
// Short names for the row kinds, which keep each row of the tables below on one line. A plain text
// field names no kind and takes the default of FieldRow.
constexpr auto Flag = RowKind::Check;
constexpr auto Memo = RowKind::Memo;
constexpr auto Amount = RowKind::Amount;
constexpr auto Tipologia = RowKind::Choice; // the kinds of a message
constexpr auto Decode = RowKind::Decode;
constexpr auto ReadOnly = RowKind::ReadOnly;

// One tab as constant data. The row holds a pointer to a literal, and the QString is made when
// tabs() first runs. A row's position in kTabs is the tab's number, counted from 0, so inserting
// or moving a row shifts the meaning of the case numbers in excelColumns() and must be matched by
// the TDmTabell1 enumerators.
struct TabRow {
    const char *caption; // UTF-8
    int helpContext;
    int catalogue;
};

// One field of a tab: the tab, the field, its caption (UTF-8) and kind; a decode field
// also its number n of FIELD_DECOD<n> and the catalogue table naming its code.
struct FieldRow {
    // Used by tabs() as an unchecked index into the list made from kTabs, so it must lie within
    // that table. messageStyles() does not read it.
    int tab;
    const char *name;
    const char *caption;
    // The defaults let a plain text field stop after its caption, as in {T::Iva, "ID", "Codice"}.
    RowKind kind = RowKind::Text;
    // The decode rows below use the numbers 1 to 18, once each across all tabs and not per tab, so
    // a new decode field needs a number that no other tab has taken.
    int decode = 0;
    int catalogue = 0;
};

// The tabs in order: caption, help topic and the table's own catalogue number.
const TabRow kTabs[] = {
    {"&1 Class. Merc.", 4170, Cmer},
    {"&2 Tipo Prodotto", 4180, Tipr},
    {"&3 Unità Misura", 4190, Um},
    {"&4 Settori", 4200, Cdc},
    {"&5 Casse", 4210, Cass},
    {"&6 Rapporto", 4220, Rapp},
    {"&7 Mod. Pagam", 4240, Mpag},
    {"&8 Ticket Restaurant", 4250, Tick},
    {"&9 Legame CM", 4260, LegCm},
    {"&10 Stampanti", 4270, Stamp},
    {"&11 Sale", 4280, Sala},
    {"&12 Tavoli", 4290, Tavolo},
    {"&13 Camerieri", 4300, Oper},
    {"&14 Messaggi", 4310, Mess},
    {"&15 IVA", 4320, Iva},
    {"&16 Reparti", 4660, Rep},
    {"&17 Banca", 4670, Banca},
    {"&18 Operatori varianti", 4850, OpVar},
    {"&19 Messaggi globali", 0, Glob},
    {"&20 Carte di credito", 0, Carte},
    {"&21 Legame Sala-Settore", 6070, 0},
    {"&22 Struttura badge", 6080, 0},
    {"&23 Link Class.Merc.-Messaggi", 6090, 0},
    {"&24 Messaggi fattura", 0, MsgFatt},
};

// The print-style flags of a message.
const FieldRow kStyles[] = {
    {T::Messaggi, "FL_COMPRNORMMESS", "Compresso normale", Flag},
    {T::Messaggi, "FL_COMPRDALTMESS", "Compresso doppia altezza", Flag},
    {T::Messaggi, "FL_COMPRDLARGHMESS", "Compresso doppia larghezza", Flag},
    {T::Messaggi, "FL_COMPRDALTLARGHMESS", "Compresso doppia altezza e larghezza", Flag},
    {T::Messaggi, "FL_ESPNORMMESS", "Espanso normale", Flag},
    {T::Messaggi, "FL_ESPDALTMESS", "Espanso doppia altezza", Flag},
    {T::Messaggi, "FL_ESPDLARGHMESS", "Espanso doppia larghezza", Flag},
    {T::Messaggi, "FL_ESPDALTLARGHMESS", "Espanso doppia altezza e larghezza", Flag},
    {T::Messaggi, "FL_COLOREMESS", "Colore", Flag},
    {T::Messaggi, "FL_NEROMESS", "Nero", Flag},
};

// The fields of every tab, each tab's in the order it shows them (the messages tab
// then shows the print styles).
const FieldRow kFields[] = {
    {T::ClassMerc, "ID", "Codice"},
    {T::ClassMerc, "DESCRIZIONE", "Descrizione"},
    {T::ClassMerc, "NR_PERCDAMATURARE", "% maturato su vendite"},
    {T::TipoProdotto, "ID", "Codice"},
    {T::TipoProdotto, "DESCRIZIONE", "Descrizione"},
    {T::TipoProdotto, "GIACENZA", "Gestione giacenza", Flag},
    {T::UnitaMisura, "ID", "Codice"},
    {T::UnitaMisura, "DESCRIZIONE", "Sigla"},
    {T::Settori, "ID", "Codice"},
    {T::Settori, "DESCRIZIONE", "Descrizione"},
    {T::Settori, "STAMPASETTORE", "Stampa settore", Flag},
    {T::Settori, "FL_STAMPAPREZZI", "Stampa prezzi", Flag},
    {T::Casse, "ID", "Codice"},
    {T::Casse, "DESCRIZIONE", "Descrizione"},
    {T::Casse, "IVA", "IVA %"},
    {T::Casse, "SETTORE_STAMPA_BAR", "Settore stampa bar", Decode, 7, Cdc},
    {T::Casse, "SETTORE_STAMPA_PIZZA", "Settore stampa pizza", Decode, 8, Cdc},
    {T::Rapporto, "ID", "Codice"},
    {T::Rapporto, "DESCRIZIONE", "Descrizione"},
    {T::ModPagam, "ID", "Codice"},
    {T::ModPagam, "DESCRIZIONE", "Descrizione"},
    {T::ModPagam, "FL_RIBA", "Ricevuta bancaria", Flag},
    {T::Ticket, "ID", "Codice"},
    {T::Ticket, "RAGIONESOCIALE", "Ragione sociale"},
    {T::Ticket, "VIA", "Via"},
    {T::Ticket, "COMUNE", "Comune"},
    {T::Ticket, "PROVINCIA", "Provincia"},
    {T::Ticket, "CAP", "CAP"},
    {T::Ticket, "TELEFONO", "Telefono"},
    {T::Ticket, "FAX", "Fax"},
    {T::Ticket, "TELEX", "Telex"},
    {T::Ticket, "REFERENTE", "Referente"},
    {T::Ticket, "DESCRIZIONE", "Descrizione"},
    {T::Ticket, "PIVA", "Partita IVA"},
    {T::Ticket, "CD_CODICE_FISCALE", "Codice fiscale"},
    {T::Ticket, "DD_NOTE_DITTA", "Note", Memo},
    {T::Ticket, "CODICEHOST", "Codice host"},
    {T::Ticket, "CT_BANCAAPPOGGIO", "Banca d'appoggio", Decode, 9, Banca},
    {T::Ticket, "CT_BANCA", "Banca", Decode, 18, Banca},
    {T::Ticket, "FL_PRINT_DL_136_10", "Stampa D.L. 136/10", Flag},
    {T::Ticket, "IMPORTO1", "Importo 1", Amount},
    {T::Ticket, "IMPORTO2", "Importo 2", Amount},
    {T::Ticket, "IMPORTO3", "Importo 3", Amount},
    {T::Ticket, "IMPORTO4", "Importo 4", Amount},
    {T::Ticket, "IMPORTO5", "Importo 5", Amount},
    {T::Ticket, "IMPORTO6", "Importo 6", Amount},
    {T::Ticket, "IMPORTO7", "Importo 7", Amount},
    {T::Ticket, "IMPORTO8", "Importo 8", Amount},
    {T::Ticket, "IMPORTO9", "Importo 9", Amount},
    {T::Ticket, "IMPORTO10", "Importo 10", Amount},
    {T::Ticket, "SCONTO", "Sconto %"},
    {T::Ticket, "MODOPAGAMENTO", "Modo pagamento", Decode, 2, Mpag},
    {T::Ticket, "IVA", "IVA", Decode, 4, Iva},
    {T::Ticket, "FL_FATTURAINEURO", "Fattura in euro", Flag},
    {T::LegameCM, "ID", "Codice"},
    {T::LegameCM, "DESCRIZIONE", "Descrizione"},
    {T::LegameCM, "CLASSMERCEOLOGICA", "Classe merceologica"},
    {T::Stampanti, "ID", "Codice"},
    {T::Stampanti, "DESCRIZIONE", "Descrizione"},
    {T::Stampanti, "SESPANSO", "SESPANSO"},
    {T::Stampanti, "NESPANSO", "NESPANSO"},
    {T::Stampanti, "SCOMPRESSO", "SCOMPRESSO"},
    {T::Stampanti, "NCOMPRESSO", "NCOMPRESSO"},
    {T::Stampanti, "SCOLORE", "SCOLORE"},
    {T::Stampanti, "NCOLORE", "NCOLORE"},
    {T::Stampanti, "SGRASSETTO", "SGRASSETTO"},
    {T::Stampanti, "NGRASSETTO", "NGRASSETTO"},
    {T::Stampanti, "STAGLIO", "STAGLIO"},
    {T::Stampanti, "SCARRELLO", "SCARRELLO"},
    {T::Stampanti, "SREVERSE", "SREVERSE"},
    {T::Stampanti, "NREVERSE", "NREVERSE"},
    {T::Stampanti, "SAVANZA", "SAVANZA"},
    {T::Stampanti, "SSALTO", "SSALTO"},
    {T::Stampanti, "SRESET", "SRESET"},
    {T::Stampanti, "SPAGINA", "SPAGINA"},
    {T::Stampanti, "PAPERDETECTORS", "PAPERDETECTORS"},
    {T::Stampanti, "PRIMARIGA", "PRIMARIGA"},
    {T::Stampanti, "SCASSETTO", "SCASSETTO"},
    {T::Stampanti, "NR_INTERVALLO_TIMER", "Intervallo timer (ms)"},
    {T::Sale, "ID", "Codice"},
    {T::Sale, "DESCRIZIONE", "Descrizione"},
    {T::Sale, "SETTORESTAMPA", "Settore stampa riepilogo", Decode, 5, Cdc},
    {T::Sale, "FL_SALAERRORI", "Sala Errori", Flag},
    {T::Tavoli, "ID", "Codice"},
    {T::Tavoli, "DESCRIZIONE", "Descrizione"},
    {T::Tavoli, "ID_SALA", "Sala", Decode, 1, Sala},
    {T::Tavoli, "NR_POSTI", "Posti"},
    {T::Tavoli, "ID_OPERATORE", "Cameriere", Decode, 3, Oper},
    {T::Tavoli, "ID_ALTERNATIVO", "Codice alternativo"},
    {T::Tavoli, "CT_MENU", "Menu", Decode, 16, MenuT},
    {T::Tavoli, "CT_ARTICOLO_COPERTO", "Articolo Coperto", Decode, 17, Arti},
    {T::Tavoli, "FL_ARRIVO_PARTENZA", "Richiesta data Arrivo/Partenza", Flag},
    {T::Camerieri, "ID", "Codice"},
    {T::Camerieri, "DESCRIZIONE", "Descrizione"},
    {T::Camerieri, "DESCRIZIONEBREVE", "Descrizione breve"},
    {T::Messaggi, "ID", "Codice"},
    {T::Messaggi, "DESCRIZIONE", "Descrizione"},
    {T::Messaggi, "DESCRIZIONEBREVE", "Descrizione breve"},
    {T::Messaggi, "FL_MODIFICABILE", "Descrizione modificabile", Flag},
    {T::Messaggi, "FL_CANCELLA", "Cancella articolo", Flag},
    {T::Messaggi, "SETTORESTAMPA", "Settore stampa", Decode, 6, Cdc},
    {T::Messaggi, "TIPOLOGIA", "Tipologia", Tipologia},
    {T::Messaggi, "CD_ORDINE", "Ordine"},
    {T::Messaggi, "NR_FOGLIOMENU", "Foglio menù"},
    {T::Messaggi, "NR_POSIZIONEMENU", "Posizione menù"},
    {T::Iva, "ID", "Codice"},
    {T::Iva, "DESCRIZIONE", "Descrizione"},
    {T::Iva, "IVA", "IVA %"},
    {T::Reparti, "ID", "Codice"},
    {T::Reparti, "DESCRIZIONE", "Descrizione"},
    {T::Banca, "ID", "Codice"},
    {T::Banca, "DESCRIZIONE", "Nome Banca"},
    {T::Banca, "ABI", "ABI"},
    {T::Banca, "CAB", "CAB"},
    {T::Banca, "CIN", "CIN"},
    {T::Banca, "CD_CONTO", "Conto"},
    {T::Banca, "CD_IBAN", "IBAN"},
    {T::OperatoriVarianti, "ID", "Codice", ReadOnly},
    {T::OperatoriVarianti, "DESCRIZIONE", "Descrizione"},
    {T::MessaggiGlobali, "ID", "Codice"},
    {T::MessaggiGlobali, "CT_MSG_INIZIO", "Messaggio di inizio", Decode, 10, MsgG},
    {T::MessaggiGlobali, "CT_MSG_FINE", "Messaggio di fine", Decode, 11, MsgG},
    {T::MessaggiGlobali, "CT_MSG_STAMPA", "Messaggio di stampa", Decode, 12, MsgMI},
    {T::CarteCredito, "ID", "Codice"},
    {T::CarteCredito, "DESCRIZIONE", "Descrizione"},
    {T::CarteCredito, "VIA", "Via"},
    {T::CarteCredito, "COMUNE", "Comune"},
    {T::CarteCredito, "PROVINCIA", "Provincia"},
    {T::CarteCredito, "CAP", "CAP"},
    {T::CarteCredito, "TELEFONO", "Telefono"},
    {T::CarteCredito, "TELEFONO1", "Cell."},
    {T::CarteCredito, "FAX", "Fax"},
    {T::CarteCredito, "REFERENTE", "Referente"},
    {T::SalaSettore, "SALA", "Sala", Decode, 13, Sala},
    {T::SalaSettore, "SETTORESTAMPA", "Settore stampa", Decode, 14, Cdc},
    {T::SalaSettore, "SETTORESTAMPA2", "Settore stampa alternativo", Decode, 15, Cdc},
    {T::StrutturaBadge, "ID", "Codice"},
    {T::StrutturaBadge, "NR_POS_IMPIANTO", "Posizione Codice"},
    {T::StrutturaBadge, "NR_IMPIANTO", "Lunghezza Codice"},
    {T::StrutturaBadge, "NR_POS_BADGE", "Posizione Badge"},
    {T::StrutturaBadge, "NR_BADGE", "Lunghezza Badge"},
    {T::MessaggiFattura, "ID", "Codice"},
    {T::MessaggiFattura, "DESCRIZIONE", "Descrizione"},
};

// The tab that gets the print styles after its own fields. It has to be the same tab that the rows
// of kStyles name.
constexpr int kStyleTab = T::Messaggi;

// Turns one constant row into the form base's field description. Captions are read as UTF-8
// because some carry accents ("Foglio menù"); field names are plain ASCII column names, for which
// Latin-1 is enough. The row's tab is left to the caller, which decides the list the field goes
// into.
FormField fieldOf(const FieldRow &row)
{
    FormField f
        = FormBase::ColumnRow(QString::fromUtf8(row.caption), QLatin1String(row.name), row.kind);
    // Both stay 0 for a row that is not a decode field. The row of SETTORE_STAMPA_BAR, for
    // example, gives decode 7 and table 10 (Cdc).
    f.decode = row.decode;
    f.table = row.catalogue;
    if (row.kind == Tipologia)
        // M a message of the article, S of the sector, G global to the order, I a break.
        f.choices = QStringList {
            QStringLiteral("M"), QStringLiteral("G"), QStringLiteral("S"), QStringLiteral("I")};
    return f;
}

} // namespace

// Picks the columns by the tab's position in kTabs, so n counts from 0 while the captions count
// from 1: n = 15 is "&16 Reparti". The lists are written out here and not derived from kFields,
// since their order and choice differ from the tab's: the IVA tab shows ID, DESCRIZIONE, IVA but
// is copied as ID, IVA, DESCRIZIONE.
QStringList excelColumns(int n)
{
    // Cuts at every single space and keeps empty parts, so a doubled space would give a column
    // without a name. Where a list runs over several literals, each but the last must end in a
    // space, or two names would join into one.
    auto split = [](const char *text) { return QString::fromUtf8(text).split(u' '); };
    QStringList tick
        = split("ID CODICEHOST RAGIONESOCIALE DESCRIZIONE VIA COMUNE PROVINCIA CAP TELEFONO FAX "
                "TELEX PIVA CD_CODICE_FISCALE REFERENTE CT_BANCAAPPOGGIO DD_NOTE_DITTA");
    // Adds IMPORTO1 to IMPORTO10 between the company data and the payment terms, which makes 16 +
    // 10 + 3 = 29 columns.
    for (int i = 1; i <= 10; ++i)
        tick << QStringLiteral("IMPORTO%1").arg(i);
    tick << split("MODOPAGAMENTO SCONTO IVA");
    QStringList messages
        = split("DESCRIZIONE DESCRIZIONEBREVE ID FL_MODIFICABILE FL_CANCELLA SETTORESTAMPA "
                "TIPOLOGIA NR_FOGLIOMENU NR_POSIZIONEMENU");
    // Takes the flags from the same list as the tab, so a row added to kStyles appears both on the
    // form and in the copy. With the ten present flags the messages copy has 9 + 10 = 19 columns.
    for (const FormField &f : messageStyles())
        messages << f.field;
    // The numbers are positions in kTabs and must be changed along with it. The two longer lists
    // above are built on every call, whichever tab is asked for.
    switch (n) {
    // Goods classes, product types, Rapporto, departments and variant operators share the plain
    // pair of code and description. The extra fields of the first two, NR_PERCDAMATURARE and
    // GIACENZA, are therefore not copied.
    case 0:
    case 1:
    case 5:
    case 15:
    case 17:
        return split("ID DESCRIZIONE");
    case 2:
        // The part after '=' becomes the column's caption, here the same "Sigla" that the tab
        // shows for DESCRIZIONE.
        return split("ID DESCRIZIONE=Sigla");
    case 3:
        return split("ID DESCRIZIONE STAMPASETTORE FL_STAMPAPREZZI");
    case 4:
        return split("ID DESCRIZIONE IVA SETTORE_STAMPA_BAR SETTORE_STAMPA_PIZZA");
    case 6:
        return split("ID DESCRIZIONE FL_RIBA");
    case 7:
        return tick;
    case 8:
        return split("ID DESCRIZIONE CLASSMERCEOLOGICA");
    case 9:
        return split(
            "ID DESCRIZIONE SESPANSO NESPANSO SCOMPRESSO NCOMPRESSO SCOLORE NCOLORE SGRASSETTO "
            "NGRASSETTO STAGLIO SCARRELLO SREVERSE NREVERSE SAVANZA SSALTO SRESET SPAGINA "
            "PAPERDETECTORS SCASSETTO");
    case 10:
        return split("ID DESCRIZIONE SETTORESTAMPA FL_SALAERRORI");
    case 11:
        return split(
            "ID ID_ALTERNATIVO DESCRIZIONE ID_SALA NR_POSTI ID_OPERATORE CT_ARTICOLO_COPERTO");
    case 12:
        return split("ID DESCRIZIONE DESCRIZIONEBREVE");
    case 13:
        return messages;
    case 14:
        return split("ID IVA DESCRIZIONE");
    case 16:
        // The caption "Nome Banca" contains a space, which split() would cut into two columns, so
        // these first two entries are put in a list by hand.
        return QStringList {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE=Nome Banca")}
        + split("ABI CAB CIN CD_CONTO CD_IBAN");
    case 18:
        return split("ID CT_MSG_INIZIO CT_MSG_FINE CT_MSG_STAMPA");
    case 19:
        return split("ID DESCRIZIONE VIA COMUNE PROVINCIA CAP TELEFONO TELEFONO1 FAX REFERENTE");
    // Reached by the last four tabs (20 to 23) and by any number outside the table; the empty list
    // tells the caller that there is nothing to copy.
    default:
        return {};
    }
}

// Built once from kStyles on the first call and kept for the rest of the program, so the reference
// stays valid. Both tabs() and excelColumns() take the flags from here, which keeps their order
// the same in the two places.
const QList<FormField> &messageStyles()
{
    static const QList<FormField> list = [] {
        QList<FormField> made;
        for (const FieldRow &row : kStyles)
            made << fieldOf(row);
        return made;
    }();
    return list;
}

// Assembles the tabs in three steps whose order matters: first the empty tabs, then their fields,
// then the print styles. The result is built once, and callers share it by reference.
const QList<Tab> &tabs()
{
    static const QList<Tab> list = [] {
        QList<Tab> made;
        // Every tab must be in the list before the next loop, which reaches them by index.
        for (const TabRow &row : kTabs)
            made << Tab {QString::fromUtf8(row.caption), row.helpContext, row.catalogue, {}};
        // Rows are appended in table order, so the order within a tab is the order on the form,
        // while rows of different tabs could be mixed freely. A tab that no row names, such as
        // "&23 Link Class.Merc.-Messaggi", keeps an empty field list.
        for (const FieldRow &row : kFields)
            made[row.tab].fields << fieldOf(row);
        // Done after the loop so that the flags come last: the messages tab has ten fields of its
        // own and ends with twenty.
        made[kStyleTab].fields += messageStyles();
        return made;
    }();
    return list;
}

} // namespace Tabell1Tabs
