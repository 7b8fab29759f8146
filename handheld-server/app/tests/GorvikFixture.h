#pragma once

#include "ProgramFolderFixture.h"
#include "UApplication.h"

#include <QStringList>

class QTcpSocket;
namespace TestSupport {
class ProgramRun;
}

// A fresh program folder for the server: Gorvik.ini as given, the application
// title "Gorvik", a bus folder of its own, and the INI files of the run (settings).
class GorvikFixture : public TestSupport::ProgramFolderFixture {
protected:
    GorvikFixture();
    void SetUp() override;
    // dbengine.ini with CUVOMATEURO on SQLite in data/, its tables created.
    void createVenue();
    // Gorvik.ini with the handhelds on a free loopback port, no relay to the stations and
    // a private folder of the server's own; the port.
    quint16 writeHandheldIni();
    // The handheld connected to the port of the server gorvik starts; false when the server
    // ended first or did not listen within 20 s.
    static bool connectHandheld(
        QTcpSocket &handheld, TestSupport::ProgramRun &gorvik, quint16 port);

    ProgramIni settings;
};
