#pragma once

#include <QString>

class Database;

// The event log M_LOG of the main database: one row per unhandled error or warning.
namespace TEventLog {

// Appends a row through MLogWriter (ID = highest + 1, now, cash desk 0, the program's name, "E" or
// "W", the message, the answer given). Never throws: a log that cannot be written must not hide the
// error being logged. False when the row could not be written.
[[nodiscard]] bool WriteLog(Database *db, const QString &message, bool isError, int modalResult);

} // namespace TEventLog
