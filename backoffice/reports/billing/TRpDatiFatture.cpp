/*
 * Lays out the billing sales as an A4 listing, with a shared base for the page frame and one class
 * each for badges and vouchers. Run loads the rows through the data module and then calls build(),
 * which works through the overridden band methods; these refer to rows by index in m_data. Each
 * detail band adds its figures to totals under a name, and the group footers and the summary read
 * them back under that same name. m_data points at the caller's object, which must stay alive
 * while the bands are built.
 */
#include "TRpDatiFatture.h"

#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);
const double H = 4.5;

const QString Count = QStringLiteral("n");
const QString Amount = QStringLiteral("importo");
const QString Covers = QStringLiteral("coperti");

// Data - Ora, Pasti, Importo, Nr. Ric.; the vouchers' listing adds Nr. Op. and Cop.
enum Column { DataOra, Pasti, Importo, Ricevuta, Operazione, Coperti };
// The entries follow the Column enumerators, which index them. The positions leave a gap of 2
// between columns: the first starts at 10 and is 38 wide, so it ends at 48 and the next starts at
// 50. A changed width means moving the columns to its right.
const ListingColumns Columns(
    {
        {"", "Data - Ora", 38, false, 10},
        {"", "Pasti", 16, true, 50},
        {"", "Importo", 26, true, 68},
        {"", "Nr. Ric.", 20, true, 96},
        {"", "Nr. Op.", 22, true, 118},
        {"", "Cop.", 16, true, 142},
    },
    0.6);

void cell(ReportBand &band, Column c, double y, const QString &text, const ReportFont &font)
{
    band.addText(Columns.cell(Columns[c], y, H), text, font, Columns[c].alignment());
}

// The headings of the first `count` columns, under the group's title.
void headings(ReportBand &band, int count)
{
    // A count of 4 stops before Operazione, for badges; 6 takes in all the columns, for vouchers.
    // At 5.5 the headings end at 10, inside the group bands of height 11.
    for (int c = 0; c < count; ++c)
        cell(band, Column(c), 5.5, QString::fromUtf8(Columns[c].heading), Bold);
}

// One meal: its time, its count, amount and receipt number, and what it adds to the
// totals.
ReportBand meal(const DatiFattureRow &d)
{
    ReportBand band(H);
    cell(band, DataOra, 0, F::DateTime(d.insertedAt), Value);
    cell(band, Pasti, 0, QStringLiteral("1"), Value);
    cell(band, Importo, 0, F::Money(d.amount), Value);
    cell(band, Ricevuta, 0, QString::number(d.receipt), Value);
    // The total is added apart from the text printed in the cell, so a change to one must be made
    // in the other.
    band.addTotal(Count, 1);
    band.addTotal(Amount, d.amount);
    return band;
}

// Totals are kept as double even for counts; rounding prints 2.9999999 as "3" where a plain cast
// would give 2.
QString whole(double v)
{
    return QString::number(qRound64(v));
}
} // namespace

TRpDatiFatture::TRpDatiFatture(Options options)
    : BandReport(ReportPageSetup {})
    , m_options(std::move(options))
{
}

ReportDocument TRpDatiFatture::Run(TDmRpDatiFatture &data, const TDatiStampaFattBadgeBuoni &params)
{
    // Set here because the title comes from reportTitle(), which is still pure virtual while the
    // base constructor runs.
    setPageSetup(A4Page(reportTitle()));
    // The row pointer and the period must be in place before build(), since the band methods read
    // both.
    m_data = &data;
    m_params = params;
    ReportDocument doc;
    data.Prepare(params, badge());
    // Returning before build() gives a document without pages, and without a title, instead of
    // headings over nothing.
    if (data.rows().isEmpty())
        return doc;
    doc = build();
    doc.title = reportTitle();
    return doc;
}

ReportBand TRpDatiFatture::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(14);
    band.addText(QRectF(0, 0, w / 2, 6), reportTitle(), ReportFont::sans(12, true));
    band.addText(QRectF(w / 2, 0, w / 2, 6),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Value,
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 7, w, 6), m_options.companyName, ReportFont::sans(10, true));
    return band;
}

ReportBand TRpDatiFatture::columnHeader(const ReportPageInfo &)
{
    ReportBand band(7);
    band.setBackground(m_options.bandColor);
    band.addBox(QRectF(0, 0, pageSetup().contentWidth(), 6.5), m_options.frameWidth);
    // Prints the last day as it was asked for; the query's own limit is the midnight after it.
    band.addText(QRectF(0, 0, pageSetup().contentWidth(), 6),
        QStringLiteral("Periodo dal : ") + m_params.from.toString(QStringLiteral("dd/MM/yyyy"))
            + QStringLiteral(" al ") + m_params.to.toString(QStringLiteral("dd/MM/yyyy")),
        Bold);
    return band;
}

