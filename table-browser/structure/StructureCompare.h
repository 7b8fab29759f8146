#pragma once

#include "TableStructure.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

namespace quorlo {

// The structure comparisons of the table browser: one table against another,
// written as "ConfrontoStruttura.txt", and every table of one database against
// the table of the same name in another, written as "ConfrontoDirectory.txt".
// Both reports are plain text with tabs and CR LF line ends.

// The first difference found between two tables, in the order of the checks.
enum class ConfrontoEsito : int {
    Uguali = 0,
    TabellaChiusa = 1,
    NumeroCampi = 2,
    NomeCampo = 3,
    DimensioneCampo = 4,
    TipoCampo = 5,
    CampoIndice = 6,
    CampoRichiesto = 7,
    NumeroIndici = 8,
    CampiIndice = 9,
    NomeIndice = 10,
    OpzioniIndice = 11,
    DefaultCampo = 12,
};

// A null table counts as one that is not open.
ConfrontoEsito ConfrontaStrutturaTabelle(const TableStructure *t1, const TableStructure *t2);

// The opening lines of "ConfrontoStruttura.txt", written also when reading a
// table fails.
QStringList confrontoStrutturaHeader(
    const QString &name1, const QString &name2, const QDateTime &when);
// The lines of "ConfrontoStruttura.txt". name1 and name2 are shown as
// "TABELLA1 = " and "TABELLA2 = " (source and table).
QStringList confrontoStrutturaLines(const TableStructure &t1, const TableStructure &t2,
    const QString &name1, const QString &name2, const QDateTime &when);

// Two databases: the lines of "ConfrontoDirectory.txt". Tables are matched by
// name without regard to case; the record-lock table of the engine is not one of
// them. Throws DbError when a table cannot be read; *partial then holds what was
// written up to there.
// progress, when given, hears of each table compared (done, total).
QStringList confrontoDirectoryLines(Database &db1, const QString &text1, Database &db2,
    const QString &text2, const QDateTime &when, QStringList *partial = nullptr,
    const std::function<void(int done, int total)> &progress = {});

// The tables of a database that the browser lists (names as stored).
QStringList browsableTables(Database &db);

// Writes report lines, each ended by CR LF; replaces the file. Throws
// std::runtime_error when the file cannot be written.
void writeReportFile(const QString &path, const QStringList &lines);

inline constexpr const char *ConfrontoStrutturaFile = "ConfrontoStruttura.txt";
inline constexpr const char *ConfrontoDirectoryFile = "ConfrontoDirectory.txt";

} // namespace quorlo
