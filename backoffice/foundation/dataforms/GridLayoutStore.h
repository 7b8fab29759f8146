#pragma once

#include <QString>

class QHeaderView;

// The column widths of a grid (its horizontal header), kept in the user's settings under
// a key ("Software\..."), one value per column named after its heading.
namespace GridLayoutStore {
// True when a width was kept for some column.
bool Restore(QHeaderView *header, const QString &key);
void Save(const QHeaderView *header, const QString &key);
// Widens every shown column that is narrower than its title, so that the heading reads
// whole (also after widths kept from an earlier run).
void WidenToTitles(QHeaderView *header);
} // namespace GridLayoutStore
