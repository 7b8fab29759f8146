#pragma once

#include "RegistratoreCassa.h"

class TDmTouchLookup;
class TDmTouchTables;

// The register's look-ups over the touch program's shared tables (Tab_arti, T_varianti,
// Tab_cli, Badge).
class TouchEcrLookups : public EcrLookups {
public:
    TouchEcrLookups(TDmTouchLookup &lookup, TDmTouchTables &tables)
        : m_lookup(lookup)
        , m_tables(tables)
    {
    }
    QString DescrizioneArticolo(int articolo) override;
    QString DescrizioneVariante(int variante) override;
    QString RagioneSocialeCliente(int cliente) override;
    int ClienteBadge(int badge) override;

private:
    TDmTouchLookup &m_lookup;
    TDmTouchTables &m_tables;
};
