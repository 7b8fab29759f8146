/*
 * Builds the order modules over a demo venue's databases, each one after those it is given
 * references to, and takes them down in the reverse order. The tests reach them through env(),
 * whose result refers to these modules and so must not outlive the venue.
 */
#include "OrderScreenVenue.h"

#include "Database.h"
#include "Registry.h"
#include "RowWrite.h"
#include "SqlHelpers.h"
#include "TDmDatabase.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TWnTouchComanda.h"
#include "TempAliases.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "UApplication.h"

#include <QSqlQuery>
#include <QStringList>

OrderScreenVenue::OrderScreenVenue(const std::function<void(OrderScreenVenue &)> &prepare)
{
    // Set before any module exists, so that what they keep in the registry lands in the venue's
    // folder.
    Registry::setUserFolder(venue.file(QStringLiteral("registry")));
    m_databases = std::make_unique<TDmDatabase>(TestSupport::session());
    // Just the databases exist here: prepare may use touch(), cuvo(), insert() and scalar(), while
    // dm(), lookup() and openOrder() would still dereference null.
    if (prepare)
        prepare(*this);
    m_settings = std::make_unique<TouchIniOrderSettings>(venue.ini());
    m_lookup = std::make_unique<TDmTouchLookup>(m_databases->DbCuvo(), *m_settings);
    TouchOrderDatabases dbs {m_databases->DbTouch(), m_databases->DbCuvo(),
        m_databases->DbCuvoTemp(), m_databases->DbCuvoProva()};
    m_dm = std::make_unique<TDmTouchTables>(dbs, *m_lookup, *m_settings, ui);
    m_numeri = std::make_unique<TDmModificaTavolo>(m_databases->DbCuvo());
    m_openOrder = std::make_unique<TDmOpenOrder>(
        venue.ini(), *m_dm, *m_lookup, *m_databases->DbCuvo(), *m_numeri, 1);
    m_openOrder->cameriereTav1000 = [] { return 0; };
    m_dm->SetOrderStore(m_openOrder.get());
}

OrderScreenVenue::~OrderScreenVenue()
{
    // The open order goes first because it refers to the others. m_settings is not reset here and
    // so outlives the look-ups and the order module that use it.
    m_openOrder.reset();
    m_numeri.reset();
    m_dm.reset();
    m_lookup.reset();
    m_databases.reset();
}

Database &OrderScreenVenue::touch()
{
    return *m_databases->DbTouch();
}

Database &OrderScreenVenue::cuvo()
{
    return *m_databases->DbCuvo();
}

void OrderScreenVenue::insert(Database &db, const QString &table, const QVariantMap &values)
{
    RowWrite::insertRow(db, table, values);
}

QVariant OrderScreenVenue::scalar(Database &db, const QString &sql)
{
    return SqlHelpers::primo(db, sql);
}

TouchComandaEnv OrderScreenVenue::env()
{
    TouchComandaEnv e {
        *m_dm, *m_lookup, m_openOrder.get(), OrderScreenSettings::FromIni(venue.ini()), {}};
    // Stored as "kind:text", and each question is answered with mrOk, so confirmations go through.
    e.services.message = [this](TouchMessageKind kind, const QString &text) {
        messages << QString::number(int(kind)) + QLatin1Char(':') + text;
        return mrOk;
    };
    // As the program wires it: the price list chosen goes to the venue's back-office INI.
    e.services.scriviListino = [this](int listino) { TouchIni::SetListino(venue.ini(), listino); };
    return e;
}
