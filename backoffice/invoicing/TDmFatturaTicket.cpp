/*
 * Makes the provisional meal-ticket invoices from deposits and then from either till sales or
 * ticket activities, and marks each source row with the invoice number it went into. Start, Run
 * and MakeDefinitive all go through a ProvisionalRunControl built by control(), which calls back
 * into walk() for the invoicing itself. A walk sets up the numerator and the run state, and its
 * passes share m_state, m_run and m_current, the number of the latest invoice. Invoices are
 * written through m_db, while sales are read and marked through m_sales; the two may be the same
 * database.
 */
#include "TDmFatturaTicket.h"

#include "Database.h"
#include "DbError.h"
#include "InvoiceCounter.h"
#include "InvoiceKeys.h"
#include "InvoiceNumbering.h"
#include "InvoiceWriters.h"
#include "Query.h"
#include "TDmCaricaTicket.h"
#include "Table.h"
#include "Transaction.h"

#include <QSqlQuery>

namespace {

// Builds the column name of one numbered slot: n("NR_FATTURATICKET", 2, "PRO") gives
// NR_FATTURATICKET2PRO. The names go straight to field lookups and to the marking calls, so base
// and suffix must match the table's columns exactly.
QString n(const char *base, int kind, const char *suffix = "")
{
    return QString::fromLatin1(base) + QString::number(kind) + QString::fromLatin1(suffix);
}

// The ticket kinds not yet invoiced, and the companies chosen, of a deposit or sale.
QString kindConditions(const QList<int> &ids, bool exclusion)
{
    // The text starts with AND, so the caller's SQL must already hold a WHERE condition. A slot
    // counts as open while its definitive number is NULL; the provisional PRO column is not looked
    // at, so a row marked by a provisional run still qualifies.
    QString sql = QStringLiteral(" AND ((DITTATICKET1 <> 0 AND NR_FATTURATICKET1 IS NULL)"
                                 " OR (DITTATICKET2 <> 0 AND NR_FATTURATICKET2 IS NULL)"
                                 " OR (DITTATICKET3 <> 0 AND NR_FATTURATICKET3 IS NULL)"
                                 " OR (DITTATICKET4 <> 0 AND NR_FATTURATICKET4 IS NULL))"
                                 " AND IMPTICKET <> 0 AND IMPTICKET IS NOT NULL");
    // An empty list adds no company filter, whatever the exclusion flag says. The condition is
    // glued directly to each column name, and the single arg() fills all four %1 markers.
    if (!ids.isEmpty()) {
        const QString cond = IdListCondition(ids, exclusion);
        sql += QStringLiteral(" AND (DITTATICKET1%1 OR DITTATICKET2%1 OR DITTATICKET3%1 OR "
                              "DITTATICKET4%1)")
                   .arg(cond);
    }
    return sql;
}

// Whether any definitive invoice of the kind exists.
bool anyDefinitiveOf(Database &db, const QString &kind)
{
    // Looks at every date and company, so it tells "never invoiced" apart from "all invoiced" when
    // Start picks its refusal text.
    QSqlQuery q = db.exec(QStringLiteral("SELECT COUNT(*) AS N FROM M_FatturaT WHERE "
                                         "FTTIPOELABORAZIONE = 'D' AND FT_TIPOSTAMPA = :KIND"),
        {{QStringLiteral("KIND"), kind}});
    return q.next() && q.value(QStringLiteral("N")).toInt() > 0;
}

// Exclusive upper bound for date-time columns: for 31 January it gives 1 February 00:00, and "<
// :FINO" then takes in a row of 31 January 23:59. Comparing with the date itself would lose
// everything after its midnight.
QDateTime dayAfter(const QDate &d)
{
    return QDateTime(d.addDays(1), QTime(0, 0));
}

} // namespace

// Without a separate sales database the invoice database serves for both. The pointers are kept,
// not owned, so both databases must outlive this object.
TDmFatturaTicket::TDmFatturaTicket(Database *db, QString dbName, Database *sales)
    : m_db(db)
    , m_sales(sales ? sales : db)
    , m_dbName(std::move(dbName))
{
    if (!m_db)
        throw DbError(QStringLiteral("TDmFatturaTicket: nessun database"));
}

