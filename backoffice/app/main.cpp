/*
 * Process entry point: prepares the application, program folder and currency helpers, then returns
 * RunCuvodesk's result as the exit code.
 */
#include "CuvodeskStartup.h"
#include "IniMessageDialog.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "RoundModeErrorDialog.h"
#include "UApplication.h"
#include "UtilsCurrency.h"

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Cuvodesk"));
    IniMessageDialog iniMessages;
    // Passed by address below, so it stays in main's scope until RunCuvodesk has returned.
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return RunCuvodesk(app, app.arguments(), iniMessages);
}
