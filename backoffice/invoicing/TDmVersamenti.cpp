/*
 * Lists customer payments for a period and carries a correction or deletion through the tables
 * that depend on them. OpenPayments fills m_payments, and PostPayment and DeletePayment address a
 * payment by its position in that list, so a call to it must come first. A correction is checked
 * in full before anything is written, then the invoice, the payment row and the customer balance
 * are updated inside one transaction. The list in memory follows only after the commit, so a
 * failed change leaves the shown payment as it was read.
 */
#include "TDmVersamenti.h"

#include "AuditStamp.h"
#include "Database.h"
#include "DbError.h"
#include "InvoiceKeys.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Transaction.h"

#include <QDebug>

const QString TDmVersamenti::ErrorePeriodo
    = QStringLiteral("Errore nella digitazione del periodo!");
const QString TDmVersamenti::TicketAggiornati
    = QStringLiteral("Il versamento di ticket è stato aggiornato. E' necessario rielaborare le "
                     "fatture corrette.");
const QString TDmVersamenti::TicketNonProvvisori
    = QStringLiteral("Impossibile confermare le modifiche su versamenti di ticket non provvisori!");
const QString TDmVersamenti::FatturaAggiornata
    = QStringLiteral("La fattura del versamento modificato è stata aggiornata. E' necessario "
                     "ristampare la fattura corretta.");
// Given when the payment row cannot be written, so it can also follow a change of cash, customer
// or date, not just of tickets.
const QString TDmVersamenti::ErroreTicket = QStringLiteral(
    "Errore nella modifica di versamenti ticket! Contattare l'assistenza tecnica.");
const QString TDmVersamenti::ErroreFatture
    = QStringLiteral("Errore in fase di aggiornamento fatture! Contattare l'assistenza tecnica.");
// Given for a failed balance update, and also for a database error outside the three steps of a
// post, such as one raised by the commit.
const QString TDmVersamenti::ErroreLiquidita
    = QStringLiteral("Errore in fase di aggiornamento liquidità! Contattare l'assistenza tecnica.");
const QString TDmVersamenti::ErroreCancellazione
    = QStringLiteral("Errore nella cancellazione del versamento! Contattare l'assistenza tecnica.");
const QString TDmVersamenti::ErroreLettura
    = QStringLiteral("Errore nella lettura dei versamenti! Contattare l'assistenza tecnica.");
// Passed to AuditStamp::values, which supplies the DATAMODIFICA and UTENTE parameters of the
// updates.
const QString TDmVersamenti::Utente = QStringLiteral("Cuvodesk");

namespace {

// Builds the name of a numbered ticket column. Columns count from 1 and the blocks array from 0,
// so n("NUMEROTICKET", 2) belongs to blocks[1].
QString n(const char *base, int block)
{
    return QString::fromLatin1(base) + QString::number(block);
}

// A failure of one step of a change, with the warning the operator gets for it.
struct StepFailed {
    // Shown to the operator, while cause goes only to the log.
    QString warning;
    QString cause;
};

} // namespace

TDmVersamenti::TDmVersamenti(Database *db)
    : m_db(db)
{
}

