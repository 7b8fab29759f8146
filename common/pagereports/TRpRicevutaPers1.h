#pragma once

#include "TRpRicevutaReport.h"

// The customised receipt ("PERS1"): one copy on an A4 pre-printed sheet, its items at the
// Dist... positions of the settings (millimetres from the left margin; texts start at
// their position, amounts are right-aligned in a box that starts there). Page header:
// "Pag." and the page, date, number, "Tav." and the table, the customer; detail:
// quantity, description, unit price (with StampaPrezziUnitari) and amount; the lower
// part of the sheet, from 190 mm, is the page footer: discount or surcharge, paid and
// unpaid amounts without labels, the cross on the sheet's document-kind box (211 mm for
// "Ricevuta", 233 mm for "Fattura"), the total and the VAT lines of an invoice. The
// title itself is not printed.
class TRpRicevutaPers1 : public TRpRicevutaReport {
public:
    static constexpr double FooterTop = 190;
    static constexpr double CrossRicevuta = 211;
    static constexpr double CrossFattura = 233;

    TRpRicevutaPers1(TRpRicevutaContent content, const TRpRicevutaSettings &settings);

protected:
    ReportBand detail(int row) override;
    ReportBand pageHeader(const ReportPageInfo &info) override;
    ReportBand pageFooter(const ReportPageInfo &info) override;
};

void StampaRicevutaPers1(TDmStampaVendita &dm, const TRpRicevutaInput &input,
    const IniFile &backOfficeIni, ReportDevices &devices,
    const ReportDestination &destination = ReportDestination::defaultPrinter());
ReportDocument BuildRicevutaPers1(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const IniFile &backOfficeIni);
