/*
 * Passes the database and settings on to VenditaTavoli, adding nothing.
 */
#include "TDmVendita.h"

TDmVendita::TDmVendita(Database *db, Settings settings, QObject *parent)
    : QObject(parent)
    , VenditaTavoli(db, settings)
{
}

TDmVendita::~TDmVendita() = default;
