/*
 * Starts the loader and runs its event loop; a failed start is reported and ends the program with
 * code 1.
 */
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TWnTessapod.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    QApplication::setApplicationName(TDmTessapod::ApplicationTitle());
    ProgramFolder::init(app.arguments(), QStringLiteral("Tessapod"));
    // Declared before the window so that it is destroyed after it, since the window is given a
    // reference to it.
    Session session;
    TWnTessapod window(session);
    try {
        window.Avvia();
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(
                nullptr, TDmTessapod::ApplicationTitle(), QString::fromUtf8(e.what()));
        return 1;
    }
    app.setTerminationHandler([&window] { window.close(); });
    window.show();
    return QApplication::exec();
}
