#include "ProgramFolder.h"
#include "ZelvarStartup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ProgramFolder::init(app.arguments(), QStringLiteral("Zelvar"));
    return RunZelvar();
}
