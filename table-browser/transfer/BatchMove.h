#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

namespace quorlo {

// The table browser's batch move: records of a source table go into a
// destination table in one of five modes.
//  - Append: every source record is added; one whose key is already there is a
//    key violation.
//  - Update: a source record replaces the destination record with the same
//    primary key; records without one are left out. The records replaced (those
//    that differed) go to the "changed" table.
//  - AppendUpdate: Update where the key is there, Append where it is not.
//  - Delete: the destination records with the key of a source record are deleted.
//  - Copy: the destination is (re)created with the source's fields and key and
//    receives every record.
// Fields go by name (or by the mapping lines DEST=SOURCE). A record whose value
// does not fit its destination field (a text too long, a number that is not
// one, a required field left empty) is a problem and is not written. Key
// violations and problems are counted and, when their table names are given,
// kept in error tables (key violations with the destination's fields, problems
// with the source's, replaced records with the destination's) in the error
// database; those tables are replaced by each run that has rows for them.
// The writes are committed every commitCount records (0: all at the end); an
// abort rolls back what was not committed yet.
enum class BatchMode : int { Append = 0, Update = 1, AppendUpdate = 2, Delete = 3, Copy = 4 };

struct FieldMapping {
    QString destination;
    QString source;
};

struct BatchMoveOptions {
    BatchMode mode = BatchMode::Append;
    int recordCount = 0; // records read from the source in key order; 0: all
    bool transliterate = true; // text files: Windows-1252 (see AsciiTable)
    bool abortOnKeyViol = false;
    bool abortOnProblem = false;
    QString keyViolTableName;
    QString changedTableName;
    QString problemTableName;
    int commitCount = 0;
    QList<FieldMapping> mapping; // empty: every field the two tables share by name
    bool copyKey = true; // Copy: the new table takes the source's primary key
};

struct BatchMoveResult {
    int read = 0; // source records read
    int moved = 0; // records appended, updated or deleted
    int keyViolations = 0;
    int problems = 0;
    int changed = 0;
};

struct BatchTable {
    Database *db = nullptr;
    QString table;
};

// Runs a batch move. errorDb holds the error tables (null: none are kept).
// Throws DbError: a missing table, a bad name or mapping, an engine failure, and
// the first key violation or problem when the options say to stop there.
BatchMoveResult runBatchMove(const BatchTable &source, const BatchTable &destination,
    const BatchMoveOptions &options, Database *errorDb = nullptr);

// The database of a folder that keeps the error tables: the folder's "*.sqlite"
// file (the first by name), as a folder source of the browser reads it, or a new
// "Quorlo.sqlite" when it has none. Throws DbError.
void openErrorDatabase(Database &db, const QString &folder);

// "NAME=NAME" for every field of the first table that the second also has.
QStringList CreaMapping(
    Database &localDb, const QString &localTable, Database &remoteDb, const QString &remoteTable);
// The mapping lines: "DEST=SOURCE", or a field name alone for the same name on
// both sides; blank lines are skipped. Throws DbError for a malformed line.
QList<FieldMapping> parseMapping(const QStringList &lines);

// A whole number typed in a box: 0 when it is not one.
int numberOrZero(const QString &text);

} // namespace quorlo
