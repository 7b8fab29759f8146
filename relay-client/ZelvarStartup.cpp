#include "ZelvarStartup.h"

#include "TWnZelvar.h"
#include "TerminationSignal.h"
#include "UtilsBuildNumber.h"
#include "ZelvarBuild.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <memory>

int RunZelvar()
{
    QApplication::setApplicationName(TWnZelvar::ApplicationTitle);
    QApplication::setQuitOnLastWindowClosed(false);
    SetProgramBuild(ZelvarBuild);

    std::unique_ptr<TWnZelvar> window;
    try {
        window = std::make_unique<TWnZelvar>(QDir::currentPath());
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
        // Nobody could answer a dialog without a display.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(
                nullptr, TWnZelvar::ApplicationTitle, QString::fromUtf8(e.what()));
        return 1;
    }
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, window.get(),
        &TWnZelvar::terminate);
    return QApplication::exec();
}
