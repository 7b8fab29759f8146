#pragma once

#include "SalesFixture.h"

#include <QDateTime>
#include <QLocale>
#include <gtest/gtest.h>
#include <memory>

// A customer on account and an affiliated one, with documents and payments before and
// within March 2026; the venue's row says "C" is the affiliated relationship.
inline void FillJournalVenue(SalesFixture &f)
{
    f.insert("Cliente", {{"ID", 1}, {"RAPPCONVENZIONATO", "C"}});
    f.insert("Tab_cli", {{"ID", 7}, {"RAGIONESOCIALE", "Rossi Srl"}, {"RAPPORTO", "N"}});
    f.insert("Tab_cli", {{"ID", 8}, {"RAGIONESOCIALE", "Convenzionata"}, {"RAPPORTO", "C"}});
    auto doc = [&](int n, const QDateTime &at, int customer, double amount, const char *kind,
                   int number = 0) {
        f.sale(n, at,
            {{"CLIENTEBADGE", customer}, {"IMPBADGE", amount}, {"TIPODOCUMENTO", kind},
                {"NUMERORICEVUTA", number}, {"NUMEROFATTURA", number}});
    };
    auto pay
        = [&](int customer, const QDateTime &at, double cash, double discount, double tickets = 0) {
              f.insert("Versamenti",
                  {{"IDCLIENTE", customer}, {"DATAORAINSERIMENTO", at}, {"CONTANTI", cash},
                      {"SCONTO", discount}, {"IMPTICKET", tickets}});
          };
    doc(1, QDateTime(QDate(2026, 2, 28), QTime(12, 0)), 7, 30, "SC");
    doc(2, QDateTime(QDate(2026, 2, 28), QTime(13, 0)), 8, 20, "SC");
    pay(7, QDateTime(QDate(2026, 2, 27), QTime(0, 0)), 10, 5);
    doc(3, QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 7, 40, "RI", 12);
    doc(4, QDateTime(QDate(2026, 3, 3), QTime(10, 0)), 8, 99, "SC");
    pay(7, QDateTime(QDate(2026, 3, 5), QTime(0, 0)), 50, 0);
    pay(7, QDateTime(QDate(2026, 3, 6), QTime(0, 0)), 0, 0, 20);
    doc(5, QDateTime(QDate(2026, 3, 31), QTime(23, 0)), 7, 25, "FA", 9);
    doc(6, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 7, 1000, "SC");
}

// A test on either engine over that venue, with Italian number formats.
class JournalVenueTest : public ItalianSalesFixtureTest {
protected:
    void fill() override { FillJournalVenue(*f); }
};
