#pragma once

#include "AliasParams.h"
#include "Database.h"
#include "TempAliases.h"

#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

// A fresh CUVORO (CUVOMATEURO) database from the catalogue, on SQLite or on the private
// PostgreSQL server, with a few rows to search:
//   articles 1 "Pizza margherita", 2 "Panino", 3 "Spaghetti", 4 "Pasta al pomodoro",
//     5 "Acqua", 6 "Patatine", 7 without description, 8 "Sconto 50%";
//   variants 5 "Senza sale", 50 "Doppia", 150 "Olio", 501 "Generica A", 600 "Generica B";
//   variant operators 100 "Più", 200 "Meno", 300 "Poco", 400 "Tanto";
//   customers 1 "Rossi" and 3 "Verdi" (FLAGCLIENTEBUONO 'S'), 2 "Bianchi" ('N');
//   badge 10 "Mario" of customer 1.
// The searches are given it in their records (TSetWnSearchComponents::Db).
class SearchTestDb {
public:
    explicit SearchTestDb(DriverKind driver = DriverKind::Sqlite);
    ~SearchTestDb();

    static bool available(DriverKind driver);

    Database &cuvo() { return *m_cuvo; }
    void insert(const QString &table, const QVariantMap &values);

private:
    TestSupport::TempAliases m_aliases;
    std::unique_ptr<Database> m_cuvo;
};
