#pragma once

#include <QStringList>

// The helper role of the locking tests: another program that holds one row in edit.
//   INI ALIAS TABLE KEY [MS]   opens the alias of that dbengine.ini, puts the row of
//                              TABLE with that key in edit and prints "LOCKED"; keeps it
//                              MS ms (until killed when 0 or missing), then cancels and
//                              prints "RELEASED". A missing row is an error.
// A test binary offers it with
//     POS_HELPER_ROLE(hold) { return TestSupport::holdRowInEdit(arguments); }
namespace TestSupport {

int holdRowInEdit(const QStringList &arguments);

} // namespace TestSupport
