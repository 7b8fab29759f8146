#pragma once

#include "BandReport.h"
#include "IniFile.h"
#include "ReportOutput.h"
#include "TRpRicevuta.h"

#include <QSizeF>

// What the A5 and the customised receipt layouts have in common: the prepared content
// and the settings they lay out, a detail band per row of the content, the page of their
// sheet with the settings' margins and the title "Ricevuta".
class TRpRicevutaReport : public BandReport {
protected:
    TRpRicevutaReport(
        const QSizeF &paper, TRpRicevutaContent content, const TRpRicevutaSettings &settings);

    int rowCount() const override { return int(m_content.DxDettaglio.size()); }

    TRpRicevutaContent m_content;
    TRpRicevutaSettings m_settings;
};

// The receipt of the sale row in the layout, with the back-office INI's settings.
template<class Layout>
ReportDocument BuildRicevutaLayout(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const IniFile &backOfficeIni)
{
    const TRpRicevutaSettings settings = TRpRicevutaSettings::read(backOfficeIni);
    Layout report(PrepareRicevuta(dm, input, settings), settings);
    return report.build();
}
