#pragma once

#include "ProgramFolderFixture.h"
#include "UApplication.h"

#include <QStringList>

// A fresh program folder for the server: Gorvik.ini as given, the application
// title "Gorvik", a bus folder of its own, and the INI files of the run (settings).
class GorvikFixture : public TestSupport::ProgramFolderFixture {
protected:
    GorvikFixture();
    void SetUp() override;
    // dbengine.ini with CUVOMATEURO on SQLite in data/, its tables created.
    void createVenue();

    ProgramIni settings;
};
