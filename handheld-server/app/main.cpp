/*
 * Creates the application object, then runs the server inside the start dialogs and returns their
 * result.
 */
#include "GorvikStartup.h"
#include "PosApplication.h"
#include "ProgramStartDialogs.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    return RunWithStartDialogs(app.arguments(), QStringLiteral("Gorvik"),
        [&app](IniMessageSink &iniMessages) { return RunGorvik(app, iniMessages); });
}
