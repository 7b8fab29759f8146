#pragma once

#include "CustomerDisplay.h"
#include "FakePort.h"
#include "IniFile.h"

#include <QTemporaryDir>

// A pole display on a fake port as a Cuvodesk.ini of its own sets it up: cleared with 012,
// welcoming with "Buon appetito". After load() the port holds no writes yet.
struct WelcomePole {
    bool load()
    {
        IniFile ini(dir.filePath(QStringLiteral("Cuvodesk.ini")));
        const QString section = QStringLiteral("Display Cliente");
        ini.writeString(section, QStringLiteral("PortaDisplay"), QStringLiteral("COM3"));
        ini.writeString(section, QStringLiteral("EscClear"), QStringLiteral("012"));
        ini.writeString(
            section, QStringLiteral("RigaBenvenutoFissa"), QStringLiteral("Buon appetito"));
        const bool loaded = display.LoadCustomerDisplaySettings(ini, &port);
        port.writes.clear();
        return loaded;
    }

    QTemporaryDir dir;
    FakePort port;
    CustomerDisplay display;
};
