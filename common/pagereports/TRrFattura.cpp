/*
 * Prints a sale as an A4 invoice in two stages. ReadFatturaA4 first copies the venue, the sale
 * rows, their lines and variants out of the data module into plain structures; the report then
 * works from that copy and does not touch the datasets. TRrFattura flattens the parts into one row
 * list and groups it by part, so each part gets its own lines, heading and totals. StampaFatturaA4
 * joins the stages: read, build, send.
 */
#include "TRrFattura.h"

#include "Dataset.h"
#include "Query.h"
#include "ReportError.h"
#include "ReportPages.h"
#include "SalesReportFormats.h"
#include "Table.h"
#include "UtilsCurrency.h"

#include <QFileInfo>

namespace {

// A closed or empty dataset or a missing field gives an empty string, so an invoice without a
// customer, payment method or bank still prints, with those places blank.
QString text(Dataset &ds, const char *field)
{
    const QString name = QString::fromLatin1(field);
    if (!ds.active() || ds.isEmpty() || !ds.hasField(name))
        return {};
    return ds.value(name).toString().trimmed();
}

// Unlike text(), this does not check the dataset, so call it with the cursor on a row. A value
// that cannot be converted becomes 0.
double number(Dataset &ds, const char *field)
{
    return ds.value(QString::fromLatin1(field)).toDouble();
}

const ReportFont Normal = ReportFont::sans(9);
const ReportFont Small = ReportFont::sans(7);
const ReportFont Bold = ReportFont::sans(9, true);

constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;

} // namespace

// OpenSaleForPrint must come first, as everything below reads the datasets it prepares. The nested
// loops rely on the cursors: the customer, payment, lines and variants are read while their sale
// row or line is the current one. Moving these reads out of their loop would attach the wrong data
// to a part.
TRrFatturaData ReadFatturaA4(TDmStampaVendita &dm, int sale)
{
    dm.OpenSaleForPrint(sale);
    TRrFatturaData data;
    Table &venue = dm.TtCliente();
    data.venue.RAGIONESOCIALE = text(venue, "RAGIONESOCIALE");
    data.venue.VIA = text(venue, "VIA");
    data.venue.INDIRIZZO = text(venue, "INDIRIZZO");
    data.venue.TELEFONO = text(venue, "TELEFONO");
    data.venue.CLK_PIVA_CF = text(venue, "CLK_PIVA_CF");
    data.venue.DD_RIGA_AGGIUNTIVA = text(venue, "DD_RIGA_AGGIUNTIVA");

    Query &sales = dm.qryVenditat();
    for (sales.first(); !sales.eof(); sales.next()) {
        TRrFatturaPart part;
        part.NUMEROFATTURA = sales.value(QStringLiteral("NUMEROFATTURA")).toInt();
        part.DATAEMISSIONEDOC = sales.value(QStringLiteral("DATAEMISSIONEDOC"));
        part.IMPORTO = number(sales, "IMPORTO");
        part.IMPORTOSCONTATO = number(sales, "IMPORTOSCONTATO");
        part.IMPORTONETTO = number(sales, "IMPORTONETTO");
        // SplitVat takes no argument and is called once per sale row, while the cursor stands on
        // that row.
        part.vat = dm.SplitVat();

        Dataset &customer = dm.tblClienti();
        part.clienteRagioneSociale = text(customer, "RAGIONESOCIALE");
        part.clienteVia = text(customer, "VIA");
        part.clienteIndirizzo = text(customer, "INDIRIZZO");
        part.clientePivaCf = text(customer, "CLK_PIVA_CF");
        part.modalitaPagamento = text(dm.tblMpag(), "DESCRIZIONE");
        part.banca = text(dm.tblBanca(), "DESCRIZIONE");
        part.iban = text(dm.tblBanca(), "CD_IBAN");
        // The note stays empty unless the customer asks for it, and groupFooter then draws the box
        // without text.
        if (dm.CustomerPrintsNotes())
            part.note = text(customer, "DD_NOTE_CLIENTE");

        Dataset &lines = dm.tblVenditad();
        for (lines.first(); !lines.eof(); lines.next()) {
            TRrFatturaRow row;
            row.QTAORDINATA = number(lines, "QTAORDINATA");
            row.DESCRIZIONE = lines.value(QStringLiteral("DESCRIZIONE")).toString();
            row.PREZZOUNITARIO = number(lines, "PREZZOUNITARIO");
            row.IVA = number(lines, "IVA");
            row.importo = row.QTAORDINATA * row.PREZZOUNITARIO;
            // The line goes in before its variants, because the order of this list is the order of
            // printing.
            part.rows.append(row);

            Dataset &variants = dm.tblVarianti();
            for (variants.first(); !variants.eof(); variants.next()) {
                TRrFatturaRow variant;
                variant.variant = true;
                variant.DESCRIZIONE = variants.value(QStringLiteral("DESCRIZIONE")).toString();
                // The variant's price is multiplied by the quantity of its line: 2 pieces with a
                // variant at 0,50 give 1,00 beside the line's own amount.
                variant.importo = row.QTAORDINATA * number(variants, "PREZZO");
                part.rows.append(variant);
            }
        }
        data.parts.append(part);
    }
    // An invoice without its sale would come out as a blank page.
    if (data.parts.isEmpty()) {
        throw ReportError(
            QStringLiteral("TRrFattura.StampaFatturaA4: vendita %1 non trovata").arg(sale));
    }
    return data;
}

