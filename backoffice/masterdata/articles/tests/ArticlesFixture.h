#pragma once

#include "ScriptedPrompter.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>

class Database;
class Dataset;

// A copy of the demo venue of the test's own, with its main and configuration databases
// open.
class ArticlesTest : public ::testing::Test {
protected:
    void SetUp() override;
    static Database *cuvoro();
    static Database *config();
    static QString venueFolder();
    // The first value of a query on the main database (invalid when no row).
    static QVariant scalar(const QString &sql, const QVariantMap &params = {});
    // A new row of the dataset, its fields set in the order given, then posted.
    static void postNew(
        Dataset &dataset, std::initializer_list<std::pair<const char *, QVariant>> values);

    ScriptedPrompter prompter;
};
