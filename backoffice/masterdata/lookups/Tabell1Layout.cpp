/*
 * Describes the pages of a table editor as plain data. tabs() lists the pages in order, each with
 * its caption, two numbers and its fields; excelColumns() gives the column names to export for one
 * page. The two are tied only by position: the argument of excelColumns() is the index in tabs(),
 * so a page inserted in the middle of one must shift the cases of the other. Short helpers build
 * the fields, and messageStyles() feeds both lists, so its flags are written down once.
 */
#include "Tabell1Layout.h"

namespace Tabell1Layout {

namespace {

// The two zeros fill the number and catalogue that only decode fields use; a field is a plain edit
// unless a kind is given.
Field f(const char *name, const QString &caption, FieldKind kind = FieldKind::Edit)
{
    return Field {QLatin1String(name), caption, kind, 0, 0};
}

// n numbers the decode fields across all pages: 1 to 18 are in use, each once, in no particular
// order. ID_SALA on the Tavoli page, for instance, is number 1 and names catalogue 36.
Field decode(const char *name, const QString &caption, int n, int catalogue)
{
    return Field {QLatin1String(name), caption, FieldKind::Decode, n, catalogue};
}

// Shared by the pages whose ID is a plain edit; Operatori varianti builds its own ID field because
// there it is read only.
Field code()
{
    return f("ID", QStringLiteral("Codice"));
}

// Pages that caption DESCRIZIONE differently, as Sigla or Nome Banca, call f directly.
Field descr()
{
    return f("DESCRIZIONE", QStringLiteral("Descrizione"));
}

// The catalogue numbers of the tables the decode fields name.
enum Cat {
    // The values are fixed numbers, not places in a sequence, so reordering the names changes
    // nothing while renumbering them does. They also serve as the catalogue of the pages in
    // tabs(); MsgG, MsgMI, MenuT and Arti are decode targets only.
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
    MsgG = 46,
    MsgMI = 47,
    Carte = 48,
    MsgFatt = 49,
    MenuT = 29,
    Arti = 4
};

} // namespace

// n counts from 0 while the captions count from 1: excelColumns(7) belongs to "&8 Ticket
// Restaurant". An entry is a field name, in two cases followed by an equals sign and the caption
// the page shows, as DESCRIZIONE=Sigla. The lists are written apart from tabs() and may hold fewer
// fields in another order: the printer list, for one, has no PRIMARIGA.
QStringList excelColumns(int n)
{
    // Splits at every space and keeps empty parts, so a doubled space would yield an empty name.
    // Where a literal runs over two lines, the space at the end of the first is needed: without it
    // FAX and TELEX would become one name.
    auto split = [](const char *text) { return QString::fromUtf8(text).split(u' '); };
    QStringList tick
        = split("ID CODICEHOST RAGIONESOCIALE DESCRIZIONE VIA COMUNE PROVINCIA CAP TELEFONO FAX "
                "TELEX PIVA CD_CODICE_FISCALE REFERENTE CT_BANCAAPPOGGIO DD_NOTE_DITTA");
    // Sixteen names before, ten amounts here and three names after make 29 columns.
    for (int i = 1; i <= 10; ++i)
        tick << QStringLiteral("IMPORTO%1").arg(i);
    tick << split("MODOPAGAMENTO SCONTO IVA");
    QStringList messages
        = split("DESCRIZIONE DESCRIZIONEBREVE ID FL_MODIFICABILE FL_CANCELLA SETTORESTAMPA "
                "TIPOLOGIA NR_FOGLIOMENU NR_POSIZIONEMENU");
    // Nine names plus the ten style flags give 19; a style added to messageStyles() turns up here
    // and on the Messaggi page.
    for (const Field &f : messageStyles())
        messages << f.name;
    switch (n) {
    // These pages export only code and description, even where the page itself has more fields, as
    // Class. Merc. does.
    case 0:
    case 1:
    case 5:
    case 15:
    case 17:
        return split("ID DESCRIZIONE");
    case 2:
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
        // Built by hand because splitting at spaces would cut the caption Nome Banca in two.
        return QStringList {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE=Nome Banca")}
        + split("ABI CAB CIN CD_CONTO CD_IBAN");
    case 18:
        return split("ID CT_MSG_INIZIO CT_MSG_FINE CT_MSG_STAMPA");
    case 19:
        return split("ID DESCRIZIONE VIA COMUNE PROVINCIA CAP TELEFONO TELEFONO1 FAX REFERENTE");
    default:
        // Indexes 20 to 23, the last four pages, have no column list; neither does an index out of
        // range.
        return {};
    }
}

const QList<Field> &messageStyles()
{
    // Built on the first call and kept for the whole run, so callers may hold the reference.
    static const QList<Field> list = {
        f("FL_COMPRNORMMESS", QStringLiteral("Compresso normale"), FieldKind::Flag),
        f("FL_COMPRDALTMESS", QStringLiteral("Compresso doppia altezza"), FieldKind::Flag),
        f("FL_COMPRDLARGHMESS", QStringLiteral("Compresso doppia larghezza"), FieldKind::Flag),
        f("FL_COMPRDALTLARGHMESS", QStringLiteral("Compresso doppia altezza e larghezza"),
            FieldKind::Flag),
        f("FL_ESPNORMMESS", QStringLiteral("Espanso normale"), FieldKind::Flag),
        f("FL_ESPDALTMESS", QStringLiteral("Espanso doppia altezza"), FieldKind::Flag),
        f("FL_ESPDLARGHMESS", QStringLiteral("Espanso doppia larghezza"), FieldKind::Flag),
        f("FL_ESPDALTLARGHMESS", QStringLiteral("Espanso doppia altezza e larghezza"),
            FieldKind::Flag),
        f("FL_COLOREMESS", QStringLiteral("Colore"), FieldKind::Flag),
        f("FL_NEROMESS", QStringLiteral("Nero"), FieldKind::Flag),
    };
    return list;
}

const QList<Tab> &tabs()
{
    // The lambda runs once, on the first call; the longer field lists are prepared in locals and
    // then placed in the page list.
    static const QList<Tab> list = [] {
        const auto Flag = FieldKind::Flag;
        QList<Field> tick {code(), f("RAGIONESOCIALE", QStringLiteral("Ragione sociale")),
            f("VIA", QStringLiteral("Via")), f("COMUNE", QStringLiteral("Comune")),
            f("PROVINCIA", QStringLiteral("Provincia")), f("CAP", QStringLiteral("CAP")),
            f("TELEFONO", QStringLiteral("Telefono")), f("FAX", QStringLiteral("Fax")),
            f("TELEX", QStringLiteral("Telex")), f("REFERENTE", QStringLiteral("Referente")),
            descr(), f("PIVA", QStringLiteral("Partita IVA")),
            f("CD_CODICE_FISCALE", QStringLiteral("Codice fiscale")),
            f("DD_NOTE_DITTA", QStringLiteral("Note"), FieldKind::Memo),
            f("CODICEHOST", QStringLiteral("Codice host")),
            decode("CT_BANCAAPPOGGIO", QStringLiteral("Banca d'appoggio"), 9, Banca),
            decode("CT_BANCA", QStringLiteral("Banca"), 18, Banca),
            f("FL_PRINT_DL_136_10", QStringLiteral("Stampa D.L. 136/10"), Flag)};
        // Field is built directly because f takes a plain C string, while these names and captions
        // are computed: i = 3 gives IMPORTO3 and "Importo 3".
        for (int i = 1; i <= 10; ++i) {
            tick << Field {QStringLiteral("IMPORTO%1").arg(i), QStringLiteral("Importo %1").arg(i),
                FieldKind::Amount, 0, 0};
        }
        tick << f("SCONTO", QStringLiteral("Sconto %"))
             << decode("MODOPAGAMENTO", QStringLiteral("Modo pagamento"), 2, Mpag)
             << decode("IVA", QStringLiteral("IVA"), 4, Iva)
             << f("FL_FATTURAINEURO", QStringLiteral("Fattura in euro"), Flag);

        QList<Field> printer {code(), descr()};
        // These columns have no caption of their own: the column name stands in for it.
        for (const char *c :
            {"SESPANSO", "NESPANSO", "SCOMPRESSO", "NCOMPRESSO", "SCOLORE", "NCOLORE", "SGRASSETTO",
                "NGRASSETTO", "STAGLIO", "SCARRELLO", "SREVERSE", "NREVERSE", "SAVANZA", "SSALTO",
                "SRESET", "SPAGINA", "PAPERDETECTORS", "PRIMARIGA", "SCASSETTO"})
            printer << f(c, QLatin1String(c));
        printer << f("NR_INTERVALLO_TIMER", QStringLiteral("Intervallo timer (ms)"));

        QList<Field> messages {code(), descr(),
            f("DESCRIZIONEBREVE", QStringLiteral("Descrizione breve")),
            f("FL_MODIFICABILE", QStringLiteral("Descrizione modificabile"), Flag),
            f("FL_CANCELLA", QStringLiteral("Cancella articolo"), Flag),
            decode("SETTORESTAMPA", QStringLiteral("Settore stampa"), 6, Cdc),
            f("TIPOLOGIA", QStringLiteral("Tipologia"), FieldKind::Tipologia),
            f("CD_ORDINE", QStringLiteral("Ordine")),
            f("NR_FOGLIOMENU", QStringLiteral("Foglio menù")),
            f("NR_POSIZIONEMENU", QStringLiteral("Posizione menù"))};
        // The ten flags come after the ten fields above, twenty in all.
        messages += messageStyles();

        // Used by the Carte di credito page, which puts code and description in front for ten
        // fields; the explicit QList there is needed because a bare brace list cannot be an
        // operand of +.
        const QList<Field> address {f("VIA", QStringLiteral("Via")),
            f("COMUNE", QStringLiteral("Comune")), f("PROVINCIA", QStringLiteral("Provincia")),
            f("CAP", QStringLiteral("CAP")), f("TELEFONO", QStringLiteral("Telefono")),
            f("TELEFONO1", QStringLiteral("Cell.")), f("FAX", QStringLiteral("Fax")),
            f("REFERENTE", QStringLiteral("Referente"))};

        // The number in a caption is the index plus one and is typed by hand, so an inserted page
        // means renumbering those after it. Pages 21 to 23 carry catalogue 0, which is no value of
        // Cat. Legame Sala-Settore has no ID field, and Link Class.Merc.-Messaggi has an empty
        // field list, so code that walks the pages must not count on a first field.
        return QList<Tab> {
            {QStringLiteral("&1 Class. Merc."), 4170, Cmer,
                {code(), descr(), f("NR_PERCDAMATURARE", QStringLiteral("% maturato su vendite"))}},
            {QStringLiteral("&2 Tipo Prodotto"), 4180, Tipr,
                {code(), descr(), f("GIACENZA", QStringLiteral("Gestione giacenza"), Flag)}},
            {QStringLiteral("&3 Unità Misura"), 4190, Um,
                {code(), f("DESCRIZIONE", QStringLiteral("Sigla"))}},
            {QStringLiteral("&4 Settori"), 4200, Cdc,
                {code(), descr(), f("STAMPASETTORE", QStringLiteral("Stampa settore"), Flag),
                    f("FL_STAMPAPREZZI", QStringLiteral("Stampa prezzi"), Flag)}},
            {QStringLiteral("&5 Casse"), 4210, Cass,
                {code(), descr(), f("IVA", QStringLiteral("IVA %")),
                    decode("SETTORE_STAMPA_BAR", QStringLiteral("Settore stampa bar"), 7, Cdc),
                    decode(
                        "SETTORE_STAMPA_PIZZA", QStringLiteral("Settore stampa pizza"), 8, Cdc)}},
            {QStringLiteral("&6 Rapporto"), 4220, Rapp, {code(), descr()}},
            {QStringLiteral("&7 Mod. Pagam"), 4240, Mpag,
                {code(), descr(), f("FL_RIBA", QStringLiteral("Ricevuta bancaria"), Flag)}},
            {QStringLiteral("&8 Ticket Restaurant"), 4250, Tick, tick},
            {QStringLiteral("&9 Legame CM"), 4260, LegCm,
                {code(), descr(), f("CLASSMERCEOLOGICA", QStringLiteral("Classe merceologica"))}},
            {QStringLiteral("&10 Stampanti"), 4270, Stamp, printer},
            {QStringLiteral("&11 Sale"), 4280, Sala,
                {code(), descr(),
                    decode("SETTORESTAMPA", QStringLiteral("Settore stampa riepilogo"), 5, Cdc),
                    f("FL_SALAERRORI", QStringLiteral("Sala Errori"), Flag)}},
            {QStringLiteral("&12 Tavoli"), 4290, Tavolo,
                {code(), descr(), decode("ID_SALA", QStringLiteral("Sala"), 1, Sala),
                    f("NR_POSTI", QStringLiteral("Posti")),
                    decode("ID_OPERATORE", QStringLiteral("Cameriere"), 3, Oper),
                    f("ID_ALTERNATIVO", QStringLiteral("Codice alternativo")),
                    decode("CT_MENU", QStringLiteral("Menu"), 16, MenuT),
                    decode("CT_ARTICOLO_COPERTO", QStringLiteral("Articolo Coperto"), 17, Arti),
                    f("FL_ARRIVO_PARTENZA", QStringLiteral("Richiesta data Arrivo/Partenza"),
                        Flag)}},
            {QStringLiteral("&13 Camerieri"), 4300, Oper,
                {code(), descr(), f("DESCRIZIONEBREVE", QStringLiteral("Descrizione breve"))}},
            {QStringLiteral("&14 Messaggi"), 4310, Mess, messages},
            {QStringLiteral("&15 IVA"), 4320, Iva,
                {code(), descr(), f("IVA", QStringLiteral("IVA %"))}},
            {QStringLiteral("&16 Reparti"), 4660, Rep, {code(), descr()}},
            {QStringLiteral("&17 Banca"), 4670, Banca,
                {code(), f("DESCRIZIONE", QStringLiteral("Nome Banca")),
                    f("ABI", QStringLiteral("ABI")), f("CAB", QStringLiteral("CAB")),
                    f("CIN", QStringLiteral("CIN")), f("CD_CONTO", QStringLiteral("Conto")),
                    f("CD_IBAN", QStringLiteral("IBAN"))}},
            {QStringLiteral("&18 Operatori varianti"), 4850, OpVar,
                {f("ID", QStringLiteral("Codice"), FieldKind::ReadOnly), descr()}},
            {QStringLiteral("&19 Messaggi globali"), 0, Glob,
                {code(), decode("CT_MSG_INIZIO", QStringLiteral("Messaggio di inizio"), 10, MsgG),
                    decode("CT_MSG_FINE", QStringLiteral("Messaggio di fine"), 11, MsgG),
                    decode("CT_MSG_STAMPA", QStringLiteral("Messaggio di stampa"), 12, MsgMI)}},
            {QStringLiteral("&20 Carte di credito"), 0, Carte,
                QList<Field> {code(), descr()} + address},
            {QStringLiteral("&21 Legame Sala-Settore"), 6070, 0,
                {decode("SALA", QStringLiteral("Sala"), 13, Sala),
                    decode("SETTORESTAMPA", QStringLiteral("Settore stampa"), 14, Cdc),
                    decode(
                        "SETTORESTAMPA2", QStringLiteral("Settore stampa alternativo"), 15, Cdc)}},
            {QStringLiteral("&22 Struttura badge"), 6080, 0,
                {code(), f("NR_POS_IMPIANTO", QStringLiteral("Posizione Codice")),
                    f("NR_IMPIANTO", QStringLiteral("Lunghezza Codice")),
                    f("NR_POS_BADGE", QStringLiteral("Posizione Badge")),
                    f("NR_BADGE", QStringLiteral("Lunghezza Badge"))}},
            {QStringLiteral("&23 Link Class.Merc.-Messaggi"), 6090, 0, {}},
            {QStringLiteral("&24 Messaggi fattura"), 0, MsgFatt, {code(), descr()}},
        };
    }();
    return list;
}

} // namespace Tabell1Layout
