/*
 * Stores customers and their deposits, with the rules hung on the events of two linked tables. For
 * a customer, the before handlers note the old code or the badges to drop, and the after handlers
 * change the Badge table once the customer row is written. For a new deposit, beforePost asks,
 * opens a transaction and invoices the cash; the table then writes the row, and afterPost raises
 * the balance and commits. The open transaction in m_tx is what tells afterPost that a new deposit
 * is under way, so every failing path has to end it.
 */
#include "TDmFClienti.h"

#include "AuditStamp.h"
#include "CustomerErrors.h"
#include "Database.h"
#include "DbError.h"
#include "EditScope.h"
#include "InvoiceCounter.h"
#include "InvoiceKeys.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "Table.h"
#include "Transaction.h"

#include <QDateTime>

const QString TDmFClienti::CodiceErrato = QStringLiteral("ATTENZIONE !!!\n\rCodice errato");
const QString TDmFClienti::BadgeCollegati = QStringLiteral(
    "Il cliente che si sta eliminando ha dei badge collegati che verranno cancellati. Proseguire?");
const QString TDmFClienti::ConfermaVersamento = QStringLiteral("Confermi il nuovo versamento?");
const QString TDmFClienti::VersamentoVuoto
    = QStringLiteral("ATTENZIONE !!!\n\rIl versamento è vuoto: inserire i contanti o i ticket "
                     "versati");
const QString TDmFClienti::StatoErrato
    = QStringLiteral("Attenzione confermare o annullare i dati del cliente");
const QString TDmFClienti::FatturazioneInCorso = QStringLiteral("Fatturazione dati in corso...");
const QString TDmFClienti::FatturazioneTerminata
    = QStringLiteral("Fatturazione terminata con successo");

namespace {
// The map's keys are parameter names without the colon. Failures are thrown on to the caller,
// which decides what they mean for the work already done.
int execUpdate(Database *db, const QString &sql, const QVariantMap &params)
{
    Query q(db);
    q.setSql(sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    return q.execSql();
}
} // namespace

TDmFClienti::TDmFClienti(Database *db, TDeskPrompter &prompter, QObject *parent)
    : QObject(parent)
    , m_db(db)
    , m_prompter(prompter)
    , m_clienti(std::make_unique<Table>(db, QStringLiteral("Tab_cli")))
    , m_versa(std::make_unique<Table>(db, QStringLiteral("Versamenti")))
{
    auto &c = m_clienti->events();
    c.onNewRecord = [this](Dataset &d) {
        // Read at each insert, not at construction, so setGestionePunti takes effect for later new
        // customers.
        if (m_punti)
            d.setValue(QStringLiteral("RAPP_PUNTI_EURO"), m_puntiPerEuro);
    };
    // Only an edit records the old code. An insert leaves it at -1, which afterPostCliente takes
    // as a customer with no badges to move.
    c.beforeEdit = [this](Dataset &d) { m_idPrimaEdit = d.value(QStringLiteral("ID")).toInt(); };
    c.beforePost = [this](Dataset &) { beforePostCliente(); };
    c.afterPost = [this](Dataset &) { afterPostCliente(); };
    // A cancelled edit must forget its code, or a later insert would look like a change of that
    // code.
    c.afterCancel = [this](Dataset &) { m_idPrimaEdit = m_idPostato = -1; };
    c.beforeDelete = [this](Dataset &) { beforeDeleteCliente(); };
    c.afterDelete = [this](Dataset &) { afterDeleteCliente(); };
    m_clienti->open();

    // The deposits of the current customer only: the link is read with SQL.
    m_versa->setIndexFieldNames(QStringLiteral("IDCLIENTE;DATAORAINSERIMENTO"));
    // Linked to the customers, which are already open at this point, so the deposits follow the
    // current row from the start.
    m_versa->setMasterSource(m_clienti.get(), QStringLiteral("ID"));
    auto &v = m_versa->events();
    v.beforeInsert = [this](Dataset &) { beforeInsertVersamento(); };
    v.beforePost = [this](Dataset &) { beforePostVersamento(); };
    v.afterPost = [this](Dataset &) { afterPostVersamento(); };
    // The write of a deposit can fail after beforePost has opened the transaction. It is rolled
    // back here, since afterPost will not run; with no transaction open, ending it does no harm.
    v.onPostError = [this](Dataset &, const DbError &) {
        endTransaction();
        return PostErrorAction::Fail;
    };
    m_versa->open();
}

// Defined where Table and Transaction are complete types. Members go in reverse order of
// declaration, so an open transaction is rolled back before the tables are destroyed.
TDmFClienti::~TDmFClienti() = default;

void TDmFClienti::setGestionePunti(bool on, double defaultPerEuro)
{
    m_punti = on;
    m_puntiPerEuro = defaultPerEuro;
}

void TDmFClienti::beforePostCliente()
{
    // A null or non-numeric code reads as 0 and is refused like a typed 0.
    if (m_clienti->value(QStringLiteral("ID")).toInt() == 0) {
        m_prompter.beep();
        throw ECodice(CodiceErrato);
    }
    m_clienti->setValue(QStringLiteral("UTENTE"), AuditStamp::operatorName(*m_clienti));
    AuditStamp::stamp(*m_clienti);
    // Kept for afterPostCliente, which compares it with the code noted before the edit.
    m_idPostato = m_clienti->value(QStringLiteral("ID")).toInt();
}

void TDmFClienti::afterPostCliente()
{
    // A changed code takes the customer's badges along. The customer is already stored
    // under its new code, so a failure here keeps that post and tells the caller that
    // the badges still name the old code.
    const int prima = m_idPrimaEdit;
    const int postato = m_idPostato;
    // Cleared before the update, which may throw, so the next post starts without leftovers. When
    // code 12 is edited to 15, prima is 12 and postato 15, and the badges of 12 go to 15; an
    // unchanged code or a new customer returns below.
    m_idPrimaEdit = m_idPostato = -1;
    if (prima <= 0 || prima == postato)
        return;
    try {
        execUpdate(m_db,
            QStringLiteral("UPDATE Badge SET CLIENTE = :NUOVO WHERE CLIENTE = :VECCHIO"),
            {{QStringLiteral("NUOVO"), postato}, {QStringLiteral("VECCHIO"), prima}});
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmFClienti"), QStringLiteral("AfterPostCliente"),
            QStringLiteral("Il cliente è registrato con il codice %1, ma i suoi badge sono "
                           "rimasti al codice %2")
                .arg(postato)
                .arg(prima),
            e);
    }
}

