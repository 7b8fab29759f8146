/*
 * Carries column widths between a header and the user's registry settings. Restore and Save build
 * the value names with one helper, so a width is found again only while its heading is unchanged,
 * and columns with equal headings share one value. WidenToTitles works on the header alone, so it
 * has to run after Restore to correct the kept widths.
 */
#include "GridLayoutStore.h"

#include "DatasetGrid.h"
#include "Registry.h"

#include <QAbstractItemModel>
#include <QHeaderView>

namespace {
QString columnName(const QHeaderView *header, int column)
{
    return QStringLiteral("Width_")
        + header->model()->headerData(column, Qt::Horizontal).toString().simplified();
}
} // namespace

bool GridLayoutStore::Restore(QHeaderView *header, const QString &key)
{
    if (!header->model())
        return false;
    Registry reg(Registry::Scope::User);
    bool kept = false;
    // A missing, zero or negative width leaves the section as it is. Save writes 0 for a hidden
    // column, whose sectionSize() is 0, and that value is passed over here.
    for (int c = 0; c < header->count(); ++c)
        if (const std::optional<int> w = reg.readInteger(key, columnName(header, c)); w && *w > 0) {
            header->resizeSection(c, *w);
            kept = true;
        }
    return kept;
}

void GridLayoutStore::Save(const QHeaderView *header, const QString &key)
{
    if (!header->model())
        return;
    Registry reg(Registry::Scope::User);
    for (int c = 0; c < header->count(); ++c)
        reg.writeInteger(key, columnName(header, c), header->sectionSize(c));
}

void GridLayoutStore::WidenToTitles(QHeaderView *header)
{
    if (!header->model())
        return;
    for (int c = 0; c < header->count(); ++c) {
        const int title = HeaderTitleWidth(header, c);
        if (!header->isSectionHidden(c) && header->sectionSize(c) < title)
            header->resizeSection(c, title);
    }
}