bool TDmFatturaTicket::UnifiedNumbering() const
{
    // The leading :: is needed because the member of the same name hides the free function. The
    // setting is read from the sales database, not from the invoice one.
    return ::UnifiedNumbering(*m_sales);
}

QString TDmFatturaTicket::CompanyDescription(const QString &code) const
{
    bool ok = false;
    const int id = code.trimmed().toInt(&ok);
    // Text that is not a number, zero and negative codes all give the placeholder without touching
    // the database; an unknown id gives the same placeholder below.
    if (!ok || id <= 0)
        return QStringLiteral("....");
    const std::optional<QString> name = TDmCaricaTicket::companyName(*m_sales, id);
    return name ? name->toLower() : QStringLiteral("....");
}

bool TDmFatturaTicket::depositsLeft(const ElaboraFattureParams &params) const
{
    const QList<int> ids = ParseIdList(params.customers);
    QSqlQuery q = m_db->exec(QStringLiteral("SELECT IDCLIENTE FROM Versamenti WHERE "
                                            "DATAORAINSERIMENTO < :FINO")
            + kindConditions(ids, params.exclusion) + QStringLiteral(" LIMIT 1"),
        {{QStringLiteral("FINO"), dayAfter(params.movementsDate)}});
    return q.next();
}

TDmFatturaTicket::Outcome TDmFatturaTicket::Start(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    CheckInvoiceRunDates(params);
    // A step left half done by a kill is finished or undone before anything is counted.
    FinishHalfDoneStep(dbs());
    // The source checked must match the one walk() will invoice: ticket activities on the invoice
    // database, or till sales on the main one. Deposits are checked apart because both setups
    // invoice them.
    const bool nothingLeft = m_dbName.compare(QStringLiteral("CUVORO"), Qt::CaseInsensitive) != 0
        ? NoActivityTicketsLeft(*m_db, params.movementsDate)
        : NoSaleTicketsLeft(*m_sales, params.movementsDate);
    // Open deposits alone are enough to let the run go on, even when the other source is exhausted
    // or definitive invoices already exist for the invoice date. The refusal below therefore needs
    // noDeposits in every case.
    const bool noDeposits = !depositsLeft(params);
    if ((CountDefinitiveInvoices(*m_db, InvoiceKind::MealTickets, params.customers,
             params.exclusion, params.invoiceDate)
                != 0
            || nothingLeft)
        && noDeposits) {
        if (nothingLeft && !anyDefinitiveOf(*m_db, InvoiceKind::MealTickets))
            // Nothing was ever invoiced: "all definitive" would not be true.
            throw EDataFatture(
                QStringLiteral("Nessun ticket da fatturare fino al %1")
                    .arg(params.movementsDate.toString(QStringLiteral("dd/MM/yyyy"))));
        throw EDataFatture(nothingLeft ? "Tutte le fatture sono definitive"
                                       : "Tutte le fatture dei versamenti ticket sono definitive");
    }

    return control(&params).Start(ui);
}

QString TDmFatturaTicket::leftOutText(const ElaboraFattureParams &params) const
{
    // The activities edition invoices the ticket activities only: the tickets the tills
    // took stay on their sales.
    if (!Zarp())
        return {};
    QSqlQuery q = m_sales->exec(
        QStringLiteral("SELECT COUNT(*) AS N FROM Venditat WHERE ((NUMERORICEVUTA <> 0) OR "
                       "(TIPODOCUMENTO = 'SC')) AND ((DITTATICKET1 <> 0 AND NR_FATTURATICKET1 IS "
                       "NULL) OR (DITTATICKET2 <> 0 AND NR_FATTURATICKET2 IS NULL) OR "
                       "(DITTATICKET3 <> 0 AND NR_FATTURATICKET3 IS NULL) OR (DITTATICKET4 <> 0 "
                       "AND NR_FATTURATICKET4 IS NULL)) AND IMPTICKET <> 0 AND "
                       "DATAEMISSIONEDOC < :FINO"),
        {{QStringLiteral("FINO"), dayAfter(params.movementsDate)}});
    // Counts sales, not tickets: a sale with two open slots adds one. The company choice is not
    // applied, so the figure covers all companies. This local hides the helper n() for the rest of
    // the function.
    const int n = q.next() ? q.value(QStringLiteral("N")).toInt() : 0;
    if (n == 0)
        return {};
    return QStringLiteral("Vendite del periodo lasciate fuori: %1 (ticket presi in cassa: con "
                          "DBName ZARP si fatturano i ticket delle attività)")
        .arg(n);
}