void TDmFClienti::beforeDeleteCliente()
{
    // Any earlier mark is dropped first: a delete that was agreed to but then failed must not lead
    // to badges being deleted for another customer.
    m_cancellaBadgeDi = -1;
    const int id = m_clienti->value(QStringLiteral("ID")).toInt();
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM Badge WHERE CLIENTE = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.value(QStringLiteral("N")).toInt() == 0)
        return;
    // Declining raises an AbortError with no text before the delete happens, so both customer and
    // badges stay.
    if (!m_prompter.askWarningYesNo(BadgeCollegati))
        throw AbortError(QString());
    m_cancellaBadgeDi = id;
}

void TDmFClienti::afterDeleteCliente()
{
    // The badges go once the customer row is gone, so a refused delete keeps them; a
    // failure here leaves the badges of a customer that is no more, and says so.
    const int id = m_cancellaBadgeDi;
    m_cancellaBadgeDi = -1;
    if (id < 0)
        return;
    try {
        execUpdate(m_db, QStringLiteral("DELETE FROM Badge WHERE CLIENTE = :ID"),
            {{QStringLiteral("ID"), id}});
    } catch (const std::exception &e) {
        throwOperationError(QStringLiteral("TDmFClienti"), QStringLiteral("AfterDeleteCliente"),
            QStringLiteral("Il cliente %1 è cancellato, ma i suoi badge non sono stati eliminati")
                .arg(id),
            e);
    }
}

QList<double> TDmFClienti::ImportiTicket(int company) const
{
    // The leading 0 makes a list index equal the number of its IMPORTO column, and index 0 stands
    // for no face value.
    QList<double> out {0.0};
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT * FROM Tab_tick WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), company);
    q.open();
    if (q.isEmpty())
        return out;
    for (int k = 1; k <= 10; ++k) {
        // Stopping at the first value not above 0 keeps the indexes without gaps: 5, 7, 0, 8 gives
        // the list 0, 5, 7, and the 8 is not offered.
        const double v = q.value(QStringLiteral("IMPORTO%1").arg(k)).toDouble();
        if (!(v > 0))
            break;
        out << v;
    }
    return out;
}

QList<TDmFClienti::DittaTicket> TDmFClienti::DitteTicket() const
{
    QList<DittaTicket> out;
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT ID, RAGIONESOCIALE FROM Tab_tick ORDER BY RAGIONESOCIALE"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        out.append({q.value(QStringLiteral("ID")).toInt(),
            q.value(QStringLiteral("RAGIONESOCIALE")).toString()});
    return out;
}

void TDmFClienti::SetDittaTicket(int company)
{
    if (!m_clienti->isEditing())
        m_clienti->edit();
    // The stored index only has meaning within one company's list, so it is kept for the same
    // company and reset to 0 for another.
    if (m_clienti->value(QStringLiteral("CT_TICKET")).toInt() == company)
        return;
    m_clienti->setValue(QStringLiteral("CT_TICKET"), company);
    m_clienti->setValue(QStringLiteral("NR_IM_TICKET"), 0);
}

