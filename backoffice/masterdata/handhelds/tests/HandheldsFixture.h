#pragma once

#include "ScriptedPrompter.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>

class Database;

// A fresh demo venue per test with a handheld layout of its own (seed()): groups 2
// "Bevande" (first), 1 "PRIMI / PIATTI" and 25 "Extra"; two handhelds; variants with
// and without the handheld mark, a four-digit one; rooms 1, 5, 12, 13; keys A..Z with
// the first 14 marked; every audit stamp fixed, so the files are the same at each run.
class HandheldsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static const QDateTime Stamp;
    static const QDateTime Now;

    Database *cuvoro() const { return m_cuvoro.get(); }
    Database *touch() const { return m_touch.get(); }
    Database *palm() const { return m_palm.get(); }
    QString folder() const { return m_dir.path(); }
    void seed();
    static void insert(Database *db, const QString &table, const QVariantMap &values);
    static QVariant scalar(Database *db, const QString &sql, const QVariantMap &params = {});
    // Every row of a query, fields joined by "|".
    static QStringList rows(Database *db, const QString &sql);

    ScriptedPrompter prompter;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_cuvoro;
    std::unique_ptr<Database> m_touch;
    std::unique_ptr<Database> m_palm;
};
