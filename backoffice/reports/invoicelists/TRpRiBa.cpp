#include "TRpRiBa.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(7);
const ReportFont Bold = ReportFont::sans(7, true);
const ReportFont Title = ReportFont::sans(11, true);
constexpr double Line = 3.5;

struct Column {
    const char *heading;
    double x;
    double width;
};

// 277 mm: the landscape page inside its margins.
const Column Columns[] = {
    {"SCADENZA", 0, 22},
    {"IMPORTO", 22, 28},
    {"DEBITORE", 50, 80},
    {"N. FATTURA", 130, 18},
    {"DATA FATTURA", 148, 22},
    {"APPOGGIO BANCARIO", 170, 50},
    {"ABI", 220, 14},
    {"C.A.B.", 234, 14},
    {"ALTRI RIF.  AL DEBITO", 248, 29},
};

// The bank's heading: titles and the cells under them.
const Column Heading[] = {
    {"COD. DIP.", 0, 25},
    {"N RAPPORTO I.F. / G.I.", 25, 45},
    {"C.D.", 70, 15},
    {"N. DISTINTA", 85, 30},
    {"IMPORTO TOTALE", 115, 45},
    {"DATA PRESENTAZIONE", 160, 40},
    {"RICH. ESITO SU TUTTE LE DISPOSIZIONI", 200, 77},
};

ReportPageSetup a4Landscape()
{
    ReportPageSetup s;
    s.paperSize = QSizeF(297, 210);
    s.margins = QMarginsF(10, 10, 10, 10);
    s.title = QStringLiteral("Ricevuta Bancaria");
    return s;
}
} // namespace

TRpRiBa::TRpRiBa(const TDmRpRiBa &data)
    : BandReport(a4Landscape())
    , m_data(data)
{
}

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
    band.addPageNumber(QRectF(w - 35, 8, 35, 6), QStringLiteral("FOGLIO N. %1"), Bold,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand TRpRiBa::groupHeader(int, int firstRow)
{
    const RicevutaBancaria &r = m_data.rows()[firstRow];
    const double w = pageSetup().contentWidth();
    ReportBand band(36);
    band.addText(QRectF(0, 0, 140, 6), r.BANCA, Title);
    band.addText(QRectF(140, 0, 137, 6),
        QStringLiteral("DIPENDENZA DI _____________________________________"), Value);
    for (const Column &c : Heading) {
        band.addBox(QRectF(c.x, 7, c.width, 12), 0.2);
        band.addWrappedText(c.x + 0.5, 7.5, c.width - 1, QString::fromUtf8(c.heading), Bold);
    }
    band.addText(QRectF(Heading[1].x + 1, 13, Heading[1].width - 2, 5), r.CD_CONTO, Value);
    band.addText(QRectF(Heading[4].x + 1, 13, 10, 5), QStringLiteral("Euro"), Value);
    band.addText(QRectF(Heading[4].x + 11, 13, Heading[4].width - 12, 5),
        F::Money(m_data.totaleBanca(r.ID_BANCA)), Bold, Qt::AlignRight | Qt::AlignVCenter);
    band.addBox(QRectF(Heading[6].x + 2, 13.5, 4, 4), 0.2);
    band.addText(QRectF(Heading[6].x + 8, 13, 10, 5), QStringLiteral("SI"), Value);
    // The column titles.
    band.addBox(QRectF(0, 22, w, 12), 0.2);
    for (const Column &c : Columns)
        band.addWrappedText(c.x + 0.5, 23, c.width - 1, QString::fromUtf8(c.heading), Bold);
    return band;
}

ReportBand TRpRiBa::detail(int row)
{
    const RicevutaBancaria &r = m_data.rows()[row];
    ReportBand band(4 * Line + 1.5);
    auto at = [&](int column, int line, const QString &text, Qt::Alignment a = Qt::AlignLeft) {
        const Column &c = Columns[column];
        if (!text.isEmpty())
            band.addText(QRectF(c.x + 0.5, 0.5 + line * Line, c.width - 1, Line), text, Value,
                a | Qt::AlignVCenter);
    };
    at(1, 0, QStringLiteral("Euro"));
    at(1, 0, F::Money(r.IMPORTO), Qt::AlignRight);
    at(2, 0, r.RAGIONESOCIALE);
    at(2, 1, r.VIA);
    at(2, 2,
        (r.CAP ? QString::number(r.CAP) + QLatin1Char(' ') : QString()) + r.COMUNE
            + QLatin1Char(' ') + r.PROVINCIA);
    at(2, 3, QStringLiteral("P. IVA: ") + r.PIVA);
    at(3, 0, QString::number(r.NR_FATTURA));
    at(4, 0, r.DATA_FATTURA.toString(QStringLiteral("dd/MM/yyyy")));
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
    if (data.rows().isEmpty())
        return doc;
    TRpRiBa report(data);
    doc = report.build();
    doc.title = QStringLiteral("Ricevuta Bancaria");
    return doc;
}

ReportDocument StampaRicevuteBancarie(Database &db, const TParametriRiBa &p)
{
    TDmRpRiBa data(db);
    return TRpRiBa::Esegui(data, p);
}
