/*
 * Reads the customer journal of a period and prints it with a running balance. Loading sums what
 * came before the period, merges documents and payments into one list sorted by date, and then
 * carries the balance through it as credit minus debit. The report reads those rows and opening
 * figures, so loading has to come first. The date of the official print is kept apart: neither
 * loading nor printing touches it, and the caller has to record it.
 */
#include "TRpGiornale.h"

#include "CustomerMovements.h"
#include "CustomerPrintLook.h"
#include "Database.h"
#include "DbError.h"
#include "DbRow.h"
#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>

namespace F = SalesReportFormats;

TDmGiornale::TDmGiornale(Database &db)
    : m_db(db)
{
}

// Takes the row with the lowest ID, the same one RegistraStampaBollato() writes. A missing row or
// an empty date both give an invalid QDate.
QDate TDmGiornale::UltimaStampaBollato() const
{
    QSqlQuery q = m_db.exec(QStringLiteral("SELECT DT_STAMPA_BOLLATO FROM Cliente ORDER BY ID"));
    return q.next() ? q.value(QStringLiteral("DT_STAMPA_BOLLATO")).toDate() : QDate();
}

void TDmGiornale::RegistraStampaBollato(const QDate &fine)
{
    QSqlQuery first = m_db.exec(QStringLiteral("SELECT ID FROM Cliente ORDER BY ID"));
    // Without this check an empty table would go unnoticed, as there would be no ID to update and
    // the print date would be lost.
    if (!first.next())
        throw OperationError(QStringLiteral("Giornale: manca la riga dei parametri del locale"));
    // The ID limits the update to the first row; other rows of the table keep their dates.
    m_db.exec(QStringLiteral("UPDATE Cliente SET DT_STAMPA_BOLLATO = :FINE WHERE ID = :ID"),
        {{QStringLiteral("FINE"), fine},
            {QStringLiteral("ID"), first.value(QStringLiteral("ID"))}});
}

// Replaces whatever an earlier call loaded, so one object can serve several periods. Both dates
// are included in the period.
void TDmGiornale::Apri(const QDate &inizio, const QDate &fine)
{
    m_rows.clear();
    m_dare0 = m_avere0 = 0;
    const QDateTime from(inizio, QTime(0, 0));
    // The upper limit is midnight after the last day and is itself excluded. For a period ending
    // 31 March, a movement at 23:59:59 that day is taken and one at 00:00 on 1 April is not.
    const QDateTime to(fine.addDays(1), QTime(0, 0));
    try {
        const CustomerRegister customers = CustomerRegister::read(m_db);

        // Brought forward: every customer, affiliated ones too.
        QSqlQuery d0
            = m_db.exec(QStringLiteral("SELECT SUM(IMPBADGE) AS DARE FROM Venditat "
                                       "WHERE CLIENTEBADGE <> 0 AND DATAINSERIMENTO < :DAL"),
                {{QStringLiteral("DAL"), from}});
        const double dare = d0.next() ? d0.value(QStringLiteral("DARE")).toDouble() : 0;
        QSqlQuery p0 = m_db.exec(
            QStringLiteral("SELECT SUM(SCONTO) AS SCONTO, SUM(CONTANTI) AS CONTANTI FROM "
                           "Versamenti WHERE IDCLIENTE <> 0 AND DATAORAINSERIMENTO < :DAL"),
            {{QStringLiteral("DAL"), from}});
        double sconto = 0, contanti = 0;
        if (p0.next()) {
            sconto = p0.value(QStringLiteral("SCONTO")).toDouble();
            contanti = p0.value(QStringLiteral("CONTANTI")).toDouble();
        }
        // Earlier discounts lower the debit instead of raising the credit. Charges of 500,
        // discounts of 20 and cash of 300 bring forward 480 debit and 300 credit, a balance of
        // -180.
        m_dare0 = dare - sconto;
        m_avere0 = contanti;

        auto excluded = [&](int customer) {
            return customers.relationship(customer) == customers.affiliated;
        };
        const QVariantMap period {{QStringLiteral("DAL"), from}, {QStringLiteral("AL"), to}};
        // Both queries below feed this one filter, so affiliated customers are left out of
        // documents and payments alike.
        auto take = [&](const DbRow &, const GiornaleMovimento &m) {
            if (!excluded(m.CLIENTE))
                m_rows << m;
        };
        readMovements(m_db,
            QStringLiteral("SELECT CLIENTEBADGE, TIPODOCUMENTO, NUMERORICEVUTA, NUMEROFATTURA, "
                           "DATAINSERIMENTO, IMPBADGE FROM Venditat WHERE CLIENTEBADGE <> 0 AND "
                           "DATAINSERIMENTO >= :DAL AND DATAINSERIMENTO < :AL"),
            period, readDocumentMovement<GiornaleMovimento>, take);
        readMovements(m_db,
            QStringLiteral("SELECT IDCLIENTE, DATAORAINSERIMENTO, CONTANTI, SCONTO FROM Versamenti "
                           "WHERE IDCLIENTE <> 0 AND DATAORAINSERIMENTO >= :DAL AND "
                           "DATAORAINSERIMENTO < :AL"),
            period, readPaymentMovement<GiornaleMovimento>, take);
        // Sorts by time, then by customer. The sort is stable and documents were read first, so at
        // the same time and customer a document stays ahead of a payment.
        std::stable_sort(m_rows.begin(), m_rows.end(),
            [](const GiornaleMovimento &a, const GiornaleMovimento &b) {
                return a.DATA_OP != b.DATA_OP ? a.DATA_OP < b.DATA_OP : a.CLIENTE < b.CLIENTE;
            });
        // Must follow the sort, since each balance builds on the row before it. From -180, a
        // payment of 50 gives -130 and a document of 30 then gives -160.
        double saldo = saldoIniziale();
        for (GiornaleMovimento &m : m_rows) {
            m.RAGIONESOCIALE = customers.name(m.CLIENTE);
            saldo += m.AVERE - m.DARE;
            m.SALDO = saldo;
        }
    } catch (const DbError &e) {
        // Rows read before the failure are dropped, so no partial journal is left behind the
        // error.
        m_rows.clear();
        throwOperationError(QStringLiteral("TDmGiornale"), QStringLiteral("Apri"),
            QStringLiteral("lettura del giornale non riuscita"), e);
    }
}

