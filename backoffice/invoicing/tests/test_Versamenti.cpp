/*
 * Checks that correcting, moving or deleting a customer's deposit keeps four things in step: the
 * payment row, the customer's balance, the deposit invoice and the invoice counter. OpenPayments
 * loads a list, and PostPayment and DeletePayment address a payment by its position in that list,
 * so a test loads it before changing anything. The seeded payments come back in date order as
 * positions 0, 1 and 2. What the user would be told is collected by a ScriptedPrompter and
 * compared with the message constants of TDmVersamenti.
 */
#include "Database.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TDmVersamenti.h"

namespace {

// The first payment lies in 2025 and the other two in 2026, because an invoice is identified by
// its year together with its number.
const QDateTime At1(QDate(2025, 12, 30), QTime(10, 15, 0));
const QDateTime At2(QDate(2026, 3, 2), QTime(9, 0, 0));
const QDateTime At3(QDate(2026, 3, 4), QTime(18, 30, 0));

} // namespace

class Versamenti : public InvoicingTest {
protected:
    void seed() override
    {
        // A balance of 100 for each customer is the base from which the expected balances are
        // worked out.
        db->exec(QStringLiteral("UPDATE Tab_cli SET LIQUIDITA = 100, RAGIONESOCIALE = "
                                "DESCRIZIONE"));
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre')"));
        // 12 equals the highest invoice number seeded, which makes that invoice the last one
        // issued.
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (12)"));
        // Customer 5: a cash deposit of 2025 (invoice 7 of 2025) whose ticket block has its
        // final ticket invoice; a 2026 deposit (invoice 12, the last issued) with a
        // provisional block. Customer 6: one of 2026 (invoice 11).
        addPayment(5, At1, 50, 7, {4, 8.0, 3, 21, {}});
        // The block holds 2 tickets at 5.0, so 10 in tickets on top of 30 in cash. The 0 stands
        // where the first payment has 21, the final ticket invoice, and leaves this block
        // provisional.
        addPayment(5, At2, 30, 12, {2, 5.0, 3, 0, {}});
        addPayment(6, At3, 40, 11, {0, 0, 0, 0, {}});
    }

    // Also loads the list that the other calls index into, so tests call it first even where they
    // drop the strings.
    QStringList all(TDmVersamenti &dm)
    {
        ScriptedPrompter ui;
        EXPECT_TRUE(dm.OpenPayments(QString(), QDateTime(QDate(2025, 1, 1), QTime(0, 0)), At3, ui));
        QStringList out;
        for (const Payment &p : dm.payments())
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(p.customer)
                       .arg(p.insertedAt.date().toString(Qt::ISODate))
                       .arg(p.cash, 0, 'f', 2)
                       .arg(p.tickets, 0, 'f', 2)
                       .arg(p.customerName);
        return out;
    }
    double balance(int customer)
    {
        return scalar(QStringLiteral("SELECT LIQUIDITA AS V FROM Tab_cli WHERE ID = :ID"),
            {{QStringLiteral("ID"), customer}})
            .toDouble();
    }
    // Gives one string per invoice line, by year and then number, so invoice 7 of 2025 comes
    // before 11 and 12 of 2026.
    QStringList invoices()
    {
        return rows(QStringLiteral("SELECT T.ANNO, T.NUMEROFATTURA, T.CLIENTE, T.LORDOIVA1, "
                                   "T.IVA1, D.NR_RIGA, D.IMPORTO, D.IVA FROM M_FatturaTVersa T "
                                   "JOIN M_FatturaDVersa D ON D.ANNO = T.ANNO AND "
                                   "D.NUMEROFATTURA = T.NUMEROFATTURA ORDER BY T.ANNO, "
                                   "T.NUMEROFATTURA"),
            {QStringLiteral("ANNO"), QStringLiteral("NUMEROFATTURA"), QStringLiteral("CLIENTE"),
                QStringLiteral("LORDOIVA1"), QStringLiteral("IVA1"), QStringLiteral("NR_RIGA"),
                QStringLiteral("IMPORTO"), QStringLiteral("IVA")});
    }
    int counter()
    {
        return scalar(QStringLiteral("SELECT PROGRESSIVO AS V FROM Tab_numf")).toInt();
    }
};

