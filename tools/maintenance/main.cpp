#include "DbEngineConfig.h"
#include "IniMessageDialog.h"
#include "ProgramFolder.h"
#include "TWnRifolo.h"
#include "TerminationSignal.h"
#include "UApplication.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TWnRifolo::ApplicationTitle);
    const QStringList arguments = app.arguments();
    ProgramFolder::init(arguments, QStringLiteral("Rifolo"));
    // The maintenance works in the folder it was started in; "--dir" names another.
    const QString currentFolder
        = arguments.contains(QStringLiteral("--dir")) ? ProgramFolder::path() : QDir::currentPath();
    IniMessageDialog iniMessages;
    SetIniMessageSink(&iniMessages);
    TWnRifolo window(currentFolder, DbEngineConfig::defaultFileName());
    TerminationSignal termination;
    QObject::connect(
        &termination, &TerminationSignal::terminationRequested, &window, &QWidget::close);
    window.show();
    const int code = QApplication::exec();
    SetIniMessageSink(nullptr);
    return code;
}
