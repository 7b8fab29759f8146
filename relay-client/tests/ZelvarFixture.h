#pragma once

#include "ProgramFolderFixture.h"

#include <QString>

// A fresh program folder for the relay client (also the current folder), a bus
// folder of its own, and CUVOMATEURO on SQLite with the tables 12 and 13.
class ZelvarFixture : public TestSupport::ProgramFolderFixture {
protected:
    ZelvarFixture();
    void SetUp() override;
    void TearDown() override;

    void createVenue();
    // A loopback port nobody listens on now.
    static quint16 freePort();

    QString m_oldCurrent;
};
