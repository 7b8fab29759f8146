#pragma once

#include "BandReport.h"
#include "SystemClock.h"
#include "TDmMenuGiorno.h"
#include "TWnReportDialog.h"

#include <QColor>
#include <QDateTime>

class Database;
class QWidget;

// "Menu' del giorno", A4 portrait: per date a band with the date and its description
// and the headings "Articolo" and "Prezzo", then each slot that has a dish with the
// dish's code, description and standard price (the menu price is not printed). The
// page header carries the print time, the company name and the title, the footer the
// page number.
class TRpMenuGiorno : public BandReport {
public:
    struct Options {
        bool nuovaPagina = false; // each date on a new page
        QString companyName;
        QColor bandColor; // invalid: no background
        double frameWidth = 0.2;
        QDateTime printedAt = SystemClock::now();
    };

    TRpMenuGiorno(MenuGiornoStampa menu, Options options);

protected:
    int rowCount() const override { return int(m_rows.size()); }
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
    int groupCount() const override { return 1; }
    QVariant groupKey(int level, int row) const override;
    ReportBand groupHeader(int level, int firstRow) override;
    bool groupStartsNewPage(int level) const override;

private:
    struct Row {
        int giorno;
        int piatto; // -1: a date without dishes
    };
    MenuGiornoStampa m_menu;
    Options m_options;
    QList<Row> m_rows;
};

// Prints the menu of the day of a date (all dates when invalid). Modo 1 shows the
// preview, Modo 0 the printer dialog and prints unless it is cancelled.
// settings: the company name, band colour, frame and printer of the run's settings.
void StampaMenuGiorno(Database *db, const QDate &date, bool nuovaPagina, int modo,
    const DeskReportLook &settings, QWidget *parent = nullptr);
// The document StampaMenuGiorno prints, with the settings' company name and band colour.
ReportDocument MenuGiornoDocument(
    Database *db, const QDate &date, bool nuovaPagina, const DeskReportLook &settings);
