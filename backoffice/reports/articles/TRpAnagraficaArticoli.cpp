/*
 * Turns the loaded article rows into page bands: company and title, the selections with the column
 * headings, an optional group header, one line for each article and the page number. Execute runs
 * the query on the data module first and then builds the report over that same module, from which
 * rows and descriptions are read. The order kind decides both the sorting of the query and the
 * grouping here, so both must receive the same value: rows sorted by another field would scatter
 * one sector or class over several groups.
 */
#include "TRpAnagraficaArticoli.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
using ListingBands::Bold;
using ListingBands::Value;
constexpr double RowHeight = 4;

// The widths add up to 190, the same total as the badge list, so widening one column means
// narrowing another. The space inside "Giacen za" gives the wrapped heading a place to break in
// its narrow column.
const ListingColumns Columns = ListingColumns::sideBySide(
    {
        {"", "Cod. art.", 12, true},
        {"", "Descrizione breve", 26, false},
        {"", "Descrizione", 42, false},
        {"", "Prezzo", 15, true},
        {"", "IVA %", 10, true},
        {"", "Tipo prodotto", 20, false},
        {"", "Settore", 20, false},
        {"", "Classificazione merceologica", 23, false},
        {"", "Giacen za", 11, true},
        {"", "Giac. min.", 11, true},
    },
    0.6);

// A null stock prints blank while a stored 0 prints "0", so an article without a stock figure
// differs from one that has run out.
QString stock(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// The shortest form of a number, with the decimal comma.
QString number(double v)
{
    // Fifteen significant digits drop the binary noise of a double: 0.1 + 0.2 gives "0,3", and
    // 4.50 gives "4,5".
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}
} // namespace

// Grouping is settled once: kinds 3 and 4 give one group level, any other kind gives a plain list.
TRpAnagraficaArticoli::TRpAnagraficaArticoli(const TDmRpAnagraficaArticoli &data,
    const TDatiStampaAnagraficaArticoli &selections, int orderKind, Options options)
    : ListingReport(A4Page(QStringLiteral("Stampa Anagrafica Articoli")), data, std::move(options))
    , m_sel(selections)
    , m_order(orderKind)
    , m_grouped(
          orderKind == int(ArticleOrderKind::Settore) || orderKind == int(ArticleOrderKind::Classe))
{
}

// The key has to be the field the query sorts on first. Without grouping groupCount is 0, so
// whatever is not the sector order is taken as the class order.
QVariant TRpAnagraficaArticoli::groupKey(int, int row) const
{
    const AnagraficaArticoliRow &r = m_data.rows()[row];
    if (m_order == int(ArticleOrderKind::Settore))
        return r.SETTORESTAMPA;
    return r.CLASSMERCEOLOGICA;
}

QList<std::pair<QString, QString>> TRpAnagraficaArticoli::ShowSelections() const
{
    // Each test compares with the value that means "not set" in the selections. Sector and class
    // print their description; a code the module doesn't know still gets its caption, with an
    // empty value.
    QList<std::pair<QString, QString>> out;
    if (m_sel.PrezzoDa != 0)
        out.append({QStringLiteral("Prezzo da"), number(m_sel.PrezzoDa)});
    if (m_sel.PrezzoA != 0)
        out.append({QStringLiteral("Prezzo a"), number(m_sel.PrezzoA)});
    if (m_sel.Settore != 0)
        out.append({QStringLiteral("Settore:"), m_data.sector(m_sel.Settore)});
    if (!m_sel.Classe.isEmpty())
        out.append(
            {QStringLiteral("Classificazione merceologica:"), m_data.merchClass(m_sel.Classe)});
    if (m_sel.TipoProdotto > 0)
        out.append({QStringLiteral("Tipo prodotto"), QString::number(m_sel.TipoProdotto)});
    // A flag has no value to show, so its caption stands alone.
    if (m_sel.SoloSottoscorta)
        out.append({QStringLiteral("Solo articoli sottoscorta"), QString()});
    return out;
}

