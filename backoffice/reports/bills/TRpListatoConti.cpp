#include "TRpListatoConti.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Value = ReportFont::sans(7);
const ReportFont Bold = ReportFont::sans(7, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr double RowHeight = 4;

struct Column {
    const char *key;
    const char *heading;
    double width;
    bool right;
    bool summed;
};

// Left to right; the headings break at their line feeds.
const Column Columns[] = {
    {"progr", "Progr.", 16, true, false},
    {"tav", "N° tav", 10, true, false},
    {"cop", "N° cop", 10, true, true},
    {"importo", "Importo \n\r(A)", 16, true, true},
    {"maggsc", "Imp. Magg - Sc. (B)", 16, true, true},
    {"netto", "Importo Totale\n\r(A+B)", 17, true, true},
    {"badge", "Importo Badge", 15, true, true},
    {"buono", "Importo Buono", 15, true, true},
    {"ticket", "Importo Ticket", 15, true, true},
    {"carta", "Importo Carta Cr.", 15, true, true},
    {"contanti", "Importo Contanti", 16, true, true},
    {"extra", "Importo extra", 15, true, false},
    {"doc", "Doc", 8, false, false},
    {"data", "Data documento", 27, false, false},
    {"cliente", "Cliente", 12, true, false},
    {"nrbadge", "Nr Badge", 12, true, false},
    {"pren", "Nr. Pren.", 14, false, false},
    {"nome", "", 28, false, false},
};

void addCells(
    ReportBand &band, const QHash<QString, QString> &values, const ReportFont &font, double height)
{
    double x = 0;
    for (const Column &c : Columns) {
        const QString text = values.value(QLatin1String(c.key));
        if (!text.isEmpty())
            band.addText(QRectF(x + 0.6, 0, c.width - 1.2, height), text, font,
                (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += c.width;
    }
}

ReportPageSetup a4Landscape()
{
    ReportPageSetup s;
    s.paperSize = QSizeF(297, 210);
    s.margins = QMarginsF(10, 8, 10, 8);
    s.title = QStringLiteral("Listato conti");
    return s;
}

QString zeroBlank(double v)
{
    return F::BlankZero(F::Money(v));
}
} // namespace

TRpListatoConti::TRpListatoConti(
    const TDmListatoConti &data, const TDatiStampaListatoConti &dati, Options options)
    : BandReport(a4Landscape())
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
}

QVariant TRpListatoConti::groupKey(int, int row) const
{
    return m_data.rows()[row].CASSA;
}

ReportBand TRpListatoConti::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(14);
    band.addText(QRectF(0, 0, w, 6), m_options.companyName, Title);
    band.addText(QRectF(0, 7, w / 2, 6), QStringLiteral("Listato conti"), Title);
    band.addText(QRectF(w / 2, 7, w / 2, 6),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Value,
        Qt::AlignRight | Qt::AlignVCenter);
    band.setBackground(m_options.bandColor);
    band.setFrameWidth(m_options.frameWidth);
    return band;
}

ReportBand TRpListatoConti::columnHeader(const ReportPageInfo &)
{
    ReportBand band(8);
    band.addText(QRectF(0, 0, 18, 5), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(18, 0, 90, 5),
        F::DateTime(m_dati.DataInizio) + QStringLiteral(" al ") + F::DateTime(m_dati.DataFine),
        Bold);
    if (m_dati.Operatore > 0) {
        band.addText(QRectF(120, 0, 16, 5), QStringLiteral("Operatore:"), Value);
        band.addText(QRectF(136, 0, 80, 5), m_dati.NomeOperatore, Bold);
    }
    return band;
}

ReportBand TRpListatoConti::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const int cassa = m_data.rows()[firstRow].CASSA;
    ReportBand band(19);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 12, 6), QStringLiteral("Cassa"), Bold);
    band.addText(QRectF(13, 0, 12, 6), QString::number(cassa), Bold);
    band.addText(QRectF(26, 0, 120, 6), m_data.deskDescription(cassa), Bold);
    // The headings (the group's child band).
    band.addBox(QRectF(0, 7, w, 12), m_options.frameWidth, m_options.bandColor);
    double x = 0;
    for (const Column &c : Columns) {
        QString heading = QString::fromUtf8(c.heading);
        heading.remove(QLatin1Char('\r'));
        band.addWrappedText(
            x + 0.6, 7.5, c.width - 1.2, heading, Bold, c.right ? Qt::AlignRight : Qt::AlignLeft);
        x += c.width;
    }
    return band;
}

