#pragma once

#include <functional>

// The export files of the outside order-printing program, kept current by the master
// forms: the whole table of a kind (0 articles, 2 variants), one record rewritten after a
// post, one blanked after a delete. The export module hands these over; without them
// nothing is exported.
struct ExportHooks {
    enum Kind { Articoli = 0, Varianti = 2 };
    std::function<void(int kind)> exportTable;
    std::function<void(int kind, int id)> exportRecord;
    std::function<void(int kind, int id)> clearRecord;
};
