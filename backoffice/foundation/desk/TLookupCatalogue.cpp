/*
 * Maps fixed table numbers to database tables and opens them on request. The static catalogue says
 * which table, database, filter and index belong to a number; open() builds a Table from that row
 * on first use and keeps it in m_tables, where table() finds it. Several numbers may refer to the
 * same database table with different filters. Opening is separate from the choice of what to open
 * at start, which opensAtStart() answers without touching any database.
 */
#include "TLookupCatalogue.h"

#include "Database.h"
#include "Table.h"

#include <QList>

namespace {
using Db = TLookupCatalogue::Db;

// Built on the first call and constant afterwards, so the pointers entry() hands out stay valid
// for the rest of the run. The numbers have gaps (8, 9, 12 to 14 and 18), and callers must expect
// them.
const QList<TLookupCatalogue::Entry> &entries()
{
    static const QList<TLookupCatalogue::Entry> list = [] {
        // Table, filter and index are taken as Latin-1, whereas the caption arrives as a QString
        // because some captions have accented letters.
        auto e = [](int n, const char *table, Db db, const QString &caption,
                     const char *filter = "", const char *index = "") {
            return TLookupCatalogue::Entry {
                n, QLatin1String(table), db, caption, QLatin1String(filter), QLatin1String(index)};
        };
        const Db C = Db::Cuvoro;
        return QList<TLookupCatalogue::Entry> {
            e(1, "UTENTI", Db::RrConfig, QStringLiteral("Utenti")),
            e(2, "Profili", Db::RrConfig, QStringLiteral("Profili")),
            e(3, "TAB_CASS", C, QStringLiteral("Cassa")),
            e(4, "TAB_ARTI", C, QStringLiteral("Anagrafica Articoli")),
            e(5, "TAB_CMER", C, QStringLiteral("Classificazione Merceologica")),
            e(6, "TAB_TIPR", C, QStringLiteral("Tipo Prodotto")),
            e(7, "TAB_FORN", C, QStringLiteral("Fornitori")),
            e(10, "TAB_CDC", C, QStringLiteral("Settori")),
            e(11, "TAB_UM", C, QStringLiteral("Unità di misura")),
            e(15, "ARTSETT", C, QStringLiteral("Legame Settori/Articoli")),
            e(16, "LISTINO", C, QStringLiteral("Listino acquisto")),
            e(17, "ARTLOC", C, QStringLiteral("Legame Locali/Articoli")),
            e(19, "ArtCli", C, QStringLiteral("Listino vendita")),
            e(20, "Tab_cli", C, QStringLiteral("Anagrafica Clienti")),
            e(21, "Tab_mpag", C, QStringLiteral("Modalità pagamento")),
            e(22, "Tab_rapp", C, QStringLiteral("Rapporto Cliente/Gestore")),
            e(23, "Tab_tick", C, QStringLiteral("Ticket Restaurant")),
            e(24, "Badge", C, QStringLiteral("Badge")),
            e(25, "Cliente", C, QStringLiteral("Cliente")),
            e(26, "Venditat", C, QStringLiteral("Testata vendita")),
            e(27, "Venditad", C, QStringLiteral("Dettaglio vendita")),
            e(28, "Tab_numv", C, QStringLiteral("Numeratore Vendita")),
            e(29, "MenuT", C, QStringLiteral("Testata Menù")),
            e(30, "MenuD", C, QStringLiteral("Dettaglio Menù")),
            e(31, "LegameCM", C, QStringLiteral("Legame class. merceologica")),
            e(32, "Tab_numr", C, QStringLiteral("Numeratore ricevute")),
            e(33, "Tab_numf", C, QStringLiteral("Numeratore fatture")),
            e(34, "Versamenti", C, QStringLiteral("Versamenti")),
            e(35, "Stampanti", C, QStringLiteral("Stampanti")),
            e(36, "T_SALA", C, QStringLiteral("Sale")),
            e(37, "T_tavolo", C, QStringLiteral("Tavoli")),
            e(38, "T_operatore", C, QStringLiteral("Operatori")),
            e(39, "T_varianti", C, QStringLiteral("Varianti")),
            e(40, "T_messaggi", C, QStringLiteral("Messaggi")),
            e(41, "T_iva", C, QStringLiteral("IVA")),
            e(42, "T_Reparti", C, QStringLiteral("Reparti")),
            e(43, "Tab_Banca", C, QStringLiteral("Banche")),
            e(44, "T_Opera_var", C, QStringLiteral("Operatori varianti")),
            e(45, "T_Glob2Msg", C, QStringLiteral("Messaggi globali")),
            e(46, "T_messaggi", C, QString(), "TIPOLOGIA = 'G'"),
            e(47, "T_messaggi", C, QString(), "TIPOLOGIA = 'M' or TIPOLOGIA='I'"),
            e(48, "T_CarteCredito", C, QString()),
            e(49, "T_MESSAGGI_FATTURA", C, QStringLiteral("Messaggi fatture"), "", "ID"),
        };
    }();
    return list;
}
} // namespace

// Searches by number, since a row's place in the list is not its number: 10 is the eighth row.
const TLookupCatalogue::Entry *TLookupCatalogue::entry(int n)
{
    for (const Entry &e : entries()) {
        if (e.number == n)
            return &e;
    }
    return nullptr;
}

// Decides by table name, not by number, so a second catalogue row on one of the growing tables
// would stay closed too. At present 26, 27 and 34 are held back.
bool TLookupCatalogue::opensAtStart(int n)
{
    const Entry *e = entry(n);
    if (!e)
        return false;
    // The sales' heads and lines and the customers' deposits gain rows every day; no decode
    // field names them (the deposits have neither ID nor DESCRIZIONE to decode by).
    for (const char *growing : {"Venditat", "Venditad", "Versamenti"}) {
        // The catalogue mixes upper and lower case in its table names, so the comparison ignores
        // case.
        if (e->table.compare(QLatin1String(growing), Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
}

// Only stores the two database pointers, which remain the caller's; no Table exists until open()
// is called.
TLookupCatalogue::TLookupCatalogue(Database *cuvoro, Database *rrConfig, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
    , m_rrConfig(rrConfig)
{
}

// The Table objects are children of this object, so QObject deletes them and m_tables needs no
// clean-up.
TLookupCatalogue::~TLookupCatalogue() = default;

bool TLookupCatalogue::open(int n)
{
    const Entry *e = entry(n);
    if (!e)
        return false;
    // A number found by entry() lies within 1..49, so it fits the 50 slots of m_tables; slot 0
    // stays unused.
    Table *t = m_tables[size_t(n)];
    if (!t) {
        t = new Table(e->database == Db::Cuvoro ? m_cuvoro : m_rrConfig, e->table, this);
        t->setObjectName(QStringLiteral("Table_%1").arg(n));
        // Index and filter are set before the table is opened, and only when it is created; later
        // calls reuse them.
        if (!e->indexFields.isEmpty())
            t->setIndexFieldNames(e->indexFields);
        if (!e->filter.isEmpty()) {
            t->setFilter(e->filter);
            t->setFiltered(true);
        }
        // Stored before opening, so a retry after open() has thrown uses this same object instead
        // of creating a second one.
        m_tables[size_t(n)] = t;
    }
    // Calling again for an open table does nothing, while one closed in the meantime is opened
    // again.
    if (!t->active())
        t->open();
    return true;
}

Table *TLookupCatalogue::table(int n) const
{
    // The range check comes first because callers may pass any number, and the array access itself
    // is unchecked.
    if (n < 1 || n > Count)
        return nullptr;
    return m_tables[size_t(n)];
}
