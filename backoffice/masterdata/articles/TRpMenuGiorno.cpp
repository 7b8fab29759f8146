/*
 * Builds the paged "Menu' del giorno" report and sends it to the preview or a printer. The
 * constructor flattens the nested dates and dishes into m_rows, and the band methods then work by
 * index into that list, grouped by date. MenuGiornoDocument loads the menu, copies the settings
 * into the options and builds the document; StampaMenuGiorno takes that document and chooses the
 * output. The bands share one set of horizontal positions, so headings and dish columns have to be
 * changed together.
 */
#include "TRpMenuGiorno.h"

#include "ArticleFormats.h"
#include "ListingBands.h"
#include "ReportPreview.h"
#include "ReportPrinting.h"
#include "TWnReportDialog.h"

#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>

namespace {
const ReportFont Normal = ReportFont::sans(10);
const ReportFont Bold = ReportFont::sans(10, true);
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

QString money(double v)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', 2);
}
} // namespace

TRpMenuGiorno::TRpMenuGiorno(MenuGiornoStampa menu, Options options)
    : BandReport(A4Page(QStringLiteral("Menu' del giorno"), false, QMarginsF(15, 12, 15, 12)))
    , m_menu(std::move(menu))
    , m_options(std::move(options))
{
    // Two dates with 2 and 0 dishes give the rows {0,0}, {0,1}, {1,-1}.
    for (int g = 0; g < m_menu.giorni.size(); ++g) {
        const auto &piatti = m_menu.giorni[g].piatti;
        // The placeholder row gives a date without dishes a group of its own, so its header is
        // still printed; detail() answers it with an empty band.
        if (piatti.isEmpty())
            m_rows << Row {g, -1};
        for (int p = 0; p < piatti.size(); ++p)
            m_rows << Row {g, p};
    }
}

QVariant TRpMenuGiorno::groupKey(int, int row) const
{
    // The key is the position of the date in the menu, not the date itself, so two entries with
    // equal dates stay separate groups.
    return m_rows[row].giorno;
}

bool TRpMenuGiorno::groupStartsNewPage(int) const
{
    return m_options.nuovaPagina;
}

ReportBand TRpMenuGiorno::pageHeader(const ReportPageInfo &)
{
    const double w = pageSetup().contentWidth();
    ReportBand band(22);
    band.addText(QRectF(0, 0, 90, 5),
        QStringLiteral("Data e ora stampa: ")
            + QLocale(QLocale::Italian, QLocale::Italy)
                  .toString(m_options.printedAt, QStringLiteral("dd/MM/yyyy hh:mm")),
        ReportFont::sans(8));
    band.addText(QRectF(90, 0, w - 90, 5), m_options.companyName, Bold, Right);
    band.addText(QRectF(0, 8, w, 9), QStringLiteral("Menu' del giorno"), ReportFont::sans(16, true),
        Qt::AlignCenter);
    band.addLine(QPointF(0, 19), QPointF(w, 19), m_options.frameWidth);
    return band;
}

ReportBand TRpMenuGiorno::pageFooter(const ReportPageInfo &)
{
    return ListingBands::pageNumberFooter(
        pageSetup().contentWidth(), ReportFont::sans(8), true, 8, 2);
}

ReportBand TRpMenuGiorno::groupHeader(int, int firstRow)
{
    const double w = pageSetup().contentWidth();
    const MenuGiornoStampa::Giorno &g = m_menu.giorni[m_rows[firstRow].giorno];
    ReportBand band(20);
    band.addBox(QRectF(0, 1, w, 11), m_options.frameWidth, m_options.bandColor);
    const QString data = QLocale(QLocale::Italian, QLocale::Italy)
                             .toString(g.data, QStringLiteral("dddd, dd/MM/yyyy"));
    band.addText(QRectF(2, 2, 80, 9), QStringLiteral("Data: ") + data, Bold);
    band.addText(QRectF(84, 2, w - 86, 9), QStringLiteral("Descrizione: ") + g.descrizione, Normal);
    band.addText(QRectF(2, 14, 100, 5), QStringLiteral("Articolo"), Bold);
    // The box ends at w - 2, like the price box in detail(), so heading and prices share their
    // right edge.
    band.addText(QRectF(w - 40, 14, 38, 5), QStringLiteral("Prezzo"), Bold, Right);
    return band;
}

ReportBand TRpMenuGiorno::detail(int row)
{
    const Row r = m_rows[row];
    if (r.piatto < 0)
        return {};
    const double w = pageSetup().contentWidth();
    const MenuGiornoStampa::Piatto &p = m_menu.giorni[r.giorno].piatti[r.piatto];
    ReportBand band(6);
    band.addText(QRectF(2, 0, 18, 6), ArticleFormats::Code(p.articolo), Normal, Right);
    // Starting at 24 with width w - 70, the description ends at w - 46, which leaves 6 before the
    // price box at w - 40.
    band.addText(QRectF(24, 0, w - 70, 6), p.descrizione, Normal);
    band.addText(QRectF(w - 40, 0, 38, 6), money(p.prezzo), Normal, Right);
    return band;
}

ReportDocument MenuGiornoDocument(
    Database *db, const QDate &date, bool nuovaPagina, const DeskReportLook &settings)
{
    // printedAt is not set here: it keeps its default, the clock's time when these options are
    // created.
    TRpMenuGiorno::Options o;
    o.nuovaPagina = nuovaPagina;
    o.companyName = settings.companyName;
    o.bandColor = settings.bandColor;
    o.frameWidth = settings.frameWidth;
    TRpMenuGiorno report(MenuGiornoStampa::Leggi(db, date), o);
    ReportDocument doc = report.build();
    doc.title = QStringLiteral("Menu' del giorno");
    return doc;
}

void StampaMenuGiorno(Database *db, const QDate &date, bool nuovaPagina, int modo,
    const DeskReportLook &settings, QWidget *parent)
{
    const ReportDocument doc = MenuGiornoDocument(db, date, nuovaPagina, settings);
    // The preview returns before a QPrinter is created; any modo other than 1 goes to the printer
    // dialog.
    if (modo == 1) {
        ReportPreview::preview(doc, parent);
        return;
    }
    QPrinter printer;
    const QString name = settings.printer;
    // With no printer name in the settings, QPrinter keeps the system's default printer.
    if (!name.isEmpty())
        printer.setPrinterName(name);
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    ReportOutput::print(doc, printer);
}
