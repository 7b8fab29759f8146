#pragma once

#include "ScriptedPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Database;
class QWidget;
class TLookupCatalogue;

// A copy of the demo venue of the test's own, with its main and configuration databases
// open and the lookup catalogue loaded.
class DemoVenueTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static Database *cuvoro();
    static Database *rrConfig();
    static TLookupCatalogue *catalogue();

    ScriptedPrompter prompter;
};
