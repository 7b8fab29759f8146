#include "Database.h"
#include "PrintedSales.h"
#include "SaleDocsTestDb.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Printed sales of tables 1 and 2 by waiters 7 "Mario" and 8 (no row), around the
// midnight of the 16th; one unprinted sale that is never listed.
class PrintedSalesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        t.insert(QStringLiteral("T_operatore"), {{"ID", 7}, {"DESCRIZIONE", "Mario"}});
        sale(101, 1, 7, QDateTime(QDate(2026, 12, 15), QTime(20, 0)));
        sale(102, 2, 8, QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        sale(103, 1, 7, QDateTime(QDate(2026, 12, 16), QTime(23, 59, 30)));
        sale(104, 1, 7, QDateTime(QDate(2026, 12, 17), QTime(0, 0)));
        sale(105, 1, 7, QDateTime(QDate(2026, 12, 16), QTime(13, 0)), "N");
    }
    void sale(int n, int table, int waiter, const QDateTime &when, const char *printed = "S")
    {
        t.insertSale(n,
            {{"NTAVOLO", table}, {"OPERATORE", waiter}, {"DATAINSERIMENTO", when},
                {"IMPORTONETTO", n / 10.0}, {"DOCUMENTOSTAMPATO", printed}});
    }
    // The selection as a program runs it, its error boxes recorded.
    std::optional<QList<RistampaRiga>> select(const RistampaFiltro &filter,
        const std::function<void(QList<RistampaRiga> &)> &complete = {})
    {
        return SelezionaDocumentiStampati(t.db(), filter,
            {QStringLiteral("Modulo"), QStringLiteral("Cerca"),
                [this](const QString &text) { errors << text; }},
            complete);
    }
    static RistampaFiltro byNumber(int n)
    {
        RistampaFiltro f;
        f.numero = n;
        return f;
    }
    static RistampaFiltro byTable(int table)
    {
        RistampaFiltro f;
        f.tavolo = table;
        return f;
    }
    static QList<int> numbers(const QList<RistampaRiga> &rows)
    {
        QList<int> out;
        for (const RistampaRiga &r : rows)
            out << r.PROGRESSIVO;
        return out;
    }

    SaleDocsTestDb t;
    QStringList errors;
};

} // namespace

// The rows as the lists show them, and the whole last day (each filter is tested through
// the reprint modules of both programs).
TEST_F(PrintedSalesTest, TheRowsOfTheListNewestFirst)
{
    RistampaFiltro day;
    day.dal = day.al = QDate(2026, 12, 16);
    const std::optional<QList<RistampaRiga>> oneDay = select(day);
    ASSERT_TRUE(oneDay.has_value());
    EXPECT_EQ(numbers(*oneDay), (QList<int> {103, 102}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();

    const QList<RistampaRiga> rows = CercaDocumentiStampati(t.db(), byNumber(103));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).TAVOLO, 1);
    EXPECT_EQ(rows.at(0).FRAZIONAMENTO, 1);
    EXPECT_EQ(rows.at(0).DESCRI_CAMERIERE, QStringLiteral("Mario"));
    EXPECT_DOUBLE_EQ(rows.at(0).IMPORTONETTO, 10.3);
    EXPECT_EQ(rows.at(0).DATAINSERIMENTO, QDateTime(QDate(2026, 12, 16), QTime(23, 59, 30)));
}

// What the program adds runs on the rows found; nothing found and a failed read are each
// told once, the failure with its reason, and give no list.
TEST_F(PrintedSalesTest, TheSelectionTellsNothingFoundAndAFailureApart)
{
    const std::optional<QList<RistampaRiga>> named
        = select(byTable(2), [](QList<RistampaRiga> &rows) {
              for (RistampaRiga &r : rows)
                  r.TAVOLO_ALT = QStringLiteral("T%1").arg(r.TAVOLO);
          });
    ASSERT_TRUE(named.has_value());
    ASSERT_EQ(named->size(), 1);
    EXPECT_EQ(named->at(0).TAVOLO_ALT, QStringLiteral("T2"));

    RistampaFiltro afterTheLast;
    afterTheLast.dal = QDate(2026, 12, 18);
    // An unprinted sale, a table name that names no table, a day with no sale.
    for (const RistampaFiltro &f : {byNumber(105), byTable(-1), afterTheLast}) {
        errors.clear();
        EXPECT_FALSE(select(f).has_value());
        EXPECT_EQ(errors, QStringList {QStringLiteral("Dati non trovati")});
    }

    // A failure in what the program adds is the selection's failure too.
    errors.clear();
    EXPECT_FALSE(select({}, [this](QList<RistampaRiga> &) {
        t.db().exec(QStringLiteral("SELECT MANCANTE FROM Cliente"));
    }).has_value());
    ASSERT_EQ(errors.size(), 1) << errors.join('|').toStdString();
    EXPECT_TRUE(errors.first().startsWith(
        QStringLiteral("Modulo.Cerca: lettura dei documenti stampati non riuscita\n")))
        << errors.first().toStdString();

    errors.clear();
    t.db().exec(QStringLiteral("DROP TABLE Venditat"));
    EXPECT_FALSE(select({}).has_value());
    ASSERT_EQ(errors.size(), 1) << errors.join('|').toStdString();
    EXPECT_TRUE(errors.first().startsWith(
        QStringLiteral("Modulo.Cerca: lettura dei documenti stampati non riuscita\n")))
        << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains(QStringLiteral("Venditat"), Qt::CaseInsensitive))
        << errors.first().toStdString();
}

TEST_F(PrintedSalesTest, TheLireRateIsTheVenuesOrZero)
{
    EXPECT_DOUBLE_EQ(CambioLireEuro(t.db()), 0);
    t.insert(QStringLiteral("Cliente"), {{"ID", 1}, {"CONVLIREEURO", 1936.27}});
    EXPECT_DOUBLE_EQ(CambioLireEuro(t.db()), 1936.27);
}