TRrFattura::TRrFattura(TRrFatturaData data, const QImage &logo)
    : BandReport(A4Page(QStringLiteral("Fattura")))
    , m_data(std::move(data))
    , m_logo(logo)
{
    // The names are the keys detail() uses to fill its cells, so rename them in both places. The
    // widths add up to 18 + 102 + 25 + 15 + 30 = 190 mm, the width of the title box in
    // columnHeader.
    m_columns.add({QStringLiteral("QTAORDINATA"), QStringLiteral("Q.tà"), 18, Qt::AlignRight});
    m_columns.add({QStringLiteral("DESCRIZIONE"), QStringLiteral("Descrizione"), 102});
    m_columns.add({QStringLiteral("PREZZOUNITARIO"), QStringLiteral("Prezzo"), 25, Qt::AlignRight});
    m_columns.add({QStringLiteral("IVA"), QStringLiteral("IVA %"), 15, Qt::AlignRight});
    m_columns.add({QStringLiteral("IMPORTO"), QStringLiteral("Importo"), 30, Qt::AlignRight});

    // Each entry pairs a part with one of its lines. A part without lines gets a single entry with
    // line -1, so that its heading and totals are still printed: parts with 2 and 0 lines give
    // (0,0), (0,1), (1,-1).
    for (int p = 0; p < m_data.parts.size(); ++p) {
        if (m_data.parts[p].rows.isEmpty())
            m_rows.append({p, -1});
        for (int l = 0; l < m_data.parts[p].rows.size(); ++l)
            m_rows.append({p, l});
    }
}

const TRrFatturaPart &TRrFattura::partOf(int row) const
{
    // The function returns a reference, so the empty fallback has to be static to outlive the
    // call.
    static const TRrFatturaPart none;
    // A row outside the list falls back to the last part.
    if (row < 0 || row >= m_rows.size())
        return m_data.parts.isEmpty() ? none : m_data.parts.last();
    return m_data.parts[m_rows[row].part];
}

QVariant TRrFattura::groupKey(int, int row) const
{
    // The key is the part's index and not the invoice number, so two parts with the same number
    // remain separate groups.
    return m_rows[row].part;
}

ReportBand TRrFattura::pageHeader(const ReportPageInfo &)
{
    const TRrFatturaVenue &v = m_data.venue;
    ReportBand band(38);
    band.addText(QRectF(0, 0, 135, 7), v.RAGIONESOCIALE, ReportFont::sans(13, true));
    band.addText(QRectF(0, 8, 135, 5), v.VIA, Normal);
    band.addText(QRectF(0, 13, 135, 5), v.INDIRIZZO, Normal);
    band.addText(QRectF(0, 18, 16, 5), QStringLiteral("Telefono"), Normal);
    band.addText(QRectF(16, 18, 119, 5), v.TELEFONO, Normal);
    band.addText(QRectF(0, 23, 135, 5), v.CLK_PIVA_CF, Normal);
    band.addText(QRectF(0, 28, 135, 5), v.DD_RIGA_AGGIUNTIVA, Normal);
    // The texts end at 135 mm, which leaves the logo its box from 140 to 190 mm. Without a logo
    // that space stays empty.
    if (!m_logo.isNull())
        band.addPicture(QRectF(140, 0, 50, 30), m_logo);
    band.addLine(QPointF(0, 35), QPointF(190, 35), 0.3);
    return band;
}

