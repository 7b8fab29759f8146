#include "GorvikStartup.h"
#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "RoundModeErrorDialog.h"
#include "UApplication.h"
#include "UtilsCurrency.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Gorvik"));
    IniMessageDialog iniMessages;
    SetIniMessageSink(&iniMessages);
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return RunGorvik(app.arguments());
}
