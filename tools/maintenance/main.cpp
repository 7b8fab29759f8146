/*
 * Starts the program: it settles the working folder, shows the window and runs the event loop
 * until the window closes.
 */
#include "DbEngineConfig.h"
#include "IniMessageDialog.h"
#include "PosApplication.h"
#include "ProgramFolder.h"
#include "TWnRifolo.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    QApplication::setApplicationName(TWnRifolo::ApplicationTitle);
    const QStringList arguments = app.arguments();
    ProgramFolder::init(arguments, QStringLiteral("Rifolo"));
    // The maintenance works in the folder it was started in; "--dir" names another.
    const QString currentFolder
        = arguments.contains(QStringLiteral("--dir")) ? ProgramFolder::path() : QDir::currentPath();
    // Declared before the window, which keeps a reference to it through its module, and so
    // destroyed after it.
    IniMessageDialog iniMessages;
    TWnRifolo window(currentFolder, DbEngineConfig::defaultFileName(), iniMessages);
    app.setTerminationHandler([&window] { window.close(); });
    window.show();
    return QApplication::exec();
}
