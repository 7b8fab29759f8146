/*
 * Keeps the table definitions in one list and answers lookups by scanning it, comparing aliases
 * and table names without regard to case. The shared instance is filled once, through the area
 * functions, and is read-only afterwards.
 */
#include "Catalogue.h"

#include "NamedLookup.h"
#include "OperationError.h"

#include <stdexcept>

const FieldDef *TableDef::field(const QString &fieldName) const
{
    return findByName(fields, fieldName);
}

bool TableDef::inAlias(const QString &alias) const
{
    return aliases.contains(alias, Qt::CaseInsensitive);
}

const Catalogue &Catalogue::instance()
{
    // Built on first use, by one thread even if several ask at once. The order of these calls
    // fixes the order in which tables and aliases are listed.
    static const Catalogue catalogue = [] {
        Catalogue c;
        addSaleTables(c);
        addConfigTables(c);
        addTouchLayoutTables(c);
        addHandheldTables(c);
        addTempTables(c);
        addMasterDataTables(c);
        addInvoicingTables(c);
        addWarehouseTables(c);
        return c;
    }();
    return catalogue;
}

QList<const TableDef *> Catalogue::tablesOf(const QString &alias) const
{
    // The pointers lead into m_tables, so a later add may leave them dangling.
    QList<const TableDef *> result;
    for (const TableDef &t : m_tables) {
        if (t.inAlias(alias))
            result.append(&t);
    }
    return result;
}

const TableDef *Catalogue::table(const QString &alias, const QString &name) const
{
    for (const TableDef &t : m_tables) {
        if (t.inAlias(alias) && t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

QStringList Catalogue::aliases() const
{
    QStringList result;
    for (const TableDef &t : m_tables) {
        for (const QString &a : t.aliases) {
            if (!result.contains(a, Qt::CaseInsensitive))
                result.append(a);
        }
    }
    return result;
}

void Catalogue::add(TableDef table)
{
    // Every alias is checked before the append, so a refused table leaves the catalogue unchanged.
    for (const QString &alias : table.aliases) {
        if (this->table(alias, table.name))
            throw OperationError(
                QStringLiteral("Catalogue.add: la tabella %1 esiste già nell'alias %2")
                    .arg(table.name, alias));
    }
    m_tables.append(std::move(table));
}
