/*
 * Starts the program: the application comes first because the program folder needs its arguments,
 * and both dialogs stay alive until RunTessarino returns.
 */
#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "RoundModeErrorDialog.h"
#include "TessarinoMain.h"
#include "TouchApplication.h"
#include "UApplication.h"
#include "UtilsCurrency.h"

int main(int argc, char *argv[])
{
    TouchApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Tessarino"));
    IniMessageDialog iniMessages;
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return RunTessarino(app, iniMessages);
}
