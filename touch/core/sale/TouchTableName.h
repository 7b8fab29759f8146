#pragma once

#include <QString>

class Database;

// The name a table goes by on the touch screens and the printed orders: its
// ID_ALTERNATIVO without the blanks around it, or its number when it has none (also for
// a number with no row in T_tavolo).
QString TouchTableName(Database &cuvo, int tavolo);
