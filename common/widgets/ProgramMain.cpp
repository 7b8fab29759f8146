/*
 * Prepares the program folder and the message dialogs, then hands control to run.
 */
#include "ProgramMain.h"

#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "RoundModeErrorDialog.h"
#include "UtilsCurrency.h"

#include <QApplication>

int RunWithProgramDialogs(QApplication &app, const QString &programName,
    const std::function<int(IniMessageDialog &)> &run)
{
    ProgramFolder::init(app.arguments(), programName);
    // Both dialogs are locals: run must leave no reference to them behind.
    IniMessageDialog iniMessages;
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return run(iniMessages);
}
