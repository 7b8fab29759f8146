/*
 * Lays out two reports over the same movement data: a statement grouped by customer and a flat
 * control listing. Each static Execute first has the data object load its movements and then
 * builds the document, so the band methods only read rows that are already there. They pick a row
 * by index and place its values through a table of column positions. Detail bands also add named
 * totals, which come back in the group footer or the summary and are read there under the same
 * names.
 */
#include "TRpEstrattoConto.h"

#include "CustomerPrintLook.h"
#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
using namespace CustomerPrintLook;

// Leaves anything below half a cent blank, so 0.004 prints nothing while -12.50 still prints
// because the test ignores the sign. Only the statement uses it; the listing prints its zero
// amounts too.
QString amount(double v)
{
    return std::abs(v) < 0.005 ? QString() : F::Money(v);
}

// Statement: Tipo, Nr.operazione, Data, Dare, Avere contanti, Avere ticket, Saldo, Data pag.
const ListingColumns S({
    {"", "Tipo", 10, false, 0},
    {"", "Nr.operazione", 20, true, 11},
    {"", "Data", 30, false, 33},
    {"", "Dare", 22, true, 64},
    {"", "contanti", 22, true, 87},
    {"", "ticket", 22, true, 110},
    {"", "Saldo", 24, true, 133},
    {"", "Data pagamento", 30, false, 160},
});

// Listing: Cliente, Operazione, Dare, Avere, Pagamento, Giorn., Descr.Cliente.
const ListingColumns L({
    {"", "Cliente", 12, true, 0},
    {"", "Operazione", 56, false, 14},
    {"", "Dare", 20, true, 71},
    {"", "Avere", 20, true, 92},
    {"", "Pagamento", 20, false, 114},
    {"", "Giorn.", 10, false, 135},
    {"", "Descr.Cliente", 44, false, 146},
});

} // namespace

// Whether balances are shown is settled once here from the two type filters; a chosen customer or
// period does not change it. Header height, opening line, row balances and closing balance all
// follow this one flag, so they appear or vanish together.
TRpEstrattoConto::TRpEstrattoConto(
    const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options)
    : ListingReport(ReportPageSetup {}, data, std::move(options))
    , m_dati(dati)
    , m_balance(TDmEstrattoConto::ShowBalance(dati))
{
}

ReportBand TRpEstrattoConto::pageHeader(const ReportPageInfo &info)
{
    // Title and period stand on the first page only; later pages get an empty band and leave the
    // room to the rows.
    if (info.page != 1)
        return {};
    ReportBand band = ListingBands::titleOverCompany(pageSetup().contentWidth(),
        QStringLiteral("Estratto Conto"), m_options.companyName, m_options.printedAt, Title);
    // The title's items are copied into a band 20 high, because the period line added below runs
    // from 13 to 19.
    ReportBand out(20);
    for (const ReportItem &i : band.items())
        out.items() << i;
    out.addText(QRectF(0, 13, 24, 6), QStringLiteral("Periodo dal :"), Bold10);
    out.addText(QRectF(25, 13, 100, 6), period(m_dati.DataInizio, m_dati.DataFine), Bold10);
    return out;
}

// There is one grouping level, so the level argument is not needed. The group's first row supplies
// the customer's code and name for the whole group.
ReportBand TRpEstrattoConto::groupHeader(int, int firstRow)
{
    const EstrattoMovimento &m = m_data.rows()[firstRow];
    const double w = pageSetup().contentWidth();
    // The grey caption box ends at 16. The opening balance line starts at 17, so the band is 5
    // higher when it is shown.
    ReportBand band(m_balance ? 22 : 17);
    band.addText(QRectF(0, 1, 15, 5), QStringLiteral("Cliente"), Bold10);
    band.addText(QRectF(16, 1, 15, 5), QString::number(m.CLIENTE), Bold10);
    band.addText(QRectF(32, 1, 150, 5), m.RAGIONESOCIALE, Bold10);
    band.addBox(QRectF(0, 7, w, 9), 0, LightGrey);
    // Centres one caption over the cash and ticket columns: it starts at 87 and is 110 + 22 - 87 =
    // 45 wide. Taking it from the column table keeps it in place if those columns move.
    band.addText(QRectF(S[4].x, 7, S[5].x + S[5].width - S[4].x, 4), QStringLiteral("Avere"), Bold,
        Qt::AlignCenter);
    S.addHeadings(band, 11, RowHeight, Bold);
    if (m_balance) {
        band.addText(QRectF(0, 17, 60, RowHeight),
            QStringLiteral("Saldo precedente al ")
                + m_dati.DataInizio.toString(QStringLiteral("dd/MM/yyyy")),
            Bold);
        // Gives 0 for a customer without a stored opening figure. It is printed in the balance
        // column, above the running balances that continue from it.
        const double opening = m_data.saldoIniziale(m.CLIENTE);
        S.addCell(band, 6, 17, RowHeight, balance(opening), Bold);
    }
    return band;
}

ReportBand TRpEstrattoConto::detail(int row)
{
    const EstrattoMovimento &m = m_data.rows()[row];
    ReportBand band(RowHeight);
    S.addCell(band, 0, 0, RowHeight, m.TIPO.trimmed(), Small);
    S.addCell(band, 1, 0, RowHeight, m.NR_OPERAZIONE ? QString::number(m.NR_OPERAZIONE) : QString(),
        Small);
    S.addCell(band, 2, 0, RowHeight, F::DateTime(m.DATA_OP), Small);
    S.addCell(band, 3, 0, RowHeight, amount(m.DARE), Small);
    S.addCell(band, 4, 0, RowHeight, amount(m.AVERE), Small);
    S.addCell(band, 5, 0, RowHeight, amount(m.AVERE_T), Small);
    if (m_balance)
        S.addCell(band, 6, 0, RowHeight, balance(m.SALDO), Small);
    // A document still open has an invalid date, and its cell stays empty.
    if (m.DATA_PAG.isValid())
        S.addCell(band, 7, 0, RowHeight, m.DATA_PAG.toString(QStringLiteral("dd/MM/yyyy")), Small);
    // The totals take the raw amounts, including those too small to be printed. The names must
    // match the ones groupFooter() reads.
    band.addTotal("dare", m.DARE);
    band.addTotal("avere", m.AVERE);
    band.addTotal("ticket", m.AVERE_T);
    return band;
}