// The old list is dropped before any check, so a refused period or a failed query leaves it empty,
// and row positions taken from an earlier list no longer hold. A start equal to the end is
// accepted.
bool TDmVersamenti::OpenPayments(const QString &customerText, const QDateTime &start,
    const QDateTime &end, TDeskPrompter &prompter)
{
    m_payments.clear();
    if (start > end) {
        prompter.showMessage(ErrorePeriodo);
        return false;
    }
    // A condition that is true for each row, so the period can be appended with AND whether or not
    // a customer was typed.
    QString where = QStringLiteral("(1 = 1)");
    const QString trimmed = customerText.trimmed();
    bool whole = true;
    // " 42 " is trimmed and gives customer 42, while "42a" clears whole and selects nothing
    // through (1 = 0). Empty text fails the conversion as well, which is why isEmpty is tested
    // apart from whole.
    const int customer = trimmed.toInt(&whole);
    if (!trimmed.isEmpty())
        where = whole ? QStringLiteral("(V.IDCLIENTE = :CLIENTE)") : QStringLiteral("(1 = 0)");
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT V.* FROM Versamenti V WHERE ") + where
        + QStringLiteral(" AND (V.DATAORAINSERIMENTO BETWEEN :PERIODOINIZIO AND :PERIODOFINE) "
                         "ORDER BY V.IDCLIENTE, V.DATAORAINSERIMENTO"));
    // The parameter is bound only when the condition chosen above contains :CLIENTE; the other two
    // conditions have no such placeholder.
    if (!trimmed.isEmpty() && whole)
        q.setParam(QStringLiteral("CLIENTE"), customer);
    q.setParam(QStringLiteral("PERIODOINIZIO"), start);
    q.setParam(QStringLiteral("PERIODOFINE"), end);
    try {
        q.open();
    } catch (const DbError &e) {
        // The list stays empty, and the operator knows it is no empty period.
        qWarning() << "Versamenti:" << e.message();
        prompter.showError(ErroreLettura + QStringLiteral("\n") + e.message());
        return false;
    }
    for (q.first(); !q.eof(); q.next()) {
        Payment p;
        p.customer = q.value(QStringLiteral("IDCLIENTE")).toInt();
        p.insertedAt = q.value(QStringLiteral("DATAORAINSERIMENTO")).toDateTime();
        p.cash = q.value(QStringLiteral("CONTANTI")).toDouble();
        p.tickets = q.value(QStringLiteral("IMPTICKET")).toDouble();
        for (int b = 1; b <= 4; ++b) {
            TicketBlock &t = p.blocks[b - 1];
            t.count = q.value(n("NUMEROTICKET", b)).toInt();
            t.faceValue = q.value(n("TICKETIMPUNITARIO", b)).toDouble();
            t.issuer = q.value(n("DITTATICKET", b)).toInt();
            // A null column converts to 0, which TicketBlockEditable takes as not yet invoiced.
            t.invoiceNumber = q.value(n("NR_FATTURATICKET", b)).toInt();
        }
        p.invoiceNumber = q.value(QStringLiteral("NR_FATTURADITTE")).toInt();
        p.storedCustomer = p.customer;
        p.storedInsertedAt = p.insertedAt;
        m_payments.append(p);
    }
    // The names are not part of the query above: each payment costs one customer lookup and up to
    // four issuer lookups.
    for (Payment &p : m_payments)
        Describe(p);
    return true;
}

QString TDmVersamenti::CustomerName(int customer) const
{
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT RAGIONESOCIALE FROM Tab_cli WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), customer);
    q.open();
    return q.isEmpty() ? QString() : q.value(QStringLiteral("RAGIONESOCIALE")).toString();
}

// Derives the names from the codes again, so it must be repeated whenever a customer or issuer
// code changes, as PostPayment does before it stores the row.
void TDmVersamenti::Describe(Payment &payment) const
{
    payment.customerName = CustomerName(payment.customer);
    for (TicketBlock &t : payment.blocks) {
        // Cleared first, so a block whose issuer was removed or is not found does not keep the
        // name of the previous one.
        t.issuerName.clear();
        if (t.issuer == 0)
            continue;
        Query d(m_db);
        d.setSql(QStringLiteral("SELECT DESCRIZIONE FROM Tab_tick WHERE ID = :ID"));
        d.setParam(QStringLiteral("ID"), t.issuer);
        d.open();
        if (!d.isEmpty())
            t.issuerName = d.value(QStringLiteral("DESCRIZIONE")).toString();
    }
}

bool TDmVersamenti::TicketBlockEditable(const TicketBlock &edited, const TicketBlock &old)
{
    // Either condition is enough. A block of 10 tickets at 5.00 on invoice 37 passes when it comes
    // back as 10 at 5.00 and is refused as 11 at 5.00; with invoice number 0 both pass. The face
    // value is compared exactly, so an untouched one must come back as it was read.
    return (edited.faceValue == old.faceValue && edited.count == old.count)
        || old.invoiceNumber <= 0;
}

