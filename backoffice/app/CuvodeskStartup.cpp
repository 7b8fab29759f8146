#include "CuvodeskStartup.h"

#include "BusWindow.h"
#include "CuvodeskApplication.h"
#include "PrevInstance.h"
#include "TDeskDialogs.h"
#include "TDmModificaTavolo.h"
#include "TDmStartup.h"
#include "TFRM_LOGO.h"
#include "TFRM_MENU.h"
#include "TFRM_STARTUP.h"
#include "TerminationSignal.h"

void RegisterCuvodeskModules()
{
    desk::TDmStartup::registerModule(
        QStringLiteral("TDmModificaTavolo"), [](const desk::TStartupContext &c, QObject *owner) {
            return new TDmModificaTavolo(c.cuvoro, owner);
        });
}

int RunCuvodesk(CuvodeskApplication &app, const QStringList &arguments)
{
    static const QString kClass = QStringLiteral("TFRM_STARTUP");
    PrevInstance instance;
    if (!instance.continueStartup(arguments, kClass, 1964))
        return PrevInstance::ExitCodeRunning;

    QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
    QApplication::setQuitOnLastWindowClosed(false);
    TDeskDialogs dialogs;
    RegisterCuvodeskModules();

    TFRM_STARTUP startup(dialogs);
    app.setExceptionHandler([&startup](const QString &message) { startup.AppException(message); });
    BusWindow bus(kClass, &startup);
    // A second instance brings forward whichever window is in use now.
    bus.addSendHandler([&instance, &startup](quint32 msg, qint64, qint64) -> std::optional<qint64> {
        QWidget *front = startup.menu() ? static_cast<QWidget *>(startup.menu())
                                        : static_cast<QWidget *>(startup.login());
        return instance.answer(kClass, msg, front ? front : &startup);
    });
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &app, [] { QApplication::exit(0); });
    QObject::connect(&startup, &TFRM_STARTUP::terminateRequested, &app, [] { QApplication::exit(0); });

    int exitCode = 0;
    if (!startup.start(&exitCode))
        return exitCode;
    const int code = QApplication::exec();
    app.setExceptionHandler({});
    return code;
}
