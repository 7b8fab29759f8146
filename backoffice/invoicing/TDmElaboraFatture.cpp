/*
 * Invoices the voucher and badge amounts of affiliated customers' sales as a provisional run,
 * which can then be deleted or made definitive. Start checks the request and passes it to a
 * ProvisionalRunControl, which receives walk as a callback. walk reads the open sales, gathers
 * headers, lines and marks in an InvoiceRun, and only after the last sale writes them, marks the
 * sales and adds summary lines. Sales and customers are read from m_db, while invoices and their
 * numerator go through invoiceDb(), which may be a different database. m_leftOut carries the count
 * of sales with an unaffiliated part from walk to the closing text.
 */
#include "TDmElaboraFatture.h"

#include "Database.h"
#include "DbError.h"
#include "InvoiceCounter.h"
#include "InvoiceKeys.h"
#include "InvoiceNumbering.h"
#include "InvoiceWriters.h"
#include "Query.h"
#include "Table.h"
#include "Transaction.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <optional>

const QString TDmElaboraFatture::NoAffiliatedCustomers
    = QStringLiteral("Nessun cliente convenzionato da fatturare: indicare il \"Codice rapp. "
                     "cliente convenzionato\" nei parametri generali e il rapporto dei clienti");

namespace {
const QString kClass = QStringLiteral("TDmElaboraFatture");
// This date and the number below fill the receipt fields of summary lines grouped by badge, where
// no single receipt applies.
const QDate kSummaryDate(3000, 12, 31);
constexpr int kSummaryReceipt = 2000000000;

// The sales of a run end with the movements day.
QDateTime dayAfter(const QDate &movementsDate)
{
    // Used as an exclusive upper bound: a movements date of 31 March gives 1 April 00:00, so a
    // sale at 23:59:59 on the 31st is still taken.
    return QDateTime(movementsDate.addDays(1), QTime(0, 0));
}

// The receipts and fiscal receipts of the run, the customer list and the receipt range.
QString saleConditions(const ElaboraFattureParams &p, const QList<int> &ids)
{
    // The text begins without AND, which the caller has to supply. Each placeholder added here
    // needs its value in saleParams, so the two functions must change together.
    QString sql = QStringLiteral(" (NUMERORICEVUTA <> 0 OR TIPODOCUMENTO = 'SC') "
                                 "AND DATAEMISSIONEDOC < :DATAEMISSIONEDOC");
    if (!ids.isEmpty()) {
        // A null customer counts as 0, because a comparison with NULL is not true in SQL and would
        // drop, under an exclusion list, a sale that has only one of the two customers.
        const QString cond = IdListCondition(ids, p.exclusion);
        sql += QStringLiteral(" AND (COALESCE(CLIENTEBUONO, 0)%1 %2 COALESCE(CLIENTEBADGE, 0)%1)")
                   .arg(cond, p.exclusion ? QStringLiteral("AND") : QStringLiteral("OR"));
    }
    // Two zeros mean no range; Start refuses a range with only one end given.
    if (p.receiptFrom != 0 && p.receiptTo != 0)
        sql += QStringLiteral(" AND NUMERORICEVUTA BETWEEN :NR_RICEVUTADA AND :NR_RICEVUTAA");
    return sql;
}

QVariantMap saleParams(const ElaboraFattureParams &p)
{
    QVariantMap params {{QStringLiteral("DATAEMISSIONEDOC"), dayAfter(p.movementsDate)}};
    // The same test as in saleConditions, so that the range values are bound exactly when their
    // placeholders exist.
    if (p.receiptFrom != 0 && p.receiptTo != 0) {
        params.insert(QStringLiteral("NR_RICEVUTADA"), p.receiptFrom);
        params.insert(QStringLiteral("NR_RICEVUTAA"), p.receiptTo);
    }
    return params;
}

struct Customer {
    // A VAT code, not a percentage; it goes unchanged into the header and the lines.
    double vat = 0;
    double discount = 0;
    // The customer's VAT code names no rate: the invoice takes that of the articles of
    // the customer's first sale, so that a meal at 10 % does not print at 0 %.
    bool vatOfTheSale = false;
};

// The VAT code of the articles of a sale (the highest when they differ); 0 when none.
double SaleVatCode(Database &db, int progressivo, int frazionamento)
{
    Database::Statement q = db.execCached(
        QStringLiteral("SELECT MAX(A.IVA) AS IVA FROM Venditad D JOIN Tab_arti A ON A.ID = "
                       "D.ARTICOLO WHERE D.PROGRESSIVO = :P AND D.FRAZIONAMENTO = :F"),
        {{QStringLiteral("P"), progressivo}, {QStringLiteral("F"), frazionamento}});
    return q->next() ? q->value(QStringLiteral("IVA")).toDouble() : 0;
}

// One invoiced part of a sale.
struct Part {
    // False means the voucher part.
    bool badge = false;
    double amount = 0;
};
} // namespace

