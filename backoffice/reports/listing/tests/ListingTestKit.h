#pragma once

#include "ReportTestKit.h"

#include <utility>

class Database;

// The keys of the rows that a listing's data module on `db` lists once `open` has run
// with `args`: a member of the row (&Row::PROGRESSIVO) or a function of it, in the
// module's order.
template<class Module, class Key, class... Params, class... Args>
auto keysListed(Database &db, void (Module::*open)(Params...), Key key, Args &&...args)
{
    Module module(db);
    (module.*open)(std::forward<Args>(args)...);
    return ReportTestKit::keysOf(module.rows(), key);
}
