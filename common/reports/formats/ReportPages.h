#pragma once

#include "ReportLayout.h"

#include <QMarginsF>
#include <QString>

// The A4 sheet of a report, upright or turned, with its margins (millimetres) and the title
// its print job takes.
ReportPageSetup A4Page(const QString &title, bool landscape = false,
    const QMarginsF &margins = QMarginsF(10, 10, 10, 10));