TDmElaboraFatture::TDmElaboraFatture(Database *cuvoro, QObject *parent)
    : QObject(parent)
    , m_db(cuvoro)
{
    setObjectName(kClass);
    if (!m_db)
        throw DbError(QStringLiteral("TDmElaboraFatture: nessun database"));
}

Database &TDmElaboraFatture::invoiceDb() const
{
    // The provider is asked on each call, and sales and invoices share m_db when it is unset or
    // returns null.
    Database *db = m_invoiceDb ? m_invoiceDb() : nullptr;
    return db ? *db : *m_db;
}

TDmElaboraFatture::Parameters TDmElaboraFatture::readParameters() const
{
    Query q(m_db);
    q.setSql(
        QStringLiteral("SELECT RAPPCONVENZIONATO, FL_NUM_FATT_UNICO FROM Cliente WHERE ID = 1"));
    q.open();
    Parameters p;
    // Without the parameter row the defaults of Parameters stand, and only the exact text "S"
    // turns unified numbering on.
    if (!q.isEmpty()) {
        p.rapportoConvenzionato = q.value(QStringLiteral("RAPPCONVENZIONATO")).toString();
        p.unifiedNumbering
            = q.value(QStringLiteral("FL_NUM_FATT_UNICO")).toString() == QLatin1String("S");
    }
    return p;
}

bool TDmElaboraFatture::UnifiedNumbering() const
{
    return readParameters().unifiedNumbering;
}

QString TDmElaboraFatture::CustomerDescription(const QString &code) const
{
    bool ok = false;
    const int id = code.trimmed().toInt(&ok);
    // Blank, non-numeric, non-positive and unknown codes all give the same dots, so the caller has
    // one text for no customer.
    if (!ok || id <= 0)
        return QStringLiteral("....");
    Query q(m_db);
    q.setSql(QStringLiteral("SELECT DESCRIZIONE FROM Tab_cli WHERE ID = :ID"));
    q.setParam(QStringLiteral("ID"), id);
    q.open();
    if (q.isEmpty())
        return QStringLiteral("....");
    return q.value(QStringLiteral("DESCRIZIONE")).toString().toLower();
}

bool TDmElaboraFatture::SomethingLeft(const ElaboraFattureParams &params) const
{
    // Tests the final invoice fields, not the PRO ones, so sales marked by an open provisional run
    // still count as left. The receipt range plays no part here.
    const QList<int> ids = ParseIdList(params.customers);
    const QString chosen = ids.isEmpty() ? QString() : IdListCondition(ids, params.exclusion);
    // arg replaces both occurrences of %1, giving the badge and the voucher customer the same
    // condition. With no list it becomes IS NOT NULL, leaving the choice to the relation alone.
    const QString sql = QStringLiteral(
        "SELECT PROGRESSIVO FROM Venditat WHERE (NUMERORICEVUTA <> 0 OR TIPODOCUMENTO = 'SC') "
        "AND DATAEMISSIONEDOC < :DATAEMISSIONEDOC AND ("
        "(IMPBADGE <> 0 AND NR_FATTURABADGE IS NULL AND CLIENTEBADGE%1 AND CLIENTEBADGE IN "
        "(SELECT ID FROM Tab_cli WHERE RAPPORTO = :RAPPORTO)) OR "
        "(IMPBUONO <> 0 AND NR_FATTURABUONO IS NULL AND CLIENTEBUONO%1 AND CLIENTEBUONO IN "
        "(SELECT ID FROM Tab_cli WHERE RAPPORTO = :RAPPORTO))) LIMIT 1")
                            .arg(chosen.isEmpty() ? QStringLiteral(" IS NOT NULL") : chosen);
    QSqlQuery q = m_db->exec(sql,
        {{QStringLiteral("DATAEMISSIONEDOC"), dayAfter(params.movementsDate)},
            {QStringLiteral("RAPPORTO"), readParameters().rapportoConvenzionato}});
    return q.next();
}

