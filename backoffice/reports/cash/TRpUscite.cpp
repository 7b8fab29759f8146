#include "TRpUscite.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Small = ReportFont::sans(8);
const ReportFont Value = ReportFont::sans(9);
const ReportFont Heading = ReportFont::sans(10, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double RowHeight = 5;

struct Column {
    const char *heading;
    double x;
    double width;
    bool right;
};

// Codice, Data, Cassa, Operatore, Causale, Importo.
const Column Columns[] = {
    {"Codice", 0, 16, true},
    {"Data", 20, 34, false},
    {"Cassa", 56, 36, false},
    {"Operatore", 94, 36, false},
    {"Causale", 132, 32, false},
    {"Importo €", 166, 24, true},
};

Qt::Alignment align(const Column &c)
{
    return (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

ReportPageSetup a4Portrait()
{
    ReportPageSetup s;
    s.paperSize = QSizeF(210, 297);
    s.margins = QMarginsF(10, 10, 10, 10);
    s.title = QStringLiteral("Spese");
    return s;
}
} // namespace

TRpUscite::TRpUscite(const TDmRpUscite &data, Options options)
    : BandReport(a4Portrait())
    , m_data(data)
    , m_options(std::move(options))
{
}

ReportBand TRpUscite::pageHeader(const ReportPageInfo &info)
{
    if (info.page != 1)
        return {};
    const double w = pageSetup().contentWidth();
    ReportBand band(16);
    band.addText(QRectF(0, 0, w, 4),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Small,
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 4, w, 6), m_options.companyName, Title);
    band.addText(QRectF(0, 10, w, 6), QStringLiteral("Spese"), Title);
    return band;
}

ReportBand TRpUscite::columnHeader(const ReportPageInfo &)
{
    ReportBand band(7);
    for (const Column &c : Columns)
        band.addText(QRectF(c.x, 0, c.width, 6), QString::fromUtf8(c.heading), Heading, align(c));
    band.addLine(QPointF(0, 6.5), QPointF(pageSetup().contentWidth(), 6.5));
    return band;
}

ReportBand TRpUscite::detail(int row)
{
    const UsciteRow &r = m_data.rows()[row];
    const QString texts[] = {QString::number(r.ID_CODICE), F::DateTime(r.DT_MOV), r.CASSA,
        r.OPERATORE, TDmRpUscite::TestoCausale(r.CD_CAUSALE), F::Money(r.IM_EURO)};
    ReportBand band(RowHeight);
    for (int i = 0; i < 6; ++i)
        if (!texts[i].isEmpty())
            band.addText(QRectF(Columns[i].x, 0, Columns[i].width, RowHeight), texts[i], Value,
                align(Columns[i]));
    band.addTotal("euro", r.IM_EURO);
    return band;
}

ReportBand TRpUscite::summary(const ReportTotals &t)
{
    ReportBand band(8);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    band.addText(QRectF(Columns[4].x, 1, Columns[4].width, 6), QStringLiteral("Totale"), Heading);
    band.addText(QRectF(Columns[5].x, 1, Columns[5].width, 6), F::Money(t.value("euro")), Heading,
        align(Columns[5]));
    return band;
}

ReportBand TRpUscite::pageFooter(const ReportPageInfo &info)
{
    // The height is kept on every page; the number prints on the last.
    ReportBand band(6);
    if (info.last)
        band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5),
            QStringLiteral("Pagina: %1"), Small, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpUscite::Execute(
    TDmRpUscite &data, const TDatiStampaUscite &dati, const Options &options)
{
    ReportDocument doc;
    data.ApriUscite(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpUscite report(data, options);
    doc = report.build();
    doc.title = QStringLiteral("Spese");
    return doc;
}

ReportDocument PrintCashOuts(
    Database &db, const TDatiStampaUscite &dati, const TRpUscite::Options &options)
{
    TDmRpUscite data(db);
    return TRpUscite::Execute(data, dati, options);
}
