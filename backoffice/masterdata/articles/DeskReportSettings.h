#pragma once

#include "TWnReportDialog.h"

// What the back office's settings give the menu-of-the-day report: the report look every
// desk report takes (company name, heading-band colour, frame width, default printer).
using DeskReportSettings = DeskReportLook;
