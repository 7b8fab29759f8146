#pragma once

#include "FiscalJobFileDriver.h"
#include "FiscalPrinterSimulator.h"
#include "ProgramFolder.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder with its Temp folder, and the simulated fiscal printer answering the
// job files of its "crf" folder.
struct SimulatedCrf {
    // Makes Temp, points the program folder here and starts the printer. The driver
    // waits generously: the simulator answers from a timer of its own on a busy machine.
    void start()
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("Temp"));
        ProgramFolder::setPath(dir.path());
        printer.start(5);
        driver.setTimeoutMs(30000);
    }

    QTemporaryDir dir;
    QString cartella = QDir(dir.path()).filePath("crf");
    FiscalPrinterSimulator printer {cartella};
    FiscalJobFileDriver driver {cartella};
};
