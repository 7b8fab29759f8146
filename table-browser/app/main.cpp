/*
 * Starts the table browser: sets up the program folder and the engine session, opens the table
 * named on the command line and runs the event loop. The session is declared before the window, so
 * it is destroyed after it.
 */
#include "DbEngineConfig.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "Session.h"
#include "TDmQuorlo.h"
#include "TFRM_TBBROWSE.h"

#include <QMessageBox>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    QApplication::setApplicationName(quorlo::TDmQuorlo::ApplicationTitle());
    ProgramFolder::init(app.arguments(), QStringLiteral("Quorlo"));
    Session session;
    session.setConfigFileName(DbEngineConfig::defaultFileName());
    quorlo::TFRM_TBBROWSE window(session);
    // Offscreen nobody could close a message box, so the text goes to the log.
    app.setErrorReporter([&window](const QString &message) {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            qCritical("%s", qPrintable(message));
        else
            QMessageBox::critical(&window, quorlo::TDmQuorlo::ApplicationTitle(), message);
    });
    // The arguments other than --dir FOLDER name one table file to open.
    QStringList table = app.arguments().mid(1);
    const qsizetype dir = table.indexOf(QStringLiteral("--dir"));
    // A trailing --dir has no folder after it: with two entries and dir 1, qMin gives 1.
    if (dir >= 0)
        table.remove(dir, qMin<qsizetype>(2, table.size() - dir));
    window.Avvia(table);
    app.setTerminationHandler([&window] { window.close(); });
    window.show();
    return QApplication::exec();
}