TEST_P(Versamenti, ExtractionByCustomerAndPeriod)
{
    TDmVersamenti dm(db.get());
    EXPECT_EQ(all(dm),
        (QStringList {QStringLiteral("5|2025-12-30|50.00|32.00|Ditta Cinque"),
            QStringLiteral("5|2026-03-02|30.00|10.00|Ditta Cinque"),
            QStringLiteral("6|2026-03-04|40.00|0.00|Ditta Sei")}));
    EXPECT_EQ(dm.payments().at(0).blocks[0].issuerName, QStringLiteral("Pasto Tre"));

    // Spaces around a customer number are ignored, "5x" finds nothing instead of falling back to
    // customer 5 or to everyone, and an empty text selects all customers. Both ends of the period
    // are included, so equal ends still find the payment made at that moment.
    struct Case {
        const char *customer;
        QDateTime from, to;
        int expected;
    } cases[] = {
        {"5", At1, At3, 2}, {" 6 ", At1, At3, 1}, {"5x", At1, At3, 0},
        {"", At2, At2, 1}, // start equal to end
    };
    for (const Case &c : cases) {
        ScriptedPrompter ui;
        EXPECT_TRUE(dm.OpenPayments(QString::fromLatin1(c.customer), c.from, c.to, ui));
        EXPECT_EQ(dm.payments().size(), c.expected) << c.customer;
    }
    ScriptedPrompter ui;
    // A reversed period is refused with a warning and also empties the list that the last case had
    // filled.
    EXPECT_FALSE(dm.OpenPayments(QString(), At3, At1, ui));
    EXPECT_EQ(ui.said, QStringList {QStringLiteral("avviso:") + TDmVersamenti::ErrorePeriodo});
    EXPECT_TRUE(dm.payments().isEmpty());
}

// A list that cannot be read is told, never shown as a period without payments.
TEST_P(Versamenti, ListThatCannotBeReadIsTold)
{
    TDmVersamenti dm(db.get());
    // Fills the list first, so that finding it empty afterwards proves the failed read cleared it.
    all(dm);
    db->exec(QStringLiteral("DROP TABLE Versamenti"));
    ScriptedPrompter ui;
    EXPECT_FALSE(dm.OpenPayments(QString(), At1, At3, ui));
    EXPECT_TRUE(dm.payments().isEmpty());
    ASSERT_EQ(ui.errors.size(), 1) << ui.said.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ui.errors.at(0).startsWith(TDmVersamenti::ErroreLettura))
        << ui.errors.at(0).toStdString();
}

TEST_P(Versamenti, CashCorrectionReachesBalanceAndInvoice)
{
    TDmVersamenti dm(db.get());
    all(dm);
    // The 2025 payment's ticket block has its final invoice, but is left as it was; the
    // date is typed into 2026, and the invoice is still the one of 2025.
    Payment p = dm.payments().at(0);
    // The balance moves by the difference alone: 65.50 - 50 = 15.50, which takes it from 100 to
    // 115.50.
    p.cash = 65.50;
    p.insertedAt = QDateTime(QDate(2026, 1, 2), QTime(10, 15));
    ScriptedPrompter ui;
    ASSERT_EQ(dm.PostPayment(0, p, ui), TDmVersamenti::PostResult::Posted);
    EXPECT_EQ(ui.said, QStringList {QStringLiteral("info:") + TDmVersamenti::FatturaAggiornata});
    EXPECT_DOUBLE_EQ(balance(5), 115.50);
    // The invoice header and its line both follow the new cash, and NR_RIGA follows it as a whole
    // number, from 50 to 66.
    EXPECT_EQ(invoices(),
        (QStringList {QStringLiteral("2025|7|5|65.50|10.00|66|65.50|10.00"),
            QStringLiteral("2026|11|6|40.00|10.00|40|40.00|10.00"),
            QStringLiteral("2026|12|5|30.00|10.00|30|30.00|10.00")}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT UTENTE AS V FROM Versamenti WHERE CONTANTI = 65.5"))
                  .toString(),
        TDmVersamenti::Utente);

    // Posted again with nothing changed: nothing moves.
    ScriptedPrompter again;
    // Posts the row as the list now holds it; a balance still at 115.50 shows that the 15.50 was
    // not added twice.
    ASSERT_EQ(dm.PostPayment(0, dm.payments().at(0), again), TDmVersamenti::PostResult::Posted);
    EXPECT_TRUE(again.said.isEmpty());
    EXPECT_DOUBLE_EQ(balance(5), 115.50);
}

TEST_P(Versamenti, TicketBlocks)
{
    TDmVersamenti dm(db.get());
    all(dm);
    const QStringList invoicesBefore = invoices();

    // A block with its final ticket invoice cannot change: nothing is written.
    Payment finalBlock = dm.payments().at(0);
    finalBlock.blocks[0].count = 5;
    // The cash is changed along with the locked block to show that the refusal covers the whole
    // payment, not just its tickets.
    finalBlock.cash = 1;
    ScriptedPrompter refused;
    EXPECT_EQ(dm.PostPayment(0, finalBlock, refused), TDmVersamenti::PostResult::Refused);
    EXPECT_EQ(
        refused.said, QStringList {QStringLiteral("avviso:") + TDmVersamenti::TicketNonProvvisori});
    EXPECT_DOUBLE_EQ(balance(5), 100);
    EXPECT_EQ(invoices(), invoicesBefore);

    // A provisional block changes; the ticket total is recomputed, the invoice is left.
    Payment provisional = dm.payments().at(1);
    provisional.blocks[0].count = 3;
    // The new total is 3 x 5.0 + 2 x 7.5 = 30 against 10 before, so the balance rises by 20 to
    // 120. The cash is the same, which is why the invoice stays as it is.
    provisional.blocks[1] = {2, 7.5, 3, 0, {}};
    provisional.tickets = 999; // never typed: recomputed
    ScriptedPrompter ui;
    ASSERT_EQ(dm.PostPayment(1, provisional, ui), TDmVersamenti::PostResult::Posted);
    EXPECT_EQ(ui.said, QStringList {QStringLiteral("info:") + TDmVersamenti::TicketAggiornati});
    EXPECT_DOUBLE_EQ(dm.payments().at(1).tickets, 30);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT IMPTICKET AS V FROM Versamenti WHERE NR_FATTURADITTE = 12"))
            .toDouble(),
        30);
    EXPECT_DOUBLE_EQ(balance(5), 120);
    EXPECT_EQ(invoices(), invoicesBefore);
}

