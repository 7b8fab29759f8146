/*
 * Builds the databases that the order tests run on and fills them with a small set of master data.
 * The constructor writes the rows, a test adds its own with insert or exec, and dm() then creates
 * the module over the four databases on first use. The expected values in the tests rest on these
 * rows, so a change here can alter results far away.
 */
#include "OrderTestDb.h"

#include "RowWrite.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <tuple>

OrderTestDb::OrderTestDb()
{
    // The returned reference is dropped: the call is made for its effect, before any row is
    // written.
    temp();

    // CODICECOPERTO 3 is the cover article expected for a table that has none of its own.
    insert(cuvo(), QStringLiteral("Cliente"),
        {{"ID", 1}, {"CLIENTEVENDITABANCO", 900}, {"CODICECOPERTO", 3}});
    insert(cuvo(), QStringLiteral("T_iva"), {{"ID", 1}, {"IVA", 10}});
    insert(cuvo(), QStringLiteral("T_iva"), {{"ID", 2}, {"IVA", 22}});
    insert(cuvo(), QStringLiteral("Tab_arti"),
        {{"ID", 1}, {"DESCRIZIONE", "Pizza"}, {"PREZZOSTANDARD", 6.0}, {"RAGGRUPPAMENTO", 2},
            {"IVA", 1}, {"CT_REPARTO", 5}, {"SETTORESTAMPA", 3}});
    insert(cuvo(), QStringLiteral("Tab_arti"),
        {{"ID", 2}, {"DESCRIZIONE", "Birra"}, {"PREZZOSTANDARD", 4.0}, {"RAGGRUPPAMENTO", 1},
            {"IVA", 2}, {"CT_REPARTO", 6}, {"SETTORESTAMPA", 1}, {"FL_FORZA_SETT_BAR", "S"}});
    // No grouping, VAT code, department or print sector is given, so this article serves for the
    // cases with unset columns.
    insert(cuvo(), QStringLiteral("Tab_arti"),
        {{"ID", 3}, {"DESCRIZIONE", "Acqua"}, {"PREZZOSTANDARD", 1.5}});
    insert(cuvo(), QStringLiteral("T_varianti"),
        {{"ID", 10}, {"DESCRIZIONE", "Doppia mozzarella"}, {"PREZZO", 1.0}});
    insert(cuvo(), QStringLiteral("T_varianti"),
        {{"ID", 11}, {"DESCRIZIONE", "Mezza porzione"}, {"PREZZO", 0.0}, {"NR_FATT_MOLT", 0.5}});
    insert(cuvo(), QStringLiteral("T_varianti"),
        {{"ID", 12}, {"DESCRIZIONE", "Senza sale"}, {"PREZZO", 0.0}});
    insert(cuvo(), QStringLiteral("T_messaggi"), {{"ID", 20}, {"DESCRIZIONE", "Subito"}});
    insert(cuvo(), QStringLiteral("T_messaggi"),
        {{"ID", 21}, {"DESCRIZIONE", "Poi secondi"}, {"TIPOLOGIA", "I"}});
    insert(cuvo(), QStringLiteral("T_messaggi"),
        {{"ID", 22}, {"DESCRIZIONE", "Annulla"}, {"FL_CANCELLA", "S"}});
    // The ID matches the default cassa = 1 of FixedOrderSettings, so this row is the current
    // till's.
    insert(cuvo(), QStringLiteral("TAB_CASS"),
        {{"ID", 1}, {"SETTORE_STAMPA_BAR", 7}, {"SETTORE_STAMPA_PIZZA", 8}});
}

OrderTestDb::~OrderTestDb()
{
    // The module was built over the look-up, so it goes first; both go before m_station, whose
    // databases they use.
    m_dm.reset();
    m_lookup.reset();
}

TouchOrderDatabases OrderTestDb::databases()
{
    // The pointers are matched by position, so their order must follow the fields of
    // TouchOrderDatabases.
    return {&touch(), &cuvo(), &temp(), &prova()};
}

void OrderTestDb::insert(Database &db, const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(db, table, values);
}

void OrderTestDb::insertTwoRooms()
{
    insert(cuvo(), QStringLiteral("T_sala"), {{"ID", 1}, {"DESCRIZIONE", "Sala"}});
    insert(cuvo(), QStringLiteral("T_sala"), {{"ID", 2}, {"DESCRIZIONE", "Veranda"}});
    for (const auto &[id, sala, posti] :
        QList<std::tuple<int, int, int>> {{1, 1, 2}, {2, 1, 4}, {3, 1, 6}, {9, 2, 8}})
        insert(cuvo(), QStringLiteral("T_tavolo"),
            {{"ID", id}, {"ID_SALA", sala}, {"NR_POSTI", posti}, {"FL_STATO", "L"}});
}

void OrderTestDb::exec(Database &db, const QString &sql, const QVariantMap &params)
{
    db.exec(sql, params);
}

TDmTouchLookup &OrderTestDb::lookup()
{
    if (!m_lookup)
        m_lookup = std::make_unique<TDmTouchLookup>(&cuvo(), settings);
    return *m_lookup;
}

TDmTouchTables &OrderTestDb::dm()
{
    // Creates the look-up too if it is not there yet. A test changes settings before the first
    // call, because the module reads some of them only at its creation.
    if (!m_dm)
        m_dm = std::make_unique<TDmTouchTables>(databases(), lookup(), settings, ui);
    return *m_dm;
}