// Runs in three stages: checks that can refuse without writing, the writes in one transaction,
// then the messages and the refresh of the listed row.
TDmVersamenti::PostResult TDmVersamenti::PostPayment(
    int row, const Payment &editedIn, TDeskPrompter &prompter)
{
    // A position outside the list is refused without a message.
    if (row < 0 || row >= m_payments.size())
        return PostResult::Refused;
    const Payment &old = m_payments.at(row);
    Payment edited = editedIn;

    // Tickets: a block with its final ticket invoice cannot change.
    for (int b = 0; b < 4; ++b) {
        // One blocked ticket block refuses the whole payment, including changes to its cash or to
        // other blocks.
        if (!TicketBlockEditable(edited.blocks[b], old.blocks[b])) {
            prompter.showMessage(TicketNonProvvisori);
            return PostResult::Refused;
        }
    }
    // The total is worked out from the blocks, and whatever total the caller passed is replaced.
    // For example, 10 tickets at 5.00 and 4 at 7.50 give 80.00.
    double tickets = 0;
    for (const TicketBlock &t : edited.blocks)
        tickets += t.count * t.faceValue;
    edited.tickets = tickets;
    const bool ticketsChanged = edited.tickets != old.tickets;
    // A change of tickets alone leaves the payment's invoice untouched; it reaches the customer
    // through the balance only.
    const bool invoiceChanges = edited.cash != old.cash || edited.customer != old.customer;

    // The invoice, the payment row and the balances change together or not at all.
    try {
        // An exception that leaves this block before the commit undoes the steps already done, so
        // each step reports failure by throwing.
        Transaction tx(*m_db);
        if (invoiceChanges) {
            // The database error is turned into StepFailed here so that the outer handler can show
            // the warning of the step that failed; the same is done for the two steps below.
            try {
                updatePaymentInvoice(edited, old);
            } catch (const DbError &e) {
                throw StepFailed {ErroreFatture, e.message()};
            }
        }
        try {
            writePaymentRow(edited, old, invoiceChanges);
        } catch (const DbError &e) {
            throw StepFailed {ErroreTicket, e.message()};
        }
        try {
            adjustBalances(edited, old);
        } catch (const DbError &e) {
            throw StepFailed {ErroreLiquidita, e.message()};
        }
        tx.commit();
    } catch (const StepFailed &f) {
        qWarning() << "Versamenti:" << f.cause;
        prompter.showMessage(f.warning);
        return PostResult::Failed;
    } catch (const DbError &e) {
        qWarning() << "Versamenti:" << e.message();
        prompter.showMessage(ErroreLiquidita);
        return PostResult::Failed;
    }

    // Told only after the commit, so no message announces a change that was undone. Both can
    // appear for one post.
    if (ticketsChanged)
        prompter.showInformation(TicketAggiornati);
    if (invoiceChanges)
        prompter.showInformation(FatturaAggiornata);
    // The committed row now has the new customer and date as its key. Without this, the next post
    // or deletion would search for the old key and find no row.
    edited.storedCustomer = edited.customer;
    edited.storedInsertedAt = edited.insertedAt;
    Describe(edited);
    m_payments[row] = edited;
    return PostResult::Posted;
}