void TDmFClienti::SetImportoTicket(int index)
{
    if (!m_clienti->isEditing())
        m_clienti->edit();
    m_clienti->setValue(QStringLiteral("NR_IM_TICKET"), index);
}

void TDmFClienti::beforeInsertVersamento()
{
    // A deposit copies balance and credit from the customer's row and refreshes that table at the
    // end, so a customer still being edited has to be posted or cancelled first.
    if (m_clienti->isEditing())
        throw EStatoErrato(StatoErrato);
}

void TDmFClienti::beforePostVersamento()
{
    // Changing a stored deposit asks nothing, opens no transaction and leaves invoice and balance
    // alone; afterPostVersamento then finds no m_tx and returns.
    if (m_versa->state() != DatasetState::Insert)
        return;
    if (m_versa->value(QStringLiteral("CONTANTI")).toDouble() == 0
        && m_versa->value(QStringLiteral("IMPTICKET")).toDouble() == 0)
        throw EVersamento(VersamentoVuoto);
    // Asked before the transaction opens, so nothing is held open while the operator decides.
    if (!m_prompter.askConfirmYesNo(ConfermaVersamento))
        throw AbortError(QString());
    m_tx = std::make_unique<Transaction>(*m_db);
    // Reset for each deposit: one of tickets only, following one with cash, must not write an
    // invoice number to the customer or announce an invoice.
    m_invoiced = false;
    try {
        m_versa->setValue(QStringLiteral("DATAORAINSERIMENTO"), SystemClock::now());
        // This amount is also the base of the new balance that afterPostVersamento calculates.
        m_versa->setValue(QStringLiteral("LIQUIDITAPRECEDENTE"),
            m_clienti->value(QStringLiteral("LIQUIDITA")).toDouble());
        m_versa->setValue(
            QStringLiteral("FIDOPRECEDENTE"), m_clienti->value(QStringLiteral("FIDO")).toDouble());
        AuditStamp::stamp(*m_versa);
        const double contanti = m_versa->value(QStringLiteral("CONTANTI")).toDouble();
        // Only cash is invoiced; tickets just raise the balance. It happens before the row is
        // written because the invoice number goes into that same row.
        if (contanti != 0)
            FatturaVersamento(contanti);
    } catch (...) {
        endTransaction();
        throw;
    }
}

void TDmFClienti::afterPostVersamento()
{
    if (!m_tx)
        return;
    const int id = m_versa->value(QStringLiteral("IDCLIENTE")).toInt();
    try {
        // With a previous balance of 20, cash of 30 and tickets of 10, versato is 40 and the
        // stored balance becomes 60.
        const double versato = m_versa->value(QStringLiteral("CONTANTI")).toDouble()
            + m_versa->value(QStringLiteral("IMPTICKET")).toDouble();
        // The update goes by SQL and so past the customer table's beforePost; the audit values are
        // therefore supplied here, under the names the statement uses.
        QVariantMap liquidita = AuditStamp::values(AuditStamp::operatorName(m_db));
        liquidita.insert(
            {{QStringLiteral("LIQUIDITA"),
                 m_versa->value(QStringLiteral("LIQUIDITAPRECEDENTE")).toDouble() + versato},
                {QStringLiteral("ID"), id}});
        execUpdate(m_db,
            QStringLiteral("UPDATE Tab_cli SET LIQUIDITA = :LIQUIDITA, UTENTE = :UTENTE, "
                           "DATAMODIFICA = :DATAMODIFICA, STATORECORD = :STATORECORD "
                           "WHERE ID = :ID"),
            liquidita);
        if (m_invoiced)
            execUpdate(m_db,
                QStringLiteral(
                    "UPDATE Tab_cli SET NR_LASTFATTURA = :NUMERO, DT_LASTFATTURA = :DATA "
                    "WHERE ID = :ID"),
                {{QStringLiteral("NUMERO"), m_lastInvoice},
                    {QStringLiteral("DATA"), SystemClock::today()}, {QStringLiteral("ID"), id}});
        // From here on the deposit is final; until this call, any exception undoes the deposit
        // row, its invoice and the balance together.
        m_tx->commit();
    } catch (...) {
        endTransaction();
        // The deposit row is gone with the rollback: show the list as stored.
        m_versa->refresh();
        throw;
    }
    // After the commit this only releases the transaction. The customers are then read again,
    // because the balance was changed by SQL, and success is announced last, when everything is
    // stored.
    m_tx.reset();
    m_clienti->refresh();
    if (m_invoiced)
        m_prompter.showInformation(FatturazioneTerminata);
}

