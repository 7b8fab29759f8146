#pragma once

#include "ReportOutput.h"

#include <QList>

// Report devices for tests: nothing is printed or shown, each document sent to a
// printer or to the preview is noted in order.
class ReportDevicesRecorder : public ReportDevices {
public:
    struct Sent {
        bool preview = false;
        QString printerName; // empty: the default printer
        int copies = 0;
        ReportDocument document;
    };
    QList<Sent> sent;

    void print(const ReportDocument &document, const QString &printerName, int copies) override
    {
        sent.append({false, printerName, copies, document});
    }
    void preview(const ReportDocument &document) override { sent.append({true, {}, 0, document}); }
};
