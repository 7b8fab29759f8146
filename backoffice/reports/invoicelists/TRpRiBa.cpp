/*
 * Prints the bank-receipt list as a landscape form, with one group per presentation bank. Esegui
 * loads the receipts and builds the report only if there are some. The page header carries the
 * firm's name, the group header the bank's details in a row of titled boxes, and each receipt
 * takes four lines of text. The bank's total comes ready from the data object, because it is
 * printed above the receipts it sums.
 */
#include "TRpRiBa.h"

#include "ListingBands.h"
#include "ListingColumns.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
using ListingBands::Bold;
using ListingBands::Value;
const ReportFont Title = ReportFont::sans(11, true);
// Height in mm of one text line of a receipt; detail derives its band height and rule from it.
constexpr double Line = 3.5;

// 277 mm: the landscape page inside its margins.
const ListingColumns Columns(
    {
        {"", "SCADENZA", 22, false, 0},
        {"", "IMPORTO", 28, false, 22},
        {"", "DEBITORE", 80, false, 50},
        {"", "N. FATTURA", 18, false, 130},
        {"", "DATA FATTURA", 22, false, 148},
        {"", "APPOGGIO BANCARIO", 50, false, 170},
        {"", "ABI", 14, false, 220},
        {"", "C.A.B.", 14, false, 234},
        {"", "ALTRI RIF.  AL DEBITO", 29, false, 248},
    },
    0.5);

// The bank's heading: titles and the cells under them.
const ListingColumns Heading(
    {
        {"", "COD. DIP.", 25, false, 0},
        {"", "N RAPPORTO I.F. / G.I.", 45, false, 25},
        {"", "C.D.", 15, false, 70},
        {"", "N. DISTINTA", 30, false, 85},
        {"", "IMPORTO TOTALE", 45, false, 115},
        {"", "DATA PRESENTAZIONE", 40, false, 160},
        {"", "RICH. ESITO SU TUTTE LE DISPOSIZIONI", 77, false, 200},
    },
    0.5);
} // namespace

// The report keeps a reference to data, not a copy, so data must live until build() has finished.
TRpRiBa::TRpRiBa(const TDmRpRiBa &data)
    : BandReport(A4Page(QStringLiteral("Ricevuta Bancaria"), true))
    , m_data(data)
{
}

// The receipts must already be sorted by this code, which CaricaDati does. Code 0, no presentation
// bank, forms a group like the others.
QVariant TRpRiBa::groupKey(int, int row) const
{
    return m_data.rows()[row].ID_BANCA;
}