// Packs this class's own steps into the generic run control. The lambdas hold `this` and the raw
// params pointer, so the returned control must not outlive either; Start and Run use it within a
// single expression. Without params there is no walk and no left-out text, which is how
// MakeDefinitive calls it.
ProvisionalRunControl TDmFatturaTicket::control(const ElaboraFattureParams *params)
{
    ProvisionalRunControl::Steps steps;
    steps.kind = InvoiceKind::MealTickets;
    steps.className = QStringLiteral("TDmFatturaTicket");
    steps.otherKindOpenText
        = QStringLiteral("Impossibile proseguire\n\rOccorre chiudere la fatturazione provvisoria")
        + (Zarp() ? QStringLiteral(" convenzioni") : QStringLiteral(" buoni/badge"));
    if (params)
        steps.walk = [this, params](TElaboraFattureUi &ui) { walk(*params, ui); };
    // The agreement totals are cleared only when no provisional meal-ticket invoice exists at the
    // moment this step runs, so they stay as long as an open run may still rely on them.
    steps.deleteExtra = [this] {
        if (Zarp() && !HasProvisionalInvoicesOfKind(*m_db, InvoiceKind::MealTickets))
            ClearAgreementInvoiceTotals(*m_db);
    };
    steps.activities = Zarp();
    if (params)
        steps.leftOut = [this, params] { return leftOutText(*params); };
    steps.aboutToCommit = m_aboutToCommit;
    return ProvisionalRunControl(dbs(), std::move(steps));
}

void TDmFatturaTicket::Run(
    const ElaboraFattureParams &params, TElaboraFattureUi &ui, bool deleteOpenRunFirst)
{
    // Does none of Start's checks on dates or on what is left to invoice; the caller must have
    // made them.
    control(&params).Run(ui, deleteOpenRunFirst);
}

void TDmFatturaTicket::walk(const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    ui.status(QStringLiteral("Elaborazione in corso..."));
    // State left by an earlier walk on the same object must go first, or its last company and
    // number would carry over into this one.
    ResetTicketLineState(m_state);
    m_current = 0;
    Table numerator(m_db, QStringLiteral("T_numfatture"));
    OpenNumerator(numerator);
    // The row must exist before last() is called, because the year of the whole run is read from
    // that row.
    EnsureNumeratorRow(numerator);
    numerator.last();
    // Both pointers refer to the local table, so they are valid only during this walk. endPass()
    // writes through m_numerator and must be called before they are reset below.
    m_numerator = &numerator;
    m_run = TicketInvoiceRun {};
    m_run.numerator = &numerator;
    m_run.salesDb = m_sales;
    m_run.year = numerator.value(QStringLiteral("ANNO")).toInt();
    m_run.invoiceDate = params.invoiceDate;
    // Forcing the numerator switches the alignment off even under unified numbering, and then no
    // freed numbers are collected either.
    m_run.align = UnifiedNumbering() && !params.forceNumerator;
    // With one numbering the numbers a run thrown away gave back come first.
    if (m_run.align)
        m_run.freeNumbers = InvoiceCounter::FreeInvoiceNumbers(*m_sales, *m_db, m_run.year);

    // Deposits come first in both setups, so they take the earlier provisional numbers.
    pass(Source::Deposits, params, ui);
    if (Zarp()) {
        SetTicketsInvoicedUntil(*m_db, params.movementsDate);
        ClearTicketInvoiceTotals(*m_db);
        // addActivityTurnover() adds to the register rows it finds, so rows of a previous run left
        // here would be counted twice. The emptying must come before activitiesPass().
        m_db->exec(QStringLiteral("DELETE FROM M_TicketRegistro"));
        activitiesPass(params, ui);
    } else {
        pass(Source::Sales, params, ui);
    }
    m_numerator = nullptr;
    m_run.numerator = nullptr;
}