void TDmVersamenti::updatePaymentInvoice(const Payment &edited, const Payment &old)
{
    // The invoice is found by its own key: its number and the year it was issued in,
    // the year of the payment as it was stored, whatever date the operator types now.
    Query iva(m_db);
    // The rate is read for the customer as edited, so moving a payment to another customer also
    // moves its invoice to that customer's VAT rate.
    iva.setSql(QStringLiteral("SELECT IVA FROM Tab_cli WHERE ID = :ID"));
    iva.setParam(QStringLiteral("ID"), edited.customer);
    iva.open();
    // A customer that is not found, or one with a null rate, gives a rate of 0.
    const double rate = iva.isEmpty() ? 0 : iva.value(QStringLiteral("IVA")).toDouble();
    QVariantMap params = AuditStamp::values(Utente);
    // The invoice takes the cash rounded to cents, while the payment row keeps it as entered. A
    // payment stored on 30 December 2023 and moved to 2 January 2024 still finds its invoice under
    // ANNO 2023, because the year comes from the stored date.
    params.insert({{QStringLiteral("CLIENTE"), edited.customer},
        {QStringLiteral("DATA"), edited.insertedAt.date()},
        {QStringLiteral("CONTANTI"), RoundToCents(edited.cash)}, {QStringLiteral("IVA"), rate},
        {QStringLiteral("NUMEROFATTURA"), old.invoiceNumber},
        {QStringLiteral("ANNOFATTURA"), old.storedInsertedAt.date().year()}});
    m_db->exec(QStringLiteral("UPDATE M_FatturaTVersa SET CLIENTE = :CLIENTE, "
                              "DATAOPERAZIONE = :DATA, LORDOIVA1 = :CONTANTI, IVA1 = :IVA, "
                              "DATAMODIFICA = :DATAMODIFICA, UTENTE = :UTENTE "
                              "WHERE NUMEROFATTURA = :NUMEROFATTURA AND ANNO = :ANNOFATTURA"),
        params);
    // The line's number is the payment's amount rounded to a whole number.
    QVariantMap line = params;
    // Added to a copy, since the statement for the invoice head has no :RIGA. Cash of 12.40 gives
    // line number 12.
    line.insert(QStringLiteral("RIGA"), RoundToWhole(edited.cash));
    m_db->exec(QStringLiteral("UPDATE M_FatturaDVersa SET CLIENTE = :CLIENTE, "
                              "DATAOPERAZIONE = :DATA, NR_RIGA = :RIGA, IMPORTO = :CONTANTI, "
                              "IVA = :IVA, DATAMODIFICA = :DATAMODIFICA, UTENTE = :UTENTE "
                              "WHERE NUMEROFATTURA = :NUMEROFATTURA AND ANNO = :ANNOFATTURA"),
        line);
}

void TDmVersamenti::writePaymentRow(const Payment &edited, const Payment &old, bool stamp)
{
    QString sets = QStringLiteral("IDCLIENTE = :IDCLIENTE, DATAORAINSERIMENTO = :AT, "
                                  "CONTANTI = :CONTANTI, IMPTICKET = :IMPTICKET");
    // The customer and date occur twice, as new values to set and as the stored key to search by,
    // so the key needs parameter names of its own.
    QVariantMap params {{QStringLiteral("IDCLIENTE"), edited.customer},
        {QStringLiteral("AT"), edited.insertedAt}, {QStringLiteral("CONTANTI"), edited.cash},
        {QStringLiteral("IMPTICKET"), edited.tickets},
        {QStringLiteral("OLDCLIENTE"), old.storedCustomer},
        {QStringLiteral("OLDAT"), old.storedInsertedAt}};
    for (int b = 1; b <= 4; ++b) {
        const TicketBlock &t = edited.blocks[b - 1];
        // Each column name also serves as its parameter name, giving for instance ", NUMEROTICKET2
        // = :NUMEROTICKET2". The ticket invoice numbers are left out, so a post cannot alter them.
        for (const auto &[column, value] : {std::pair {n("NUMEROTICKET", b), QVariant(t.count)},
                 std::pair {n("TICKETIMPUNITARIO", b), QVariant(t.faceValue)},
                 std::pair {n("DITTATICKET", b), QVariant(t.issuer)}}) {
            sets += QStringLiteral(", ") + column + QStringLiteral(" = :") + column;
            params.insert(column, value);
        }
    }
    if (stamp) {
        sets += QStringLiteral(", DATAMODIFICA = :DATAMODIFICA, UTENTE = :UTENTE");
        params.insert(AuditStamp::values(Utente));
    }
    QSqlQuery q = m_db->exec(QStringLiteral("UPDATE Versamenti SET ") + sets
            + QStringLiteral(" WHERE IDCLIENTE = :OLDCLIENTE AND DATAORAINSERIMENTO = :OLDAT"),
        params);
    // No affected row means the payment was deleted or given another key after the list was read.
    // Throwing here makes PostPayment undo the invoice update that came before.
    if (q.numRowsAffected() != 1)
        throw DbError(QStringLiteral("Il versamento non è più presente."));
}

