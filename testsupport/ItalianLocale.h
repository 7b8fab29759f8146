#pragma once

#include <QLocale>
#include <gtest/gtest.h>

// The programs run with the Italian locale: decimal ',', dates "dd/MM/yy",
// times "HH:mm". Restores the previous default locale afterwards.
class ItalianLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(saved); }

private:
    QLocale saved;
};
