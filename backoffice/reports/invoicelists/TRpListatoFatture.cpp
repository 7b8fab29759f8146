#include "TRpListatoFatture.h"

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
};

// Left to right; 190 mm, the width of the page inside its margins.
const Column Columns[] = {
    {"cliente", "Cliente", 55, false},
    {"numero", "Nr. fattura", 14, true},
    {"data", "Data fattura", 16, false},
    {"lordo", "Importo lordo", 17, true},
    {"scperc", "Sc. %", 9, true},
    {"sconto", "Sconto", 14, true},
    {"scontato", "Imp. lordo scontato", 20, true},
    {"ivaperc", "IVA %", 9, true},
    {"iva", "IVA", 14, true},
    {"imponibile", "Imponibile", 17, true},
    {"stato", "T.", 5, false},
};

void addCells(ReportBand &band, const QHash<QString, QString> &values, const ReportFont &font,
    double y, double height)
{
    double x = 0;
    for (const Column &c : Columns) {
        const QString text = values.value(QLatin1String(c.key));
        if (!text.isEmpty())
            band.addText(QRectF(x + 0.6, y, c.width - 1.2, height), text, font,
                (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        x += c.width;
    }
}

ReportPageSetup a4Portrait()
{
    ReportPageSetup s;
    s.paperSize = QSizeF(210, 297);
    s.margins = QMarginsF(10, 10, 10, 10);
    s.title = QStringLiteral("Listato Fatture");
    return s;
}

// Zero printed blank.
QString money(double v)
{
    return F::BlankZero(F::Money(v));
}

QString percent(double v)
{
    return F::BlankZero(F::UpToTwo(v));
}
} // namespace

TRpListatoFatture::TRpListatoFatture(
    const TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, Options options)
    : BandReport(a4Portrait())
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
}

QString TRpListatoFatture::Titolo(const QString &tipo)
{
    if (tipo == QLatin1String("T"))
        return QStringLiteral("Lista fatture ticket");
    if (tipo == QLatin1String("O"))
        return QStringLiteral("Lista fatture convenzioni");
    if (tipo == QLatin1String("B"))
        return QStringLiteral("Lista fatture buoni/badge");
    if (tipo == QLatin1String("C"))
        return QStringLiteral("Lista fatture ver. contanti");
    return QStringLiteral("Listato Fatture");
}

ReportBand TRpListatoFatture::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(14);
    band.addText(QRectF(0, 0, w, 6), m_options.companyName.left(40), Title);
    band.addText(QRectF(0, 7, w / 2, 6), Titolo(m_dati.TipoFattura), Title);
    band.addText(QRectF(w / 2, 7, w / 2, 6),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(m_options.printedAt), Value,
        Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportBand TRpListatoFatture::columnHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(18);
    band.addBox(QRectF(0, 0, w, 6), m_options.frameWidth, m_options.bandColor);
    band.addText(QRectF(1, 0, 18, 6), QStringLiteral("Periodo dal :"), Value);
    band.addText(QRectF(19, 0, 90, 6),
        m_dati.DataInizio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
            + m_dati.DataFine.toString(QStringLiteral("dd/MM/yyyy")),
        Bold);
    // The column titles.
    band.addBox(QRectF(0, 7, w, 10), m_options.frameWidth, m_options.bandColor);
    double x = 0;
    for (const Column &c : Columns) {
        band.addWrappedText(x + 0.6, 7.5, c.width - 1.2, QString::fromUtf8(c.heading), Bold,
            c.right ? Qt::AlignRight : Qt::AlignLeft);
        x += c.width;
    }
    return band;
}

ReportBand TRpListatoFatture::detail(int row)
{
    const ListatoFattureRow &r = m_data.rows()[row];
    const double sconto = r.LORDOIVA1 * r.SCONTO / 100;
    ReportBand band(RowHeight);
    QHash<QString, QString> v;
    v.insert("cliente", r.RAGIONESOCIALE);
    v.insert("numero", QString::number(r.NUMEROFATTURA));
    v.insert("data", r.DATAOPERAZIONE.toString(QStringLiteral("dd/MM/yyyy")));
    v.insert("lordo", F::Money(r.LORDOIVA1));
    v.insert("scperc", percent(r.SCONTO));
    v.insert("sconto", money(sconto));
    v.insert("scontato", F::Money(r.TOTALESCONTATO));
    v.insert("ivaperc", percent(r.ALIQUOTA));
    v.insert("iva", money(r.IVA));
    v.insert("imponibile", F::Money(r.IMPONIBILE));
    v.insert("stato", r.FTTIPOELABORAZIONE);
    addCells(band, v, Value, 0, RowHeight);
    band.addTotal("lordo", r.LORDOIVA1);
    band.addTotal("sconto", sconto);
    band.addTotal("scontato", r.TOTALESCONTATO);
    band.addTotal("iva", r.IVA);
    band.addTotal("imponibile", r.IMPONIBILE);
    return band;
}

ReportBand TRpListatoFatture::summary(const ReportTotals &t)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(7);
    band.addBox(QRectF(0, 1, w, 6), m_options.frameWidth, m_options.bandColor);
    QHash<QString, QString> v;
    v.insert("cliente", QStringLiteral("Totali"));
    for (const char *k : {"lordo", "sconto", "scontato", "iva", "imponibile"})
        v.insert(QLatin1String(k), money(t.value(QLatin1String(k))));
    addCells(band, v, Bold, 1, 6);
    return band;
}

ReportBand TRpListatoFatture::pageFooter(const ReportPageInfo &)
{
    ReportBand band(6);
    band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5), QStringLiteral("Pagina: %1"),
        Value, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpListatoFatture::Esegui(
    TDmRpListatoFatture &data, const TDatiStampaListatoFatture &dati, const Options &options)
{
    ReportDocument doc;
    data.ApriListato(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpListatoFatture report(data, dati, options);
    doc = report.build();
    doc.title = Titolo(dati.TipoFattura);
    return doc;
}

ReportDocument StampaListatoFatture(
    Database &db, const TDatiStampaListatoFatture &dati, const TRpListatoFatture::Options &options)
{
    TDmRpListatoFatture data(db);
    return TRpListatoFatture::Esegui(data, dati, options);
}