ReportBand TRpListatoConti::detail(int row)
{
    const ListatoContiRow &r = m_data.rows()[row];
    ReportBand band(RowHeight);
    QHash<QString, QString> v;
    v.insert("progr", QString::number(r.PROGRESSIVO));
    v.insert("tav", F::BlankZero(F::Integer(r.NTAVOLO)));
    if (r.LKP_COPERTO)
        v.insert("cop", F::Integer(*r.LKP_COPERTO));
    v.insert("importo", F::Money(r.IMPORTO));
    v.insert("maggsc", zeroBlank(r.CLK_MAGGSCONTO));
    v.insert("netto", F::Money(r.IMPORTONETTO));
    v.insert("badge", zeroBlank(r.IMPBADGE));
    v.insert("buono", zeroBlank(r.IMPBUONO));
    v.insert("ticket", zeroBlank(r.IMPTICKET));
    v.insert("carta", zeroBlank(r.IMPCARTACREDITO));
    v.insert("contanti", F::Money(r.IMPCONTANTISENZARESTO));
    if (r.CLK_EXTRA)
        v.insert("extra", zeroBlank(*r.CLK_EXTRA));
    v.insert("doc", r.TIPODOCUMENTO);
    v.insert("data", F::DateTime(r.DATA));
    v.insert("cliente", r.CLIENTEBADGE ? QString::number(r.CLIENTEBADGE) : QString());
    v.insert("nrbadge", r.NUMEROBADGE ? QString::number(r.NUMEROBADGE) : QString());
    v.insert("pren", r.NR_TICKET);
    v.insert("nome", r.DD_NOME);
    addCells(band, v, Value, RowHeight);
    band.addTotal("cop", r.LKP_COPERTO.value_or(0));
    band.addTotal("importo", r.IMPORTO);
    band.addTotal("maggsc", r.CLK_MAGGSCONTO);
    band.addTotal("netto", r.IMPORTONETTO);
    band.addTotal("badge", r.IMPBADGE);
    band.addTotal("buono", r.IMPBUONO);
    band.addTotal("ticket", r.IMPTICKET);
    band.addTotal("carta", r.IMPCARTACREDITO);
    band.addTotal("contanti", r.IMPCONTANTISENZARESTO);
    return band;
}

ReportBand TRpListatoConti::totals(const ReportTotals &t, bool desk)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(desk ? 9 : 6);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    QHash<QString, QString> v;
    v.insert("progr", QStringLiteral(" Totali"));
    const QString cop = F::Integer(t.value("cop"));
    v.insert("cop", desk ? F::BlankZero(cop) : cop);
    v.insert("importo", F::Money(t.value("importo")));
    v.insert("maggsc", zeroBlank(t.value("maggsc")));
    v.insert("netto", F::Money(t.value("netto")));
    for (const char *k : {"badge", "buono", "ticket", "carta"})
        v.insert(QLatin1String(k), zeroBlank(t.value(QLatin1String(k))));
    v.insert("contanti", F::Money(t.value("contanti")));
    addCells(band, v, Bold, 6);
    // The caption reads from the left of its cell.
    for (ReportItem &item : band.items())
        if (item.text == QLatin1String(" Totali"))
            item.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return band;
}

ReportBand TRpListatoConti::groupFooter(int, int, const ReportTotals &t)
{
    return totals(t, true);
}

ReportBand TRpListatoConti::summary(const ReportTotals &t)
{
    return totals(t, false);
}

ReportBand TRpListatoConti::pageFooter(const ReportPageInfo &)
{
    ReportBand band(6);
    band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"),
        Value, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpListatoConti::Execute(
    TDmListatoConti &data, const TDatiStampaListatoConti &dati, const Options &options)
{
    ReportDocument doc;
    data.OpenBillsQuery(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpListatoConti report(data, dati, options);
    doc = report.build();
    doc.title = QStringLiteral("Listato conti");
    return doc;
}