ReportBand TRpEstrattoConto::groupFooter(int, int lastRow, const ReportTotals &t)
{
    ReportBand band = totalsBand(12, pageSetup().contentWidth(), 30);
    S.addCell(band, 3, 1, RowHeight, F::Money(t.value("dare")), Bold);
    S.addCell(band, 4, 1, RowHeight, F::Money(t.value("avere")), Bold);
    S.addCell(band, 5, 1, RowHeight, F::Money(t.value("ticket")), Bold);
    // The second line joins both kinds of credit under the cash column: 30 in cash and 12 in
    // tickets give 42.
    S.addCell(band, 4, 6, RowHeight, F::Money(t.value("avere") + t.value("ticket")), Bold);
    // The closing balance is the one carried by the group's last row. Debit and credit totals
    // alone would miss the opening balance.
    if (m_balance)
        S.addCell(band, 6, 1, RowHeight, balance(m_data.rows()[lastRow].SALDO), Bold);
    return band;
}

ReportBand TRpEstrattoConto::pageFooter(const ReportPageInfo &info)
{
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Small, info.last);
}

// The movements must be opened before the report is built, since the bands read them from the data
// object while the document is made.
ReportDocument TRpEstrattoConto::Execute(
    TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, const Options &options)
{
    data.ApriEstratto(dati);
    return TRpEstrattoConto(data, dati, options).document(QStringLiteral("Estratto Conto"));
}

TRpListatoControllo::TRpListatoControllo(
    const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options)
    : ListingReport(ReportPageSetup {}, data, std::move(options))
    , m_dati(dati)
{
}

ReportBand TRpListatoControllo::pageHeader(const ReportPageInfo &)
{
    return ListingBands::titleOverCompany(pageSetup().contentWidth(),
        QStringLiteral("Listato di controllo"), m_options.companyName, m_options.printedAt, Title);
}

ReportBand TRpListatoControllo::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(13);
    band.addBox(QRectF(0, 0, w, 12.5), 0, LightGrey);
    band.addText(QRectF(1, 0.5, 22, 5), QStringLiteral("Periodo dal :"), Bold);
    band.addText(QRectF(24, 0.5, 100, 5), period(m_dati.DataInizio, m_dati.DataFine), Bold);
    band.addPageNumber(QRectF(w - 40, 0.5, 39, 5), QStringLiteral("Pagina: %1"), Small,
        Qt::AlignRight | Qt::AlignVCenter);
    L.addHeadings(band, 7, RowHeight, Bold);
    return band;
}

// Kind, number and date share one column. A movement numbered 0 drops the number, so a payment
// reads "P del" and its date.
ReportBand TRpListatoControllo::detail(int row)
{
    const EstrattoMovimento &m = m_data.rows()[row];
    ReportBand band(RowHeight);
    L.addCell(band, 0, 0, RowHeight, QString::number(m.CLIENTE), Small);
    QString op = m.TIPO.trimmed();
    if (m.NR_OPERAZIONE != 0)
        op += QStringLiteral(" Nr. ") + QString::number(m.NR_OPERAZIONE);
    op += QStringLiteral(" del ") + F::DateTime(m.DATA_OP);
    L.addCell(band, 1, 0, RowHeight, op, Small);
    L.addCell(band, 2, 0, RowHeight, F::Money(m.DARE), Small);
    L.addCell(band, 3, 0, RowHeight, F::Money(m.AVERE), Small);
    if (m.DATA_PAG.isValid())
        L.addCell(band, 4, 0, RowHeight, m.DATA_PAG.toString(QStringLiteral("dd/MM/yyyy")), Small);
    // The empty box is drawn on every row, at 135 + 3 = 138. The X goes into the same 3 wide space
    // only when the journal holds the movement, so an unmarked row still shows its box.
    band.addBox(QRectF(L[5].x + 3, 0.7, 3, 3), 0.2);
    if (m.GIORNALE)
        band.addText(
            QRectF(L[5].x + 3, 0, 3, RowHeight), QStringLiteral("X"), Bold, Qt::AlignCenter);
    L.addCell(band, 6, 0, RowHeight, m.RAGIONESOCIALE, Small);
    band.addTotal("dare", m.DARE);
    band.addTotal("avere", m.AVERE);
    return band;
}

ReportBand TRpListatoControllo::summary(const ReportTotals &t)
{
    ReportBand band = totalsBand(7, pageSetup().contentWidth(), 30);
    L.addCell(band, 2, 1, RowHeight, F::Money(t.value("dare")), Bold);
    L.addCell(band, 3, 1, RowHeight, F::Money(t.value("avere")), Bold);
    return band;
}

// journalOnly affects only which movements are loaded; the layout is the same either way.
ReportDocument TRpListatoControllo::Execute(TDmEstrattoConto &data,
    const TDatiStampaEstrattoConto &dati, bool journalOnly, const Options &options)
{
    data.ApriListato(dati, journalOnly);
    return TRpListatoControllo(data, dati, options)
        .document(QStringLiteral("Listato di controllo"));
}