TDmElaboraFatture::Outcome TDmElaboraFatture::Start(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    // A step left half done by a kill is finished or undone before anything is counted.
    FinishHalfDoneStep(dbs());
    CheckInvoiceRunDates(params);
    // True when exactly one end is zero: 0 and 0 pass as no range, 100 and 200 pass, 100 and 0 are
    // refused.
    if ((params.receiptFrom == 0) != (params.receiptTo == 0))
        throw ENrRicevute("ATTENZIONE!!! Estremo mancante nel range delle ricevute!");
    if (!SomethingLeft(params)) {
        // Without affiliated customers nothing was ever invoiced: say why instead.
        const QString rapporto = readParameters().rapportoConvenzionato.trimmed();
        QSqlQuery affiliated = m_db->exec(
            QStringLiteral("SELECT COUNT(*) AS N FROM Tab_cli WHERE RAPPORTO = :RAPPORTO"),
            {{QStringLiteral("RAPPORTO"), rapporto}});
        if (rapporto.isEmpty() || !affiliated.next()
            || affiliated.value(QStringLiteral("N")).toInt() == 0)
            throw EDataFatture(NoAffiliatedCustomers);
        throw EDataFatture("Tutte le fatture sono definitive");
    }
    // Adding a provisional run beside a definitive invoice of the chosen customers on the same
    // date is refused before any number is taken.
    if (CountDefinitiveInvoices(invoiceDb(), InvoiceKind::VouchersAndBadges, params.customers,
            params.exclusion, params.invoiceDate)
        != 0)
        throw EDataFatture("La fattura del cliente è già definitiva");

    return control(&params).Start(ui);
}

QString TDmElaboraFatture::LeftOutText(int sales)
{
    if (sales == 0)
        return {};
    return QStringLiteral("Vendite del periodo lasciate fuori: %1 (buoni o badge di clienti non "
                          "convenzionati)")
        .arg(sales);
}

// params may be null: deleting a run or making it definitive reads no sales, so no walk step is
// set.
ProvisionalRunControl TDmElaboraFatture::control(const ElaboraFattureParams *params)
{
    ProvisionalRunControl::Steps steps;
    steps.kind = InvoiceKind::VouchersAndBadges;
    steps.className = kClass;
    steps.otherKindOpenText = QStringLiteral(
        "Impossibile proseguire\n\rOccorre chiudere la fatturazione provvisoria ticket");
    // The parameters are captured by pointer, so the caller's object must outlive the control.
    // Start and Run use the control within a single expression, which keeps to that.
    if (params)
        steps.walk = [this, params](TElaboraFattureUi &ui) { walk(*params, ui); };
    // A callback rather than a ready text, because m_leftOut gets its value only towards the end
    // of walk.
    steps.leftOut = [this] { return LeftOutText(m_leftOut); };
    steps.aboutToCommit = m_aboutToCommit;
    return ProvisionalRunControl(dbs(), std::move(steps));
}

void TDmElaboraFatture::DeleteProvisionalRun(TElaboraFattureUi &ui)
{
    control().DeleteProvisionalRun(ui);
}

void TDmElaboraFatture::Run(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui, bool deleteOpenRunFirst)
{
    // Makes none of the checks of Start itself; the request goes straight to the control.
    control(&params).Run(ui, deleteOpenRunFirst);
}

