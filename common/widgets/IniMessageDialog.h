#pragma once

#include "UApplication.h"

// Shows the INI locators' messages in a plain message box, as the programs do.
class IniMessageDialog : public IniMessageSink {
public:
    void showMessage(const QString &text) override;
};
