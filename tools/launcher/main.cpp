#include "PosApplication.h"
#include "ProgramFolder.h"
#include "TWnCuvostart.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    PosApplication app(argc, argv);
    QApplication::setApplicationName(TWnCuvostart::ApplicationTitle);
    const QStringList arguments = app.arguments();
    ProgramFolder::init(arguments, QStringLiteral("Cuvostart"));
    // The launcher works in the folder it was started in; "--dir" names another,
    // which its programs then share.
    const bool folderGiven = arguments.contains(QStringLiteral("--dir"));
    const QString currentFolder = folderGiven ? ProgramFolder::path() : QDir::currentPath();
    TWnCuvostart window(currentFolder);
    window.launcher().setPassFolder(folderGiven);
    app.setTerminationHandler([&window] { window.close(); });
    window.show();
    return QApplication::exec();
}