namespace {

// The affiliated customers of the run's relation, with their VAT and discount.
QHash<int, Customer> readAffiliated(Database &db, const QString &rapporto)
{
    QHash<int, Customer> affiliated;
    Query q(&db);
    q.setSql(QStringLiteral("SELECT ID, IVA, SCONTO FROM Tab_cli WHERE RAPPORTO = :RAPPORTO"));
    q.setParam(QStringLiteral("RAPPORTO"), rapporto);
    q.open();
    // The known VAT codes are loaded once, so that each customer is tested in memory instead of
    // with a query of its own.
    QSet<int> vatCodes;
    QSqlQuery rates = db.exec(QStringLiteral("SELECT ID FROM T_iva"));
    while (rates.next())
        vatCodes.insert(rates.value(QStringLiteral("ID")).toInt());
    for (q.first(); !q.eof(); q.next()) {
        const double vat = q.value(QStringLiteral("IVA")).toDouble();
        // The last value sets vatOfTheSale: it is true when the customer's code has no row in
        // T_iva, and addSale then settles the code at the customer's first sale.
        affiliated.insert(q.value(QStringLiteral("ID")).toInt(),
            {vat, q.value(QStringLiteral("SCONTO")).toDouble(), !vatCodes.contains(int(vat))});
    }
    return affiliated;
}

// The sales with a voucher or badge part still to invoice, by customer.
void openSalesToInvoice(Query &sales, const ElaboraFattureParams &params, const QList<int> &ids)
{
    // One open part is enough to select a sale, so partsToInvoice has to test each part again.
    // Sorting by voucher customer first puts sales without one at the top, ordered by badge
    // customer; a customer can therefore turn up in two separate stretches, which invoiceOf takes
    // care of.
    sales.setSql(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, CLIENTEBADGE, IMPBADGE, "
                                "CLIENTEBUONO, IMPBUONO, DATAEMISSIONEDOC, NUMERORICEVUTA, "
                                "NR_FATTURABUONO, NR_FATTURABADGE, NUMEROBADGE FROM Venditat "
                                "WHERE ((NR_FATTURABUONO IS NULL AND IMPBUONO <> 0) OR "
                                "(NR_FATTURABADGE IS NULL AND IMPBADGE <> 0)) AND")
        + saleConditions(params, ids)
        + QStringLiteral(
            " ORDER BY COALESCE(CLIENTEBUONO, 0), COALESCE(CLIENTEBADGE, 0), PROGRESSIVO, "
            "FRAZIONAMENTO"));
    const QVariantMap sp = saleParams(params);
    for (auto it = sp.begin(); it != sp.end(); ++it)
        sales.setParam(it.key(), it.value());
    sales.open();
}

// The parts of the current sale still to invoice, each for its own customer when the
// list takes it; one pass of both when one customer has both.
QList<QPair<int, QList<Part>>> partsToInvoice(Query &sales, const QList<int> &ids, bool exclusion)
{
    // A null customer reads as 0, which the tests below treat as no customer.
    const int badgeCustomer = sales.value(QStringLiteral("CLIENTEBADGE")).toInt();
    const int voucherCustomer = sales.value(QStringLiteral("CLIENTEBUONO")).toInt();
    const double badgeAmount = sales.value(QStringLiteral("IMPBADGE")).toDouble();
    const double voucherAmount = sales.value(QStringLiteral("IMPBUONO")).toDouble();
    const bool badgeOpen = sales.value(QStringLiteral("NR_FATTURABADGE")).isNull();
    const bool voucherOpen = sales.value(QStringLiteral("NR_FATTURABUONO")).isNull();

    std::optional<Part> badge, voucher;
    if (badgeCustomer != 0 && badgeAmount != 0 && badgeOpen
        && IdListSelects(ids, exclusion, badgeCustomer))
        badge = Part {true, badgeAmount};
    if (voucherCustomer != 0 && voucherAmount != 0 && voucherOpen
        && IdListSelects(ids, exclusion, voucherCustomer))
        voucher = Part {false, voucherAmount};
    QList<QPair<int, QList<Part>>> passes;
    // Badge 5.00 of customer 7 and voucher 8.00 of customer 9 give two passes, one each. If both
    // belong to customer 7 there is one pass with two parts, so the sale gets a single mark
    // covering both fields.
    if (badge && voucher && badgeCustomer == voucherCustomer) {
        passes.append({badgeCustomer, {*badge, *voucher}});
    } else {
        if (badge)
            passes.append({badgeCustomer, {*badge}});
        if (voucher)
            passes.append({voucherCustomer, {*voucher}});
    }
    return passes;
}

} // namespace

