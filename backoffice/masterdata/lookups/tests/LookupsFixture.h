#pragma once

#include "ScriptedPrompter.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

class Database;

// Readable values in the failures of the tests.
inline void PrintTo(const QVariant &v, std::ostream *os)
{
    *os << (v.isNull() ? std::string("null") : v.toString().toStdString());
}
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A fresh demo venue for each test, its main database open, Italian number conventions.
class LookupsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Database &db() { return *m_db; }
    QString dir() const { return m_dir.path(); }
    // Runs a statement with :NAME parameters.
    void exec(const QString &sql, const QVariantMap &params = {});
    // The first column of the first row (null when none).
    QVariant scalar(const QString &sql, const QVariantMap &params = {});

    ScriptedPrompter prompter;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
};
