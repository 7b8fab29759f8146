/*
 * Checks what posting a deposit does to the database: the deposit row, the customer's balance, the
 * invoice header and detail, and the shared invoice counter. Deposits are entered through the data
 * module's own table, so the checks and the invoicing run as part of its post. The tests cover
 * cash, tickets alone, rounding, refunds, refusals, and a failure halfway, which must leave
 * everything as it was.
 */
#include "CustomerErrors.h"
#include "CustomersDb.h"
#include "DbError.h"
#include "SystemClock.h"
#include "TDmFClienti.h"
#include "Table.h"

#include <QDate>
#include <iterator>

namespace {

class Versamenti : public CustomersDbTest {
protected:
    // Places the module on the customer first, because the deposit is appended for the current
    // one, then fills and posts it. Tickets are entered as four of equal value: 20 becomes 4
    // tickets of 5 from company 3. An exception from append or post reaches the caller with the
    // table left in the state it had.
    void deposit(TDmFClienti &dm, int cliente, double contanti, double ticket = 0)
    {
        ASSERT_TRUE(dm.TtClienti().locate(QStringLiteral("ID"), {cliente}));
        Table &v = dm.TbVersa();
        v.append();
        v.setValue(QStringLiteral("CONTANTI"), contanti);
        if (ticket != 0) {
            v.setValue(QStringLiteral("IMPTICKET"), ticket);
            v.setValue(QStringLiteral("NUMEROTICKET1"), 4);
            v.setValue(QStringLiteral("TICKETIMPUNITARIO1"), ticket / 4);
            v.setValue(QStringLiteral("DITTATICKET1"), 3);
        }
        v.post();
    }
    double liquidita(int cliente)
    {
        return scalar(QStringLiteral("SELECT LIQUIDITA FROM Tab_cli WHERE ID = :I"),
            {{QStringLiteral("I"), cliente}})
            .toDouble();
    }
    // MAX on an empty Tab_numf is null and reads as 0, so an unused counter and a counter at 0
    // look alike here.
    int counter()
    {
        return scalar(QStringLiteral("SELECT MAX(PROGRESSIVO) FROM Tab_numf")).toInt();
    }
    int headers() { return scalar(QStringLiteral("SELECT COUNT(*) FROM M_FatturaTVersa")).toInt(); }
    int deposits() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Versamenti")).toInt(); }
};

// Cash 50 and tickets 20 on a balance of 30 give 100, and the counter at 41 gives invoice 42.
TEST_P(Versamenti, ACashAndTicketDepositIsInvoicedAndRaisesTheBalance)
{
    addCustomer(4, QStringLiteral("ROSSI"), 30, 100);
    exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (41)"));
    TDmFClienti dm(db.get(), prompter);
    dm.setCassa(3);
    deposit(dm, 4, 50, 20);

    // The lists are compared whole: one question and one message, nothing more.
    EXPECT_EQ(prompter.questions, QStringList {TDmFClienti::ConfermaVersamento});
    EXPECT_EQ(prompter.informations, QStringList {TDmFClienti::FatturazioneTerminata});
    EXPECT_EQ(dm.TbVersa().state(), DatasetState::Browse);
    EXPECT_DOUBLE_EQ(liquidita(4), 100);
    // The customers table that is already open must show the new balance too, not just the
    // database.
    EXPECT_DOUBLE_EQ(dm.TtClienti().value(QStringLiteral("LIQUIDITA")).toDouble(), 100);

    QSqlQuery v
        = db->exec(QStringLiteral("SELECT LIQUIDITAPRECEDENTE, FIDOPRECEDENTE, NR_FATTURADITTE, "
                                  "IMPTICKET FROM Versamenti WHERE IDCLIENTE = 4"));
    ASSERT_TRUE(v.next());
    // The deposit keeps the balance and the credit as they were before it, 30 and 100.
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("LIQUIDITAPRECEDENTE")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("FIDOPRECEDENTE")).toDouble(), 100);
    EXPECT_EQ(v.value(QStringLiteral("NR_FATTURADITTE")).toInt(), 42);
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("IMPTICKET")).toDouble(), 20);

    const int year = SystemClock::today().year();
    QSqlQuery h = db->exec(QStringLiteral(
        "SELECT ANNO, NUMEROFATTURA, CLIENTE, CASSA, LORDOIVA1, IVA1, SCONTO, FTTIPOELABORAZIONE, "
        "FT_TIPOSTAMPA FROM M_FatturaTVersa"));
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(QStringLiteral("ANNO")).toInt(), year);
    EXPECT_EQ(h.value(QStringLiteral("NUMEROFATTURA")).toInt(), 42);
    EXPECT_EQ(h.value(QStringLiteral("CLIENTE")).toInt(), 4);
    EXPECT_EQ(h.value(QStringLiteral("CASSA")).toInt(), 3);
    // Only the cash part is invoiced: 50, not 70.
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("LORDOIVA1")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("IVA1")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(h.value(QStringLiteral("SCONTO")).toDouble(), 2);
    EXPECT_EQ(h.value(QStringLiteral("FTTIPOELABORAZIONE")).toString(), QStringLiteral("D"));
    EXPECT_EQ(h.value(QStringLiteral("FT_TIPOSTAMPA")).toString(), QStringLiteral("C"));
    EXPECT_FALSE(h.next());
    // A new deposit invoice starts unprinted, so the print dialogs and the listing find it.
    QSqlQuery printed = db->exec(QStringLiteral("SELECT FT_STAMPA FROM M_FatturaTVersa"));
    ASSERT_TRUE(printed.next());
    EXPECT_EQ(printed.value(QStringLiteral("FT_STAMPA")).toString(), QStringLiteral("N"));

    QSqlQuery d = db->exec(
        QStringLiteral("SELECT NUMEROFATTURA, NR_RIGA, IMPORTO, IVA FROM M_FatturaDVersa"));
    ASSERT_TRUE(d.next());
    EXPECT_EQ(d.value(QStringLiteral("NUMEROFATTURA")).toInt(), 42);
    // The line number is the cash amount rounded to a whole number; the cases of VersamentiRiga
    // try its limits.
    EXPECT_EQ(d.value(QStringLiteral("NR_RIGA")).toInt(), 50);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("IMPORTO")).toDouble(), 50);
    EXPECT_DOUBLE_EQ(d.value(QStringLiteral("IVA")).toDouble(), 10);
    EXPECT_FALSE(d.next());

    // The counter is shared with the sale invoices: the next one is 43.
    EXPECT_EQ(counter(), 42);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT NR_LASTFATTURA FROM Tab_cli WHERE ID = 4")).toInt(), 42);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DT_LASTFATTURA FROM Tab_cli WHERE ID = 4")).toDate(),
        SystemClock::today());
}

