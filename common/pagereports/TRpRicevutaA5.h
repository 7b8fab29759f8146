#pragma once

#include "TRpRicevutaReport.h"

// The A5 receipt: two equal copies side by side on one pre-printed sheet (297 x 210 mm
// as the printer takes it); every item of the right-hand copy is moved right by half
// the sheet plus LeftSecond. Page header: date, title, number, table and customer;
// detail: quantity, description, unit price and amount; page footer: discount or
// surcharge, paid and unpaid amounts, the total and the VAT lines of an invoice.
class TRpRicevutaA5 : public TRpRicevutaReport {
public:
    // Width of one copy on the sheet.
    static constexpr double CopyWidth = 148.5;

    TRpRicevutaA5(TRpRicevutaContent content, const TRpRicevutaSettings &settings);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;

private:
    // Adds the item to both copies.
    void addText(ReportBand &band, const QRectF &rect, const QString &text, const ReportFont &font,
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) const;
};

// Prepares the receipt of the sale row, reading the layout settings from the back-office
// INI, and sends it to the destination (by default the default printer, no preview).
void StampaRicevutaA5(TDmStampaVendita &dm, const TRpRicevutaInput &input,
    const IniFile &backOfficeIni, ReportDevices &devices,
    const ReportDestination &destination = ReportDestination::defaultPrinter());
// The same, returning the document.
ReportDocument BuildRicevutaA5(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const IniFile &backOfficeIni);
