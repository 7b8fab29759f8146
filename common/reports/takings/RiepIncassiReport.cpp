/*
 * Lays out the takings summary in bands, with positions in millimetres. The constructor flattens
 * the pages and their blocks into one list of index pairs, and a row number of the report is a
 * position in that list. detail() draws the block of a row and opens a new page at the first block
 * of each summary row, while pageHeader() uses the current row to find the day it must show. The
 * title lines and the footer are free functions, so they can be used without this class.
 */
#include "RiepIncassiReport.h"

#include "ReportPages.h"
#include "SalesReportFormats.h"

namespace F = SalesReportFormats;

namespace {
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
// Sets both the height of a block's band and the step between its lines, which must agree.
constexpr double RowHeight = 4.6;
} // namespace

// Amounts go in the third field and counts in the second. The letters in the labels only describe
// the sums: the figures come from INCASSONETTO() and INCASSONETTOSCONTATO(), so a change to either
// formula needs its label changed too.
QList<RigaReportIncassi> RiepIncassiReport::RigheIncassoNetto(const RiepilogoIncassi &r)
{
    return {
        {QStringLiteral("  Carte di credito (I)"), {}, F::Money(r.CARTEDICREDITO), {}},
        {QStringLiteral("  Incasso Netto (L = A+B+C+D+F-I)"), {}, F::Money(r.INCASSONETTO()), {},
            true},
        {QStringLiteral("  Importo scontato (M)"), {}, F::Money(r.IMPORTOSCONTATO), {}},
        {QStringLiteral("  Incasso Netto + sconto (L + M)"), {}, F::Money(r.INCASSONETTOSCONTATO()),
            {}, true},
        {QStringLiteral("  Coperti con Badge"), F::Integer(r.COPERTIBADGE), {}, {}},
        {QStringLiteral("  Coperti con Buoni"), F::Integer(r.COPERTIBUONI), {}, {}},
        {QStringLiteral("  Coperti totali"), F::Integer(r.TOTALECOPERTI), {}, {}},
    };
}

RiepIncassiReport::RiepIncassiReport(const TDatiStampaRiepIncassi &dati, QList<Pagina> pagine,
    OpzioniReportIncassi opzioni, const QString &titolo)
    : BandReport(A4Page(titolo, false, QMarginsF(15, 10, 15, 10)))
    , m_dati(dati)
    , m_pagine(std::move(pagine))
    , m_opzioni(std::move(opzioni))
    , m_titolo(titolo)
{
    // Pages of 2 and 3 blocks give (0,0), (0,1), (1,0), (1,1), (1,2), hence five rows. A page
    // without blocks adds no pair and is not printed at all.
    for (int p = 0; p < m_pagine.size(); ++p)
        for (int b = 0; b < m_pagine[p].blocchi.size(); ++b)
            m_blocchi << Blocco {p, b};
}