// Moves the prepaid balance by the difference between the two versions. With 50 in tickets and 20
// in cash corrected to 60 and 15, the same customer gets +5; if the customer changed too, the old
// one gets -70 and the new one +75.
void TDmVersamenti::adjustBalances(const Payment &edited, const Payment &old)
{
    // The sum is done by the database on the balance it holds at that moment, not on a value read
    // earlier, and a null balance counts as 0.
    auto add = [this](int customer, double amount) {
        m_db->exec(QStringLiteral("UPDATE Tab_cli SET LIQUIDITA = COALESCE(LIQUIDITA, 0) + "
                                  ":IMPORTO WHERE ID = :CLIENTE"),
            {{QStringLiteral("IMPORTO"), amount}, {QStringLiteral("CLIENTE"), customer}});
    };
    if (edited.customer == old.customer) {
        const double delta = (edited.tickets - old.tickets) + (edited.cash - old.cash);
        if (delta != 0)
            add(edited.customer, delta);
    } else {
        add(old.customer, -(old.tickets + old.cash));
        add(edited.customer, edited.tickets + edited.cash);
    }
}

bool TDmVersamenti::DeletePayment(int row, TDeskPrompter &prompter)
{
    if (row < 0 || row >= m_payments.size())
        return false;
    const Payment old = m_payments.at(row);
    try {
        Transaction tx(*m_db);
        QSqlQuery del = m_db->exec(QStringLiteral("DELETE FROM Versamenti WHERE IDCLIENTE = "
                                                  ":CLIENTE AND DATAORAINSERIMENTO = :AT"),
            {{QStringLiteral("CLIENTE"), old.storedCustomer},
                {QStringLiteral("AT"), old.storedInsertedAt}});
        // Checked before the balance is touched, so a payment that is already gone is not taken
        // off the customer a second time.
        if (del.numRowsAffected() != 1)
            throw DbError(QStringLiteral("Il versamento non è più presente."));
        m_db->exec(QStringLiteral("UPDATE Tab_cli SET LIQUIDITA = COALESCE(LIQUIDITA, 0) - "
                                  ":VERSAMENTO WHERE ID = :CLIENTE"),
            {{QStringLiteral("VERSAMENTO"), old.cash + old.tickets},
                {QStringLiteral("CLIENTE"), old.storedCustomer}});
        // The year comes from the stored payment date, the same rule updatePaymentInvoice uses to
        // find the invoice.
        const QVariantMap key {{QStringLiteral("ANNO"), old.storedInsertedAt.date().year()},
            {QStringLiteral("NUMEROFATTURA"), old.invoiceNumber}};
        m_db->exec(QStringLiteral("DELETE FROM M_FatturaDVersa WHERE ANNO = :ANNO AND "
                                  "NUMEROFATTURA = :NUMEROFATTURA"),
            key);
        m_db->exec(QStringLiteral("DELETE FROM M_FatturaTVersa WHERE ANNO = :ANNO AND "
                                  "NUMEROFATTURA = :NUMEROFATTURA"),
            key);
        // The counter steps back only when this invoice was the last one issued.
        if (old.invoiceNumber > 0)
            m_db->exec(QStringLiteral("UPDATE Tab_numf SET PROGRESSIVO = PROGRESSIVO - 1 "
                                      "WHERE PROGRESSIVO = :NUMEROFATTURA"),
                {{QStringLiteral("NUMEROFATTURA"), old.invoiceNumber}});
        tx.commit();
    } catch (const DbError &e) {
        qWarning() << "Versamenti:" << e.message();
        prompter.showMessage(ErroreCancellazione);
        return false;
    }
    // Done only once the deletion is committed. The payments below move up by one, so positions
    // held by a caller must be taken again.
    m_payments.removeAt(row);
    return true;
}
