#pragma once

#include "RiepilogoIncassi.h"
#include "TempAliases.h"

#include <gtest/gtest.h>
#include <memory>

class Database;

// Three days across a month's end (30/03 to 01/04/2026) with every document type and
// payment kind, two cash desks, two rooms, cash-payment and customer invoices, and one
// sale the day after the period. The expected sums are worked out in the tests.
class TakingsFixture : public ::testing::TestWithParam<DriverKind> {
protected:
    // italian: numbers and dates read and print the Italian way until the test ends.
    explicit TakingsFixture(bool italian = false)
        : m_italian(italian)
    {
    }

    void SetUp() override;
    void TearDown() override;
    // What a test adds to these rows, once they are written.
    virtual void fill() { }

    // The whole period, 30/03 00:00 to 01/04 23:59:59.
    static TDatiStampaRiepIncassi periodo();
    // Two months around it, 03/03 00:00 to 02/05 23:59:59: long enough to be read in parts.
    static TDatiStampaRiepIncassi periodoLungo();

    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> db;

private:
    bool m_italian;
};
