#pragma once

#include <QStringList>

class Database;

namespace TestSupport {

// The open order's lines (part 0) of a table as "article x quantity", in line order:
// what a test of several programs compares after each of them wrote to the order.
QStringList tableOrderLines(Database &db, int table);

} // namespace TestSupport
