#pragma once

#include <QString>
#include <functional>

class IniMessageDialog;
class QApplication;

// What a program's main() does once its application object is made: the program folder
// from the arguments and the program's name, then the dialogs that show the INI locators'
// messages and a wrong rounding mode while run, the program's own start-up, runs; returns
// what run returns.
int RunWithProgramDialogs(QApplication &app, const QString &programName,
    const std::function<int(IniMessageDialog &)> &run);
