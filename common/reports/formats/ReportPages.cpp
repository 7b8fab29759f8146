/*
 * Describes an A4 sheet; turning it swaps width and height, not the margins.
 */
#include "ReportPages.h"

ReportPageSetup A4Page(const QString &title, bool landscape, const QMarginsF &margins)
{
    ReportPageSetup s;
    s.paperSize = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    s.margins = margins;
    s.title = title;
    return s;
}
