#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <array>

class Database;
class TDeskPrompter;

// One block of meal tickets of a payment.
struct TicketBlock {
    int count = 0; // NUMEROTICKETn
    double faceValue = 0; // TICKETIMPUNITARIOn
    int issuer = 0; // DITTATICKETn (Tab_tick.ID)
    int invoiceNumber = 0; // NR_FATTURATICKETn, final ticket invoice covering the block
    QString issuerName; // DESCRIZIONE of the issuer, empty when not found
};

// A customer payment (Versamenti row) as the editor shows and changes it.
struct Payment {
    int customer = 0; // IDCLIENTE
    QDateTime insertedAt; // DATAORAINSERIMENTO
    double cash = 0; // CONTANTI
    double tickets = 0; // IMPTICKET, recomputed on every change
    std::array<TicketBlock, 4> blocks;
    int invoiceNumber = 0; // NR_FATTURADITTE
    QString customerName; // RAGIONESOCIALE of the customer, empty when not found

    // The stored key, as the row was read: the change is written to this row.
    int storedCustomer = 0;
    QDateTime storedInsertedAt;
};

// The customer payments editor's data: lists the payments of one customer or of all
// in a period, posts a corrected payment and deletes one, carrying each change into the
// customer's prepaid balance (Tab_cli.LIQUIDITA), the payment's invoice (M_FatturaTVersa,
// M_FatturaDVersa) and the invoice counter (Tab_numf). Each change is one transaction:
// when a step fails, the payment, the balance and the invoice stay as they were.
class TDmVersamenti {
public:
    static const QString ErrorePeriodo;
    static const QString TicketAggiornati;
    static const QString TicketNonProvvisori;
    static const QString FatturaAggiornata;
    static const QString ErroreTicket;
    static const QString ErroreFatture;
    static const QString ErroreLiquidita;
    static const QString ErroreCancellazione;
    static const QString ErroreLettura;
    static const QString Utente;

    explicit TDmVersamenti(Database *db);

    // Reads the payments between start and end (both included), of the customer whose
    // code is customerText, or of all customers when it is empty; a text that is not a
    // whole number selects none. Returns false, with nothing listed, when the start is
    // later than the end (after the period warning) or the query fails (after ErroreLettura
    // with the database's reason: a list that cannot be read never looks empty).
    [[nodiscard]] bool OpenPayments(const QString &customerText, const QDateTime &start,
        const QDateTime &end, TDeskPrompter &prompter);
    const QList<Payment> &payments() const { return m_payments; }

    enum class PostResult { Posted, Refused, Failed };
    // Posts the payment at row with the values of edited. Refused: a changed ticket block
    // already has its final invoice, nothing written. Failed: a write failed, the step's
    // warning was given and nothing was written; the row keeps its stored values.
    PostResult PostPayment(int row, const Payment &edited, TDeskPrompter &prompter);

    // Deletes the payment at row, reverses its balance, deletes its invoice and steps the
    // invoice counter back when that invoice was the last one issued. False (after the
    // warning) when a write failed: nothing is changed then.
    [[nodiscard]] bool DeletePayment(int row, TDeskPrompter &prompter);

    // The customer's name and the issuers' names of a payment, as the grid shows them.
    void Describe(Payment &payment) const;
    // RAGIONESOCIALE of the customer, empty when not found.
    QString CustomerName(int customer) const;

    // A ticket block may change while it has no final ticket invoice, or when it is
    // left as it was.
    static bool TicketBlockEditable(const TicketBlock &edited, const TicketBlock &old);

private:
    void writePaymentRow(const Payment &edited, const Payment &old, bool stamp);
    void updatePaymentInvoice(const Payment &edited, const Payment &old);
    void adjustBalances(const Payment &edited, const Payment &old);

    Database *m_db;
    QList<Payment> m_payments;
};
