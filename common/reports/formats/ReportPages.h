#pragma once

#include "ReportLayout.h"

#include <QMarginsF>
#include <QString>

// The A4 page of a report, portrait unless asked, with its margins (millimetres) and the
// title its print job takes.
ReportPageSetup A4Page(const QString &title, const QMarginsF &margins, bool landscape = false);
