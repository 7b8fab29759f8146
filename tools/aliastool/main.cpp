/*
 * Strips the program name and the --dir option from the command line, hands the rest to
 * RecreateAlias and returns its result as the exit code.
 */
#include "DbEngineConfig.h"
#include "ProgramFolder.h"
#include "RecreateAlias.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    // Must see the full arguments, before --dir is removed below.
    ProgramFolder::init(arguments, QStringLiteral("Ranvel"));
    arguments.removeFirst();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--dir")); at >= 0)
        arguments.remove(at, at + 1 < arguments.size() ? 2 : 1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return static_cast<int>(RecreateAlias(arguments, DbEngineConfig::defaultFileName(), out, err));
}
