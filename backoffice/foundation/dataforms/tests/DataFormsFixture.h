#pragma once

#include "ScriptedPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Database;
class QWidget;
class TLookupCatalogue;

// The demo venue, created once for the tests of a suite, with its main and
// configuration databases open and the lookup catalogue loaded.
class DemoVenueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    static Database *cuvoro();
    static Database *rrConfig();
    static TLookupCatalogue *catalogue();

    ScriptedPrompter prompter;
};
