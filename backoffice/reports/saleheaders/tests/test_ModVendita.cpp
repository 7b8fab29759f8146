/*
 * Runs TDmModVendita against a database filled with a few sales and checks what it selects and
 * what it writes. The fixture's fill sets up a sale in two parts, an invoice and a sale of the
 * next day, chosen so that each filter gives a different list. The writing tests call Salva and
 * then read the header or count the rows again from the database, so they judge what was stored
 * and not what Salva returned. Refusals are checked in the same way, by what is still there
 * afterwards.
 */
#include "Database.h"
#include "SalesFixture.h"
#include "TDmModVendita.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QDate Day(2026, 3, 10);

// Sale 45 split into two parts with lines and a variant, a receipt and an invoice.
class ModVenditaTest : public SalesFixtureTest {
protected:
    // Sale 45 is on till 1, sales 50 and 51 on till 2. Sale 51 falls a day later, so only a period
    // tells it from 50 once the till is chosen.
    void fill() override
    {
        f->sale(45, QDateTime(Day, QTime(12, 0)),
            {{"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", 7}, {"CASSA", 1}});
        f->sale(45, QDateTime(Day, QTime(12, 5)),
            {{"FRAZIONAMENTO", 2}, {"TIPODOCUMENTO", "RI"}, {"NUMERORICEVUTA", 8}, {"CASSA", 1}});
        f->line(45, 1, 3, 1, 4);
        f->line(45, 1, 3, 2, 4, {{"FRAZIONAMENTO", 2}});
        f->variant(45, 1, 9, 0.5);
        f->sale(50, QDateTime(Day, QTime(13, 0)),
            {{"TIPODOCUMENTO", "FA"}, {"NUMEROFATTURA", 3}, {"CASSA", 2}});
        f->sale(51, QDateTime(Day.addDays(1), QTime(13, 0)), {{"CASSA", 2}});
    }

    // -1 if the query gives no row, which cannot be mistaken for a count.
    int count(const QString &table, int progressivo)
    {
        QSqlQuery q = f->db().exec(
            QStringLiteral("SELECT COUNT(*) AS N FROM %1 WHERE PROGRESSIVO = :P").arg(table),
            {{"P", progressivo}});
        return q.next() ? q.value(QStringLiteral("N")).toInt() : -1;
    }

    // Reads the part afresh on each call. If the sale lacks that part, the result is a default
    // header with PROGRESSIVO 0. The number must be above 0, else Seleziona has no filter and
    // value() throws.
    TestataVendita part(int progressivo, int frazionamento)
    {
        SelezioneVendite s;
        s.progressivo = progressivo;
        const QList<TestataVendita> rows = TDmModVendita(f->db()).Seleziona(s).value();
        for (const TestataVendita &t : rows)
            if (t.FRAZIONAMENTO == frazionamento)
                return t;
        return {};
    }
};

TEST_P(ModVenditaTest, SelectionByNumberOrByTypeTillAndPeriod)
{
    TDmModVendita dm(f->db());
    struct Case {
        const char *name;
        std::function<void(SelezioneVendite &)> set;
        // The PROGRESSIVO of each row expected, in order; a split sale appears once for each part.
        // nullopt means that no selection is made.
        std::optional<QList<int>> sales;
    };
    const QDateTime from(Day, QTime(0, 0)), to(Day, QTime(23, 59));
    const QList<Case> cases = {
        {"one number, the rest ignored",
            [](auto &s) {
                s.progressivo = 45;
                // Sale 45 is on till 1, so this filter would empty the list if it were not
                // ignored.
                s.cassa = 2;
            },
            QList<int>({45, 45})},
        {"type", [](auto &s) { s.tipoDocumento = "FA"; }, QList<int>({50})},
        {"till", [](auto &s) { s.cassa = 2; }, QList<int>({50, 51})},
        {"till and period",
            [&](auto &s) {
                s.cassa = 2;
                s.inizio = from;
                s.fine = to;
            },
            QList<int>({50})},
        {"a period that does not run forward, and nothing else: no selection",
            [&](auto &s) { s.inizio = s.fine = from; }, std::nullopt},
    };
    for (const Case &c : cases) {
        SelezioneVendite s;
        c.set(s);
        const auto rows = dm.Seleziona(s);
        // Stops here if only one of the two is set, as both are dereferenced below.
        ASSERT_EQ(rows.has_value(), c.sales.has_value()) << c.name;
        if (!rows)
            continue;
        QList<int> got;
        for (const TestataVendita &t : *rows)
            got << t.PROGRESSIVO;
        EXPECT_EQ(got, *c.sales) << c.name;
    }
}

TEST_P(ModVenditaTest, DocumentTypeAndNumber)
{
    TDmModVendita dm(f->db());
    TestataVendita t = part(45, 1);
    t.TIPODOCUMENTO = "FA";
    // `t` still carries receipt number 7; Salva drops it and takes the number from the text for
    // the new type.
    dm.Salva(part(45, 1), t, "120");
    EXPECT_EQ(part(45, 1).NUMEROFATTURA, 120);
    EXPECT_EQ(part(45, 1).NUMERORICEVUTA, 0);
    EXPECT_EQ(part(45, 2).NUMERORICEVUTA, 8) << "the other part is not touched";
    t.TIPODOCUMENTO = "SC";
    // "SC" has no document number, so the 99 is not stored in either field.
    dm.Salva(part(45, 1), t, "99");
    EXPECT_EQ(part(45, 1).NUMEROFATTURA, 0);
    EXPECT_EQ(part(45, 1).NUMERORICEVUTA, 0);
    t.TIPODOCUMENTO = "RI";
    try {
        dm.Salva(part(45, 1), t, "");
        // Reached only if Salva does not throw.
        ADD_FAILURE() << "accepted";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TDmModVendita::NumeroObbligatorio);
    }
    // The number is checked before anything is written, so the type saved last is still there.
    EXPECT_EQ(part(45, 1).TIPODOCUMENTO, "SC");
}

TEST_P(ModVenditaTest, RenumberingMovesEveryPartWithItsLinesOrNothing)
{
    TDmModVendita dm(f->db());
    TestataVendita t = part(45, 2);
    t.PROGRESSIVO = 46;
    // Asked through part 2 only, yet part 1 must move too. The "8" is needed because the part is a
    // receipt.
    dm.Salva(part(45, 2), t, "8");
    for (const char *table : {"Venditat", "Venditad", "M_Varianti"}) {
        EXPECT_EQ(count(table, 45), 0) << table;
        EXPECT_GT(count(table, 46), 0) << table;
    }
    // A count above 0 would also hold if one part had been left out; 2 shows that both arrived.
    EXPECT_EQ(count("Venditat", 46), 2) << "both parts";
    EXPECT_EQ(count("Venditad", 46), 2);

    // A number in use is refused; the change made with it is not kept either.
    t = part(46, 1);
    t.PROGRESSIVO = 50;
    t.TIPODOCUMENTO = "SC";
    // Type "SC" lets the empty number pass, so the refusal comes from 50 being in use. By then the
    // header update has run inside the transaction, and the "RI" found below shows that it was
    // undone.
    EXPECT_THROW(dm.Salva(part(46, 1), t, ""), std::runtime_error);
    EXPECT_EQ(count("Venditat", 46), 2);
    EXPECT_EQ(count("Venditat", 50), 1);
    EXPECT_EQ(part(46, 1).TIPODOCUMENTO, "RI");
}

POS_INSTANTIATE_ON_ENGINES(ModVenditaTest);

} // namespace
