#pragma once

#include "IniMessageDialog.h"
#include "RoundModeErrorDialog.h"

#include <QString>
#include <QStringList>

// What every program's main sets up before its own start-up: the program folder from the
// command line, and the boxes that show the INI locators' messages and the currency
// rounding-mode error (installed, and the rounding mode checked, on construction). Keep
// it alive until the program ends. Needs a QApplication.
class ProgramStartDialogs {
public:
    ProgramStartDialogs(const QStringList &arguments, const QString &programName);
    ProgramStartDialogs(const ProgramStartDialogs &) = delete;
    ProgramStartDialogs &operator=(const ProgramStartDialogs &) = delete;

    IniMessageDialog &iniMessages() { return m_iniMessages; }

private:
    IniMessageDialog m_iniMessages;
    UtilsCurrency::RoundModeErrorDialog m_roundModeError;
};