ReportBand TRpDatiFatture::pageFooter(const ReportPageInfo &)
{
    ReportBand band(7);
    band.addPageNumber(QRectF(0, 2, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"),
        Value, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

// Badges.

QVariant TRpDatiFattureBadge::groupKey(int level, int r) const
{
    // Level 0 is the customer and level 1 the badge, the same sequence in which Prepare sorts the
    // rows.
    return level == 0 ? row(r).customer : row(r).badge;
}

ReportBand TRpDatiFattureBadge::groupHeader(int level, int firstRow)
{
    const DatiFattureRow &r = row(firstRow);
    const double w = pageSetup().contentWidth();
    // The customer's band has no column headings; they are repeated under each badge, whose band
    // is taller to hold them.
    if (level == 0) {
        ReportBand band(7);
        band.setBackground(m_options.bandColor);
        band.addText(QRectF(0, 0, 20, 6), QString::number(r.customer), Bold);
        band.addText(QRectF(21, 0, w - 21, 6), r.customerDescription, Bold);
        return band;
    }
    ReportBand band(11);
    band.setBackground(m_options.bandColor);
    band.addText(QRectF(4, 0, 40, H), QStringLiteral("Badge: ") + QString::number(r.badge), Bold);
    band.addText(QRectF(46, 0, w - 46, H), QStringLiteral("Dip.: ") + r.holder, Bold);
    headings(band, 4);
    return band;
}

ReportBand TRpDatiFattureBadge::detail(int r)
{
    return meal(row(r));
}

ReportBand TRpDatiFattureBadge::groupFooter(int level, int, const ReportTotals &totals)
{
    ReportBand band(6);
    // The label marks the customer's totals; a badge's footer shows bare figures under their
    // columns. It ends at 48, just left of the meal count at 50.
    if (level == 0)
        band.addText(QRectF(10, 0.5, 38, H), QStringLiteral("Totali ditta"), Bold);
    cell(band, Pasti, 0.5, whole(totals.value(Count)), Bold);
    cell(band, Importo, 0.5, F::Money(totals.value(Amount)), Bold);
    return band;
}

ReportBand TRpDatiFattureBadge::summary(const ReportTotals &totals)
{
    ReportBand band(7);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    // The figures start at 1.5 to stay clear of the rule drawn at 0.5.
    cell(band, Pasti, 1.5, whole(totals.value(Count)), Bold);
    cell(band, Importo, 1.5, F::Money(totals.value(Amount)), Bold);
    return band;
}

// Vouchers.

QVariant TRpDatiFattureBuoni::groupKey(int, int r) const
{
    // There is a single group level here, so the level is not looked at.
    return row(r).customer;
}

ReportBand TRpDatiFattureBuoni::groupHeader(int, int firstRow)
{
    const DatiFattureRow &r = row(firstRow);
    const double w = pageSetup().contentWidth();
    ReportBand band(11);
    band.setBackground(m_options.bandColor);
    band.addText(QRectF(0, 0, 20, H), QString::number(r.customer), Bold);
    band.addText(QRectF(21, 0, w - 21, H), r.customerName, Bold);
    headings(band, 6);
    return band;
}

ReportBand TRpDatiFattureBuoni::detail(int r)
{
    const DatiFattureRow &d = row(r);
    // meal() supplies the first four columns and the count and amount totals; the operation number
    // and the covers go into the same band.
    ReportBand band = meal(d);
    cell(band, Operazione, 0, QString::number(d.progressivo), Value);
    cell(band, Coperti, 0, QString::number(d.covers), Value);
    // Only this listing adds the covers total; the badge footers therefore do not ask for it.
    band.addTotal(Covers, d.covers);
    return band;
}

ReportBand TRpDatiFattureBuoni::groupFooter(int, int, const ReportTotals &totals)
{
    ReportBand band(6);
    band.addText(QRectF(10, 0.5, 38, H), QStringLiteral("Totali ditta"), Bold);
    cell(band, Pasti, 0.5, whole(totals.value(Count)), Bold);
    cell(band, Importo, 0.5, F::Money(totals.value(Amount)), Bold);
    cell(band, Coperti, 0.5, whole(totals.value(Covers)), Bold);
    return band;
}

// Reads the same three totals as the customer footers, but for the whole listing: customers with 3
// and 2 sales show 3 and 2 meals in their footers and 5 here.
ReportBand TRpDatiFattureBuoni::summary(const ReportTotals &totals)
{
    ReportBand band(7);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    band.addText(QRectF(10, 1.5, 38, H), QStringLiteral("Totate generale"), Bold);
    cell(band, Pasti, 1.5, whole(totals.value(Count)), Bold);
    cell(band, Importo, 1.5, F::Money(totals.value(Amount)), Bold);
    cell(band, Coperti, 1.5, whole(totals.value(Covers)), Bold);
    return band;
}
