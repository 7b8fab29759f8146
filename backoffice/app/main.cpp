#include "CuvodeskStartup.h"
#include "IniMessageDialog.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "QtTranslations.h"
#include "RoundModeErrorDialog.h"
#include "UApplication.h"
#include "UtilsCurrency.h"

#include <QLocale>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Cuvodesk"));
    QtTranslations::install(app, QLocale());
    IniMessageDialog iniMessages;
    SetIniMessageSink(&iniMessages);
    UtilsCurrency::RoundModeErrorDialog roundModeError;
    UtilsCurrency::initUtilsCurrency(&roundModeError);
    return RunCuvodesk(app, app.arguments());
}