// With no cash there is nothing to invoice: the balance goes from 10 to 30, but no header is
// written, no message is shown and the counter table stays empty.
TEST_P(Versamenti, ATicketsOnlyDepositWritesNoInvoice)
{
    addCustomer(4, QStringLiteral("ROSSI"), 10);
    TDmFClienti dm(db.get(), prompter);
    deposit(dm, 4, 0, 20);
    EXPECT_DOUBLE_EQ(liquidita(4), 30);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Tab_numf")).toInt(), 0);
    EXPECT_TRUE(prompter.informations.isEmpty());
}

// A cash amount with the line number and the amount expected on its invoice detail.
struct RigaCase {
    double contanti;
    int riga;
    double importo;
};

// Derives from Versamenti for its helpers only; googletest does not run the base suite's TEST_P
// cases again for a derived fixture.
class VersamentiRiga : public Versamenti {
protected:
    static const RigaCase cases[];
};
const RigaCase VersamentiRiga::cases[]
    = {{12.50, 13, 12.5}, {12.49, 12, 12.49}, {-7.5, -8, -7.5}, {0.125, 0, 0.13}};

TEST_P(VersamentiRiga, TheLineNumberIsTheDepositRoundedAndAnEmptyCounterStartsAtOne)
{
    // One customer per case, so that the deposits' keys never meet.
    for (int i = 0; i < int(std::size(cases)); ++i)
        addCustomer(10 + i, QStringLiteral("CLIENTE %1").arg(i));
    TDmFClienti dm(db.get(), prompter);
    // Counts the deposits made so far. Before the increment it picks the customer, 10 for the
    // first case, and after it is the invoice number to expect, 1 for that same case.
    int expected = 0;
    for (const RigaCase &c : cases) {
        SCOPED_TRACE(c.contanti);
        deposit(dm, 10 + expected, c.contanti);
        ++expected;
        // The first number on an empty counter is 1, then one more per deposit.
        EXPECT_EQ(counter(), expected);
        QSqlQuery d = db->exec(
            QStringLiteral("SELECT NR_RIGA, IMPORTO FROM M_FatturaDVersa WHERE NUMEROFATTURA = :N"),
            {{QStringLiteral("N"), expected}});
        ASSERT_TRUE(d.next());
        EXPECT_EQ(d.value(QStringLiteral("NR_RIGA")).toInt(), c.riga);
        EXPECT_DOUBLE_EQ(d.value(QStringLiteral("IMPORTO")).toDouble(), c.importo);
    }
}

