#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The alias tool: recreates one alias of the engine configuration (dbengine.ini)
// from the command line, so that an installer or a technician can point an alias
// such as CUVOMATEURO at a data folder.
//
//   ranvel [--dir FOLDER] ALIAS [DATA_FOLDER]
//
// The alias becomes an SQLite alias whose PATH is the data folder as given (empty
// when missing: the folder of dbengine.ini; a relative folder is taken from there,
// as for every alias). An alias that is on PostgreSQL keeps its connection
// settings: a data folder means nothing to it, so the tool changes nothing and says
// so. The temporary alias (CUVOTEMPEURO) is always each station's own file in its
// private directory: its section is written back as such, the folder is not used,
// and the tool says so. An alias not yet in the file is added. The output says whether the alias
// was added or recreated and the folder it points at, with a warning when that folder does not
// exist yet. The alias is replaced in one write of the whole file, so an error never leaves it
// deleted; comments and the other aliases stay as they are.

// Exit codes of the tool.
enum class RanvelExit { Done = 0, Failed = 1, Usage = 2 };

// The usage text, shown for no parameter, more than two or an option ("-x", "--xyz": never
// taken as an alias or a folder); --help (-h) shows it as the answer, with exit code 0.
QString RanvelUsage();

// arguments: the parameters without the program's name and without "--dir FOLDER".
// Messages go to out (information) and err (usage, errors, in Italian).
RanvelExit RecreateAlias(const QStringList &arguments, const QString &engineConfigFile,
    QTextStream &out, QTextStream &err);
