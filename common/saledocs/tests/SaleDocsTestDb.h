#pragma once

#include "Database.h"
#include "TempAliases.h"

#include <QString>
#include <QVariantMap>
#include <memory>

// A fresh SQLite main database (CUVOMATEURO) created from the catalogue in a temporary
// folder, empty: each test adds the rows it needs.
class SaleDocsTestDb {
public:
    SaleDocsTestDb();
    ~SaleDocsTestDb();

    Database &db() { return *m_db; }
    QString folder() const { return m_aliases.path(); }
    void insert(const QString &table, const QVariantMap &values);

    // A closed sale header (Venditat, FRAZIONAMENTO 1) with the given fields over a zero default.
    void insertSale(int sale, const QVariantMap &fields);
    // A sale line of FRAZIONAMENTO 1.
    void insertLine(int sale, int line, int article, double qty, double price,
        const QString &description, double vat = 10);
    // A variant of a line of FRAZIONAMENTO 1 (M_Varianti, or another variants table).
    void insertVariant(int sale, int line, int variant, const QString &description, double price,
        const QString &table = QStringLiteral("M_Varianti"));

private:
    TestSupport::TempAliases m_aliases;
    std::unique_ptr<Database> m_db;
};
