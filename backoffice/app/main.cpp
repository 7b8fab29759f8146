#include "CuvodeskStartup.h"
#include "PosApplication.h"
#include "ProgramStartDialogs.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    ProgramStartDialogs start(app.arguments(), QStringLiteral("Cuvodesk"));
    return RunCuvodesk(app, app.arguments(), start.iniMessages());
}
