#include "TRpEstrattoConto.h"

#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
const ReportFont Small = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(8, true);
const ReportFont Bold10 = ReportFont::sans(10, true);
const ReportFont Title = ReportFont::sans(12, true);
const QColor LightGrey(0xD3, 0xD3, 0xD3);
constexpr double RowHeight = 4.5;

struct Column {
    const char *heading;
    double x;
    double width;
    bool right;
};

void cell(ReportBand &band, const Column &c, double y, const QString &text, const ReportFont &f)
{
    if (!text.isEmpty())
        band.addText(QRectF(c.x, y, c.width, RowHeight), text, f,
            (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QString amount(double v)
{
    return std::abs(v) < 0.005 ? QString() : F::Money(v);
}

QString period(const QDate &a, const QDate &b)
{
    return a.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ")
        + b.toString(QStringLiteral("dd/MM/yyyy"));
}

// Statement: Tipo, Nr.operazione, Data, Dare, Avere contanti, Avere ticket, Saldo, Data pag.
const Column S[] = {
    {"Tipo", 0, 10, false},
    {"Nr.operazione", 11, 20, true},
    {"Data", 33, 30, false},
    {"Dare", 64, 22, true},
    {"contanti", 87, 22, true},
    {"ticket", 110, 22, true},
    {"Saldo", 133, 24, true},
    {"Data pagamento", 160, 30, false},
};

// Listing: Cliente, Operazione, Dare, Avere, Pagamento, Giorn., Descr.Cliente.
const Column L[] = {
    {"Cliente", 0, 12, true},
    {"Operazione", 14, 56, false},
    {"Dare", 71, 20, true},
    {"Avere", 92, 20, true},
    {"Pagamento", 114, 20, false},
    {"Giorn.", 135, 10, false},
    {"Descr.Cliente", 146, 44, false},
};

ReportBand header(const QString &title, const QString &company, const QDateTime &at, double w)
{
    ReportBand band(13);
    band.addText(QRectF(0, 0, w / 2, 6), title, Title);
    band.addText(QRectF(w / 2, 0, w / 2, 6), F::DateTime(at), ReportFont::sans(10),
        Qt::AlignRight | Qt::AlignVCenter);
    band.addText(QRectF(0, 6, w, 6), company, Title);
    return band;
}
} // namespace

TRpEstrattoConto::TRpEstrattoConto(
    const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options)
    : BandReport(ReportPageSetup {})
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
    , m_balance(TDmEstrattoConto::ShowBalance(dati))
{
}

ReportBand TRpEstrattoConto::pageHeader(const ReportPageInfo &info)
{
    if (info.page != 1)
        return {};
    ReportBand band = header(QStringLiteral("Estratto Conto"), m_options.companyName,
        m_options.printedAt, pageSetup().contentWidth());
    ReportBand out(20);
    for (const ReportItem &i : band.items())
        out.items() << i;
    out.addText(QRectF(0, 13, 24, 6), QStringLiteral("Periodo dal :"), Bold10);
    out.addText(QRectF(25, 13, 100, 6), period(m_dati.DataInizio, m_dati.DataFine), Bold10);
    return out;
}

ReportBand TRpEstrattoConto::groupHeader(int, int firstRow)
{
    const EstrattoMovimento &m = m_data.rows()[firstRow];
    const double w = pageSetup().contentWidth();
    ReportBand band(m_balance ? 22 : 17);
    band.addText(QRectF(0, 1, 15, 5), QStringLiteral("Cliente"), Bold10);
    band.addText(QRectF(16, 1, 15, 5), QString::number(m.CLIENTE), Bold10);
    band.addText(QRectF(32, 1, 150, 5), m.RAGIONESOCIALE, Bold10);
    band.addBox(QRectF(0, 7, w, 9), 0, LightGrey);
    band.addText(QRectF(S[4].x, 7, S[5].x + S[5].width - S[4].x, 4), QStringLiteral("Avere"), Bold,
        Qt::AlignCenter);
    for (const Column &c : S)
        cell(band, c, 11, QString::fromUtf8(c.heading), Bold);
    if (m_balance) {
        band.addText(QRectF(0, 17, 60, RowHeight),
            QStringLiteral("Saldo precedente al ")
                + m_dati.DataInizio.toString(QStringLiteral("dd/MM/yyyy")),
            Bold);
        const double opening = m_data.saldoIniziale(m.CLIENTE);
        cell(band, S[6], 17, std::abs(opening) < 0.005 ? QStringLiteral("0") : F::Money(opening),
            Bold);
    }
    return band;
}

ReportBand TRpEstrattoConto::detail(int row)
{
    const EstrattoMovimento &m = m_data.rows()[row];
    ReportBand band(RowHeight);
    cell(band, S[0], 0, m.TIPO.trimmed(), Small);
    cell(band, S[1], 0, m.NR_OPERAZIONE ? QString::number(m.NR_OPERAZIONE) : QString(), Small);
    cell(band, S[2], 0, F::DateTime(m.DATA_OP), Small);
    cell(band, S[3], 0, amount(m.DARE), Small);
    cell(band, S[4], 0, amount(m.AVERE), Small);
    cell(band, S[5], 0, amount(m.AVERE_T), Small);
    if (m_balance)
        cell(band, S[6], 0, std::abs(m.SALDO) < 0.005 ? QStringLiteral("0") : F::Money(m.SALDO),
            Small);
    if (m.DATA_PAG.isValid())
        cell(band, S[7], 0, m.DATA_PAG.toString(QStringLiteral("dd/MM/yyyy")), Small);
    band.addTotal("dare", m.DARE);
    band.addTotal("avere", m.AVERE);
    band.addTotal("ticket", m.AVERE_T);
    return band;
}

ReportBand TRpEstrattoConto::groupFooter(int, int lastRow, const ReportTotals &t)
{
    ReportBand band(12);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    band.addText(QRectF(0, 1, 30, RowHeight), QStringLiteral("Totali/saldo"), Bold);
    cell(band, S[3], 1, F::Money(t.value("dare")), Bold);
    cell(band, S[4], 1, F::Money(t.value("avere")), Bold);
    cell(band, S[5], 1, F::Money(t.value("ticket")), Bold);
    cell(band, S[4], 6, F::Money(t.value("avere") + t.value("ticket")), Bold);
    if (m_balance) {
        const double s = m_data.rows()[lastRow].SALDO;
        cell(band, S[6], 1, std::abs(s) < 0.005 ? QStringLiteral("0") : F::Money(s), Bold);
    }
    return band;
}

ReportBand TRpEstrattoConto::pageFooter(const ReportPageInfo &info)
{
    ReportBand band(6);
    if (info.last)
        band.addPageNumber(QRectF(0, 1, pageSetup().contentWidth(), 5),
            QStringLiteral("Pagina: %1"), Small, Qt::AlignRight | Qt::AlignVCenter);
    return band;
}

ReportDocument TRpEstrattoConto::Execute(
    TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, const Options &options)
{
    ReportDocument doc;
    data.ApriEstratto(dati);
    if (data.rows().isEmpty())
        return doc;
    TRpEstrattoConto report(data, dati, options);
    doc = report.build();
    doc.title = QStringLiteral("Estratto Conto");
    return doc;
}

TRpListatoControllo::TRpListatoControllo(
    const TDmEstrattoConto &data, const TDatiStampaEstrattoConto &dati, Options options)
    : BandReport(ReportPageSetup {})
    , m_data(data)
    , m_dati(dati)
    , m_options(std::move(options))
{
}

ReportBand TRpListatoControllo::pageHeader(const ReportPageInfo &)
{
    return header(QStringLiteral("Listato di controllo"), m_options.companyName,
        m_options.printedAt, pageSetup().contentWidth());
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
    for (const Column &c : L)
        cell(band, c, 7, QString::fromUtf8(c.heading), Bold);
    return band;
}

ReportBand TRpListatoControllo::detail(int row)
{
    const EstrattoMovimento &m = m_data.rows()[row];
    ReportBand band(RowHeight);
    cell(band, L[0], 0, QString::number(m.CLIENTE), Small);
    QString op = m.TIPO.trimmed();
    if (m.NR_OPERAZIONE != 0)
        op += QStringLiteral(" Nr. ") + QString::number(m.NR_OPERAZIONE);
    op += QStringLiteral(" del ") + F::DateTime(m.DATA_OP);
    cell(band, L[1], 0, op, Small);
    cell(band, L[2], 0, F::Money(m.DARE), Small);
    cell(band, L[3], 0, F::Money(m.AVERE), Small);
    if (m.DATA_PAG.isValid())
        cell(band, L[4], 0, m.DATA_PAG.toString(QStringLiteral("dd/MM/yyyy")), Small);
    band.addBox(QRectF(L[5].x + 3, 0.7, 3, 3), 0.2);
    if (m.GIORNALE)
        band.addText(
            QRectF(L[5].x + 3, 0, 3, RowHeight), QStringLiteral("X"), Bold, Qt::AlignCenter);
    cell(band, L[6], 0, m.RAGIONESOCIALE, Small);
    band.addTotal("dare", m.DARE);
    band.addTotal("avere", m.AVERE);
    return band;
}

ReportBand TRpListatoControllo::summary(const ReportTotals &t)
{
    ReportBand band(7);
    band.addLine(QPointF(0, 0.5), QPointF(pageSetup().contentWidth(), 0.5));
    band.addText(QRectF(0, 1, 30, RowHeight), QStringLiteral("Totali/saldo"), Bold);
    cell(band, L[2], 1, F::Money(t.value("dare")), Bold);
    cell(band, L[3], 1, F::Money(t.value("avere")), Bold);
    return band;
}

ReportDocument TRpListatoControllo::Execute(TDmEstrattoConto &data,
    const TDatiStampaEstrattoConto &dati, bool journalOnly, const Options &options)
{
    ReportDocument doc;
    data.ApriListato(dati, journalOnly);
    if (data.rows().isEmpty())
        return doc;
    TRpListatoControllo report(data, dati, options);
    doc = report.build();
    doc.title = QStringLiteral("Listato di controllo");
    return doc;
}
