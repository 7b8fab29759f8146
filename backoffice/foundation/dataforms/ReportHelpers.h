#pragma once

#include <QList>
#include <QString>

class Dataset;
class ReportBand;

// Small helpers of the back office's page reports.

// The millimetres of one unit of [Stampa Default] FrameWidth (a printer pixel).
inline constexpr double FrameWidthUnitMm = 0.2;

// Every band with a frame and every framed box of the bands get the frame width of the
// setting ([Stampa Default] FrameWidth, in printer pixels); bands and boxes without a
// frame stay so.
void SetReportFrameWidth(ReportBand &band, int frameWidth);
void SetReportFrameWidth(QList<ReportBand> &bands, int frameWidth);

// The DESCRIZIONE of the table's row whose ID is id (as text); empty when there is none
// or when id is not a key of the table. caption (when given) gets it.
QString ShowLookupDescription(const QString &id, Dataset &table, QString *caption = nullptr);
