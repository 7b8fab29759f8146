#include "IniMessageDialog.h"
#include "ProgramMain.h"
#include "TessarinoMain.h"
#include "TouchApplication.h"

int main(int argc, char *argv[])
{
    TouchApplication app(argc, argv);
    return RunWithProgramDialogs(app, QStringLiteral("Tessarino"),
        [&app](IniMessageDialog &iniMessages) { return RunTessarino(app, iniMessages); });
}
