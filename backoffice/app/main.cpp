#include "CuvodeskStartup.h"
#include "PosApplication.h"
#include "ProgramStartDialogs.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    return RunWithStartDialogs(
        app.arguments(), QStringLiteral("Cuvodesk"), [&app](IniMessageSink &iniMessages) {
            return RunCuvodesk(app, app.arguments(), iniMessages);
        });
}
