#pragma once

#include "TempAliases.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <memory>

class Database;

// A venue's database and its test-bill database with a day of test bills (31/03/2026)
// and of normal closed sales, two cash desks, two rooms and two cash-payment invoices.
class SondeoFixture : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    static QDateTime inizio() { return QDateTime(QDate(2026, 3, 31), QTime(8, 0)); }
    static QDateTime fine() { return QDateTime(QDate(2026, 3, 31), QTime(22, 0, 59)); }
    int rows(Database &db, const char *table);

    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> mat;
    std::unique_ptr<Database> prova;
};