// What the run wrote so far, kept here and written in a few statements: the invoice of
// each party, the last line of each invoice, the headers' amounts, the lines, and the
// sales to mark per invoice (badge part, voucher part or both).
struct TDmElaboraFatture::InvoiceRun {
    // Both arguments are kept as references and must outlive the run; in walk they do.
    InvoiceRun(const ElaboraFattureParams &p, Table &n)
        : params(p)
        , numerator(n)
    {
    }
    const ElaboraFattureParams &params;
    Table &numerator;
    int year = 0;
    QList<int> ids;
    QHash<int, Customer> affiliated;
    InvoiceNumberTrack track;
    // Customer to invoice number, so that a customer met again later in the sales continues the
    // same invoice.
    QHash<int, int> invoiceOf;
    QHash<int, int> lastLine;
    // Keyed by invoice number, so walk writes the headers in ascending order; the double is the
    // amount gathered so far.
    QMap<int, QPair<InvoiceHeader, double>> headers;
    QList<InvoiceLine> lines;
    // Sales that need the same UPDATE share a key, which lets markSales handle many of them in one
    // statement.
    QMap<SaleMark, QVariantList> marks;
    // A set of sale keys, so a sale whose badge and voucher customers are both unaffiliated counts
    // once.
    QSet<QPair<int, int>> notAffiliated;

    void addSale(Database &db, Query &sales);
    void addParty(Query &sales, int party, const QList<Part> &parts, const Customer &customer);
};

void TDmElaboraFatture::InvoiceRun::addSale(Database &db, Query &sales)
{
    const int progressivo = sales.value(QStringLiteral("PROGRESSIVO")).toInt();
    const int frazionamento = sales.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    for (const auto &[party, parts] : partsToInvoice(sales, ids, params.exclusion)) {
        const auto customer = affiliated.find(party);
        // Only this part is passed over: the other part of the sale may belong to an affiliated
        // customer and still be invoiced, so a sale counted here can be partly on an invoice.
        if (customer == affiliated.end()) {
            notAffiliated.insert({progressivo, frazionamento});
            continue;
        }
        // customer points into the hash, so the code found is kept for all later sales of that
        // customer. The flag is cleared even when the articles give no code; the customer's own
        // code then stays, and one invoice never mixes codes.
        if (customer->vatOfTheSale) {
            if (const double vat = SaleVatCode(db, progressivo, frazionamento))
                customer->vat = vat;
            customer->vatOfTheSale = false;
        }
        addParty(sales, party, parts, *customer);
    }
}

