#include "ProgramFolder.h"
#include "TWnCuvostart.h"
#include "TerminationSignal.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TWnCuvostart::ApplicationTitle);
    const QStringList arguments = app.arguments();
    ProgramFolder::init(arguments, QStringLiteral("Cuvostart"));
    // The launcher works in the folder it was started in; "--dir" names another,
    // which its programs then share.
    const bool folderGiven = arguments.contains(QStringLiteral("--dir"));
    const QString currentFolder = folderGiven ? ProgramFolder::path() : QDir::currentPath();
    TWnCuvostart window(currentFolder);
    window.launcher().setPassFolder(folderGiven);
    TerminationSignal termination;
    QObject::connect(
        &termination, &TerminationSignal::terminationRequested, &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