TEST_P(Versamenti, MovingToAnotherCustomer)
{
    TDmVersamenti dm(db.get());
    all(dm);
    Payment p = dm.payments().at(1); // customer 5, 30 cash + 10 tickets
    p.customer = 7;
    ScriptedPrompter ui;
    ASSERT_EQ(dm.PostPayment(1, p, ui), TDmVersamenti::PostResult::Posted);
    // Cash and tickets move together: 30 + 10 = 40 leaves customer 5 and reaches customer 7.
    EXPECT_DOUBLE_EQ(balance(5), 60);
    EXPECT_DOUBLE_EQ(balance(7), 140);
    // Invoice 12 now names customer 7, at that customer's VAT rate.
    EXPECT_EQ(invoices().at(2), QStringLiteral("2026|12|7|30.00|4.00|30|30.00|4.00"));
    EXPECT_EQ(dm.payments().at(1).customerName, QStringLiteral("Ditta Sette"));
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT COUNT(*) AS V FROM Versamenti WHERE IDCLIENTE = 7")).toInt(),
        1);
}

TEST_P(Versamenti, DeleteStepsTheCounterBackOnlyForTheLastInvoice)
{
    TDmVersamenti dm(db.get());
    all(dm);
    // The later position is deleted first, so the payment with invoice 12 is still at position 1
    // for the second call.
    ScriptedPrompter ui;
    // Invoice 11 is not the last one issued: the counter stays.
    ASSERT_TRUE(dm.DeletePayment(2, ui));
    EXPECT_DOUBLE_EQ(balance(6), 60);
    EXPECT_EQ(counter(), 12);
    // Invoice 12 is the last one: the counter steps back.
    ASSERT_TRUE(dm.DeletePayment(1, ui));
    EXPECT_DOUBLE_EQ(balance(5), 60);
    // The counter goes back by a single step, to 11, even though invoice 11 has been deleted too.
    EXPECT_EQ(counter(), 11);
    EXPECT_EQ(invoices(), QStringList {QStringLiteral("2025|7|5|50.00|10.00|50|50.00|10.00")});
    EXPECT_EQ(all(dm).size(), 1);
    EXPECT_TRUE(ui.said.isEmpty());
}

TEST_P(Versamenti, AFailureHalfWayLeavesEverythingAsItWas)
{
    TDmVersamenti dm(db.get());
    all(dm);
    const QStringList paymentsBefore = all(dm);
    const QStringList invoicesBefore = invoices();
    // The balance cannot be written: the invoice and payment row were already changed.
    db->exec(QStringLiteral("ALTER TABLE Tab_cli RENAME COLUMN LIQUIDITA TO LIQUIDITX"));
    // Needed after each rename, or db could go on working with the column names it has cached.
    db->invalidateSchemaCache();
    Payment p = dm.payments().at(1);
    p.cash = 80;
    // Changing the customer as well brings two balances into the failing post, and both are
    // checked at the end.
    p.customer = 6;
    ScriptedPrompter ui;
    EXPECT_EQ(dm.PostPayment(1, p, ui), TDmVersamenti::PostResult::Failed);
    EXPECT_EQ(ui.said, QStringList {QStringLiteral("avviso:") + TDmVersamenti::ErroreLiquidita});
    ScriptedPrompter del;
    EXPECT_FALSE(dm.DeletePayment(1, del));
    EXPECT_EQ(
        del.said, QStringList {QStringLiteral("avviso:") + TDmVersamenti::ErroreCancellazione});
    // The column gets its name back before the checks, because balance() reads LIQUIDITA.
    db->exec(QStringLiteral("ALTER TABLE Tab_cli RENAME COLUMN LIQUIDITX TO LIQUIDITA"));
    db->invalidateSchemaCache();

    EXPECT_EQ(invoices(), invoicesBefore);
    EXPECT_EQ(counter(), 12);
    EXPECT_DOUBLE_EQ(balance(5), 100);
    EXPECT_DOUBLE_EQ(balance(6), 100);
    EXPECT_EQ(all(dm), paymentsBefore);
}

DESK_DB_INSTANTIATE(Versamenti);