// The sale's parts of one party: onto the party's invoice of the run, one line a part.
void TDmElaboraFatture::InvoiceRun::addParty(
    Query &sales, int party, const QList<Part> &parts, const Customer &customer)
{
    const int progressivo = sales.value(QStringLiteral("PROGRESSIVO")).toInt();
    const int frazionamento = sales.value(QStringLiteral("FRAZIONAMENTO")).toInt();
    // If customer 7 has 101 and customer 9 then gets 102, a later sale of 7 finds 101 in invoiceOf
    // and passes it to startParty; a customer not seen before passes 0.
    if (party != track.lastParty()) {
        // The run deleted every provisional invoice first: those of the party are
        // its own.
        track.startParty(numerator, party, invoiceOf.value(party, 0));
        invoiceOf.insert(party, track.number());
    }
    const int number = track.number();
    // VAT code and discount are copied when the invoice first appears. addSale has settled the
    // code by then, so header and lines agree.
    auto header = headers.find(number);
    if (header == headers.end()) {
        InvoiceHeader h;
        h.year = year;
        h.number = number;
        h.party = party;
        h.date = params.invoiceDate;
        h.vatCode = customer.vat;
        h.discount = customer.discount;
        h.mode = ProvisionalRun;
        h.kind = InvoiceKind::VouchersAndBadges;
        header = headers.insert(number, {h, 0.0});
    }
    double amount = 0;
    for (const Part &part : parts)
        amount += part.amount;
    // The parts are added first and rounded once: a badge of 5.00 and a voucher of 8.00 raise the
    // header by 13.00.
    header->second += RoundToCents(amount);

    // Bit 1 stands for the badge part and bit 2 for the voucher part, so a sale with both gets 3.
    // markSales reads the same bits.
    int mark = 0;
    // A reference into the hash, so each increment is remembered for the next sale of this
    // invoice.
    int &line = lastLine[number];
    for (const Part &part : parts) {
        InvoiceLine l;
        l.year = year;
        l.number = number;
        l.line = ++line;
        l.party = party;
        l.date = params.invoiceDate;
        l.receipt = sales.value(QStringLiteral("NUMERORICEVUTA"));
        l.receiptDate = sales.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime().date();
        l.amount = part.amount;
        l.vatCode = customer.vat;
        l.badge = sales.value(QStringLiteral("NUMEROBADGE"));
        // The sale number is also what tells a detail line from a summary line: SumInvoiceLines
        // reads only lines that have one.
        l.sale = progressivo;
        // One sale, one meal: the summary lines count the sales they sum.
        l.quantity = 1;
        lines.append(l);
        mark |= part.badge ? 1 : 2;
    }
    // The fraction is part of the key because each UPDATE fixes one FRAZIONAMENTO and lists only
    // sale numbers.
    marks[{number, mark, frazionamento}] << progressivo;
}

void TDmElaboraFatture::walk(const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    Database &db = *m_db;
    Database &invoices = invoiceDb();
    ui.status(QStringLiteral("Elaborazione in corso..."));
    const Parameters settings = readParameters();
    Table numerator(&invoices, QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // The last row is read below for the starting number and the year, so one must exist first.
    EnsureNumeratorRow(numerator);
    // Forcing the numerator leaves its own number in charge even under unified numbering; the free
    // numbers below follow the same test.
    if (settings.unifiedNumbering && !params.forceNumerator)
        AlignNumeratorWithSaleInvoices(numerator, db);
    // Read again because the steps above may have changed the table; the last definitive number
    // has to be the one after alignment.
    numerator.refresh();
    numerator.last();
    const int lastDefinitive = numerator.value(QStringLiteral("ID")).toInt();
    InvoiceRun run(params, numerator);
    // The invoice year comes from the numerator's last row, not from the invoice date.
    run.year = numerator.value(QStringLiteral("ANNO")).toInt();
    // With one numbering the numbers a run thrown away gave back come first.
    const QList<int> freeNumbers = settings.unifiedNumbering && !params.forceNumerator
        ? InvoiceCounter::FreeInvoiceNumbers(db, invoices, run.year)
        : QList<int>();
    run.affiliated = readAffiliated(db, settings.rapportoConvenzionato);

    ui.status(QStringLiteral("Elaborazione dati in corso..."));
    run.ids = ParseIdList(params.customers);
    Query sales(&db);
    openSalesToInvoice(sales, params, run.ids);
    const int total = sales.recordCount();
    // Has to come before the first sale, since addParty takes numbers from the track.
    run.track.setFreeNumbers(freeNumbers);
    int done = 0;
    ui.progress(0, total);
    for (sales.first(); !sales.eof(); sales.next()) {
        run.addSale(db, sales);
        ui.progress(++done, total);
    }

    // Nothing is written to the invoice tables while the sales are being read. Each invoice
    // reaches this call once with its whole amount, instead of once per sale.
    for (const auto &[header, amount] : std::as_const(run.headers))
        AddToInvoiceHeader(invoices, header, amount);
    InsertInvoiceLines(invoices, run.lines);
    markSales(run.marks);
    m_leftOut = int(run.notAffiliated.size());
    // A highest number of 0 means that no invoice was made, so the numerator stays as it was and
    // there is nothing to sum.
    if (run.track.highestNumber() > 0) {
        SetLastRowField(numerator, QStringLiteral("IDPROVVISORIO"), run.track.highestNumber());
        // A reused free number can lie below the last definitive one. With 120 as last definitive
        // and 117 and 121 used by the run, the range is 117 to 121, and the state, date and kind
        // filters in SumInvoiceLines narrow it to the matching invoices.
        SumInvoiceLines(std::min(lastDefinitive + 1, run.track.lowestNumber()),
            run.track.highestNumber(), params.invoiceDate, params.summingMode);
    }
}
void TDmElaboraFatture::markSales(const QMap<SaleMark, QVariantList> &marks)
{
    // 200 sales a statement, found by their key.
    constexpr qsizetype salesPerStatement = 200;
    // Values are bound by position, so they must follow the text: one invoice number per SET
    // field, then the fraction, then the sale numbers.
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        const SaleMark &mark = it.key();
        QStringList set;
        // Only the provisional fields are set. The final ones stay null, so the sales still count
        // as open to SomethingLeft and to the next run's query.
        if (mark.parts & 1)
            set << QStringLiteral("NR_FATTURABADGEPRO = ?");
        if (mark.parts & 2)
            set << QStringLiteral("NR_FATTURABUONOPRO = ?");
        const QVariantList &sales = it.value();
        // 450 sales go out as 200, 200 and 50. The fixed size keeps the statement text equal for
        // full batches with the same fields, which lets the cached statement be used again.
        for (qsizetype from = 0; from < sales.size(); from += salesPerStatement) {
            const qsizetype n = std::min(salesPerStatement, sales.size() - from);
            QVariantList values;
            for (qsizetype i = 0; i < set.size(); ++i)
                values << mark.number;
            values << mark.frazionamento;
            values += sales.mid(from, n);
            const QStringList placeholders(n, QStringLiteral("?"));
            m_db->execPositionalCached(
                m_db->translate(QStringLiteral("UPDATE Venditat SET %1 WHERE FRAZIONAMENTO = ? "
                                               "AND PROGRESSIVO IN (%2)")
                                    .arg(set.join(QStringLiteral(", ")),
                                        placeholders.join(QStringLiteral(", ")))),
                values);
        }
    }
}

