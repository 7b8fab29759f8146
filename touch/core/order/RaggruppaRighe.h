#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An article line of the order as the regrouping compares it.
struct RigaRaggruppabile {
    int numero = 0;
    QString id;
    double prezzo = 0;
    QString descrizione;
    // The codes of its variants, sorted.
    QStringList varianti;
};

// The number of the earlier article line `riga` merges into when the order is
// regrouped: the first of `precedenti` with the same article, unit price,
// description and variants; -1 when there is none and the line stands alone.
int RigaDaRaggruppare(const QList<RigaRaggruppabile> &precedenti, const RigaRaggruppabile &riga);
