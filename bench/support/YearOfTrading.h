#pragma once

#include "SystemClock.h"

#include <QDate>

class Database;

// A venue after a year of trading, for the benchmarks that must stay flat as
// history accumulates: closed sales with their lines and variants, the event
// log and the handheld error history (lines left without a table, which no
// order load takes over), ending the day before lastDay. The
// tables that grow with the business are created in the venue's database
// (CUVOMATEURO) when missing; rows already there stay. Bulk inserts in one
// transaction. Throws DbError.
struct YearOfTradingCounts {
    int sales = 110000;
    int lines = 600000;
    int logRows = 50000;
    int errorRows = 20000;
};

struct YearOfTradingResult {
    int sales = 0;
    int lines = 0;
    int variants = 0;
    int logRows = 0;
    int errorRows = 0;
    double seconds = 0;
};

YearOfTradingResult AddYearOfTrading(Database &mat, const QDate &lastDay = SystemClock::today(),
    const YearOfTradingCounts &counts = {});

// "empty" or "year", for a benchmark's label; with "/postgres" on PostgreSQL.
const char *VenueLabel(bool year);