ReportBand TRpAnagraficaArticoli::pageHeader(const ReportPageInfo &)
{
    return ListingBands::companyOverTitle(pageSetup().contentWidth(), m_options.companyName,
        QStringLiteral("Stampa Anagrafica Articoli"), m_options.printedAt,
        ReportFont::sans(11, true), Value);
}

// The height grows with the selections. With none, the heading box starts at 2 and the band is 12
// high; with two, y reaches 9, the box starts at 11 and the band is 21 high.
ReportBand TRpAnagraficaArticoli::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band;
    double y = 0;
    const auto selections = ShowSelections();
    if (!selections.isEmpty()) {
        // Drawn once at the y of the first selection, so both share a line.
        band.addText(QRectF(0, y, 20, 4.5), QStringLiteral("Ricerche :"), Bold);
        for (const auto &[caption, value] : selections) {
            band.addText(QRectF(22, y, 45, 4.5), caption, Value);
            band.addText(QRectF(68, y, w - 68, 4.5), value, Bold);
            y += 4.5;
        }
    }
    y += 2; // spacer
    band.addBox(QRectF(0, y, w, 8), m_options.frameWidth, m_options.bandColor);
    Columns.addWrappedHeadings(band, y + 0.3, Bold);
    band.setHeight(y + 10);
    return band;
}

ReportBand TRpAnagraficaArticoli::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const AnagraficaArticoliRow &r = m_data.rows()[firstRow];
    ReportBand band(7);
    band.addBox(QRectF(0, 0.5, w, 6), m_options.frameWidth, m_options.bandColor);
    if (m_order == int(ArticleOrderKind::Settore)) {
        band.addText(QRectF(1, 0.5, 30, 6), QStringLiteral("Settore di stampa:"), Bold);
        // Sector 0 means no sector, so its code is left blank instead of printing "0".
        band.addText(QRectF(32, 0.5, 14, 6),
            r.SETTORESTAMPA ? QString::number(r.SETTORESTAMPA) : QString(), Bold);
        band.addText(QRectF(47, 0.5, w - 48, 6), m_data.sector(r.SETTORESTAMPA), Bold);
    } else {
        band.addText(QRectF(1, 0.5, 42, 6), QStringLiteral("Classificazione merceologica:"), Bold);
        band.addText(QRectF(44, 0.5, 14, 6), r.CLASSMERCEOLOGICA, Bold);
        band.addText(QRectF(59, 0.5, w - 60, 6), m_data.merchClass(r.CLASSMERCEOLOGICA), Bold);
    }
    return band;
}

ReportBand TRpAnagraficaArticoli::detail(int row)
{
    const AnagraficaArticoliRow &r = m_data.rows()[row];
    // The values follow the order of Columns, one for each of its ten entries; a column added or
    // moved there must be changed here too. Zero price and VAT print blank, unlike a zero stock.
    const QStringList values = {QString::number(r.ID), r.DESCRIZIONEBREVE, r.DESCRIZIONE,
        F::BlankZero(F::Money(r.PREZZOSTANDARD)), F::BlankZero(F::Integer(r.IVA)),
        m_data.productType(r.TIPOPRODOTTO), m_data.sector(r.SETTORESTAMPA),
        m_data.merchClass(r.CLASSMERCEOLOGICA), stock(r.NR_GIACENZA), stock(r.NR_GIACENZA_MINIMA)};
    ReportBand band(RowHeight);
    Columns.addRow(band, 0, RowHeight, values, Value);
    return band;
}

ReportBand TRpAnagraficaArticoli::pageFooter(const ReportPageInfo &)
{
    return ListingBands::pageNumberFooter(pageSetup().contentWidth(), Value, true, 7, 2);
}

ReportDocument TRpAnagraficaArticoli::Execute(TDmRpAnagraficaArticoli &data,
    const TDatiStampaAnagraficaArticoli &selections, int orderKind, const Options &options)
{
    // The query must run before the report is built, because document() lays out the rows it finds
    // in the module.
    data.OpenArticlesQuery(BuildArticlesWhere(selections), orderKind);
    return TRpAnagraficaArticoli(data, selections, orderKind, options)
        .document(QStringLiteral("Stampa Anagrafica Articoli"));
}
