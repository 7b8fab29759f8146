/*
 * Passes each call on to the printing functions or the preview window, adding only the stored
 * parent widget.
 */
#include "SystemReportDevices.h"

#include "ReportPreview.h"
#include "ReportPrinting.h"

void SystemReportDevices::print(
    const ReportDocument &document, const QString &printerName, int copies)
{
    ReportOutput::print(document, printerName, copies);
}

void SystemReportDevices::preview(const ReportDocument &document)
{
    ReportPreview::preview(document, m_previewParent);
}
