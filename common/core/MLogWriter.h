#pragma once

#include "SystemClock.h"

#include <QDateTime>
#include <QString>

class Database;

// The one writer of the event log M_LOG (main database) for every program. A row is
// appended by INSERT, never by opening the table, which grows with the business. Its ID
// is the highest one + 1; when another station takes the same ID at the same moment,
// the insert meets the key and is tried again with the next one, so two stations
// writing at once get different IDs.
namespace MLogWriter {

struct Row {
    QDateTime when = SystemClock::now();
    int cassa = 0; // CT_CASSA: the till, 0 for programs without one
    QString procedura; // DD_PROCEDURA: the program's name (ProgramFolder::programName())
    bool isError = true; // FL_ERRORE "E", else "W"
    QString message; // DD_MESSAGGIO, cut to the field's 255 characters
    int modalResult = 0; // CD_MODALRESULT: the answer given
};

// DD_MESSAGGIO's size in the catalogue.
inline constexpr int MessageLength = 255;

// Appends the row and returns its ID. Throws DbError "MLogWriter.Append: ..." with the
// database's text when the row cannot be written.
int Append(Database &db, const Row &row);

} // namespace MLogWriter