namespace {

// The summary lines of one invoice's lines, in the mode's groups: a badge's lines without
// a receipt always; 1: each receipt's lines; 2: each badge's lines with a receipt.
QList<InvoiceLine> summaryLines(Query &lines, int year, int number, int mode)
{
    QList<InvoiceLine> summaries;
    // Holds positions in summaries rather than pointers, which a growing list could make invalid.
    QHash<QString, qsizetype> groupOf;
    for (lines.first(); !lines.eof(); lines.next()) {
        const int receipt = lines.value(QStringLiteral("NR_RICEVUTA")).toInt();
        const int badge = lines.value(QStringLiteral("CODICEBADGE")).toInt();
        QString key;
        // In mode 2, badge 5 without a receipt gives "badge:5", badge 5 with receipt 812 gives
        // "ricevute badge:5", and receipt 812 without a badge is left out. In mode 1 receipt 812
        // gives "ricevuta:812" whatever its badge. The prefixes keep equal numbers of different
        // groups apart.
        if (receipt == 0 && badge != 0)
            key = QStringLiteral("badge:%1").arg(badge);
        else if (mode == 1 && receipt != 0)
            key = QStringLiteral("ricevuta:%1").arg(receipt);
        else if (mode == 2 && receipt != 0 && badge != 0)
            key = QStringLiteral("ricevute badge:%1").arg(badge);
        else
            continue;
        const QVariant quantity = lines.value(QStringLiteral("QUANTITA"));
        const double amount = lines.value(QStringLiteral("IMPORTO")).toDouble();
        const auto found = groupOf.constFind(key);
        if (found != groupOf.cend()) {
            InvoiceLine &s = summaries[*found];
            s.amount += amount;
            // A null quantity adds nothing, and a group whose first line had none starts from 0 at
            // the first real one.
            if (!quantity.isNull())
                s.quantity = s.quantity.toInt() + quantity.toInt();
            // A receipt's summary ends up with the badge of the last of its lines read, so the
            // query's order decides which one it is.
            if (key.startsWith(QLatin1String("ricevuta:")))
                s.badge = lines.value(QStringLiteral("CODICEBADGE"));
            continue;
        }
        // The first line of a group supplies customer, date and VAT code. The sale number is left
        // empty on purpose: it keeps the summary from being taken for a detail line.
        InvoiceLine s;
        s.year = year;
        s.number = number;
        s.party = lines.value(QStringLiteral("CLIENTE")).toInt();
        s.date = lines.value(QStringLiteral("DATAOPERAZIONE")).toDate();
        s.receipt = lines.value(QStringLiteral("NR_RICEVUTA"));
        s.faceValue = lines.value(QStringLiteral("NR_RICEVUTAEURO"));
        s.badge = lines.value(QStringLiteral("CODICEBADGE"));
        s.quantity = quantity;
        s.amount = amount;
        s.vatCode = lines.value(QStringLiteral("IVA")).toDouble();
        s.amountEuro = lines.value(QStringLiteral("IMPORTOEURO"));
        if (key.startsWith(QLatin1String("ricevuta:"))) {
            s.receiptDate = lines.value(QStringLiteral("DATARICEVUTA"));
        } else {
            // A badge group has no receipt date of its own. Its receipt number is replaced only if
            // the group is made of lines with receipts; otherwise the empty or zero number stays.
            s.receiptDate = kSummaryDate;
            if (receipt != 0)
                s.receipt = kSummaryReceipt;
        }
        // The size before the append is the index the new summary is about to get, so these two
        // lines must keep their order.
        groupOf.insert(key, summaries.size());
        summaries.append(s);
    }
    return summaries;
}

} // namespace

