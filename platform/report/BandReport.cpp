/*
 * Walks the rows once and hands the subclass's bands to a ReportLayout, opening and closing groups
 * by comparing the keys of neighbouring rows. Each placed band adds its amounts to the groups
 * around it, so a footer is built from totals that are already complete. Page headers and footers
 * are callbacks the layout runs when it needs them, and they see the current row through m_row.
 */
#include "BandReport.h"

BandReport::BandReport(const ReportPageSetup &setup)
    : m_setup(setup)
{
}

BandReport::~BandReport() = default;

int BandReport::firstChangedLevel(int previousRow, int row) const
{
    const int levels = groupCount();
    for (int level = 0; level < levels; ++level) {
        if (groupKey(level, previousRow) != groupKey(level, row))
            return level;
    }
    return levels;
}

void BandReport::place(
    ReportLayout &layout, const ReportBand &band, QList<ReportTotals> &groups, int fromLevel)
{
    if (band.isEmpty())
        return;
    layout.place(band);
    // A band counts in the totals of the groups it belongs to.
    for (int level = 0; level < fromLevel && level < groups.size(); ++level)
        groups[level].add(band.totals());
}

ReportDocument BandReport::build()
{
    ReportLayout layout(m_setup);
    layout.setPageHeader([this](const ReportPageInfo &info) {
        return QList<ReportBand> {pageHeader(info), columnHeader(info)};
    });
    layout.setPageFooter(
        [this](const ReportPageInfo &info) { return QList<ReportBand> {pageFooter(info)}; });

    const int levels = groupCount();
    const int rows = rowCount();
    QList<ReportTotals> groups(levels);

    // Set before the title is placed, so that page headers asked for from here on can already show
    // the first row's group.
    m_row = rows > 0 ? 0 : -1;
    place(layout, title(), groups, 0);

    for (int row = 0; row < rows; ++row) {
        m_row = row;
        const int changed = row == 0 ? 0 : firstChangedLevel(row - 1, row);
        for (int level = changed; level < levels; ++level) {
            groups[level].clear();
            if (groupStartsNewPage(level) && row > 0)
                layout.breakPage();
            // Passing its own level counts a header's amounts only in the groups outside it; a
            // detail passes the full count and reaches them all.
            place(layout, groupHeader(level, row), groups, level);
        }
        place(layout, detail(row), groups, levels);

        // With two levels, a next row that differs only at level 1 closes level 1 alone; after the
        // last row 0 closes every group.
        const int closing = row + 1 < rows ? firstChangedLevel(row, row + 1) : 0;
        for (int level = levels - 1; level >= closing; --level)
            place(layout, groupFooter(level, row, groups[level]), groups, level);
    }

    m_row = -1;
    place(layout, summary(layout.runningTotals()), groups, 0);
    return layout.finish();
}
