#include "ProgramStartDialogs.h"
#include "TessarinoMain.h"
#include "TouchApplication.h"

int main(int argc, char *argv[])
{
    TouchApplication app(argc, argv);
    ProgramStartDialogs start(app.arguments(), QStringLiteral("Tessarino"));
    return RunTessarino(app, start.iniMessages());
}