namespace {
using namespace CustomerPrintLook;

// Tipo, Nr.op., Dare, Avere, Saldo, Data, Cliente (code and name).
const ListingColumns Columns({
    {"", "Tipo", 10, false, 0},
    {"", "Nr.op.", 14, true, 11},
    {"", "Dare", 22, true, 26},
    {"", "Avere", 22, true, 49},
    {"", "Saldo", 24, true, 72},
    {"", "Data", 30, false, 98},
    {"", "Cliente", 61, false, 129},
});

// Fixes the column table and row height for the bands below, which pass only the column's index.
// Those indexes follow the order of the table above.
void cell(ReportBand &band, int column, double y, const QString &text, const ReportFont &font)
{
    Columns.addCell(band, column, y, RowHeight, text, font);
}
} // namespace

TRpGiornale::TRpGiornale(
    const TDmGiornale &data, const QDate &inizio, const QDate &fine, Options options)
    : ListingReport(A4Page(QStringLiteral("Giornale clienti")), data, std::move(options))
    , m_inizio(inizio)
    , m_fine(fine)
{
}

ReportBand TRpGiornale::pageHeader(const ReportPageInfo &)
{
    return ListingBands::titleOverCompany(pageSetup().contentWidth(),
        QStringLiteral("Giornale clienti"), m_options.companyName, m_options.printedAt, Title);
}

ReportBand TRpGiornale::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(13);
    band.addText(QRectF(0, 0, 22, 6), QStringLiteral("Periodo dal :"), Bold10);
    band.addText(QRectF(24, 0, 100, 6), period(m_inizio, m_fine), Bold10);
    band.addPageNumber(QRectF(w - 40, 0, 40, 6), QStringLiteral("Pagina: %1"), Small,
        Qt::AlignRight | Qt::AlignVCenter);
    // The grey box runs from 7 to 12.5, below the period and page number, and the captions are set
    // inside it.
    band.addBox(QRectF(0, 7, w, 5.5), 0, LightGrey);
    Columns.addHeadings(band, 7.5, RowHeight, Bold);
    return band;
}

ReportBand TRpGiornale::title()
{
    // The figures brought forward, once below the first page's captions.
    ReportBand band(6);
    band.addText(QRectF(0, 0.5, 70, RowHeight),
        QStringLiteral("Saldo precedente al ") + m_inizio.toString(QStringLiteral("dd/MM/yyyy")),
        Bold);
    // This debit is already net of earlier discounts, so credit minus debit gives the balance
    // printed beside it.
    cell(band, 2, 0.5, F::Money(m_data.dareIniziale()), Bold);
    cell(band, 3, 0.5, F::Money(m_data.avereIniziale()), Bold);
    cell(band, 4, 0.5, balance(m_data.saldoIniziale()), Bold);
    return band;
}

ReportBand TRpGiornale::detail(int row)
{
    const GiornaleMovimento &m = m_data.rows()[row];
    ReportBand band(RowHeight);
    cell(band, 0, 0, m.TIPO.trimmed(), Small);
    cell(band, 1, 0, m.NR_OPERAZIONE ? QString::number(m.NR_OPERAZIONE) : QString(), Small);
    cell(band, 2, 0, F::Money(m.DARE), Small);
    cell(band, 3, 0, F::Money(m.AVERE), Small);
    cell(band, 4, 0, balance(m.SALDO), Small);
    cell(band, 5, 0, F::DateTime(m.DATA_OP), Small);
    cell(band, 6, 0, QString::number(m.CLIENTE) + QLatin1Char(' ') + m.RAGIONESOCIALE, Small);
    // Only the period's own amounts are totalled here; summary() adds the figures brought forward.
    band.addTotal("dare", m.DARE);
    band.addTotal("avere", m.AVERE);
    return band;
}

// The totals include what was brought forward, so they agree with the final balance. With 480 and
// 300 brought forward and 30 and 50 in the period, they show 510 and 350, and 350 - 510 is the
// -160 of the last row.
ReportBand TRpGiornale::summary(const ReportTotals &t)
{
    ReportBand band = totalsBand(7, pageSetup().contentWidth(), 25);
    cell(band, 2, 1, F::Money(t.value("dare") + m_data.dareIniziale()), Bold);
    cell(band, 3, 1, F::Money(t.value("avere") + m_data.avereIniziale()), Bold);
    // last() may not be called on an empty list, so without rows the opening balance serves as the
    // closing one.
    const double last
        = m_data.rows().isEmpty() ? m_data.saldoIniziale() : m_data.rows().last().SALDO;
    cell(band, 4, 1, balance(last), Bold);
    return band;
}

// The same two dates go to the query and to the report, which keeps the printed period in step
// with the rows.
ReportDocument TRpGiornale::Execute(
    TDmGiornale &data, const QDate &inizio, const QDate &fine, const Options &options)
{
    data.Apri(inizio, fine);
    return TRpGiornale(data, inizio, fine, options).document(QStringLiteral("Giornale clienti"));
}