// Closes a pass that read at least one row: stores the last number used in the numerator and
// forgets the last company, so the next pass does not carry on from it. Needs m_numerator set by
// walk().
void TDmFatturaTicket::endPass()
{
    // Year comes before number in the ordering, so invoice 3 of a new year wins over 900 of the
    // year before. With no invoice at all, the numerator and m_current stay as they are.
    QSqlQuery last = m_db->exec(QStringLiteral(
        "SELECT NUMEROFATTURA FROM M_FatturaT ORDER BY ANNO DESC, NUMEROFATTURA DESC LIMIT 1"));
    if (last.next()) {
        m_current = last.value(QStringLiteral("NUMEROFATTURA")).toInt();
        SetLastRowField(*m_numerator, QStringLiteral("IDPROVVISORIO"), m_current);
    }
    m_state.lastCompany = 0;
    m_state.lastHandled = 0;
    m_state.continued = 0;
}

// Invoices one source row by row in date order. Each open ticket slot goes through amount, line
// and mark, in that order, because the amount step returns the invoice number that the mark
// stores.
void TDmFatturaTicket::pass(
    Source source, const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    const bool deposits = source == Source::Deposits;
    ui.status(deposits ? QStringLiteral("Elaborazione ticket versamenti in corso...")
                       : QStringLiteral("Elaborazione ticket vendite in corso..."));
    const QList<int> ids = ParseIdList(params.customers);
    // Deposits are kept with the invoices, the sales on the main database.
    Query q(deposits ? m_db : m_sales);
    q.setSql(deposits ? QStringLiteral("SELECT * FROM Versamenti WHERE DATAORAINSERIMENTO < :FINO")
                + kindConditions(ids, params.exclusion)
                + QStringLiteral(" ORDER BY DATAORAINSERIMENTO")
                      : QStringLiteral("SELECT * FROM Venditat WHERE ((NUMERORICEVUTA <> 0) OR "
                                       "(TIPODOCUMENTO = 'SC')) AND DATAEMISSIONEDOC < :FINO")
                + kindConditions(ids, params.exclusion)
                + QStringLiteral(" ORDER BY DATAEMISSIONEDOC"));
    q.setParam(QStringLiteral("FINO"), dayAfter(params.movementsDate));
    q.open();
    int done = 0;
    const int total = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        for (int k = 1; k <= 4; ++k) {
            // The SQL only promises that some slot is open and some slot has a chosen company, not
            // that they are the same one. With company 7 chosen, a row with slot 1 open for
            // company 5 and slot 2 of company 7 already invoiced is read, yet yields nothing here.
            const int company = q.value(n("DITTATICKET", k)).toInt();
            if (company == 0 || !IdListSelects(ids, params.exclusion, company)
                || !q.value(n("NR_FATTURATICKET", k)).isNull())
                continue;
            const double faceValue = q.value(n("TICKETIMPUNITARIO", k)).toDouble();
            const int count = q.value(n("NUMEROTICKET", k)).toInt();
            m_current = AddTicketInvoiceAmount(m_state, *m_db, m_run, faceValue, count, company);
            if (deposits) {
                AddTicketInvoiceLine(m_state, *m_db, m_run, faceValue, count, company);
                // Only the provisional column is written. The definitive one stays NULL, so the
                // deposit still counts as not invoiced until the definitive step.
                MarkDepositInvoice(*m_db, q.value(QStringLiteral("IDCLIENTE")).toInt(),
                    q.value(QStringLiteral("DATAORAINSERIMENTO")).toDateTime(),
                    n("NR_FATTURATICKET", k, "PRO"), m_current);
            } else {
                // Unlike a deposit, a sale passes its own number and document date on to the
                // invoice line.
                AddTicketInvoiceLine(m_state, *m_db, m_run, faceValue, count, company,
                    q.value(QStringLiteral("PROGRESSIVO")),
                    q.value(QStringLiteral("DATAEMISSIONEDOC")));
                // The mark goes to the sales database, while amount and line went to the invoice
                // one. FRAZIONAMENTO is passed with PROGRESSIVO to identify the sale.
                MarkSaleInvoice(*m_sales, q.value(QStringLiteral("PROGRESSIVO")).toInt(),
                    q.value(QStringLiteral("FRAZIONAMENTO")).toInt(),
                    n("NR_FATTURATICKET", k, "PRO"), m_current);
            }
        }
        ui.progress(++done, total);
    }
    // The test is on rows read, not on slots invoiced; an empty source leaves the numerator and
    // state untouched.
    if (total > 0)
        endPass();
}

