#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The declarative description of every shared table: the alias it lives in, its
// fields with the original's field kinds and sizes, primary key and indexes.
// Schema creation, the table browser and the maintenance tool all read it.

// Fields are described as the database layer describes a dataset's fields
// (name, kind, size), so the table browser shows them the same way.
#include "FieldDef.h"

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool caseInsensitive = false;
};

struct TableDef {
    QStringList
        aliases; // the aliases holding this table (the test-bill copies share one definition)
    QString name; // documented spelling; matched without regard to case
    QList<FieldDef> fields;
    QStringList primaryKey; // empty: no primary key
    QList<IndexDef> indexes;

    const FieldDef *field(const QString &fieldName) const;
    bool inAlias(const QString &alias) const; // without regard to case
};

// Alias names.
namespace Alias {
inline constexpr const char *Mat = "CUVOMATEURO";
inline constexpr const char *Config = "CUVORCONFIGEURO";
inline constexpr const char *Tap = "CUVOTAPEURO";
inline constexpr const char *Palm = "CUVOPALMEURO";
inline constexpr const char *Prova = "CUVOPROVAEURO";
inline constexpr const char *Temp = "CUVOTEMPEURO";
inline constexpr const char *Warehouse = "MAGAZZINOEURO";
} // namespace Alias

class Catalogue {
public:
    static const Catalogue &instance();

    const QList<TableDef> &tables() const { return m_tables; }
    QList<const TableDef *> tablesOf(const QString &alias) const;
    const TableDef *table(const QString &alias, const QString &name) const;
    QStringList aliases() const; // every alias that holds a table, in catalogue order

    // Adds a table; throws when one of its aliases already holds a table of that name.
    void add(TableDef table);

private:
    QList<TableDef> m_tables;
};

// Each area adds its tables (database/tables/*.cpp).
void addSaleTables(
    Catalogue &catalogue); // open orders, closed sales, tables, counters, locks, logs, printers
void addConfigTables(Catalogue &catalogue); // users, profiles, menus (CUVORCONFIGEURO)
void addTouchLayoutTables(Catalogue &catalogue); // CUVOTAPEURO
void addHandheldTables(Catalogue &catalogue); // CUVOPALMEURO
void addTempTables(Catalogue &catalogue); // CUVOTEMPEURO work tables
void addMasterDataTables(Catalogue &catalogue); // articles, customers, lookup tables, menus
void addInvoicingTables(Catalogue &catalogue); // invoices, payments, cash-outs, tickets
void addWarehouseTables(
    Catalogue &catalogue); // the warehouse database's tables read by the sale programs
