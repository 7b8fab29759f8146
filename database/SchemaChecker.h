#pragma once

#include "Catalogue.h"
#include "SchemaDialect.h"

#include <QSqlDatabase>

struct SchemaDifference {
    enum Kind {
        MissingTable,
        MissingColumn,
        WrongColumnType,
        WrongPrimaryKey,
        MissingIndex,
        WrongIndex
    };
    Kind kind;
    QString table;
    QString item; // column or index
    QString expected; // type, key or index fields, as text
    QString actual;

    QString text() const; // one line in Italian, for the tool and the table browser
};

// Compares the tables of an alias in a database with the catalogue. Tables and
// fields the catalogue does not know (history copies, outside tables) are not differences.
class SchemaChecker {
public:
    SchemaChecker(QSqlDatabase db, DriverKind driver, const QString &schema = QString());

    QList<SchemaDifference> check(
        const QString &alias, const Catalogue &catalogue = Catalogue::instance()) const;
    QList<SchemaDifference> checkTable(const TableDef &table) const;

private:
    QSqlDatabase m_db;
    SchemaDialect m_dialect;
};
