#include "DemoData.h"

#include "Catalogue.h"
#include "PasswordHash.h"
#include "SystemClock.h"

#include <QDate>
#include <QDateTime>
#include <algorithm>

namespace {

const QString mat = QString::fromLatin1(Alias::Mat);
const QString cfg = QString::fromLatin1(Alias::Config);
const QString tap = QString::fromLatin1(Alias::Tap);
const QString palm = QString::fromLatin1(Alias::Palm);
const QString prova = QString::fromLatin1(Alias::Prova);

// The three digits the demo's badge cards carry before the badge number (Cliente
// CODICEBADGE): card "1001001" is badge 1001.
constexpr int badgePrefix = 100;

// The audit stamp of rows loaded by the demo.
const QString demoUser = QStringLiteral("DEMO");

struct Article {
    int id;
    const char *description;
    const char *shortText; // up to 15 characters: the touch keys show that many
    double price;
    int vat; // T_iva code
    const char *group; // product group
    int sector; // print sector
    int department; // fiscal department
    int productType;
    int unit;
};

// Prices in euro, VAT codes equal to their rates.
const Article articles[] = {
    {1, "Coperto", "Coperto", 2.00, 10, "090000", 0, 1, 1, 2},
    {10, "Bruschetta al pomodoro", "Bruschetta", 5.00, 10, "010200", 1, 1, 1, 1},
    {11, "Antipasto della casa", "Antipasto casa", 9.00, 10, "010200", 1, 1, 1, 1},
    {12, "Insalata di mare", "Insalata mare", 12.00, 10, "010100", 1, 1, 1, 1},
    {20, "Spaghetti alla carbonara", "Carbonara", 10.00, 10, "020000", 1, 1, 1, 1},
    {21, "Tagliatelle al ragù", "Tagliatelle", 10.00, 10, "020000", 1, 1, 1, 1},
    {22, "Risotto ai funghi porcini", "Risotto porcini", 12.00, 10, "020000", 1, 1, 1, 1},
    {23, "Lasagne al forno", "Lasagne", 11.00, 10, "020000", 1, 1, 1, 1},
    {30, "Tagliata di manzo", "Tagliata", 18.00, 10, "030000", 1, 1, 1, 1},
    {31, "Cotoletta alla milanese", "Cotoletta", 15.00, 10, "030000", 1, 1, 1, 1},
    {32, "Frittura di calamari", "Frittura", 14.00, 10, "030000", 1, 1, 1, 1},
    {40, "Patate al forno", "Patate forno", 4.00, 10, "040000", 1, 1, 1, 1},
    {41, "Insalata mista", "Insalata mista", 4.00, 10, "040000", 1, 1, 1, 1},
    {50, "Pizza margherita", "Margherita", 7.00, 10, "050000", 3, 3, 1, 2},
    {51, "Pizza marinara", "Marinara", 6.00, 10, "050000", 3, 3, 1, 2},
    {52, "Pizza diavola", "Diavola", 8.50, 10, "050000", 3, 3, 1, 2},
    {53, "Pizza quattro stagioni", "4 stagioni", 9.00, 10, "050000", 3, 3, 1, 2},
    {60, "Tiramisù della casa", "Tiramisù", 5.00, 10, "060000", 1, 1, 1, 1},
    {61, "Panna cotta ai frutti di bosco", "Panna cotta", 5.00, 10, "060000", 1, 1, 1, 1},
    {70, "Acqua minerale 0,75 l", "Acqua", 2.50, 10, "070100", 2, 2, 3, 3},
    {71, "Bibita in lattina 33 cl", "Bibita", 3.00, 10, "070100", 2, 2, 3, 2},
    {72, "Birra media alla spina", "Birra media", 5.00, 10, "070100", 2, 2, 3, 2},
    {73, "Vino della casa 1/2 l", "Vino casa 1/2", 6.00, 10, "070200", 2, 2, 3, 4},
    {74, "Chianti Classico DOCG (bottiglia)", "Chianti", 18.00, 10, "070200", 2, 2, 3, 3},
    {75, "Caffè espresso", "Caffè", 1.20, 10, "070300", 2, 2, 3, 2},
    {76, "Amaro", "Amaro", 3.50, 10, "070300", 2, 2, 3, 2},
    {77, "Limoncello", "Limoncello", 3.00, 10, "070300", 2, 2, 3, 2},
    {80, "Olio extravergine da asporto (bottiglia)", "Olio asporto", 12.00, 22, "080000", 0, 4, 3,
        3},
    {90, "Pasto completo", "Pasto", 15.00, 10, "090000", 1, 1, 1, 1},
};

QVariant audit()
{
    return demoUser;
}

QList<QVariantList> stamped(QList<QVariantList> rows)
{
    // UTENTE, DATAMODIFICA, STATORECORD come last in every demo table that has them.
    const QDateTime clock = SystemClock::now();
    const QDateTime now(clock.date(), QTime(clock.time().hour(), clock.time().minute()));
    for (QVariantList &r : rows)
        r << audit() << now << QStringLiteral("M");
    return rows;
}

QStringList withStamp(QStringList fields)
{
    return fields << QStringLiteral("UTENTE") << QStringLiteral("DATAMODIFICA")
                  << QStringLiteral("STATORECORD");
}

QStringList split(const char *fields)
{
    return QString::fromLatin1(fields).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

DemoTable table(const QString &alias, const char *name, const char *fields,
    const QList<QVariantList> &rows, bool audited = true)
{
    if (audited)
        return {alias, QString::fromLatin1(name), withStamp(split(fields)), stamped(rows)};
    return {alias, QString::fromLatin1(name), split(fields), rows};
}

// The codes the articles name: VAT rates, departments, product types, units, product
// groups and print sectors.
QList<DemoTable> codeTables()
{
    QList<DemoTable> t;
    t << table(mat, "T_iva", "ID DESCRIZIONE IVA",
        {{4, "IVA 4%", 4.0}, {10, "IVA 10%", 10.0}, {22, "IVA 22%", 22.0}});
    t << table(mat, "T_Reparti", "ID DESCRIZIONE",
        {{1, "Ristorante"}, {2, "Bar"}, {3, "Pizzeria"}, {4, "Vendita da asporto"}});
    t << table(
        mat, "TAB_TIPR", "ID DESCRIZIONE GIACENZA", {{1, "Piatto", "N"}, {3, "Bevanda", "S"}});
    t << table(mat, "TAB_UM", "ID DESCRIZIONE",
        {{1, "Porzione"}, {2, "Pezzo"}, {3, "Bottiglia"}, {4, "Caraffa"}});
    // Six-digit codes: groups at multiples of 10000, sub-groups at multiples of 100.
    t << table(mat, "TAB_CMER", "ID DESCRIZIONE NR_PERCDAMATURARE",
        {{"010000", "Antipasti", 0.0}, {"010100", "Antipasti di mare", 0.0},
            {"010200", "Antipasti di terra", 0.0}, {"020000", "Primi piatti", 0.0},
            {"030000", "Secondi piatti", 0.0}, {"040000", "Contorni", 0.0},
            {"050000", "Pizze", 0.0}, {"060000", "Dolci", 0.0}, {"070000", "Bevande", 0.0},
            {"070100", "Acqua, bibite e birre", 0.0}, {"070200", "Vini", 0.0},
            {"070300", "Caffetteria e amari", 0.0}, {"080000", "Vendita da asporto", 0.0},
            {"090000", "Servizi", 0.0}});
    QList<QVariantList> sectors;
    for (const auto &[id, name] : demoPrintSectors())
        sectors << QVariantList {id, name, "S", "N", 0};
    t << table(mat, "Tab_cdc", "ID DESCRIZIONE STAMPASETTORE FL_STAMPAPREZZI NR_COMM", sectors);
    return t;
}

// The articles and the counter customer's prices.
QList<DemoTable> articleTables()
{
    QList<DemoTable> t;
    QList<QVariantList> arti, prices;
    for (const Article &a : articles) {
        arti << QVariantList {a.id, QString::fromUtf8(a.description),
            QString::fromUtf8(a.shortText), a.price, a.price, a.vat, QString::fromLatin1(a.group),
            a.sector, 0, 0, a.department, a.productType, a.unit, "N", "N", "N", "S", "S", 0, 0};
        // The counter customer's prices are the standard ones.
        prices << QVariantList {a.id, 1, a.price, 0.0};
    }
    t << table(mat, "Tab_arti",
        "ID DESCRIZIONE DESCRIZIONEBREVE PREZZOSTANDARD PREZZOUNITARIOUC IVA CLASSMERCEOLOGICA "
        "SETTORESTAMPA "
        "SETTORESTAMPA2 SETTORESTAMPA3 CT_REPARTO TIPOPRODOTTO UM FLAGLT FL_MODIFICABILE "
        "FL_TRONCA_DESC "
        "FL_ESPNORMART FL_NEROART NR_GIACENZA NR_GIACENZA_MINIMA",
        arti);
    t << table(mat, "ArtCli", "IDART IDCLI PREZZO SCONTO", prices, false);
    return t;
}

// The variants with their operators and the product groups they are offered for.
QList<DemoTable> variantTables()
{
    QList<DemoTable> t;
    // Variant operators after the variants' own codes, as the variant generator numbers them:
    // the search lists the variants 1 to 99, and a variant chosen with an operator is the
    // variant's code plus the operator's (SENZA on "- cipolla" is 202). The variants above
    // 500 would be the generic ones.
    const QList<QVariantList> operatori {
        {100, "CON"}, {200, "SENZA"}, {300, "MOLTO"}, {400, "POCO"}};
    t << table(mat, "T_Opera_var", "ID DESCRIZIONE", operatori);
    QList<QVariantList> varianti {
        {1, 0, "Con mozzarella di bufala", "+ bufala", 2.0, "N", 0, 0, 1.0, "S"},
        {2, 0, "Senza cipolla", "- cipolla", 0.0, "N", 0, 0, 1.0, "S"},
        {3, 0, "Ben cotta", "ben cotta", 0.0, "N", 0, 0, 1.0, "S"},
        {4, 0, "Con doppia mozzarella", "+ mozzarella", 1.5, "N", 0, 0, 1.0, "S"},
        {5, 0, "Impasto senza glutine", "senza glutine", 2.0, "N", 0, 0, 1.0, "S"},
        {6, 0, "Al sangue", "al sangue", 0.0, "N", 0, 0, 1.0, "S"},
        {7, 0, "Con ghiaccio e limone", "+ ghiaccio", 0.0, "N", 0, 0, 1.0, "S"},
        {8, 0, "Senza formaggio", "- formaggio", 0.0, "N", 0, 0, 1.0, "S"}};
    // Each variant with each operator, named as the generator names them; "CON" and "MOLTO"
    // keep the variant's price, "SENZA" and "POCO" cost nothing.
    const qsizetype base = varianti.size();
    for (const QVariantList &op : operatori) {
        const bool conPrezzo = op.at(0).toInt() == 100 || op.at(0).toInt() == 300;
        for (qsizetype k = 0; k < base; ++k) {
            QVariantList v = varianti.at(k);
            v[0] = op.at(0).toInt() + v.at(0).toInt();
            v[2] = op.at(1).toString() + QLatin1Char(' ') + v.at(2).toString();
            if (!conPrezzo)
                v[4] = 0.0;
            varianti << v;
        }
    }
    t << table(mat, "T_varianti",
        "ID ID_ARTICOLO DESCRIZIONE DESCRIZIONEBREVE PREZZO FL_MODIFICABILE SETTORESTAMPA "
        "CT_REPARTO "
        "NR_FATT_MOLT FL_PALMARE",
        varianti);
    t << table(mat, "M_CLASS_MERC_VARIANTE", "CT_CLASS_MERCEOLOGICA CT_VARIANTE",
        {{"050000", 1}, {"050000", 2}, {"050000", 3}, {"050000", 4}, {"050000", 5}, {"030000", 6},
            {"070100", 7}, {"020000", 8}},
        false);
    return t;
}

// The kitchen notes and the product groups and articles they are offered for.
QList<DemoTable> noteTables()
{
    QList<DemoTable> t;
    t << table(mat, "T_messaggi",
        "ID DESCRIZIONE DESCRIZIONEBREVE FL_MODIFICABILE FL_CANCELLA SETTORESTAMPA TIPOLOGIA "
        "CD_ORDINE "
        "FL_PALMARE",
        {{1, "Far uscire subito", "Subito", "N", "N", 0, "M", "1", "S"},
            {2, "Dopo gli antipasti", "Dopo antipasti", "N", "N", 0, "M", "2", "S"},
            {3, "Porzione per bambino", "Bambino", "N", "N", 0, "M", "3", "S"},
            {4, "Allergia: frutta a guscio", "Allergia noci", "N", "N", 0, "M", "4", "S"},
            {5, "Tavolo con fretta", "Fretta", "N", "N", 0, "M", "5", "S"}});
    t << table(mat, "M_CLASS_MERC_MESSAGGIO", "CT_CLASS_MERCEOLOGICA CT_MESSAGGIO",
        {{"020000", 1}, {"020000", 2}, {"020000", 3}, {"030000", 2}, {"030000", 4}, {"050000", 1},
            {"050000", 3}, {"050000", 4}},
        false);
    t << table(mat, "ArtMess", "ID_ARTICOLO PROGRESSIVO ID_MESSAGGIO",
        {{50, 1, 1}, {50, 2, 3}, {20, 1, 3}}, false);
    return t;
}

// Set menus, waiters, payment methods, customer relations and credit cards.
QList<DemoTable> menuAndPaymentTables()
{
    QList<DemoTable> t;
    // Set menus: header and the articles of each course with their share of the price.
    const QDate created(SystemClock::today().year(), 1, 1);
    t << table(mat, "MenuT", "ID DESCRIZIONE DATACREAZIONE FLAGU FL_SCEGLIARTICOLO",
        {{"PR01", "Menù del pranzo", created, "1", "N"},
            {"PZ01", "Menù pizza", created, "1", "N"}});
    t << table(mat, "MenuD", "IDMENU APF QN UM PREZZO CM_MENU_GRUPPO",
        {{"PR01", 21, 1.0, 1, 6.0, 0}, {"PR01", 31, 1.0, 1, 7.0, 0}, {"PR01", 70, 1.0, 3, 1.0, 0},
            {"PR01", 75, 1.0, 2, 1.0, 0}, {"PZ01", 50, 1.0, 2, 6.0, 0},
            {"PZ01", 71, 1.0, 2, 2.0, 0}, {"PZ01", 60, 1.0, 1, 3.0, 0}});

    t << table(mat, "T_operatore", "ID DESCRIZIONE DESCRIZIONEBREVE",
        {{1, "Mario Rossi", "Mario"}, {2, "Giulia Bianchi", "Giulia"},
            {3, "Luca Esposito", "Luca"}});
    t << table(mat, "Tab_mpag", "ID DESCRIZIONE FL_RIBA",
        {{"C", "Contanti", "N"}, {"B", "Bancomat", "N"}, {"K", "Carta di credito", "N"},
            {"R", "Ricevuta bancaria", "S"}});
    t << table(
        mat, "Tab_rapp", "ID DESCRIZIONE", {{"N", "Cliente occasionale"}, {"C", "Convenzionato"}});
    t << table(
        mat, "T_CarteCredito", "ID DESCRIZIONE", {{1, "Bancomat"}, {2, "Carta di credito"}}, false);
    return t;
}

QList<DemoTable> masterData()
{
    return codeTables() + articleTables() + variantTables() + noteTables() + menuAndPaymentTables();
}

// The rooms and their tables.
QList<DemoTable> roomTables()
{
    QList<DemoTable> t;
    t << table(mat, "T_SALA", "ID DESCRIZIONE SETTORESTAMPA FL_SALAERRORI FL_PALMARE",
        {{1, "Sala interna", 0, "N", "S"}, {2, "Veranda", 0, "N", "S"}});
    // Ten tables inside (1-10), eight on the veranda (21-28). A description is the label the
    // documents print before the table's code: "Tavolo 7", "Veranda 23".
    QList<QVariantList> tavoli;
    for (int n = 1; n <= 10; ++n)
        tavoli << QVariantList {n, 1, n % 5 == 0 ? 6 : (n % 3 == 0 ? 2 : 4), QString::number(n),
            QStringLiteral("Tavolo ")};
    for (int n = 21; n <= 28; ++n)
        tavoli << QVariantList {n, 2, 4, QString::number(n), QStringLiteral("Veranda ")};
    // Free, not parked, and to be sent to every handheld (FL_P1..FL_P5), as a table reset leaves
    // it.
    for (QVariantList &r : tavoli)
        r << 0 << 0 << 1 << "L" << 0 << 0 << 0 << "N"
          << "S"
          << "S"
          << "S"
          << "S"
          << "S";
    t << table(mat, "T_tavolo",
        "ID ID_SALA NR_POSTI ID_ALTERNATIVO DESCRIZIONE NR_POSTI_UNIONE ID_TAVOLO_UNIONE "
        "CT_ARTICOLO_COPERTO "
        "FL_STATO NR_OP_PROGRESSIVO NR_OP_FRAZIONAMENTO NR_COPERTI FL_PARCHEGGIATO FL_P1 FL_P2 "
        "FL_P3 FL_P4 FL_P5",
        tavoli);
    return t;
}

// The tills and the document counters.
QList<DemoTable> tillTables()
{
    QList<DemoTable> t;
    // Tills and their counters.
    t << table(mat, "TAB_CASS",
        "ID DESCRIZIONE IVA SETTORE_STAMPA_BAR SETTORE_STAMPA_PIZZA REGISTROIVA",
        {{1, "Cassa sala", 10.0, 2, 3, 1}, {2, "Cassa bar", 10.0, 2, 3, 1}});
    t << table(mat, "TAB_NUMV", "CASSA PROGRESSIVOVENDITA NR_OPNONSTAMPATE", {{1, 0, 0}, {2, 0, 0}},
        false);
    // The demo sales took receipts 1 to 4.
    t << table(mat, "Tab_numr", "PROGRESSIVO", {{4}}, false);
    t << table(mat, "Tab_numf", "PROGRESSIVO", {{0}}, false);
    t << table(mat, "Tab_numt", "PROGRESSIVO", {{0}}, false);
    t << table(mat, "Tab_nump", "PROGRESSIVO", {{0}}, false);
    t << table(
        mat, "T_numfatture", "ID IDPROVVISORIO ANNO", {{0, 0, SystemClock::today().year()}}, false);
    return t;
}

QList<DemoTable> customerTables()
{
    QList<DemoTable> t;
    // Customers: the counter sale, a company whose staff eat with badges, and a private
    // customer who pays with vouchers.
    t << table(mat, "Tab_cli",
        "ID RAGIONESOCIALE DESCRIZIONE VIA COMUNE PROVINCIA CAP PIVA RAPPORTO MODOPAGAMENTO "
        "FL_TUTTOBADGE "
        "FLAGCLIENTEBUONO SCONTO IVA",
        {{1, "Cliente banco", "Vendita al banco", "", "", "", 0, "", "N", "C", "N", "N", 0.0, 10},
            {2, "Officine Ferretti S.r.l.", "Mensa aziendale Officine Ferretti",
                "Via dell'Industria 12", "Bologna", "BO", 40138, "01234560377", "C", "R", "S", "N",
                0.0, 10},
            {3, "Studio Marchetti", "Studio notarile Marchetti", "Via Santo Stefano 5", "Bologna",
                "BO", 40125, "09876540372", "N", "C", "N", "S", 5.0, 10}});
    const QDate expiry(SystemClock::today().year() + 1, 12, 31);
    const QDate issued(SystemClock::today().year(), 1, 1);
    t << table(mat, "Badge",
        "BADGE CLIENTE TIPO DATAATTRIBUZIONE DATASCADENZA NOME IMPORTO ID_MENU MATRICOLA "
        "NR_TESSERA "
        "NR_PASTI NR_PASTI_CONSUMATI",
        {{1001, 2, 1, issued, expiry, "Paolo Ferretti", 8.0, "PR01", "F-0001", 1, 0, 0},
            {1002, 2, 1, issued, expiry, "Anna Galli", 8.0, "PR01", "F-0002", 2, 0, 0}});
    t << table(mat, "Tab_Badge", "ID NR_POS_IMPIANTO NR_IMPIANTO NR_POS_BADGE NR_BADGE",
        {{1, 1, 2, 3, 4}}, false);
    // Meal-ticket issuers with their face values, ascending.
    t << table(mat, "Tab_tick",
        "ID RAGIONESOCIALE DESCRIZIONE VIA COMUNE PROVINCIA CAP PIVA MODOPAGAMENTO IVA SCONTO "
        "IMPORTO1 "
        "IMPORTO2 IMPORTO3",
        {{1, "Buonpasto Italia S.p.A.", "Buonpasto", "Via Roma 1", "Milano", "MI", 20121,
             "11122233344", "R", 4.0, 5.0, 5.29, 7.0, 8.0},
            {2, "Pranzo Sereno S.r.l.", "Pranzo Sereno", "Corso Italia 20", "Firenze", "FI", 50123,
                "55566677788", "R", 4.0, 6.0, 5.16, 7.0, 0.0}});
    return t;
}

QList<DemoTable> parameterTables()
{
    QList<DemoTable> t;
    // Printer model of the kitchen printers and of the documents: ESC/POS control codes,
    // three digits a byte; a roll, so a continuous form ("M").
    t << DemoTable {mat, QStringLiteral("Stampanti"),
        split("ID DESCRIZIONE PRIMARIGA SESPANSO NESPANSO SCOMPRESSO NCOMPRESSO SCOLORE NCOLORE "
              "SGRASSETTO "
              "NGRASSETTO STAGLIO SRESET SCASSETTO NR_INTERVALLO_TIMER UTENTE STATORECORD FL_TIPO"),
        {{1, "Stampante comande ESC/POS", "027064", "027033032", "027033000", "027033001",
            "027033000", "027114001", "027114000", "027069001", "027069000", "029086066000",
            "027064", "027112000025250", 150, demoUser, "M", "M"}}};

    // The parameter row: the venue, its defaults, the three-digit badge prefix the readers
    // send before a badge's number (100, so badge 1001 reads 1001001), the table lock
    // released (-1), and the Chianti as the wine that balances a single bill.
    t << table(mat, "Cliente",
        "ID DESCRIZIONE RAGIONESOCIALE VIA COMUNE PROVINCIA CAP PIVA TELEFONO CLIENTEVENDITABANCO "
        "CLIENTEVENDITATAVOLO CONVLIREEURO MENUSTANDARD CODICECOPERTO DEFARTITIPOPRODOTTO "
        "DEFARTICM DEFARTIUM "
        "CD_REPARTO CODICEBADGE PC_MAGG_SERVIZIO FL_COMPATTATAVOLI FL_NASCONDIVARMESS "
        "FL_ESPORTACOMANDA "
        "FL_STAMPA_VARIANTI FL_NUM_FATT_UNICO ID_ART_GENERICO IM_ARROTONDAMENTO FL_ESPNORMART "
        "FL_ESPNORMVAR "
        "FL_ESPNORMMESS FL_NEROART FL_NEROVAR FL_NEROMESS ID_TAV_MOD_CUVODESK "
        "ID_TAV_SUBORD_CUVODESK "
        "ID_TAV_MOD_ACQUI RAPPCONVENZIONATO ARTICOLOVINOSPEC",
        {{1, "Trattoria da Gino", "Trattoria da Gino di Gino Fabbri", "Via del Pratello 42",
            "Bologna", "BO", "40122", "04567890371", "051 123456", 1, 1, 1936.27, "PR01", 1, 1,
            "020000", 1, 1, badgePrefix, 0.0, "N", "N", "S", "S", "S", 90, 0.05, "S", "S", "S", "S",
            "S", "S", -1, -1, -1, "C", 74}});

    t << table(mat, "T_MESSAGGI_FATTURA", "ID DESCRIZIONE",
        {{1, "Grazie per averci scelto. Arrivederci!"}}, false);
    return t;
}

QList<DemoTable> venue()
{
    return roomTables() + tillTables() + customerTables() + parameterTables();
}

QList<DemoTable> touchLayout()
{
    QList<DemoTable> t;
    struct Group {
        int id;
        const char *text;
        int colour;
        QList<int> articles;
    };
    const QList<Group> groups = {
        {1, "Antipasti", 0xBFD7BF, {10, 11, 12}},
        {2, "Primi", 0xFFF7EF, {20, 21, 22, 23}},
        {3, "Secondi", 0x9FBFEF, {30, 31, 32}},
        {4, "Contorni", 0xBFD7BF, {40, 41}},
        {5, "Pizze", 0xFFFF00, {50, 51, 52, 53}},
        {6, "Dolci", 0xFF00FF, {60, 61}},
        {7, "Bevande", 0x00FFFF, {70, 71, 72, 73, 74}},
        {8, "Caffè\nAmari", 0xBFBFBF, {75, 76, 77}},
        {9, "Coperto\nServizi", 0xFFFFFF, {1, 90, 80}},
    };
    QList<QVariantList> gruppi, elementi;
    for (const Group &g : groups) {
        gruppi << QVariantList {g.id, QString::fromUtf8(g.text), g.id, g.colour, 0};
        int n = 0;
        for (int article : g.articles) {
            ++n;
            elementi << QVariantList {g.id, n, QString::number(article), n, 1, g.colour, "S"};
        }
    }
    // Variants, messages and set menus have their own groups.
    gruppi << QVariantList {10, QStringLiteral("Varianti"), 10, 0xFFFFFF, 0}
           << QVariantList {11, QStringLiteral("Messaggi"), 11, 0xFFFFFF, 0}
           << QVariantList {12, QStringLiteral("Menù"), 12, 0xFF0000, 0};
    for (int v = 1; v <= 8; ++v)
        elementi << QVariantList {10, v, QString::number(v), v, 2, 0xFFFFFF, "N"};
    for (int m = 1; m <= 5; ++m)
        elementi << QVariantList {11, m, QString::number(m), m, 3, 0xFFFFFF, "N"};
    elementi << QVariantList {12, 1, "PR01", 1, 4, 0xFF0000, "N"}
             << QVariantList {12, 2, "PZ01", 2, 4, 0xFF0000, "N"};

    t << table(tap, "A_GRUPPI", "ID_CODICE DD_DESCRIZIONE CD_ORDINAMENTO CD_COLORE CT_LISTINO",
        gruppi, false);
    t << table(tap, "A_ELEMENTI",
        "CA_GRUPPO ID_CODICE ID_CODELEM CD_ORDINAMENTO CT_CATEGORIA CD_COLORE FL_PALMARE", elementi,
        false);
    t << table(tap, "Z_PARAMS",
        "ID_CODICE DD_DESCRIZIONE NR_BTN_GRUPPO_H NR_BTN_GRUPPO_W NR_BTN_ELEM_H NR_BTN_ELEM_W "
        "DD_NAME_FONT_GRUPPO NR_SIZE_FONT_GRUPPO DD_NAME_FONT_ELEM NR_SIZE_FONT_ELEM",
        {{1, "Tastiera della trattoria", 60, 110, 70, 120, "DejaVu Sans", 11, "DejaVu Sans", 10}},
        false);
    return t;
}

QList<DemoTable> handhelds(int serverPort)
{
    QList<DemoTable> t;
    // One handheld for waiter 1, talking to the order server on this PC.
    t << table(palm, "T_PALM_PARAM",
        "ID_PALMARE CT_CAMERIERE CD_CON CD_SENZA CD_MOLTO CD_POCO CD_IP CD_PORTA",
        {{1, 1, 1, 2, 3, 4, "127.0.0.1", serverPort}}, false);
    t << table(palm, "T_PALM_SALE", "ID_PALMARE CT_SALA DD_DESCRIZIONE",
        {{1, 1, "Sala interna"}, {1, 2, "Veranda"}});
    return t;
}

// The back office's catalogue of menus and functions (MENU, FUNZIONI), as its main menu
// numbers them: function f of menu m is item (m - 1) * 10 + f.
const char *const catalogueMenus[]
    = {"&Vendita", "&Anagrafiche", "&Tabelle", "&Stampe", "&Fatturazione", "Ut&ilità", "A&ltre"};

struct CatalogueItem {
    int k;
    const char *caption;
    const char *form;
};

const CatalogueItem catalogueItems[] = {
    {1, "Vendita al banco", "FRM_VENDITA"},
    {2, "Gestione menù", "FRM_GESTMENU"},
    {3, "Menu' del giorno", "WnMenuGiorno"},
    {4, "Uscita di cassa", "WnUscite"},
    {5, "Crediti", "WnCrediti"},
    {6, "Stampa estratto conto cliente/Listato di controllo", "WnRpEstrattoConto"},
    {7, "Stampa del giornale", "WnRpGiornale"},
    {8, "Struttura Menù del Giorno", "WnStruMenu"},
    {9, "Modifica versamenti", "FmVersamenti"},
    {10, "Modifica operazioni di vendita", "FmModVendita"},
    {11, "Articoli", "FRM_ARTICOLI"},
    {12, "Clienti", "FRM_CLIENTI"},
    {13, "Varianti", "WnVarianti"},
    {14, "Legame articolo - messaggi", "WnArtMess"},
    {21, "Tabelle varie", "FRM_TABELL1"},
    {22, "Tabelle numeratori", "FRM_TABELL2"},
    {31, "Stampa riepilogo incassi", "WnPrintRiepIncassi"},
    {32, "Stampa riepilogativa venduto", "WnPrintRiepilogoVenduto"},
    {33, "Stampa ricevute accantonate", "WnPrintRicevutePark"},
    {34, "Ristampa documento", "WnRistampaComanda"},
    {35, "Stampa anagrafica articoli", "WnRpArticoli"},
    {36, "Stampa listato conti", "WnRpListatoConti"},
    {37, "Stampa lista badge", "WnRpListaBadge"},
    {38, "Stampa \"Menu' del giorno\"", "WnRpMenuGiorno"},
    {39, "Stampa spese", "WnRpUscite"},
    {40, "Stampa Listato Carte di Credito", "WnRpListatoCarteCredito"},
    {41, "Elaborazione dati fatture buoni/badge", "WnElaboraFatture"},
    {42, "Stampa fatture buoni/badge", "WnPrintFattureBadgeBuoni"},
    {43, "Elaborazione dati fatture ticket", "FRM_ELABORAFATTURATICKET"},
    {44, "Stampa fatture ticket", "WnPrintFattureTicket"},
    {45, "Stampa fatture versamenti", "WnPrintFattureVersamenti"},
    {46, "Stampa listato fatture", "WnRpListatoFatture"},
    {47, "Stampa listato ticket", "WnRpListatoTicket"},
    {48, "Stampa ricevute bancarie", "WnRpRiBa"},
    {49, "Stampa dati fatturazione buoni/badge", "WnPrintFattBadge"},
    {50, "Personalizza fatture elaborate", "fmModFatture"},
    {51, "Parametri generali della procedura", "FRM_PARGENE"},
    {52, "Esportazione tabelle", "WnExportDati"},
    {53, "Informazioni su...", "WnAbout"},
    {54, "Archiviazione/Recupero storico", "WnArchiviazione"},
    {55, "Gestione profili utente", "FRM_PROFILI"},
    {56, "Impostazione password", "FRM_PASSWORD"},
    {57, "Configuratore Tessaro", "WnConfigTouch"},
    {58, "Visualizzatore eventi", "FmViewLog"},
    {59, "Configurazione ed esportazione dati ai palmari", "WnConfPalm"},
    {60, "Utilità scontrini", "fmUtyScontrini"},
    {61, "Caricamento ticket esterni", "WnCaricaTicket"},
    {62, "Visualizzazione Tavoli", "WnVistaTavoli"},
};

const CatalogueItem &catalogueItem(int k)
{
    return *std::find_if(std::begin(catalogueItems), std::end(catalogueItems),
        [k](const CatalogueItem &i) { return i.k == k; });
}

// What each profile's staff works with, menu by menu in the order of the buttons: the
// cashier sells at the counter and at the tables, takes cash-outs, credits and customers'
// deposits, and prints the takings and the receipts; the dining room works the tables and
// the menu of the day. The owner's profile 0 has every function.
struct DemoProfile {
    int id;
    const char *name;
    QList<QList<int>> menus; // per button, the catalogue items in their order
};

const QList<DemoProfile> &demoProfiles()
{
    static const QList<DemoProfile> profiles = {
        {1, "Cassa", {{1, 4, 5}, {12}, {31, 33, 34, 39, 40}, {56, 60, 53}, {62}}},
        {2, "Sala", {{3}, {34, 38}, {56, 53}, {62}}},
    };
    return profiles;
}

QList<DemoTable> profiles()
{
    QList<QVariantList> menus, functions, profili, confMenu, confFunz, confFlag;
    for (int m = 1; m <= 7; ++m)
        menus << QVariantList {m, QString::fromUtf8(catalogueMenus[m - 1])};
    for (const CatalogueItem &i : catalogueItems)
        functions << QVariantList {(i.k - 1) / 10 + 1, (i.k - 1) % 10 + 1,
            QString::fromUtf8(i.caption), QString::fromLatin1(i.form)};
    for (const DemoProfile &p : demoProfiles()) {
        profili << QVariantList {p.id, QString::fromLatin1(p.name)};
        for (qsizetype b = 0; b < p.menus.size(); ++b) {
            const QList<int> &items = p.menus.at(b);
            const int menu = (items.first() - 1) / 10 + 1;
            confMenu << QVariantList {p.id, menu, int(b + 1)};
            for (qsizetype f = 0; f < items.size(); ++f) {
                const int k = items.at(f);
                confFunz << QVariantList {p.id, menu, (k - 1) % 10 + 1, int(b + 1), int(f + 1)};
                // The staff may change and add what their forms show.
                QVariantList flags {p.id, QString::fromLatin1(catalogueItem(k).form), "S", "S"};
                for (int n = 1; n <= 12; ++n)
                    flags << "N";
                confFlag << flags;
            }
        }
    }
    QString flagFields = QStringLiteral("ID_PROFILO NOMEFORM VARIAZIONE INSERT");
    for (int n = 1; n <= 12; ++n)
        flagFields += QStringLiteral(" FLAG%1").arg(n);
    QList<DemoTable> t;
    t << table(cfg, "MENU", "ID_MENU DESCRIZIONE", menus, false);
    t << table(cfg, "FUNZIONI", "ID_MENU ID_FUNZIONE DESCRIZIONE NOMEFORM", functions, false);
    t << table(cfg, "PROFILI", "ID DESCRIZIONE", profili, false);
    t << table(cfg, "CONFMENU", "ID_PROFILO ID_MENU POS_MENU", confMenu, false);
    t << table(
        cfg, "CONFFUNZ", "ID_PROFILO ID_MENU ID_FUNZIONE POS_MENU POS_FUNZIONE", confFunz, false);
    t << DemoTable {
        cfg, QStringLiteral("CONFFLAG"), split(flagFields.toLatin1().constData()), confFlag};
    return t;
}

QList<DemoTable> users()
{
    QList<DemoTable> t = profiles();
    QList<QVariantList> rows;
    for (const DemoLogin &l : demoLogins())
        rows << QVariantList {
            l.login, l.userName, l.profile, PasswordHash::make(l.password), l.profile <= 0};
    t << table(cfg, "UTENTI", "LOGIN NOMEUTENTE PROFILO PASSWORD MODISTRU", rows, false);
    return t;
}

// Test bills of the day the venue was made, as the tills copy them with SalvaSondeo set:
// at both cash desks, in both rooms, by two operators, with covers and a variant. Their
// numbers lie far above the ones the tills give, whose test bills replace a copy of the
// same number.
// A few sales of the last days that the invoicing runs can invoice: two badge meals and a
// voucher meal of the affiliated company, and a meal paid with meal tickets (in the sales,
// and as the day's ticket activity the "ZARP" edition invoices). Their numbers stay below
// those of the tills (till number, then counter), so a till's sales come after them.
QList<DemoTable> invoicing()
{
    const QDate today = SystemClock::today();
    struct Sale {
        int id, daysAgo, receipt, article;
        double price;
        int badgeCustomer, badge, voucherCustomer, ticketCompany, tickets;
        double ticketValue;
    };
    const QList<Sale> sales = {
        {1, 3, 1, 20, 10.00, 2, 1001, 0, 0, 0, 0.0},
        {2, 3, 2, 23, 11.00, 2, 1002, 0, 0, 0, 0.0},
        {3, 2, 3, 31, 15.00, 0, 0, 2, 0, 0, 0.0},
        {4, 1, 4, 50, 10.58, 0, 0, 0, 1, 2, 5.29},
    };
    QList<QVariantList> heads, lines, activities;
    for (const Sale &s : sales) {
        const QDateTime at(today.addDays(-s.daysAgo), QTime(13, 0));
        const auto orNull = [](double v) { return v == 0 ? QVariant() : QVariant(v); };
        const auto idOrNull = [](int v) { return v == 0 ? QVariant() : QVariant(v); };
        heads << QVariantList {s.id, 1, 0, 1, 1, at, s.price, s.price, "RI", at, s.receipt,
            idOrNull(s.badgeCustomer), orNull(s.badgeCustomer ? s.price : 0), idOrNull(s.badge),
            idOrNull(s.voucherCustomer), orNull(s.voucherCustomer ? s.price : 0),
            orNull(s.tickets * s.ticketValue), idOrNull(s.ticketCompany), orNull(s.ticketValue),
            idOrNull(s.tickets)};
        const Article *a = std::find_if(std::begin(articles), std::end(articles),
            [&](const Article &x) { return x.id == s.article; });
        lines << QVariantList {
            s.id, 1, 1, s.article, 1.0, s.price, QString::fromUtf8(a->description), 1};
        if (s.ticketCompany != 0)
            activities << QVariantList {at.date().year(), at.date().month(), at.date().day(), 1, 1,
                1, s.ticketCompany, s.tickets, s.ticketValue, s.tickets * s.ticketValue};
    }
    QList<DemoTable> t;
    t << table(mat, "Venditat",
        "PROGRESSIVO FRAZIONAMENTO NTAVOLO CASSA OPERATORE DATAINSERIMENTO IMPORTO IMPORTONETTO "
        "TIPODOCUMENTO DATAEMISSIONEDOC NUMERORICEVUTA CLIENTEBADGE IMPBADGE NUMEROBADGE "
        "CLIENTEBUONO IMPBUONO IMPTICKET DITTATICKET1 TICKETIMPUNITARIO1 NUMEROTICKET1",
        heads);
    t << table(mat, "Venditad",
        "PROGRESSIVO FRAZIONAMENTO RIGA ARTICOLO QTAORDINATA PREZZOUNITARIO DESCRIZIONE "
        "CT_CAMERIERE",
        lines);
    t << table(mat, "ATTTICKET",
        "ANNO MESE GIORNO LOCALE CENTRODICOSTO CASSA DITTATICKET NUMTICKET1 IMPTICKET1 "
        "IMPTICKETTOT",
        activities, false);
    return t;
}

QList<DemoTable> testBills()
{
    constexpr int firstNumber = 90000;
    const QDate today = SystemClock::today();
    const auto at = [&](int h, int m) { return QDateTime(today, QTime(h, m)); };
    struct Line {
        int bill, row, article;
        double qta, price;
    };
    const QList<Line> lines = {{1, 1, 1, 2, 2.00}, {1, 2, 20, 1, 10.00}, {1, 3, 30, 1, 18.00},
        {1, 4, 70, 1, 2.50}, {2, 1, 1, 4, 2.00}, {2, 2, 50, 2, 7.00}, {2, 3, 52, 2, 8.50},
        {2, 4, 72, 4, 5.00}, {3, 1, 75, 2, 1.20}, {3, 2, 76, 1, 3.50}};
    struct Bill {
        int id, table, till, operatore;
        QDateTime at;
    };
    const QList<Bill> bills
        = {{1, 3, 1, 1, at(12, 40)}, {2, 22, 1, 2, at(20, 15)}, {3, 0, 2, 1, at(21, 30)}};
    QList<QVariantList> heads, rows;
    for (const Bill &b : bills) {
        double total = 0;
        for (const Line &l : lines)
            if (l.bill == b.id)
                total += l.qta * l.price;
        if (b.id == 2)
            total += 2 * 2.00; // the variant
        heads << QVariantList {firstNumber + b.id, 1, b.table, b.till, b.operatore, b.at, total,
            total, "CP", b.at, total, 0.0};
    }
    for (const Line &l : lines) {
        const Article *a = std::find_if(std::begin(articles), std::end(articles),
            [&](const Article &x) { return x.id == l.article; });
        rows << QVariantList {firstNumber + l.bill, 1, l.row, l.article, l.qta, l.price,
            QString::fromUtf8(a->description), bills[l.bill - 1].operatore};
    }
    QList<DemoTable> t;
    t << table(prova, "Venditat",
        "PROGRESSIVO FRAZIONAMENTO NTAVOLO CASSA OPERATORE DATAINSERIMENTO IMPORTO IMPORTONETTO "
        "TIPODOCUMENTO DATAEMISSIONEDOC IMPCONTANTI IMPBADGE",
        heads);
    t << table(prova, "Venditad",
        "PROGRESSIVO FRAZIONAMENTO RIGA ARTICOLO QTAORDINATA PREZZOUNITARIO DESCRIZIONE "
        "CT_CAMERIERE",
        rows);
    t << table(prova, "M_Varianti", "PROGRESSIVO FRAZIONAMENTO RIGA ID_VARIANTE DESCRIZIONE PREZZO",
        {{firstNumber + 2, 1, 2, 1, "Con mozzarella di bufala", 2.00}});
    return t;
}

} // namespace

QList<DemoLogin> demoLogins()
{
    // Profile 0: every right (the owner).
    return {
        {QStringLiteral("GESTORE"), QStringLiteral("TRATTORIA"), QStringLiteral("Gino Fabbri"), 0},
        {QStringLiteral("CASSA"), QStringLiteral("CASSA1"), QStringLiteral("Laura Fabbri"), 1},
        {QStringLiteral("SALA"), QStringLiteral("SALA1"), QStringLiteral("Mario Rossi"), 2},
    };
}

QList<QPair<int, QString>> demoPrintSectors()
{
    return {
        {1, QStringLiteral("Cucina")}, {2, QStringLiteral("Bar")}, {3, QStringLiteral("Pizzeria")}};
}

QList<DemoTable> demoTables(int handheldPort)
{
    return masterData() + venue() + invoicing() + touchLayout() + handhelds(handheldPort) + users()
        + testBills();
}
