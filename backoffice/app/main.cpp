#include "CuvodeskStartup.h"
#include "IniMessageDialog.h"
#include "PosApplication.h"
#include "ProgramMain.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    return RunWithProgramDialogs(
        app, QStringLiteral("Cuvodesk"), [&app](IniMessageDialog &iniMessages) {
            return RunCuvodesk(app, app.arguments(), iniMessages);
        });
}
