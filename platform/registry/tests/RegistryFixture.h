/*
 * Points both registry scopes at a temporary folder for the length of one test. These settings are
 * static in Registry and outlive the test object, so TearDown puts the defaults back for whatever
 * runs next in the process.
 */
#pragma once

#include "Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Each test gets its own machine and user folders (not created yet).
class RegistryFixture : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString machine() const { return dir.filePath(QStringLiteral("macchina/registry")); }
    QString user() const { return dir.filePath(QStringLiteral("utente")); }

    void SetUp() override
    {
        Registry::setMachineFolder(machine());
        Registry::setUserFolder(user());
        Registry::setProductKey(QString());
    }
    void TearDown() override
    {
        Registry::setMachineFolder(QString());
        Registry::setUserFolder(QString());
        Registry::setProductKey(QString());
    }
};
