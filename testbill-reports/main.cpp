/*
 * Opens the two databases, shows the test-bill window over them and runs the event loop; a failure
 * before that ends the program with code 1.
 */
#include "Database.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TWnSondeo.h"

#include <QApplication>
#include <QMessageBox>
#include <exception>
#include <memory>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    QApplication::setApplicationName(sondeo::TWnSondeo::ApplicationTitle);
    ProgramFolder::init(app.arguments(), sondeo::TWnSondeo::ApplicationTitle);
    Session session;
    Database mat(session), prova(session);
    // Declared after the databases, so it is destroyed before them.
    std::unique_ptr<sondeo::TWnSondeo> window;
    try {
        mat.open(QStringLiteral("CUVOMATEURO"));
        prova.open(QStringLiteral("CUVOPROVAEURO"));
        window = std::make_unique<sondeo::TWnSondeo>(mat, prova);
    } catch (const std::exception &e) {
        qCritical("%s", e.what());
        // On the offscreen platform nobody could close a modal box.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QMessageBox::critical(
                nullptr, sondeo::TWnSondeo::ApplicationTitle, QString::fromUtf8(e.what()));
        return 1;
    }
    app.setTerminationHandler([&window] { window->close(); });
    window->show();
    const int code = QApplication::exec();
    // The handler refers to the local window, so it is removed before that goes.
    app.setTerminationHandler({});
    return code;
}
