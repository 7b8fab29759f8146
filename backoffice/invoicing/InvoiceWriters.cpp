/*
 * Writes invoices to the database: adds amounts to headers, inserts lines, and stores the invoice
 * number on the sales, deposits and ticket activities it covers. Amounts are rounded to cents
 * before they are summed, so headers and lines grow by the same figures. Ticket invoices are built
 * through a TicketInvoiceState the caller keeps between calls: AddTicketInvoiceAmount settles the
 * invoice number, looks for the line and adds to the header, then AddTicketInvoiceLine writes that
 * line from the same state. Nothing here opens a transaction, so keeping header, lines and marks
 * together is up to the caller.
 */
#include "InvoiceWriters.h"

#include "Database.h"
#include "DbError.h"
#include "InvoiceKeys.h"
#include "InvoiceNumbering.h"
#include "OperationError.h"

#include <QSet>
#include <QStringList>

namespace {
// A table name cannot be a bound value, so it goes into the statement's text only as one of the
// two literals here. Case is ignored on input: "TAB_CLI" comes back as "Tab_cli", and any other
// name throws.
QString checkedTable(const QString &table)
{
    if (table.compare(QLatin1String("Tab_cli"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tab_cli");
    if (table.compare(QLatin1String("Tab_tick"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Tab_tick");
    throw DbError(
        QStringLiteral("Fatturazione: tabella %1 non prevista per IVA e sconto").arg(table));
}

// Gives back the spelling of the allowed list, not the caller's, since the result becomes part of
// an UPDATE. A field that is not listed for the table throws before anything is written.
QString checkedField(const QString &field, const QStringList &allowed, const char *table)
{
    for (const QString &name : allowed) {
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return name;
    }
    throw DbError(QStringLiteral("Fatturazione: il campo %1 di %2 non porta un numero di fattura")
                      .arg(field, QLatin1String(table)));
}

// Field names numbered 1 to 4, the suffix after the digit: "NR_FATTURATICKET" with "PRO" gives
// NR_FATTURATICKET1PRO to NR_FATTURATICKET4PRO.
QStringList numbered(const QString &prefix, const QString &suffix = {})
{
    QStringList names;
    for (int n = 1; n <= 4; ++n)
        names << prefix + QString::number(n) + suffix;
    return names;
}

// A missing row and a NULL column both read as 0, so the caller cannot tell them from a stored
// zero. The column named in field must be among those sql selects.
double lookupNumber(Database &db, const QString &sql, const QString &field, int id)
{
    Database::Statement q = db.execCached(sql, {{QStringLiteral("ID"), id}});
    return q->next() ? q->value(field).toDouble() : 0.0;
}

QVariant orNull(const QVariant &v)
{
    return v.isValid() ? v : QVariant();
}

// The invoice number written into field (only one of allowed) of the row of table the
// condition where picks with the values of key.
void markInvoice(Database &db, const char *table, const QStringList &allowed, const QString &field,
    const QString &where, QVariantMap key, int number)
{
    // key is a copy, so the caller's map stays as it was. The where text must not use :NUMERO for
    // anything else, as that name carries the new invoice number.
    key.insert(QStringLiteral("NUMERO"), number);
    db.execCached(QStringLiteral("UPDATE %1 SET %2 = :NUMERO WHERE %3")
                      .arg(QLatin1String(table), checkedField(field, allowed, table), where),
        key);
}
} // namespace

// The IVA column of these tables holds a code, not a percentage; GetVatRate turns the code into
// the rate.
double GetVatCodeOf(Database &db, const QString &table, int id)
{
    return lookupNumber(db,
        QStringLiteral("SELECT IVA FROM %1 WHERE ID = :ID").arg(checkedTable(table)),
        QStringLiteral("IVA"), id);
}

double GetDiscountOf(Database &db, const QString &table, int id)
{
    return lookupNumber(db,
        QStringLiteral("SELECT SCONTO FROM %1 WHERE ID = :ID").arg(checkedTable(table)),
        QStringLiteral("SCONTO"), id);
}

// Here IVA is the rate itself, looked up by the code as ID. An unknown code gives 0, the same as a
// zero rate.
double GetVatRate(Database &db, int code)
{
    return lookupNumber(
        db, QStringLiteral("SELECT IVA FROM T_iva WHERE ID = :ID"), QStringLiteral("IVA"), code);
}

QString NumberHeldText(int number, int year)
{
    return QStringLiteral("La fattura nr. %1 del %2 appartiene a un altro cliente o a un'altra "
                          "elaborazione: verificare i numeratori fattura")
        .arg(number)
        .arg(year);
}

// Returns true when a new header was inserted and false when the amount went onto an existing one.
// An existing header changes only in its total: its date, VAT code and discount stay those of the
// first call.
bool AddToInvoiceHeader(Database &db, const InvoiceHeader &h, double amount)
{
    const double rounded = RoundToCents(amount);
    const QVariantMap key {{QStringLiteral("ANNO"), h.year}, {QStringLiteral("NUMERO"), h.number}};
    {
        // The sum is stored in cents as every amount is: a sum of rounded amounts is not
        // always a rounded number in floating point.
        Database::Statement found
            = db.execCached(QStringLiteral("SELECT LORDOIVA1, CLIENTE, FT_TIPOSTAMPA, "
                                           "FTTIPOELABORAZIONE FROM M_FatturaT "
                                           "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO"),
                key);
        if (found->next()) {
            // Only the run's own invoice of the party is added to; a number held by any
            // other invoice stops the run.
            if (found->value(QStringLiteral("CLIENTE")).toInt() != h.party
                || found->value(QStringLiteral("FT_TIPOSTAMPA")).toString() != h.kind
                || found->value(QStringLiteral("FTTIPOELABORAZIONE")).toString()
                    != QString(QLatin1Char(h.mode)))
                throw RefusedError(NumberHeldText(h.number, h.year));
            // For example 0.10 + 0.20 gives 0.30000000000000004 in floating point, and is stored
            // as 0.30.
            const double total
                = RoundToCents(found->value(QStringLiteral("LORDOIVA1")).toDouble() + rounded);
            // Ends the read before the same row is updated. On the way to the INSERT the enclosing
            // block does this, by letting go of the statement.
            found->finish();
            QVariantMap p = key;
            p.insert(QStringLiteral("IMPORTO"), total);
            db.execCached(QStringLiteral("UPDATE M_FatturaT SET LORDOIVA1 = :IMPORTO "
                                         "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO"),
                p);
            return false;
        }
    }
    db.execCached(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                                 "DATAOPERAZIONE, LORDOIVA1, IVA1, SCONTO, FTTIPOELABORAZIONE, "
                                 "FT_TIPOSTAMPA, FT_STAMPA) VALUES (:ANNO, :NUMERO, :CLIENTE, "
                                 ":DATA, :IMPORTO, :IVA, :SCONTO, :STATO, :KIND, 'N')"),
        {{QStringLiteral("ANNO"), h.year}, {QStringLiteral("NUMERO"), h.number},
            {QStringLiteral("CLIENTE"), h.party}, {QStringLiteral("DATA"), h.date},
            {QStringLiteral("IMPORTO"), rounded}, {QStringLiteral("IVA"), h.vatCode},
            {QStringLiteral("SCONTO"), h.discount},
            {QStringLiteral("STATO"), QString(QLatin1Char(h.mode))},
            {QStringLiteral("KIND"), h.kind}});
    return true;
}

// Only the amount is rounded here; the face value and the euro amount are stored as given, so the
// caller rounds them. The face value goes into NR_RICEVUTAEURO, where FindTicketLineByFaceValue
// looks for it.
void InsertInvoiceLine(Database &db, const InvoiceLine &l)
{
    db.execCached(
        QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, "
                       "DATAOPERAZIONE, NR_RICEVUTA, DATARICEVUTA, IMPORTO, IVA, CODICEBADGE, "
                       "NUMEROPERAZIONE, QUANTITA, NR_RICEVUTAEURO, IMPORTOEURO) VALUES (:ANNO, "
                       ":NUMERO, :RIGA, :CLIENTE, :DATA, :RICEVUTA, :DATARICEVUTA, :IMPORTO, :IVA, "
                       ":BADGE, :OPERAZIONE, :QUANTITA, :FACCIALE, :EURO)"),
        {{QStringLiteral("ANNO"), l.year}, {QStringLiteral("NUMERO"), l.number},
            {QStringLiteral("RIGA"), l.line}, {QStringLiteral("CLIENTE"), l.party},
            {QStringLiteral("DATA"), l.date}, {QStringLiteral("RICEVUTA"), orNull(l.receipt)},
            {QStringLiteral("DATARICEVUTA"), orNull(l.receiptDate)},
            {QStringLiteral("IMPORTO"), RoundToCents(l.amount)}, {QStringLiteral("IVA"), l.vatCode},
            {QStringLiteral("BADGE"), orNull(l.badge)},
            {QStringLiteral("OPERAZIONE"), orNull(l.sale)},
            {QStringLiteral("QUANTITA"), orNull(l.quantity)},
            {QStringLiteral("FACCIALE"), orNull(l.faceValue)},
            {QStringLiteral("EURO"), orNull(l.amountEuro)}});
}

// Stores the same columns as InsertInvoiceLine, many rows to a statement. An empty list runs no
// statement. If a later batch fails, the earlier ones are already written and only the caller's
// transaction can take them back.
void InsertInvoiceLines(Database &db, const QList<InvoiceLine> &lines)
{
    // 14 values a row: 50 rows stay under every engine's limit of bound values.
    constexpr qsizetype rowsPerStatement = 50;
    const QString head = QStringLiteral(
        "INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, DATAOPERAZIONE, "
        "NR_RICEVUTA, DATARICEVUTA, IMPORTO, IVA, CODICEBADGE, NUMEROPERAZIONE, QUANTITA, "
        "NR_RICEVUTAEURO, IMPORTOEURO) VALUES ");
    const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (qsizetype from = 0; from < lines.size(); from += rowsPerStatement) {
        // The last batch takes what is left: 120 lines go as 50, 50 and 20, the full ones with 700
        // bound values each.
        const qsizetype n = std::min(rowsPerStatement, lines.size() - from);
        QStringList rows;
        QVariantList values;
        values.reserve(n * 14);
        for (qsizetype i = from; i < from + n; ++i) {
            const InvoiceLine &l = lines.at(i);
            rows << row;
            // The values are bound by position, so their order must follow the column list in head
            // exactly; a new column needs a change there, in row and in the 14 of the reserve.
            values << l.year << l.number << l.line << l.party << l.date << orNull(l.receipt)
                   << orNull(l.receiptDate) << RoundToCents(l.amount) << l.vatCode
                   << orNull(l.badge) << orNull(l.sale) << orNull(l.quantity) << orNull(l.faceValue)
                   << orNull(l.amountEuro);
        }
        db.execPositionalCached(db.translate(head + rows.join(QStringLiteral(", "))), values);
    }
}

int LastInvoiceLine(Database &db, int year, int number, int party)
{
    QString sql = QStringLiteral("SELECT MAX(NR_RIGA) AS ULTIMA FROM M_FatturaD "
                                 "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO");
    QVariantMap params {{QStringLiteral("ANNO"), year}, {QStringLiteral("NUMERO"), number}};
    // Party 0 means the lines of every party on that number.
    if (party != 0) {
        sql += QStringLiteral(" AND CLIENTE = :CLIENTE");
        params.insert(QStringLiteral("CLIENTE"), party);
    }
    Database::Statement q = db.execCached(sql, params);
    // MAX over no lines still returns one row, holding NULL, which reads as 0: an invoice without
    // lines gives 0.
    return q->next() ? q->value(QStringLiteral("ULTIMA")).toInt() : 0;
}

// A sale is picked by PROGRESSIVO and FRAZIONAMENTO together. Each number field is allowed both
// with and without PRO, so the field the caller names decides which of the two is written.
void MarkSaleInvoice(
    Database &db, int progressivo, int frazionamento, const QString &field, int number)
{
    static const QStringList allowed
        = QStringList {QStringLiteral("NR_FATTURABUONO"), QStringLiteral("NR_FATTURABUONOPRO"),
              QStringLiteral("NR_FATTURABADGE"), QStringLiteral("NR_FATTURABADGEPRO")}
        + numbered(QStringLiteral("NR_FATTURATICKET"))
        + numbered(QStringLiteral("NR_FATTURATICKET"), QStringLiteral("PRO"));
    markInvoice(db, "Venditat", allowed, field,
        QStringLiteral("PROGRESSIVO = :PROGRESSIVO AND FRAZIONAMENTO = :FRAZIONAMENTO"),
        {{QStringLiteral("PROGRESSIVO"), progressivo},
            {QStringLiteral("FRAZIONAMENTO"), frazionamento}},
        number);
}

// The insertion time is part of the key, so it must equal the stored value exactly; rows sharing
// party and time would all take the number.
void MarkDepositInvoice(
    Database &db, int idCliente, const QDateTime &inserted, const QString &field, int number)
{
    static const QStringList allowed = numbered(QStringLiteral("NR_FATTURATICKET"))
        + numbered(QStringLiteral("NR_FATTURATICKET"), QStringLiteral("PRO"))
        + QStringList {QStringLiteral("NR_FATTURADITTE")};
    markInvoice(db, "Versamenti", allowed, field,
        QStringLiteral("IDCLIENTE = :IDCLIENTE AND DATAORAINSERIMENTO = :INSERIMENTO"),
        {{QStringLiteral("IDCLIENTE"), idCliente}, {QStringLiteral("INSERIMENTO"), inserted}},
        number);
}

// All seven parts of the key are needed to single out the activity. The second field ends in PROVV
// here, not in PRO as on sales and deposits.
void MarkTicketActivityInvoice(
    Database &db, const TicketActivityKey &k, const QString &field, int number)
{
    static const QStringList allowed
        = {QStringLiteral("NR_FATTURADITTE"), QStringLiteral("NR_FATTURADITTEPROVV")};
    markInvoice(db, "ATTTICKET", allowed, field,
        QStringLiteral("ANNO = :ANNO AND MESE = :MESE AND GIORNO = :GIORNO AND LOCALE = :LOCALE "
                       "AND CENTRODICOSTO = :CDC AND CASSA = :CASSA AND DITTATICKET = :DITTA"),
        {{QStringLiteral("ANNO"), k.anno}, {QStringLiteral("MESE"), k.mese},
            {QStringLiteral("GIORNO"), k.giorno}, {QStringLiteral("LOCALE"), k.locale},
            {QStringLiteral("CDC"), k.centroDiCosto}, {QStringLiteral("CASSA"), k.cassa},
            {QStringLiteral("DITTA"), k.ditta}},
        number);
}

// There is no condition: both ticket totals go to zero on every row of Tab_cdc, while the
// agreement totals stay.
void ClearTicketInvoiceTotals(Database &db)
{
    db.exec(QStringLiteral("UPDATE Tab_cdc SET IM_FATTURATICKET = 0, IM_IVAFATTTICKET = 0"));
}

void ClearAgreementInvoiceTotals(Database &db)
{
    db.exec(
        QStringLiteral("UPDATE Tab_cdc SET IM_FATTURACONVENZIONI = 0, IM_IVAFATTCONVENZIONI = 0"));
}

// The date lives on the single Cliente row with ID 1; if that row does not exist, the update
// changes nothing.
void SetTicketsInvoicedUntil(Database &db, const QDate &date)
{
    db.exec(QStringLiteral("UPDATE Cliente SET DT_FATTURATICKETFINOAL = :DATA WHERE ID = 1"),
        {{QStringLiteral("DATA"), date}});
}

// Resets the whole state, not just the line: the current number, the last company and the highest
// allocated number go too. Calling it in the middle of a run loses the numbers held back by
// AddTicketInvoiceAmount.
void ResetTicketLineState(TicketInvoiceState &state)
{
    state = TicketInvoiceState();
}

// From a fresh state, numbers 7, 7, 8 set lastHandled to 7, then continued to 7, then lastHandled
// to 8, with continued still at 7.
void TrackInvoiceNumber(TicketInvoiceState &state, int number)
{
    if (number == state.lastHandled)
        state.continued = number;
    else
        state.lastHandled = number;
}

// Leaves in the state either the line that already carries the face value, or the last line read
// with faceValueFound false. A number, company or year of 0 drops that condition, so three zeros
// would search the whole table.
void FindTicketLineByFaceValue(
    TicketInvoiceState &state, Database &db, int number, int company, int year, double faceValue)
{
    QStringList where;
    QVariantMap params;
    if (number != 0) {
        where << QStringLiteral("NUMEROFATTURA = :NUMERO");
        params.insert(QStringLiteral("NUMERO"), number);
    }
    if (company != 0) {
        where << QStringLiteral("CLIENTE = :CLIENTE");
        params.insert(QStringLiteral("CLIENTE"), company);
    }
    if (year != 0) {
        where << QStringLiteral("ANNO = :ANNO");
        params.insert(QStringLiteral("ANNO"), year);
    }
    QString sql = QStringLiteral("SELECT NR_RIGA, NR_RICEVUTAEURO FROM M_FatturaD");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    // The order matters twice: the first match is the lowest line, and without a match the last
    // row read is the invoice's highest line.
    sql += QStringLiteral(" ORDER BY ANNO, NUMEROFATTURA, NR_RIGA");
    Database::Statement q = db.execCached(sql, params);
    state.faceValueFound = false;
    state.line = 0;
    // Both sides are compared in cents, so a floating-point remainder does not split one face
    // value over two lines.
    const double wanted = RoundToCents(faceValue);
    while (q->next()) {
        const int line = q->value(QStringLiteral("NR_RIGA")).toInt();
        if (RoundToCents(q->value(QStringLiteral("NR_RICEVUTAEURO")).toDouble()) == wanted) {
            state.line = line;
            state.faceValueFound = true;
            return;
        }
        state.line = line;
    }
}

// Changes the state: after a search without a match, each further call moves on by one, so call it
// once for each search.
int NextTicketLineNumber(TicketInvoiceState &state)
{
    if (!state.faceValueFound)
        ++state.line;
    return state.line;
}

// Call it before AddTicketInvoiceLine with the same face value, count and company, because that
// method relies on the number and line left here. Returns the invoice number used.
int AddTicketInvoiceAmount(TicketInvoiceState &state, Database &db, const TicketInvoiceRun &run,
    double faceValue, int count, int company)
{
    const double vat = GetVatCodeOf(db, run.companyTable, company);
    const double discount = GetDiscountOf(db, run.companyTable, company);
    // A number is settled only when the company changes. If companies come as A, B, A, the third
    // call finds A's provisional invoice again and adds to it instead of starting another.
    if (company != state.lastCompany) {
        // Must come before the number is taken, as it can move the numerator. The sale invoices
        // are read from the sales database when the run names one, otherwise from db.
        if (run.align && run.numerator)
            AlignNumeratorWithSaleInvoices(*run.numerator, run.salesDb ? *run.salesDb : db);
        state.number
            = NextInvoiceNumber(state.number, ProvisionalRun, *run.numerator, run.freeNumbers);
        if (const int found = FindProvisionalInvoice(db, run.kind, run.invoiceDate, company)) {
            // The number just taken is not needed, as the company already has an invoice, so it is
            // kept for a later company. If 12 was taken and the company has 10, 10 is used and 12
            // remembered; a next company without an invoice that is given 11 or 12 gets 12.
            state.highestAllocated = std::max(state.highestAllocated, state.number);
            state.number = found;
        } else if (state.highestAllocated != 0 && state.highestAllocated >= state.number) {
            state.number = state.highestAllocated;
        }
    }
    FindTicketLineByFaceValue(state, db, state.number, company, run.year, faceValue);
    TrackInvoiceNumber(state, state.number);
    InvoiceHeader header;
    header.year = run.year;
    header.number = state.number;
    header.party = company;
    header.date = run.invoiceDate;
    header.vatCode = vat;
    header.discount = discount;
    header.mode = run.mode;
    header.kind = run.kind;
    // Uses the same rounded product as the line: 3 tickets of 5.29 add 15.87 to both, so the
    // header equals the sum of its lines.
    AddToInvoiceHeader(db, header, RoundToCents(faceValue * count));
    state.lastCompany = company;
    return state.number;
}

// Tickets of one face value share a line: 10 of 5.00 and then 4 more give quantity 14 and amount
// 70.00. The line keeps the sale and date of the first call; later ones are not recorded on it.
void AddTicketInvoiceLine(TicketInvoiceState &state, Database &db, const TicketInvoiceRun &run,
    double faceValue, int count, int company, const QVariant &sale, const QVariant &saleDate)
{
    const int line = NextTicketLineNumber(state);
    const double amount = RoundToCents(count * faceValue);
    const QVariantMap key {{QStringLiteral("ANNO"), run.year},
        {QStringLiteral("NUMERO"), state.number}, {QStringLiteral("RIGA"), line}};
    {
        Database::Statement found = db.execCached(
            QStringLiteral("SELECT IMPORTO, CLIENTE FROM M_FatturaD "
                           "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO AND NR_RIGA = :RIGA"),
            key);
        if (found->next()) {
            // Stops the run rather than adding to a line that belongs to another party.
            if (found->value(QStringLiteral("CLIENTE")).toInt() != company)
                throw RefusedError(NumberHeldText(state.number, run.year));
            const double total
                = RoundToCents(found->value(QStringLiteral("IMPORTO")).toDouble() + amount);
            found->finish();
            QVariantMap p = key;
            p.insert(QStringLiteral("IMPORTO"), total);
            p.insert(QStringLiteral("QUANTITA"), count);
            // COALESCE lets a line stored without a quantity start from 0; NULL plus a count would
            // stay NULL.
            db.execCached(QStringLiteral("UPDATE M_FatturaD SET IMPORTO = :IMPORTO, "
                                         "QUANTITA = COALESCE(QUANTITA, 0) + :QUANTITA "
                                         "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO AND "
                                         "NR_RIGA = :RIGA"),
                p);
            return;
        }
    }
    InvoiceLine l;
    l.year = run.year;
    l.number = state.number;
    l.line = line;
    l.party = company;
    l.date = run.invoiceDate;
    l.faceValue = RoundToCents(faceValue);
    l.amount = amount;
    l.quantity = count;
    l.vatCode = GetVatCodeOf(db, run.companyTable, company);
    // A missing sale is stored as 0, not as NULL.
    l.sale = sale.isValid() && !sale.isNull() ? sale : QVariant(0);
    l.receiptDate = saleDate;
    InsertInvoiceLine(db, l);
}