TEST_P(Versamenti, AFailedInvoiceLeavesNeitherInvoiceNorDeposit)
{
    addCustomer(4, QStringLiteral("ROSSI"), 30);
    exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (41)"));
    // Without the detail table the invoice cannot be completed, so the post has to fail partway.
    exec(QStringLiteral("DROP TABLE M_FatturaDVersa"));
    // The schema was changed behind the connection's back, so what it has cached about the tables
    // must be forgotten before the module opens them.
    db->invalidateSchemaCache();
    TDmFClienti dm(db.get(), prompter);
    EXPECT_ANY_THROW(deposit(dm, 4, 50));
    // The counter, the header, the deposit and the balance must all be back at their starting
    // values, since they belong to one unit of work.
    EXPECT_EQ(counter(), 41);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(deposits(), 0);
    EXPECT_DOUBLE_EQ(liquidita(4), 30);
    // The typed deposit is not lost: the row is still being inserted.
    EXPECT_EQ(dm.TbVersa().state(), DatasetState::Insert);
    // The operator may cancel and go on: the database is free again.
    dm.TbVersa().cancel();
    addCustomer(5, QStringLiteral("BIANCHI"));
}

TEST_P(Versamenti, DecliningOrEditingTheCustomerWritesNothing)
{
    addCustomer(4, QStringLiteral("ROSSI"), 30);
    TDmFClienti dm(db.get(), prompter);
    // The scripted no to the confirmation surfaces as an AbortError from post.
    prompter.answers = {false};
    EXPECT_THROW(deposit(dm, 4, 50), AbortError);
    EXPECT_EQ(dm.TbVersa().state(), DatasetState::Insert);
    dm.TbVersa().cancel();
    EXPECT_EQ(deposits(), 0);
    EXPECT_EQ(headers(), 0);

    // With the customer open for editing, a deposit is refused already at append, before any
    // amount is typed.
    dm.TtClienti().edit();
    try {
        dm.TbVersa().append();
        FAIL() << "a deposit was started while the customer is edited";
    } catch (const EStatoErrato &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TDmFClienti::StatoErrato);
    }
    dm.TtClienti().cancel();
}

// A deposit of nothing is refused before it is confirmed, and stays to be filled in or
// cancelled; a refund (a negative amount) is a deposit.
TEST_P(Versamenti, AnEmptyDepositIsRefusedAndWritesNothing)
{
    addCustomer(4, QStringLiteral("ROSSI"), 30);
    TDmFClienti dm(db.get(), prompter);
    // A try block is used instead of EXPECT_THROW so that the message can be compared as well.
    try {
        deposit(dm, 4, 0);
        FAIL() << "an empty deposit was stored";
    } catch (const EVersamento &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TDmFClienti::VersamentoVuoto);
    }
    EXPECT_TRUE(prompter.questions.isEmpty()) << "refused before the confirmation";
    EXPECT_EQ(dm.TbVersa().state(), DatasetState::Insert);
    EXPECT_EQ(deposits(), 0);
    EXPECT_DOUBLE_EQ(liquidita(4), 30);
    // The insert that was refused is still open and can be completed. A refund of 10 passes the
    // check for emptiness and lowers the balance from 30 to 20.
    dm.TbVersa().setValue(QStringLiteral("CONTANTI"), -10.0);
    dm.TbVersa().post();
    EXPECT_EQ(deposits(), 1);
    EXPECT_DOUBLE_EQ(liquidita(4), 20);
}

// Both suites need their own instantiation, as googletest ties parameters to the suite name and
// not to the class hierarchy.
DESK_DB_INSTANTIATE(Versamenti);
DESK_DB_INSTANTIATE(VersamentiRiga);

} // namespace
