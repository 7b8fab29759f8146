#include "GorvikStartup.h"
#include "PosApplication.h"
#include "ProgramStartDialogs.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    ProgramStartDialogs start(app.arguments(), QStringLiteral("Gorvik"));
    return RunGorvik(app, start.iniMessages());
}
