#pragma once

#include "ReportDocument.h"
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

// The value ends under its column heading on `page`, to half a millimetre.
inline void expectEndsUnder(
    const ReportDocument &doc, int page, const QString &heading, const QString &value)
{
    const ReportItem *head = doc.findText(page, heading);
    const ReportItem *cell = doc.findText(page, value);
    ASSERT_TRUE(head && cell) << heading.toStdString() << " / " << value.toStdString();
    EXPECT_NEAR(head->rect.right(), cell->rect.right(), 0.5) << value.toStdString();
}