void TDmElaboraFatture::SumInvoiceLines(int from, int to, const QDate &invoiceDate, int mode)
{
    Database &db = invoiceDb();
    Query headers(&db);
    headers.setSql(QStringLiteral("SELECT ANNO, NUMEROFATTURA, FT_TIPOSTAMPA FROM M_FatturaT "
                                  "WHERE FT_STAMPA = 'N' AND DATAOPERAZIONE = :DATA AND "
                                  "NUMEROFATTURA BETWEEN :DA AND :A ORDER BY ANNO, NUMEROFATTURA"));
    headers.setParam(QStringLiteral("DATA"), invoiceDate);
    headers.setParam(QStringLiteral("DA"), from);
    headers.setParam(QStringLiteral("A"), to);
    headers.open();
    for (headers.first(); !headers.eof(); headers.next()) {
        // The number range can also hold unprinted invoices of another kind with the same date;
        // they are passed over.
        if (headers.value(QStringLiteral("FT_TIPOSTAMPA")).toString()
            != InvoiceKind::VouchersAndBadges)
            continue;
        const int year = headers.value(QStringLiteral("ANNO")).toInt();
        const int number = headers.value(QStringLiteral("NUMEROFATTURA")).toInt();
        Query lines(&db);
        // The order sets both the sequence of the summary lines, highest receipt first, and the
        // badge that a receipt's summary keeps.
        lines.setSql(QStringLiteral(
            "SELECT NR_RIGA, CLIENTE, DATAOPERAZIONE, NR_RICEVUTA, NR_RICEVUTAEURO, CODICEBADGE, "
            "QUANTITA, IMPORTO, IVA, IMPORTOEURO, DATARICEVUTA FROM M_FatturaD "
            "WHERE ANNO = :ANNO AND NUMEROFATTURA = :NUMERO AND NUMEROPERAZIONE IS NOT NULL "
            "ORDER BY NR_RICEVUTA DESC, CODICEBADGE, DATARICEVUTA"));
        lines.setParam(QStringLiteral("ANNO"), year);
        lines.setParam(QStringLiteral("NUMERO"), number);
        lines.open();

        // All groups are complete before the first insert, so the new rows cannot mix with the
        // lines being read.
        QList<InvoiceLine> summaries = summaryLines(lines, year, number, mode);
        int next = LastInvoiceLine(db, year, number);
        for (InvoiceLine &s : summaries) {
            s.line = ++next;
            InsertInvoiceLine(db, s);
        }
    }
}

void TDmElaboraFatture::MakeDefinitive(TElaboraFattureUi &ui)
{
    // Works on the run already written, so the control is built without parameters and has no walk
    // step.
    control().MakeDefinitive(ui);
}
