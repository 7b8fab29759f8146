#pragma once

#include <QString>

class Database;

// The receipts registered without printing, as the tills' counters (TAB_NUMV
// NR_OPNONSTAMPATE) count them: the sum over every till, and in *text one line
// "Nr. <count> nella cassa <till>" for each till whose counter is not 0, in till order,
// the lines separated by "\n\r". Throws DbError when the table cannot be read.
int ListUnprintedReceipts(Database &cuvo, QString *text);
