#include "ProgramStartDialogs.h"
#include "TessarinoMain.h"
#include "TouchApplication.h"

int main(int argc, char *argv[])
{
    TouchApplication app(argc, argv);
    return RunWithStartDialogs(app.arguments(), QStringLiteral("Tessarino"),
        [&app](IniMessageSink &iniMessages) { return RunTessarino(app, iniMessages); });
}