void TDmFatturaTicket::activitiesPass(const ElaboraFattureParams &params, TElaboraFattureUi &ui)
{
    ui.status(QStringLiteral("Elaborazione ticket attività in corso..."));
    const QList<int> ids = ParseIdList(params.customers);
    const QDate d = params.movementsDate;
    Query q(m_db);
    // The date is stored in three columns, hence the three-way comparison: for 15 March 2024 it
    // takes all of 2023 and before, January and February 2024, and March up to the 15th.
    q.setSql(QStringLiteral("SELECT * FROM ATTTICKET WHERE NR_FATTURADITTE IS NULL AND "
                            "(ANNO < :Y OR (ANNO = :Y AND MESE < :M) OR "
                            "(ANNO = :Y AND MESE = :M AND GIORNO <= :D))")
        + (ids.isEmpty()
                ? QString()
                : QStringLiteral(" AND DITTATICKET") + IdListCondition(ids, params.exclusion))
        + QStringLiteral(" ORDER BY ANNO, MESE, GIORNO"));
    q.setParam(QStringLiteral("Y"), d.year());
    q.setParam(QStringLiteral("M"), d.month());
    q.setParam(QStringLiteral("D"), d.day());
    q.open();
    int done = 0;
    const int total = q.recordCount();
    for (q.first(); !q.eof(); q.next()) {
        TicketActivityKey key;
        key.anno = q.value(QStringLiteral("ANNO")).toInt();
        key.mese = q.value(QStringLiteral("MESE")).toInt();
        key.giorno = q.value(QStringLiteral("GIORNO")).toInt();
        key.locale = q.value(QStringLiteral("LOCALE")).toInt();
        key.centroDiCosto = q.value(QStringLiteral("CENTRODICOSTO")).toInt();
        key.cassa = q.value(QStringLiteral("CASSA")).toInt();
        key.ditta = q.value(QStringLiteral("DITTATICKET")).toInt();
        const double gross = q.value(QStringLiteral("IMPTICKETTOT")).toDouble();
        // Same order as in pass(): the amount step supplies the number that is then marked. An
        // activity has one company, so a single mark column serves all its face values, and each
        // call writes it again.
        const auto invoice = [&](double faceValue, int count) {
            m_current = AddTicketInvoiceAmount(m_state, *m_db, m_run, faceValue, count, key.ditta);
            AddTicketInvoiceLine(m_state, *m_db, m_run, faceValue, count, key.ditta);
            MarkTicketActivityInvoice(
                *m_db, key, QStringLiteral("NR_FATTURADITTEPROVV"), m_current);
        };
        bool anyKind = false;
        for (int k = 1; k <= 10; ++k) {
            const double faceValue = q.value(n("IMPTICKET", k)).toDouble();
            if (faceValue == 0)
                continue;
            anyKind = true;
            invoice(faceValue, q.value(n("NUMTICKET", k)).toInt());
        }
        // An activity with a total but no face values is invoiced as one ticket worth the total: a
        // gross of 250 becomes 1 x 250. When any face value is present the total is not invoiced,
        // or the amount would count twice.
        if (!anyKind && gross != 0)
            invoice(gross, 1);

        // Must follow the invoicing, because a new register row stores m_current as its invoice
        // number.
        addActivityTurnover(key, gross);
        ui.progress(++done, total);
    }
    if (total > 0)
        endPass();
}

