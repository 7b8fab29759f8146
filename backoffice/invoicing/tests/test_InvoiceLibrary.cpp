/*
 * Checks the helpers that invoicing runs share: typed id lists, invoice numbering, the writing of
 * meal-ticket invoices, and the queries and marks that control a run. The numerator row in
 * T_numfatture links the numbering and ticket tests: a run reads its next number from there, and
 * the ticket writer keeps its place between calls in a state object. The database tests look at
 * the stored rows as well as the returned values, because several helpers differ only in what they
 * write.
 */
#include "Database.h"
#include "DbError.h"
#include "InvoiceNumbering.h"
#include "InvoiceRunControl.h"
#include "InvoiceWriters.h"
#include "InvoicingFixture.h"
#include "Query.h"
#include "SystemClock.h"
#include "Table.h"

#include <gtest/gtest.h>

namespace {

TEST(InvoiceIdLists, TypedListsAreNormalized)
{
    struct Case {
        QString typed, normalized;
    };
    // Blanks, empty entries and entries that are not numbers drop out, so "2,x,31" becomes
    // "(2,31)". If no id remains, the result is empty.
    for (const Case &c : {Case {QStringLiteral(" , 2, 5 ,"), QStringLiteral("(2,5)")},
             Case {QStringLiteral("2,x,31"), QStringLiteral("(2,31)")},
             Case {QStringLiteral(" , ,"), QString()}, Case {QString(), QString()},
             Case {QStringLiteral("7"), QStringLiteral("(7)")}}) {
        SCOPED_TRACE(c.typed.toStdString());
        QString text = c.typed;
        EXPECT_EQ(NormalizeIdList(text), c.normalized);
        // The argument is rewritten in place, but only when an id was found; otherwise the typed
        // text stays as it was.
        EXPECT_EQ(text, c.normalized.isEmpty() ? c.typed : c.normalized);
    }
    // Ids are compared whole: 5 is found in "2, 5 ,31" but not inside 51.
    EXPECT_TRUE(IdListContains(QStringLiteral("2, 5 ,31"), 5));
    EXPECT_FALSE(IdListContains(QStringLiteral("2, 51"), 5));
    // The flag turns the list into an exclusion: with true, an empty list excludes nothing and
    // selects 4, while {2, 5} rejects 5.
    EXPECT_TRUE(IdListSelects({}, true, 4));
    EXPECT_TRUE(IdListSelects({2, 5}, false, 5));
    EXPECT_FALSE(IdListSelects({2, 5}, true, 5));
    EXPECT_EQ(IdListCondition({2, 5}, true), QStringLiteral(" NOT IN (2,5)"));
}

class InvoiceLibrary : public InvoicingTest { };

TEST_P(InvoiceLibrary, NumeratorRowAndNumbers)
{
    db->exec(QStringLiteral("DELETE FROM T_numfatture"));
    Table numerator(db.get(), QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // Without a numerator row there is no number to give, and the answer is 0.
    EXPECT_EQ(NextInvoiceNumber(0, ProvisionalRun, numerator), 0);
    {
        // A new row takes the year of its day: the year's last second is still that year.
        const ScopedSystemClock clock(QDateTime(QDate(2030, 12, 31), QTime(23, 59, 59)));
        EnsureNumeratorRow(numerator);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ANNO AS V FROM T_numfatture")).toInt(), 2030);
    // An empty ID becomes 0, a year already set stays.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = NULL, ANNO = 2019"));
    EnsureNumeratorRow(numerator);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ANNO AS V FROM T_numfatture")).toInt(), 2019);
    // With no number in hand, a provisional run starts from the stored ID plus one, here 0 + 1,
    // and leaves the stored ID alone.
    EXPECT_EQ(NextInvoiceNumber(0, ProvisionalRun, numerator), 1);
    // A provisional number in hand goes on in memory only.
    EXPECT_EQ(NextInvoiceNumber(7, ProvisionalRun, numerator), 8);
    // A definitive run ignores the 7 in hand: it takes the stored 0 plus one and writes the 1
    // back.
    EXPECT_EQ(NextInvoiceNumber(7, DefinitiveRun, numerator), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 1);

    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 40"));
    db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (57)"));
    // The sale invoices have reached 57 and the numerator only 40, so it moves up to 57 and the
    // next number is 58.
    AlignNumeratorWithSaleInvoices(numerator, *db);
    EXPECT_EQ(NextInvoiceNumber(0, ProvisionalRun, numerator), 58);
    // Never lowered.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 70"));
    AlignNumeratorWithSaleInvoices(numerator, *db);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ID AS V FROM T_numfatture")).toInt(), 70);
}

TEST_P(InvoiceLibrary, TicketInvoicesHoldOneLinePerFaceValue)
{
    for (int id : {31, 32})
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, IVA, SCONTO) VALUES (:ID, 4, 1)"),
            {{QStringLiteral("ID"), id}});
    Table numerator(db.get(), QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    TicketInvoiceRun run;
    run.numerator = &numerator;
    run.year = 2026;
    run.invoiceDate = QDate(2026, 3, 1);
    TicketInvoiceState state;
    // The state must be reset before the first ticket, since both writers below carry on from it.
    ResetTicketLineState(state);
    // One call per ticket group updates the header amount first, then the line, with the same
    // state; the number returned is that of the invoice used.
    auto add = [&](int company, double face, int count) {
        const int number = AddTicketInvoiceAmount(state, *db, run, face, count, company);
        AddTicketInvoiceLine(state, *db, run, face, count, company);
        return number;
    };
    EXPECT_EQ(add(31, 5.29, 2), 1);
    // Another kind of the same face value to the cent: the same line.
    EXPECT_EQ(add(31, 5.290001, 3), 1);
    EXPECT_EQ(add(31, 7.00, 1), 1);
    EXPECT_EQ(add(32, 5.29, 1), 2);
    // 31 again goes back to its invoice, the line of its face value.
    EXPECT_EQ(add(31, 7.00, 4), 1);
    // A new company takes the number after the highest one taken, not one in use.
    db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, IVA, SCONTO) VALUES (33, 4, 1)"));
    EXPECT_EQ(add(33, 5.29, 1), 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMEROFATTURA, NR_RIGA, CLIENTE, QUANTITA, "
                                  "NR_RICEVUTAEURO, IMPORTO, NUMEROPERAZIONE FROM M_FatturaD "
                                  "ORDER BY NUMEROFATTURA, NR_RIGA"),
                  {"NUMEROFATTURA", "NR_RIGA", "CLIENTE", "QUANTITA", "NR_RICEVUTAEURO", "IMPORTO",
                      "NUMEROPERAZIONE"}),
        (QStringList {"1|1|31|5|5.29|26.45|0", "1|2|31|5|7.00|35.00|0", "2|1|32|1|5.29|5.29|0",
            "3|1|33|1|5.29|5.29|0"}));
    // The header holds the sum of its lines, 26.45 + 35.00 = 61.45 for company 31; the VAT code 4
    // and discount 1 are those of the company's Tab_tick row.
    EXPECT_EQ(rows(QStringLiteral("SELECT NUMEROFATTURA, LORDOIVA1, IVA1, SCONTO, FT_TIPOSTAMPA, "
                                  "FT_STAMPA FROM M_FatturaT ORDER BY NUMEROFATTURA"),
                  {"NUMEROFATTURA", "LORDOIVA1", "IVA1", "SCONTO", "FT_TIPOSTAMPA", "FT_STAMPA"}),
        (QStringList {"1|61.45|4.00|1.00|T|N", "2|5.29|4.00|1.00|T|N", "3|5.29|4.00|1.00|T|N"}));

    // Sums are stored in cents: 10,10 + 20,20 + 10,15 is 40,45, not 40,449999...; three
    // tickets of 10,15 taken one at a time make a line of 30,45.
    db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, IVA, SCONTO) VALUES (34, 4, 0)"));
    for (const double face : {10.10, 20.20, 10.15})
        add(34, face, 1);
    // The comparison is exact on purpose: a tolerant one would also accept a sum that was never
    // rounded to cents.
    EXPECT_EQ(scalar(QStringLiteral("SELECT LORDOIVA1 AS V FROM M_FatturaT WHERE CLIENTE = 34"))
                  .toDouble(),
        40.45);
    add(34, 10.15, 1);
    add(34, 10.15, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT IMPORTO AS V FROM M_FatturaD WHERE CLIENTE = 34 AND "
                                    "NR_RIGA = 3"))
                  .toDouble(),
        30.45);
}

