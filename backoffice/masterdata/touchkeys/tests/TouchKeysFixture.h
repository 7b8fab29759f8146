#pragma once

#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>

class Database;

// A copy of the demo venue of the test's own, with its touch-layout and main databases
// open. Each test starts from its own groups and elements: SetUp empties the layout, and
// groups(n) adds groups 1..n at positions 1..n with elements 1..3 each (articles 1, 2, 3).
class TouchKeysTest : public ::testing::Test {
protected:
    void SetUp() override;

    static Database *touch();
    static Database *cuvoro();
    static void insert(Database *db, const QString &table, const QVariantMap &values);
    static QVariant scalar(Database *db, const QString &sql, const QVariantMap &params = {});
    // The IDs of the groups (of a group's elements) in position order, as "id@pos".
    static QStringList gruppi();
    static QStringList elementi(int gruppo);
    static void groups(int n);
};
