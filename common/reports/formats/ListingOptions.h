#pragma once

#include "SystemClock.h"

#include <QColor>
#include <QDateTime>
#include <QString>

// What a listing takes from the back office's print settings ([Stampa Default]), and
// when it is printed.
struct ListingOptions {
    QString companyName;
    QColor bandColor; // ColorBandeIntesta; invalid: no background
    double frameWidth = 0.2; // FrameWidth, in millimetres
    QDateTime printedAt = SystemClock::now();
};
