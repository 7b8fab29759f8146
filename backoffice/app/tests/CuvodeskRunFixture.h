#pragma once

// The back office's tests over a venue: the program folder, the engine session and the
// settings INI pointed at it, and the program's own runs made one after the other.
#include "CuvodeskStartup.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "Session.h"
#include "TFRM_STARTUP.h"
#include "TempAliases.h"
#include "UApplication.h"

#include <QApplication>
#include <memory>

class CuvodeskRunFixture {
protected:
    // The venue in folder, with its engine configuration, as the program finds it.
    static void useVenue(const QString &folder, const QString &engineConfigFile)
    {
        ProgramFolder::setPath(folder);
        ProgramFolder::setProgramName(QStringLiteral("Cuvodesk"));
        TestSupport::session().setConfigFileName(engineConfigFile);
        QApplication::setApplicationName(QStringLiteral("Cuvodesk"));
    }

    // A new run of the program, in place of the one before.
    TFRM_STARTUP &newRun()
    {
        m_run.reset();
        m_run = std::make_unique<CuvodeskRun>(TestSupport::session(), m_prompter);
        return m_run->window();
    }

    // The run ended.
    void endRuns() { m_run.reset(); }

    ScriptedPrompter m_prompter;
    std::unique_ptr<CuvodeskRun> m_run; // the run whose forms the menu opens
};