void TDmFClienti::endTransaction()
{
    // Calling this with no transaction open is harmless, so each failing path may do it without
    // checking.
    m_tx.reset(); // rolls back unless committed
    if (m_status)
        m_status(QString());
}

int TDmFClienti::nextInvoiceNumber()
{
    // The counter that sale invoices share; the first number on an empty counter is 1.
    return InvoiceCounter::TakeSaleInvoiceNumber(
        *m_db, m_invoiceDatabase ? m_invoiceDatabase() : nullptr);
}

// Writes the deposit invoice as one header and one line, inside the transaction that
// beforePostVersamento opened. For 30 in cash at a rate of 10, both carry the gross 30 and the
// rate 10, and the line's number is 30. An exception is left to the caller, which rolls back.
void TDmFClienti::FatturaVersamento(double contanti)
{
    if (m_status)
        m_status(FatturazioneInCorso);
    const int id = m_versa->value(QStringLiteral("IDCLIENTE")).toInt();
    Query cliente(m_db);
    cliente.setSql(QStringLiteral("SELECT IVA, SCONTO FROM Tab_cli WHERE ID = :ID"));
    cliente.setParam(QStringLiteral("ID"), id);
    cliente.open();
    // A customer row that is not found gives rate and discount 0 instead of stopping the deposit.
    const double iva = cliente.isEmpty() ? 0 : cliente.value(QStringLiteral("IVA")).toDouble();
    const double sconto
        = cliente.isEmpty() ? 0 : cliente.value(QStringLiteral("SCONTO")).toDouble();

    const int numero = nextInvoiceNumber();
    const QDate oggi = SystemClock::today();
    const int anno = oggi.year();
    const double importo = RoundToCents(contanti);

    Table testata(m_db, QStringLiteral("M_FatturaTVersa"));
    testata.events().beforePost = [](Dataset &d) { AuditStamp::stamp(d); };
    // Declared after its table, so it is destroyed before the table it refers to; the same holds
    // for lineScope.
    EditScope headerScope(testata);
    // An invoice already stored under this number and year takes the cash on top, 30 plus 12.50
    // giving 42.50, and keeps its customer, rate and discount. Otherwise a new header is written.
    if (FindInvoice(testata, numero, anno)) {
        testata.edit();
        testata.setValue(QStringLiteral("LORDOIVA1"),
            RoundToCents(testata.value(QStringLiteral("LORDOIVA1")).toDouble() + contanti));
    } else {
        testata.append();
        SetInvoiceKey(testata, numero, anno);
        testata.setValue(QStringLiteral("CLIENTE"), id);
        testata.setValue(QStringLiteral("CASSA"), m_cassa);
        testata.setValue(QStringLiteral("DATAOPERAZIONE"), oggi);
        testata.setValue(QStringLiteral("LORDOIVA1"), importo);
        testata.setValue(QStringLiteral("IVA1"), iva);
        testata.setValue(QStringLiteral("SCONTO"), sconto);
        testata.setValue(QStringLiteral("FTTIPOELABORAZIONE"), QStringLiteral("D"));
        testata.setValue(QStringLiteral("FT_TIPOSTAMPA"), QStringLiteral("C"));
        testata.setValue(QStringLiteral("FT_STAMPA"), QStringLiteral("N"));
    }
    testata.post();

    // The line's number is the deposit rounded to a whole number, as the deposit editor
    // writes it.
    const int riga = RoundToWhole(contanti);
    Table righe(m_db, QStringLiteral("M_FatturaDVersa"));
    righe.events().beforePost = [](Dataset &d) { AuditStamp::stamp(d); };
    EditScope lineScope(righe);
    if (FindInvoiceLine(righe, numero, anno, riga)) {
        righe.edit();
        righe.setValue(QStringLiteral("IMPORTO"),
            RoundToCents(righe.value(QStringLiteral("IMPORTO")).toDouble() + contanti));
    } else {
        righe.append();
        SetInvoiceLineKey(righe, numero, anno, riga);
        righe.setValue(QStringLiteral("CLIENTE"), id);
        righe.setValue(QStringLiteral("DATAOPERAZIONE"), oggi);
        righe.setValue(QStringLiteral("IMPORTO"), importo);
        righe.setValue(QStringLiteral("IVA"), iva);
    }
    righe.post();

    // The deposit is still in its beforePost, so the number is stored with the row itself and
    // needs no second update.
    m_versa->setValue(QStringLiteral("NR_FATTURADITTE"), numero);
    m_lastInvoice = numero;
    // Set only after both posts have succeeded; afterPostVersamento relies on it to copy the
    // number to the customer.
    m_invoiced = true;
    if (m_status)
        m_status(QString());
}