// The cost centre's ticket turnover and the VAT register of the till, of one activity row
// of gross amount `gross`.
void TDmFatturaTicket::addActivityTurnover(const TicketActivityKey &key, double gross)
{
    const double s = GetDiscountOf(*m_db, QStringLiteral("Tab_tick"), key.ditta);
    const double r
        = GetVatRate(*m_db, int(GetVatCodeOf(*m_db, QStringLiteral("Tab_tick"), key.ditta)));
    // Turnover uses the net with gross and discount each rounded, VAT starts from the unrounded
    // net. Gross 10.05 at 5% discount: 10.05 - 0.50 = 9.55 for turnover, 9.5475 for VAT.
    const double net = RoundToCents(gross) - RoundToCents(gross * s * 0.01);
    const double netExact = gross - gross * s * 0.01;
    QSqlQuery cdc = m_db->exec(
        QStringLiteral("SELECT IM_FATTURATICKET, IM_IVAFATTTICKET FROM Tab_cdc WHERE ID = :ID"),
        {{QStringLiteral("ID"), key.centroDiCosto}});
    // A cost centre without a row is skipped; the VAT register below is still updated.
    if (cdc.next()) {
        const double turnover
            = RoundToCents(cdc.value(QStringLiteral("IM_FATTURATICKET")).toDouble()) + net;
        // The net includes VAT, so the tax is taken out of it with r / (r + 100). For 9.5475 at
        // 4%: 38.19 / 104 = 0.367, and with 1.00 already stored the new total is 1.37.
        const double vat = RoundToCents(RoundToCents(netExact * r) / (r + 100)
            + RoundToCents(cdc.value(QStringLiteral("IM_IVAFATTTICKET")).toDouble()));
        m_db->exec(QStringLiteral("UPDATE Tab_cdc SET IM_FATTURATICKET = :T, "
                                  "IM_IVAFATTTICKET = :V WHERE ID = :ID"),
            {{QStringLiteral("T"), turnover}, {QStringLiteral("V"), vat},
                {QStringLiteral("ID"), key.centroDiCosto}});
    }
    QSqlQuery till = m_db->exec(QStringLiteral("SELECT REGISTROIVA FROM Tab_cass WHERE ID = :ID"),
        {{QStringLiteral("ID"), key.cassa}});
    // An unknown till falls under register 0 instead of stopping the run.
    const int registro = till.next() ? till.value(QStringLiteral("REGISTROIVA")).toInt() : 0;
    // Company and register together identify one M_TicketRegistro row. Each statement binds its
    // own copy of this map, extended with just the values it needs.
    const QVariantMap rk {{QStringLiteral("C"), key.ditta}, {QStringLiteral("R"), registro}};
    QSqlQuery reg = m_db->exec(QStringLiteral("SELECT IM_IMPORTO FROM M_TicketRegistro WHERE "
                                              "CLIENTE = :C AND NR_REGISTROIVA = :R"),
        rk);
    // Later activities of the same company and register only add to the amount; NR_FATTURA keeps
    // the number stored when the row was first inserted.
    if (reg.next()) {
        QVariantMap p = rk;
        p.insert(QStringLiteral("I"),
            RoundToCents(reg.value(QStringLiteral("IM_IMPORTO")).toDouble()) + net);
        m_db->exec(QStringLiteral("UPDATE M_TicketRegistro SET IM_IMPORTO = :I WHERE "
                                  "CLIENTE = :C AND NR_REGISTROIVA = :R"),
            p);
    } else {
        QVariantMap p = rk;
        p.insert(QStringLiteral("I"), net);
        p.insert(QStringLiteral("F"), m_current);
        m_db->exec(QStringLiteral("INSERT INTO M_TicketRegistro (CLIENTE, NR_REGISTROIVA, "
                                  "NR_FATTURA, FL_TIPO, IM_IMPORTO) VALUES (:C, :R, :F, 'T', "
                                  ":I)"),
            p);
    }
}

void TDmFatturaTicket::MakeDefinitive(TElaboraFattureUi &ui)
{
    // Needs no run parameters: the open provisional run is closed as it stands and nothing is
    // walked again.
    control().MakeDefinitive(ui);
}
