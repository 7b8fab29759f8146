/*
 * Creates the application object, sets the program folder and runs the relay.
 */
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "ZelvarStartup.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Zelvar"));
    return RunZelvar(app);
}
