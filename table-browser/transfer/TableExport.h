#pragma once

#include "BatchMove.h"

class Database;

namespace quorlo {

// The formats of a table made by "Copy" from the import and export tab:
// "Paradox" a table with the local table's key and indexes; "DBase" a table
// without a primary key whose indexes lose the primary and case-insensitive
// options; "ASCII" a delimited text file beside the remote database.
enum class TableFormat : int { Paradox = 0, DBase = 1, Ascii = 2 };

// ".db", ".dbf", ".txt".
QString EstensioneFormato(TableFormat format);

// Makes the new table newName in the remote database from the local table and
// copies its records (options.recordCount of them, 0 all) with the options of
// the batch move. Throws DbError, std::runtime_error for a text file that
// cannot be written.
BatchMoveResult EsportaCopia(const BatchTable &local, Database &remoteDb, const QString &newName,
    TableFormat format, BatchMoveOptions options, Database *errorDb = nullptr);

// The ASCII copy: one line per record, fields separated by commas, text in
// double quotes (a quote doubled), dates dd/MM/yyyy, numbers with a point, CR LF
// line ends; Windows-1252 when transliterating, else UTF-8. Returns the records written.
int writeAsciiTable(
    Database &db, const QString &table, const QString &path, int recordCount, bool transliterate);

// The folder a text table goes to: the SQLite database's data folder. Throws
// DbError on PostgreSQL, which has no folder.
QString databaseFolder(const Database &db);

} // namespace quorlo
