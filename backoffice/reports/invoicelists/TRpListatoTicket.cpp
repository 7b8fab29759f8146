#include "TRpListatoTicket.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double RowHeight = 4.5;

struct Column {
    const char *heading;
    double x;
    double width;
    bool right;
};

const Column Columns[] = {
    {"Data operazione", 0, 26, false},
    {"Numero oper.", 28, 20, true},
    {"Q.tà", 50, 14, true},
    {"Prezzo unitario", 66, 24, true},
    {"Prezzo totale", 92, 24, true},
    {"Cliente", 120, 70, false},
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
    s.title = QStringLiteral("Listato ticket");
    return s;
}
} // namespace

TRpListatoTicket::TRpListatoTicket(
    const TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, Options options)
    : BandReport(a4Portrait())
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
}

QVariant TRpListatoTicket::groupKey(int, int row) const
{
    return m_data.rows()[row].CODICE;
}

ReportBand TRpListatoTicket::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(14);
    band.addText(QRectF(0, 0, w, 6), m_options.companyName, Title);
    band.addText(QRectF(0, 7, w / 2, 6), QStringLiteral("Lista Ticket "), Title);
    band.addText(QRectF(w / 2, 7, w / 2, 6),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Value,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand TRpListatoTicket::columnHeader(const ReportPageInfo &)
{
    ReportBand band(7);
    band.addBox(
        QRectF(0, 0, pageSetup().contentWidth(), 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 20, 6), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(21, 0, 100, 6),
        F::Date(m_dati.DataInizio) + QStringLiteral("   al:   ") + F::Date(m_dati.DataFine), Bold);
    return band;
}

ReportBand TRpListatoTicket::groupHeader(int, int firstRow)
{
    const ListatoTicketRow &r = m_data.rows()[firstRow];
    ReportBand band(13);
    band.addText(QRectF(0, 1, 14, 5), QString::number(r.CODICE), Bold);
    band.addText(QRectF(16, 1, 120, 5), r.DITTATICKET, Bold);
    band.addBox(
        QRectF(0, 7, pageSetup().contentWidth(), 5.5), m_options.frameWidth, m_options.bandColor);
    for (const Column &c : Columns)
        band.addText(
            QRectF(c.x + 0.5, 7, c.width - 1, 5.5), QString::fromUtf8(c.heading), Bold, align(c));
    return band;
}

ReportBand TRpListatoTicket::detail(int row)
{
    const ListatoTicketRow &r = m_data.rows()[row];
    // Deposits have no operation number.
    const QString texts[] = {r.DATAOPERAZIONE.toString(QStringLiteral("dd/MM/yyyy")),
        r.NR_OPERAZIONE == 0 ? QStringLiteral("VERSA") : QString::number(r.NR_OPERAZIONE),
        QString::number(r.QUANTITA), F::Money(r.TAGLIO), F::Money(r.TOTALE), r.CLIENTE};
    ReportBand band(RowHeight);
    for (int i = 0; i < 6; ++i)
        if (!texts[i].isEmpty())
            band.addText(QRectF(Columns[i].x + 0.5, 0, Columns[i].width - 1, RowHeight), texts[i],
                Value, align(Columns[i]));
    band.addTotal("quantita", r.QUANTITA);
    band.addTotal("totale", r.TOTALE);
    return band;
}

ReportBand TRpListatoTicket::groupFooter(int, int, const ReportTotals &t)
{
    ReportBand band(8);
    band.addLine(QPointF(Columns[2].x, 0.5), QPointF(Columns[4].x + Columns[4].width, 0.5));
    band.addText(QRectF(Columns[2].x + 0.5, 1, Columns[2].width - 1, 5),
        F::Integer(t.value("quantita")), Bold, align(Columns[2]));
    band.addText(QRectF(Columns[4].x + 0.5, 1, Columns[4].width - 1, 5),
        F::Money(t.value("totale")), Bold, align(Columns[4]));
    return band;
}

ReportBand TRpListatoTicket::pageFooter(const ReportPageInfo &)
{
    ReportBand band(6);
    band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"),
        Value, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpListatoTicket::Esegui(
    TDmRpListatoTicket &data, const TDatiStampaListatoTicket &dati, const Options &options)
{
    ReportDocument doc;
    data.Carica(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpListatoTicket report(data, dati, options);
    doc = report.build();
    doc.title = QStringLiteral("Listato ticket");
    return doc;
}