ReportBand TRpRiBa::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    band.addText(QRectF(0, 0, 150, 6),
        QStringLiteral("DISTINTA DI PRESENTAZIONE DISPOSIZIONI RI.BA."), Title);
    band.addText(QRectF(0, 7, 25, 6), QStringLiteral("DELLA DITTA"), Bold);
    band.addText(QRectF(25, 7, 125, 6), m_data.ditta(), Title);
    band.addBox(QRectF(170, 0, 70, 7), 0.3);
    band.addText(QRectF(171, 0, 68, 7), QStringLiteral("TRACCIATO DI PERFORAZIONE RI. BA."), Bold,
        Qt::AlignCenter);
    // The box ends at the right margin: on the 277 mm width it starts at 242.
    band.addPageNumber(QRectF(w - 35, 8, 35, 6), QStringLiteral("FOGLIO N. %1"), Bold,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand TRpRiBa::groupHeader(int, int firstRow)
{
    // Bank name, account and total all depend on ID_BANCA, so the group's first receipt is enough
    // to fill the heading.
    const RicevutaBancaria &r = m_data.rows()[firstRow];
    const double w = pageSetup().contentWidth();
    ReportBand band(36);
    band.addText(QRectF(0, 0, 140, 6), r.BANCA, Title);
    band.addText(QRectF(140, 0, 137, 6),
        QStringLiteral("DIPENDENZA DI _____________________________________"), Value);
    // Each box runs from 7 to 19 mm, with its title at the top and room for a value from 13 mm
    // down.
    for (int i = 0; i < Heading.count(); ++i) {
        band.addBox(QRectF(Heading[i].x, 7, Heading[i].width, 12), 0.2);
        Heading.addWrappedHeading(band, Heading[i], 7.5, Bold);
    }
    // The indexes follow the order of Heading: 1 is the account, 4 the total amount, 6 the request
    // for an outcome. The other boxes get a title and no value.
    band.addText(QRectF(Heading[1].x + 1, 13, Heading[1].width - 2, 5), r.CD_CONTO, Value);
    band.addText(QRectF(Heading[4].x + 1, 13, 10, 5), QStringLiteral("Euro"), Value);
    // The total was summed while loading, so it is complete before any receipt of the group is
    // laid out.
    band.addText(QRectF(Heading[4].x + 11, 13, Heading[4].width - 12, 5),
        F::Money(m_data.totaleBanca(r.ID_BANCA)), Bold, Qt::AlignRight | Qt::AlignVCenter);
    band.addBox(QRectF(Heading[6].x + 2, 13.5, 4, 4), 0.2);
    band.addText(QRectF(Heading[6].x + 8, 13, 10, 5), QStringLiteral("SI"), Value);
    // The column titles.
    band.addBox(QRectF(0, 22, w, 12), 0.2);
    Columns.addWrappedHeadings(band, 23, Bold);
    return band;
}

ReportBand TRpRiBa::detail(int row)
{
    const RicevutaBancaria &r = m_data.rows()[row];
    // Four lines of 3.5 plus 1.5 make 15.5 mm. The lines start at 0.5, 4, 7.5 and 11, and the
    // closing rule lies at 15.
    ReportBand band(4 * Line + 1.5);
    auto at = [&](int column, int line, const QString &text, Qt::Alignment a = Qt::AlignLeft) {
        if (!text.isEmpty())
            band.addText(Columns.cell(Columns[column], 0.5 + line * Line, Line), text, Value,
                a | Qt::AlignVCenter);
    };
    // Currency and amount share one cell, one at its left edge and the other at its right.
    at(1, 0, QStringLiteral("Euro"));
    at(1, 0, F::Money(r.IMPORTO), Qt::AlignRight);
    at(2, 0, r.RAGIONESOCIALE);
    at(2, 1, r.VIA);
    // A CAP of 0 counts as missing and is left out together with its space: 20121 gives "20121
    // MILANO MI", 0 gives "MILANO MI".
    at(2, 2,
        (r.CAP ? QString::number(r.CAP) + QLatin1Char(' ') : QString()) + r.COMUNE
            + QLatin1Char(' ') + r.PROVINCIA);
    at(2, 3, QStringLiteral("P. IVA: ") + r.PIVA);
    at(3, 0, QString::number(r.NR_FATTURA));
    at(4, 0, r.DATA_FATTURA.toString(QStringLiteral("dd/MM/yyyy")));
    // From here on it is the debtor's own bank; the presentation bank stands in the group header.
    // The name may wrap, as its column is only 50 mm wide. The due-date column and the last one
    // stay blank.
    band.addWrappedText(Columns[5].x + 0.5, 0.5, Columns[5].width - 1, r.BANCASOGGETTO, Value);
    at(6, 0, r.ABISOGGETTO);
    at(7, 0, r.CABSOGGETTO);
    band.addLine(QPointF(0, 4 * Line + 1), QPointF(pageSetup().contentWidth(), 4 * Line + 1));
    return band;
}

ReportDocument TRpRiBa::Esegui(TDmRpRiBa &data, const TParametriRiBa &p)
{
    ReportDocument doc;
    data.CaricaDati(p);
    // Without receipts nothing is built, and the returned document has neither pages nor title.
    if (data.rows().isEmpty())
        return doc;
    TRpRiBa report(data);
    doc = report.build();
    doc.title = QStringLiteral("Ricevuta Bancaria");
    return doc;
}

ReportDocument StampaRicevuteBancarie(Database &db, const TParametriRiBa &p)
{
    // The report in Esegui refers to this object, which outlives it.
    TDmRpRiBa data(db);
    return TRpRiBa::Esegui(data, p);
}
