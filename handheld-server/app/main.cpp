#include "GorvikStartup.h"
#include "IniMessageDialog.h"
#include "PosApplication.h"
#include "ProgramMain.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    return RunWithProgramDialogs(app, QStringLiteral("Gorvik"),
        [&app](IniMessageDialog &iniMessages) { return RunGorvik(app, iniMessages); });
}