TEST_P(InvoiceLibrary, RunControlAndMarks)
{
    EXPECT_FALSE(HasProvisionalInvoicesOfKind(*db));
    EXPECT_EQ(
        ProvisionalRunMessage(*db, QStringLiteral("aperta: %F.")), QStringLiteral("aperta: ."));
    // One provisional invoice of kind O and one definitive of kind B, so that state and kind can
    // be told apart below.
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, DATAOPERAZIONE, "
                            "FTTIPOELABORAZIONE, FT_TIPOSTAMPA) VALUES (2026, 4, 5, :D, 'P', 'O'), "
                            "(2026, 3, 6, :D, 'D', 'B')"),
        {{QStringLiteral("D"), QDate(2026, 3, 1)}});
    // Without a kind, a provisional invoice of whatever kind counts. Kind B gives false because
    // its only invoice is definitive.
    EXPECT_TRUE(HasProvisionalInvoicesOfKind(*db));
    EXPECT_TRUE(HasProvisionalInvoicesOfKind(*db, QStringLiteral("O")));
    EXPECT_FALSE(HasProvisionalInvoicesOfKind(*db, QStringLiteral("B")));
    EXPECT_EQ(ProvisionalRunMessage(*db, TDmElaboraFatture::ProvisionalRunTemplate)
                  .section(QStringLiteral("\n\r"), 0, 0),
        QStringLiteral("E' presente un'elaborazione provvisoria Convenzioni"));
    // The boolean turns the customer list into an exclusion: customer 6 is counted with false and
    // left out with true. The date matters too, as asking for 2 March misses the invoice of 1
    // March.
    EXPECT_EQ(CountDefinitiveInvoices(
                  *db, QStringLiteral("B"), QStringLiteral("6, 7"), false, QDate(2026, 3, 1)),
        1);
    EXPECT_EQ(CountDefinitiveInvoices(
                  *db, QStringLiteral("B"), QStringLiteral("6"), true, QDate(2026, 3, 1)),
        0);
    EXPECT_EQ(CountDefinitiveInvoices(
                  *db, QStringLiteral("B"), QStringLiteral("6"), false, QDate(2026, 3, 2)),
        0);

    addSale({401, QDateTime(QDate(2026, 1, 2), QTime(12, 0)), 1, 5, 1.0});
    // The field name is accepted in lower case, and marking sale 999, which was not added here,
    // raises no error.
    MarkSaleInvoice(*db, 401, 1, QStringLiteral("nr_fatturabadgepro"), 8);
    MarkSaleInvoice(*db, 999, 1, QStringLiteral("NR_FATTURABADGE"), 8);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NR_FATTURABADGEPRO AS V FROM Venditat")).toInt(), 8);
    // Only invoice-number fields are written.
    EXPECT_THROW(
        MarkSaleInvoice(*db, 401, 1, QStringLiteral("IMPORTO = 0, NUMEROBADGE"), 8), DbError);
    EXPECT_DOUBLE_EQ(GetVatCodeOf(*db, QStringLiteral("Tab_cli"), 7), 4);
    EXPECT_DOUBLE_EQ(GetDiscountOf(*db, QStringLiteral("Tab_cli"), 7), 5);
    // An id without a row gives 0 rather than an error.
    EXPECT_DOUBLE_EQ(GetVatCodeOf(*db, QStringLiteral("Tab_cli"), 70), 0);
    // The table name is an argument too, and one with further SQL after it must be refused with
    // DbError.
    EXPECT_THROW(GetVatCodeOf(*db, QStringLiteral("Tab_cli; DELETE FROM Tab_cli"), 7), DbError);

    db->exec(QStringLiteral("INSERT INTO ATTTICKET (ANNO, MESE, GIORNO, LOCALE, CENTRODICOSTO, "
                            "CASSA, DITTATICKET) VALUES (2026, 2, 10, 1, 2, 3, 31)"));
    // The day asked about is included: the activity of 10 February, not yet invoiced, is seen on
    // the 10th but not on the 9th.
    EXPECT_FALSE(NoActivityTicketsLeft(*db, QDate(2026, 2, 10)));
    EXPECT_TRUE(NoActivityTicketsLeft(*db, QDate(2026, 2, 9)));
    // The braces hold the activity's key in the column order of the INSERT above. Once
    // NR_FATTURADITTE has a number, the activity no longer counts as left.
    MarkTicketActivityInvoice(
        *db, {2026, 2, 10, 1, 2, 3, 31}, QStringLiteral("NR_FATTURADITTE"), 5);
    EXPECT_TRUE(NoActivityTicketsLeft(*db, QDate(2026, 2, 10)));
}

// GoogleTest runs TEST_P cases only for a suite that has been instantiated, so the database tests
// above depend on this line.
DESK_DB_INSTANTIATE(InvoiceLibrary);

} // namespace
