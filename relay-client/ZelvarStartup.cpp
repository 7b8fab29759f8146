/*
 * Runs the relay from the creation of its window to the exit code, with the error and termination
 * handlers set only while the window exists.
 */
#include "ZelvarStartup.h"

#include "PosApplication.h"
#include "Session.h"
#include "TWnZelvar.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <memory>

int RunZelvar(PosApplication &app)
{
    QApplication::setApplicationName(TWnZelvar::ApplicationTitle);
    // The window is mostly hidden, so closing a message box could otherwise count as closing the
    // last window and end the program.
    QApplication::setQuitOnLastWindowClosed(false);

    // Declared before the window, so it is destroyed after it.
    Session session;
    std::unique_ptr<TWnZelvar> window;
    try {
        window = std::make_unique<TWnZelvar>(session, QDir::currentPath());
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
        // Nobody could answer a dialog without a display.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(
                nullptr, TWnZelvar::ApplicationTitle, QString::fromUtf8(e.what()));
        return 1;
    }
    app.setErrorReporter([&window](const QString &message) { window->MostraErrore(message); });
    app.setTerminationHandler([&window] { window->terminate(); });
    const int code = QApplication::exec();
    // Both handlers hold a reference to the local window and must be gone before it is.
    app.setTerminationHandler({});
    app.setErrorReporter({});
    return code;
}