ReportBand TRrFattura::columnHeader(const ReportPageInfo &)
{
    // The heading follows the row being printed, so it shows the number, date and customer of that
    // row's part.
    const TRrFatturaPart &p = partOf(currentRow());
    ReportBand band;
    // Invoice number and date.
    band.addBox(QRectF(0, 2, 75, 16), 0.3);
    band.addText(QRectF(2, 3, 35, 4), QStringLiteral("Fattura n."), Small);
    band.addText(QRectF(2, 8, 35, 8), QString::number(p.NUMEROFATTURA), ReportFont::sans(11, true));
    band.addText(QRectF(40, 3, 33, 4), QStringLiteral("Data"), Small);
    band.addText(QRectF(40, 8, 33, 8), SalesReportFormats::Date(p.DATAEMISSIONEDOC),
        ReportFont::sans(11, true));
    // The customer's tax codes.
    band.addBox(QRectF(0, 22, 75, 10), 0.3);
    band.addText(QRectF(2, 23, 71, 8), p.clientePivaCf, Normal);
    // The customer.
    band.addBox(QRectF(85, 2, 105, 30), 0.3);
    band.addText(QRectF(87, 3, 40, 4), QStringLiteral("Cliente"), Small);
    band.addText(QRectF(87, 8, 20, 5), QStringLiteral("Spett.le"), Normal);
    band.addText(QRectF(87, 13, 101, 6), p.clienteRagioneSociale, Bold);
    band.addText(QRectF(87, 19, 101, 5), p.clienteVia, Normal);
    band.addText(QRectF(87, 24, 101, 5), p.clienteIndirizzo, Normal);
    // Line titles.
    band.addBox(QRectF(0, 36, 190, 7), 0.3, QColor(225, 225, 225));
    m_columns.addCaptions(band, 36, 7, Bold);
    m_columns.addSeparators(band, 36, 7, 0.3);
    // The title box ends at 36 + 7 = 43 mm; the other 2 mm separate it from the first line.
    band.setHeight(45);
    return band;
}

ReportBand TRrFattura::detail(int row)
{
    const Row &r = m_rows[row];
    // The placeholder of a part without lines prints nothing and serves just to open and close its
    // group.
    if (r.line < 0)
        return {};
    const TRrFatturaRow &line = m_data.parts[r.part].rows[r.line];
    ReportBand band(line.variant ? 4.5 : 5);
    QHash<QString, QString> cells;
    // A variant is indented, smaller and lower, and fills the description and amount alone. Its
    // quantity, price and VAT cells are left out because they belong to the line above.
    if (line.variant) {
        cells.insert(QStringLiteral("DESCRIZIONE"), QStringLiteral("    ") + line.DESCRIZIONE);
    } else {
        cells.insert(QStringLiteral("QTAORDINATA"), SalesReportFormats::Quantity(line.QTAORDINATA));
        cells.insert(QStringLiteral("DESCRIZIONE"), line.DESCRIZIONE);
        cells.insert(
            QStringLiteral("PREZZOUNITARIO"), SalesReportFormats::Money(line.PREZZOUNITARIO));
        cells.insert(QStringLiteral("IVA"), SalesReportFormats::UpToTwo(line.IVA));
    }
    cells.insert(QStringLiteral("IMPORTO"), SalesReportFormats::Money(line.importo));
    m_columns.addCells(band, 0, band.height(), cells, line.variant ? ReportFont::sans(8) : Normal);
    return band;
}

