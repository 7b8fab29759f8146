/*
 * Does the common start-up from a plain argument list, then passes run the message sink as an
 * interface.
 */
#include "ProgramStartDialogs.h"

#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "RoundModeErrorDialog.h"
#include "UtilsCurrency.h"

int RunWithStartDialogs(const QStringList &arguments, const QString &programName,
    const std::function<int(IniMessageSink &iniMessages)> &run)
{
    ProgramFolder::init(arguments, programName);
    // These dialogs end with this function, after run has returned.
    IniMessageDialog iniMessages;
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return run(iniMessages);
}
