/*
 * Builds the page setup from the sheet size and the margins, then stores the content and settings;
 * pageSetupOf takes the settings as a parameter because m_settings is not yet constructed when the
 * base class needs them.
 */
#include "TRpRicevutaReport.h"

namespace {

ReportPageSetup pageSetupOf(const QSizeF &paper, const TRpRicevutaSettings &s)
{
    ReportPageSetup setup;
    setup.paperSize = paper;
    setup.margins = QMarginsF(s.LeftMargin, s.TopMargin, s.RightMargin, s.BottomMargin);
    setup.title = QStringLiteral("Ricevuta");
    return setup;
}

} // namespace

TRpRicevutaReport::TRpRicevutaReport(
    const QSizeF &paper, TRpRicevutaContent content, const TRpRicevutaSettings &settings)
    : BandReport(pageSetupOf(paper, settings))
    , m_content(std::move(content))
    , m_settings(settings)
{
}