ReportBand TRrFattura::groupFooter(int, int lastRow, const ReportTotals &)
{
    // The last row of the group identifies the part whose payment, notes and totals are printed.
    const TRrFatturaPart &p = partOf(lastRow);
    ReportBand band;
    band.setAtBottom(true);

    // Payment.
    band.addBox(QRectF(0, 2, 105, 24), 0.3);
    band.addText(QRectF(2, 3, 101, 4), QStringLiteral("Modalità di pagamento"), Small);
    band.addText(QRectF(2, 7, 101, 5), p.modalitaPagamento, Normal);
    band.addText(QRectF(2, 13, 101, 5), QStringLiteral("Banca di appoggio: ") + p.banca, Normal);
    band.addText(QRectF(2, 19, 22, 5), QStringLiteral("Codice IBAN:"), Normal);
    band.addText(QRectF(24, 19, 79, 5), p.iban, Normal);
    // Notes.
    band.addBox(QRectF(0, 29, 105, 33), 0.3);
    band.addText(QRectF(2, 30, 101, 4), QStringLiteral("Note"), Small);
    if (!p.note.isEmpty()) {
        // The note is wrapped in a scratch band first, so that each resulting item can be measured
        // before it is copied to the real one.
        ReportBand notes;
        notes.addWrappedText(2, 35, 101, p.note, ReportFont::sans(8));
        // What does not fit in the box is left out rather than printed over the frame.
        for (const ReportItem &item : notes.items()) {
            // The box ends at 29 + 33 = 62 mm, and the limit of 61.5 keeps the text half a
            // millimetre clear of the frame.
            if (item.rect.bottom() <= 61.5)
                band.addText(item.rect, item.text, item.font, item.alignment);
        }
    }

    // Totals.
    struct Line {
        QString label;
        QString rate;
        QString amount;
    };
    const QList<Line> totals = {
        {QStringLiteral("Totale lordo"), {}, SalesReportFormats::Money(p.IMPORTO)},
        {QStringLiteral("Sconto"), {}, SalesReportFormats::Money(p.IMPORTOSCONTATO)},
        {QStringLiteral("Totale netto"), {}, SalesReportFormats::Money(p.IMPORTONETTO)},
        {QStringLiteral("IVA %"), SalesReportFormats::UpToTwo(p.vat.rate),
            UtilsCurrency::CurrencyToStr(p.vat.vat)},
        {QStringLiteral("Imponibile"), {}, UtilsCurrency::CurrencyToStr(p.vat.taxable)},
    };
    double y = 2;
    for (const Line &line : totals) {
        band.addBox(QRectF(110, y, 80, 7), 0.3);
        band.addText(QRectF(112, y, 40, 7), line.label, Normal);
        band.addText(QRectF(145, y, 12, 7), line.rate, Normal, Right);
        band.addText(QRectF(158, y, 30, 7), line.amount, Normal, Right);
        y += 7;
    }
    // Five boxes of 7 mm starting at 2 bring y to 37; the gap puts the final box at 40 to 49 mm.
    y += 3;
    band.addBox(QRectF(110, y, 80, 9), 0.5, QColor(235, 235, 235));
    band.addText(QRectF(112, y, 40, 9), QStringLiteral("Totale da pagare"), Bold);
    // The amount to pay is IMPORTONETTO, the same figure as "Totale netto". The VAT and taxable
    // amounts above are shown for information and are not added to it.
    band.addText(QRectF(148, y, 40, 9), SalesReportFormats::Money(p.IMPORTONETTO),
        ReportFont::sans(11, true), Right);
    // The height is that of the left-hand side, where the notes box ends at 62 mm.
    band.setHeight(62);
    return band;
}

void StampaFatturaA4(TDmStampaVendita &dm, int sale, ReportDevices &devices,
    const ReportDestination &destination, const QString &logoFile)
{
    // The image stays null when the name is empty, the file does not exist or it cannot be loaded,
    // and the invoice is then printed without a logo.
    QImage logo;
    if (!logoFile.isEmpty() && QFileInfo::exists(logoFile))
        logo.load(logoFile);
    // Reading comes before building and sending, so a sale that is not found throws here and
    // nothing reaches the destination.
    TRrFattura report(ReadFatturaA4(dm, sale), logo);
    ReportOutput::send(report.build(), destination, devices);
}
