#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "QtTranslations.h"
#include "RoundModeErrorDialog.h"
#include "TessarinoMain.h"
#include "TouchApplication.h"
#include "UApplication.h"
#include "UtilsCurrency.h"

#include <QLocale>

int main(int argc, char *argv[])
{
    TouchApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Tessarino"));
    QtTranslations::install(app, QLocale());
    IniMessageDialog iniMessages;
    SetIniMessageSink(&iniMessages);
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return RunTessarino(app);
}
