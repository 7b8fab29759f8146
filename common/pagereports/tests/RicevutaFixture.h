#pragma once

#include "IniFile.h"
#include "Query.h"
#include "ReportDocument.h"
#include "SaleReportTestDb.h"
#include "TRpRicevuta.h"
#include "Table.h"

#include <gtest/gtest.h>

// A receipt print over the test database: the sale row and its lines read by key, the
// articles, venue and customers tables, and a back-office INI for the layout settings.
class RicevutaFixture : public ::testing::Test {
protected:
    RicevutaFixture()
        : ini(t.folder() + QStringLiteral("/Cuvodesk.ini"))
    {
    }

    // Opens the sale and hands out what the receipts read.
    TRpRicevutaInput input(int sale)
    {
        this->sale.close();
        this->sale.setSql(QStringLiteral("select * from Venditat where PROGRESSIVO = :P"));
        this->sale.setParam(QStringLiteral("P"), sale);
        this->sale.open();
        lines.close();
        lines.setSql(QStringLiteral("select * from Venditad where PROGRESSIVO = :P order by RIGA"));
        lines.setParam(QStringLiteral("P"), sale);
        lines.open();
        for (Table *table : {&articles, &venue, &customers}) {
            table->close();
            table->open();
        }
        venue.findKey({1});
        return {this->sale, lines, articles, venue, customers};
    }

    TRpRicevutaContent prepare(int sale)
    {
        return PrepareRicevuta(dm, input(sale), TRpRicevutaSettings::read(ini));
    }

    void setting(const char *key, const QString &value)
    {
        ini.writeString(QStringLiteral("Stampe documenti vendita"), QLatin1String(key), value);
    }

    SaleReportTestDb t;
    TDmStampaVendita dm {t.db()};
    IniFile ini;
    Query sale {&t.db()};
    Query lines {&t.db()};
    Table articles {&t.db(), QStringLiteral("Tab_arti")};
    Table venue {&t.db(), QStringLiteral("Cliente")};
    Table customers {&t.db(), QStringLiteral("Tab_cli")};
};

// The text lines of a page, only of the items whose left edge lies in [from, to).
inline QStringList linesBetween(const ReportDocument &doc, int page, double from, double to)
{
    QStringList lines;
    double lineY = -1000;
    for (const ReportItem *item : doc.textItems(page)) {
        if (item->rect.left() < from || item->rect.left() >= to)
            continue;
        const double y = item->rect.center().y();
        if (lines.isEmpty() || y - lineY >= 1.0) {
            lines.append(item->text);
            lineY = y;
        } else {
            lines.last() += QLatin1Char(' ') + item->text;
        }
    }
    return lines;
}
