/*
 * Builds two linked tables in memory for the tests: the constructor defines the fields, opens each
 * table, posts its records and leaves the articles on the first one. The group table is filled
 * before the articles that look names up in it.
 */
#pragma once

#include "MemTable.h"

#include <QDate>
#include <memory>

// A small article list in memory: ID unique, a price, an "S"/"N" flag, a date, the
// group's name looked up in a second table and the price with VAT calculated.
struct ArticlesMemTable {
    // Declared before arti so that it is destroyed after it: the look-up field of arti is given a
    // bare pointer to this table.
    std::unique_ptr<MemTable> groups = std::make_unique<MemTable>();
    std::unique_ptr<MemTable> arti = std::make_unique<MemTable>();

    ArticlesMemTable()
    {
        groups->addField(QStringLiteral("ID"), FieldKind::Long);
        groups->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 20);
        groups->addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
        groups->open();
        for (auto [id, name] : {std::pair {1, "Pizze"}, std::pair {2, "Bevande"}}) {
            groups->append();
            groups->setValue(QStringLiteral("ID"), id);
            groups->setValue(QStringLiteral("DESCRIZIONE"), QString::fromLatin1(name));
            groups->post();
        }
        arti->addField(QStringLiteral("ID"), FieldKind::Long);
        arti->addField(QStringLiteral("DESCRIZIONE"), FieldKind::Alpha, 30);
        arti->addField(QStringLiteral("PREZZO"), FieldKind::Money);
        arti->addField(QStringLiteral("GRUPPO"), FieldKind::Long);
        arti->addField(QStringLiteral("ATTIVO"), FieldKind::Alpha, 1);
        arti->addField(QStringLiteral("DATAINS"), FieldKind::Date);
        arti->addIndex(QStringLiteral("PK"), QStringLiteral("ID"), true, true);
        arti->addLookupField(QStringLiteral("DD_GRUPPO"), FieldKind::Alpha, 20,
            QStringLiteral("GRUPPO"), groups.get(), QStringLiteral("ID"),
            QStringLiteral("DESCRIZIONE"));
        arti->addCalculatedField(QStringLiteral("PREZZOIVA"), FieldKind::Money);
        // Works only through the dataset it is passed and captures nothing. A price of 6.5 gives
        // 7.15.
        arti->events().onCalcFields = [](Dataset &ds) {
            ds.setValue(
                QStringLiteral("PREZZOIVA"), ds.value(QStringLiteral("PREZZO")).toDouble() * 1.1);
        };
        arti->open();
        struct Row {
            int id;
            const char *descr;
            double price;
            int group;
            const char *active;
        };
        // Two records in each group and one inactive record; tests rely on these values and on
        // this order.
        const Row rows[] = {{1, "Margherita", 6.5, 1, "S"}, {2, "Diavola", 7.0, 1, "S"},
            {3, "Acqua", 1.5, 2, "N"}, {4, "Birra", 4.0, 2, "S"}};
        for (const Row &r : rows) {
            arti->append();
            arti->setValue(QStringLiteral("ID"), r.id);
            arti->setValue(QStringLiteral("DESCRIZIONE"), QString::fromLatin1(r.descr));
            arti->setValue(QStringLiteral("PREZZO"), r.price);
            arti->setValue(QStringLiteral("GRUPPO"), r.group);
            arti->setValue(QStringLiteral("ATTIVO"), QString::fromLatin1(r.active));
            // The id doubles as the day, so record 3 is dated 3 March 2024 and no two dates are
            // equal.
            arti->setValue(QStringLiteral("DATAINS"), QDate(2024, 3, r.id));
            arti->post();
        }
        // The appends end on the last record; tests expect to start on ID 1.
        arti->first();
    }
};
