#pragma once

#include "Database.h"
#include "FiscalJobFileDriver.h"
#include "TComList.h"
#include "TDmFileIni.h"
#include "TDmTouchTables.h"
#include "TFmWzdMain.h"
#include "TestSupport.h"
#include "WizardFixture.h"

#include <memory>

// The wizard's window on the venue copy, with the modules the program gives it: two serial
// ports, the fiscal printer's job files in "ElaManager", the test grid's page.
class WizardWindowFixture : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        db.open(QStringLiteral("CUVOMATEURO"));
        fileIni = std::make_unique<TDmFileIni>(venue);
        com = std::make_unique<TComList>(
            QStringList {QStringLiteral("COM1"), QStringLiteral("COM2")});
        com->setPrompter(&prompter);
        touch = std::make_unique<prelvo::TDmTouchTables>(db, *fileIni, prompter);
        driver = std::make_unique<FiscalJobFileDriver>(path(QStringLiteral("ElaManager")));
        window = std::make_unique<TFmWzdMain>(TFmWzdMain::Modules {db, *fileIni, *com, *touch,
            driver.get(), prompter, {QStringLiteral("file:stampe/Griglia.txt")}});
    }
    void TearDown() override
    {
        window.reset();
        WizardFixture::TearDown();
    }

    Database db {TestSupport::session()};
    std::unique_ptr<TDmFileIni> fileIni;
    std::unique_ptr<TComList> com;
    std::unique_ptr<prelvo::TDmTouchTables> touch;
    std::unique_ptr<FiscalJobFileDriver> driver;
    std::unique_ptr<TFmWzdMain> window;
};