ReportBand RiepIncassiReport::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    const ReportFont bold = ReportFont::sans(9, true);
    ReportBand band(40);
    IntestazioneIncassi(band, w, m_opzioni, m_titolo);

    // The period: the row's day on per-day pages, else the two instants.
    const int row = currentRow() >= 0 ? currentRow() : 0;
    QString periodo;
    // The row is held within the list, so with five blocks a row of 5 reads block 4. With no
    // blocks there is no page to ask, and the heading falls back to the two instants.
    const Pagina *pagina = m_blocchi.isEmpty()
        ? nullptr
        : &m_pagine[m_blocchi[qMin(row, int(m_blocchi.size()) - 1)].pagina];
    if (m_dati.perGiorno && pagina) {
        const QString d = F::Date(pagina->data);
        periodo = d + QStringLiteral(" al ") + d;
    } else {
        periodo = F::DateTime(m_dati.inizio) + QStringLiteral(" al ") + F::DateTime(m_dati.fine);
    }
    band.addBox(QRectF(0, 15, w, 16), m_opzioni.frameWidth, m_opzioni.bandColor);
    band.addText(QRectF(2, 16, 25, 5), QStringLiteral("Periodo dal :"), bold);
    band.addText(QRectF(28, 16, 100, 5), periodo, ReportFont::sans(9));
    // Zero means no desk was chosen. The desk, room and user are tested here as in filtro() of
    // RiepilogoIncassi.cpp, so the heading names those the query was limited to.
    if (m_dati.cassa != 0) {
        band.addText(QRectF(130, 16, 14, 5), QStringLiteral("Cassa:"), bold);
        band.addText(QRectF(144, 16, 8, 5), QString::number(m_dati.cassa), ReportFont::sans(9));
        band.addText(QRectF(152, 16, w - 154, 5), m_opzioni.descrizioneCassa, ReportFont::sans(9));
    }
    double x = 2;
    // Each filter shown takes the next free place, at 2, 62 or 122, so one left out leaves no gap.
    auto filtro = [&](const QString &t) {
        band.addText(QRectF(x, 23, 58, 5), t, ReportFont::sans(9));
        x += 60;
    };
    if (m_dati.sala != 0)
        filtro(QStringLiteral("Sala: ") + m_dati.descrizioneSala);
    if (!m_dati.utente.isEmpty())
        filtro(QStringLiteral("Utente: ") + m_dati.utente);
    if (m_dati.operatore != 0)
        filtro(QStringLiteral("Operatore: ") + m_dati.descrizioneOperatore);

    band.addBox(QRectF(0, 33, w, 6), m_opzioni.frameWidth, m_opzioni.bandColor);
    // The number and amount columns end at 90 and 122 here and in detail(); move them together.
    band.addText(QRectF(2, 33, 70, 6), QStringLiteral("Riepilogo"), bold);
    band.addText(QRectF(72, 33, 18, 6), QStringLiteral("Nr."), bold, Right);
    band.addText(QRectF(92, 33, 30, 6), m_opzioni.intestazioneTotale, bold, Right);
    band.addText(QRectF(126, 33, w - 128, 6), QStringLiteral("Note"), bold);
    return band;
}

void IntestazioneIncassi(
    ReportBand &band, double larghezza, const OpzioniReportIncassi &opzioni, const QString &titolo)
{
    band.addText(QRectF(0, 0, larghezza / 2, 5), opzioni.companyName, ReportFont::sans(9, true));
    band.addText(QRectF(larghezza / 2, 0, larghezza / 2, 5),
        QStringLiteral("Data e ora stampa: ") + F::DateTime(opzioni.printedAt), ReportFont::sans(8),
        Right);
    // The title ends at 14, just clear of the box that pageHeader() starts at 15.
    band.addText(QRectF(0, 6, larghezza, 8), titolo, ReportFont::sans(14, true), Qt::AlignCenter);
}

ReportBand PiedePaginaIncassi(double larghezza)
{
    ReportBand band(7);
    band.addPageNumber(
        QRectF(0, 2, larghezza, 5), QStringLiteral("Pagina: %1"), ReportFont::sans(8), Right);
    return band;
}

ReportBand RiepIncassiReport::pageFooter(const ReportPageInfo &)
{
    return PiedePaginaIncassi(pageSetup().contentWidth());
}

ReportBand RiepIncassiReport::detail(int row)
{
    const Blocco b = m_blocchi[row];
    const QList<RigaReportIncassi> &righe = m_pagine[b.pagina].blocchi[b.blocco];
    const double w = pageSetup().contentWidth();
    // The extra millimetre holds the margin above and the closing rule. Three lines give a band of
    // 14.8: y ends at 14.3 and the rule falls at 14.6.
    ReportBand band(RowHeight * righe.size() + 1);
    // Each summary row starts a page of its own.
    band.setStartsNewPage(b.blocco == 0);
    double y = 0.5;
    for (const RigaReportIncassi &r : righe) {
        const ReportFont f = ReportFont::sans(8.5, r.totaleRiga);
        if (r.totaleRiga)
            band.addBox(QRectF(0, y, 70, RowHeight), 0, m_opzioni.bandColor);
        band.addText(QRectF(0, y, 70, RowHeight), r.etichetta, f);
        band.addText(QRectF(72, y, 18, RowHeight), r.nr, f, Right);
        band.addText(QRectF(92, y, 30, RowHeight), r.totale, f, Right);
        band.addText(QRectF(126, y, w - 126, RowHeight), r.note, ReportFont::sans(8));
        y += RowHeight;
    }
    band.addLine(QPointF(0, y + 0.3), QPointF(w, y + 0.3), m_opzioni.frameWidth);
    return band;
}
