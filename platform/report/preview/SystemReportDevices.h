#pragma once

#include "ReportOutput.h"

class QWidget;

// The real printers and preview window, as programs wire them to the reports they run:
// the printers of the system by name, and the preview window over `previewParent`.
class SystemReportDevices : public ReportDevices {
public:
    explicit SystemReportDevices(QWidget *previewParent = nullptr)
        : m_previewParent(previewParent)
    {
    }

    void print(const ReportDocument &document, const QString &printerName, int copies) override;
    void preview(const ReportDocument &document) override;

private:
    QWidget *m_previewParent;
};
