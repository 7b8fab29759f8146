#pragma once

#include "DbRow.h"

#include <QString>

// A line of a sale as the closing checks read it from a lines table.
struct RigaVenduta {
    int riga = 0;
    int articolo = 0;
    QString descrizione;
    double qta = 0, prezzo = 0;

    // From the columns RIGA, ARTICOLO, DESCRIZIONE, QTAORDINATA and PREZZOUNITARIO.
    void leggi(const DbRow &row)
    {
        riga = row.integer(QStringLiteral("RIGA"));
        articolo = row.integer(QStringLiteral("ARTICOLO"));
        descrizione = row.text(QStringLiteral("DESCRIZIONE"));
        qta = row.number(QStringLiteral("QTAORDINATA"));
        prezzo = row.money(QStringLiteral("PREZZOUNITARIO"));
    }
};
