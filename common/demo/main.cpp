/*
 * Passes the arguments after the program name to runDemoCommand() and returns its result.
 */
#include "DemoCommand.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return runDemoCommand(app.arguments().mid(1), out, err);
}
