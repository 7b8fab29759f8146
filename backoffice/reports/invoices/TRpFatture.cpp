/*
 * Lays out customer invoices as report bands and, once they are printed, marks them in the
 * database. The run helper fixes the order of calls: parameters first, then the headers, then
 * their lines, then Esegui, which builds the document and hands it to the output. Documento
 * flattens headers and lines into one list of rows, and the band methods use that list to get from
 * a row number back to its invoice and line. The subclasses vary the SQL, the recipient, the texts
 * and the totals through virtual methods. newPass clears what amountText may have summed, before
 * the first invoice and after each footer.
 */
#include "TRpFatture.h"

#include "DbError.h"
#include "ListingBands.h"
#include "ReportError.h"
#include "ReportText.h"

#include <QFileInfo>
#include <QLocale>

namespace {
const ReportFont Normal = ReportFont::sans(9);
const ReportFont Small = ReportFont::sans(8);
const ReportFont Bold = ReportFont::sans(9, true);
const ReportFont Title = ReportFont::sans(12, true);
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Center = Qt::AlignHCenter | Qt::AlignVCenter;

const QLocale &italian()
{
    static const QLocale l(QLocale::Italian, QLocale::Italy);
    return l;
}
// ",0.00" and "%.2n": thousands separated, two decimals.
QString money(double v)
{
    return italian().toString(v, 'f', 2);
}
// "%.2f": two decimals with the decimal comma, no thousands separator.
QString plain(double v)
{
    // Prints 1234.5 as 1234,50, where money gives 1.234,50.
    return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}
QString rate(double v)
{
    // A whole rate drops its decimals: 10 prints as 10, but 9.5 as 9,50.
    return italian().toString(v, 'f', v == int(v) ? 0 : 2);
}

// Columns of the line table, millimetres from the left margin.
constexpr double ColQty = 0, ColDesc = 16, ColPrice = 128, ColVat = 150, ColAmount = 164,
                 ColEnd = 190;
constexpr double LineHeight = 5;

// The side margins of 10 mm leave 190 mm of the 210 mm A4 width, which is exactly ColEnd, so
// margins and columns must change together.
ReportPageSetup invoicePage(const QString &title)
{
    return A4Page(title, false, QMarginsF(10, 10, 10, 18));
}

const QString DLgs13610 = QStringLiteral(
    "Gli allegati buoni pasto presentati al rimborso sono indicati nel loro ammontare con "
    "specifico riferimento agli appalti pubblici di cui ai CIG su di essi indicati, da "
    "intendersi quindi come qui richiamati nel dettaglio, secondo il D.Lgs 136/2010");
} // namespace

TRpFatture::TRpFatture(TDmRpFatture &dm, const QString &title)
    : BandReport(invoicePage(title))
    , m_dm(dm)
    , m_title(title)
{
}

TRpFatture::~TRpFatture() = default;

void TRpFatture::Imposta(const TParametriStampaFatture &params, const TFattureLook &look)
{
    m_params = params;
    m_look = look;
    // Cleared first, so that a second call without a usable logo file does not keep the earlier
    // picture.
    m_logo = QImage();
    // A missing or unreadable logo file prints no logo.
    if (!look.logoFile.isEmpty() && QFileInfo::exists(look.logoFile))
        m_logo.load(look.logoFile);
    m_dm.RiapriTabelle();
}

// Shared by the SELECT and the UPDATE, so that marking uses the same conditions as the selection;
// m_params must therefore stay unchanged from ApriTestate to the end of Esegui. For year 2024,
// unprinted invoices and numbers 10 to 20, the kind clause is followed by ANNO = 2024, FT_STAMPA =
// 'N' and NUMEROFATTURA >=10 and NUMEROFATTURA <=20. twoBlanks changes the spacing, not the
// condition.
QStringList TRpFatture::selectionLines(
    const QString &kindClause, bool twoBlanks, const QString &lead) const
{
    QStringList l {kindClause,
        (twoBlanks ? QStringLiteral(" and  ANNO = ") : QStringLiteral(" and ANNO = "))
            + QString::number(m_params.Anno)};
    if (!m_params.TutteLeFatture)
        l << lead + QStringLiteral("FT_STAMPA = 'N'");
    // The range applies when both bounds are nonzero; with either at zero the numbers are not
    // limited.
    if (m_params.DaNumero != 0 && m_params.ANumero != 0)
        l << lead
                + QStringLiteral("NUMEROFATTURA >=%1 and NUMEROFATTURA <=%2")
                      .arg(m_params.DaNumero)
                      .arg(m_params.ANumero);
    if (m_params.Cliente != 0)
        l << lead + QStringLiteral("CLIENTE =%1").arg(m_params.Cliente);
    return l;
}

// The table line ends without a blank and the kind clause starts without one, so the lines must be
// joined with a blank or a line break. The final clause makes the invoices come out in number
// order.
QStringList TRpFatture::selectLines(
    const QString &table, const QString &kindClause, bool twoBlanks) const
{
    return QStringList {QStringLiteral("Select *"), QStringLiteral("from ") + table}
    + selectionLines(kindClause, twoBlanks, QStringLiteral("and "))
        + QStringList {QStringLiteral("order by NUMEROFATTURA")};
}

QStringList TRpFatture::updateLines(
    const QString &table, const QString &kindClause, bool twoBlanks) const
{
    return QStringList {QStringLiteral("Update ") + table, QStringLiteral("set FT_STAMPA = 'S'")}
    + selectionLines(kindClause, twoBlanks, QStringLiteral(" and "));
}

void TRpFatture::ApriTestate()
{
    m_dm.ApriTestate(ComponiSelect());
}

// Rebuilds rows and lines from what m_dm holds, so a repeated call carries over no rows, sums or
// provisional flag. m_lines runs parallel to the headers: index h is the same invoice in both.
ReportDocument TRpFatture::Documento()
{
    m_provvisoria = false;
    newPass();
    m_rows.clear();
    m_lines.clear();
    const QList<FatturaTestata> &testate = m_dm.Testate();
    for (int h = 0; h < testate.size(); ++h) {
        m_lines << m_dm.Righe(testate[h].anno, testate[h].numero);
        // An invoice without lines still gets one row, or it would have no group and so no page.
        // Two invoices with three lines and none give the rows {0,0}, {0,1}, {0,2} and {1,-1}.
        if (m_lines.last().isEmpty())
            m_rows << Row {h, -1};
        for (int l = 0; l < m_lines.last().size(); ++l)
            m_rows << Row {h, l};
    }
    // columnHeader sets m_provvisoria while the bands are built, so the flag must not be read
    // before this call.
    ReportDocument doc = build();
    doc.title = m_title;
    return doc;
}

// A cancelled print, or a preview closed without printing, returns with stampate false and marks
// nothing. A ReportError from the output is not caught here, so it also leaves the invoices
// unmarked.
TEsitoStampaFatture TRpFatture::Esegui(bool anteprima, TInvoiceOutput &output)
{
    TEsitoStampaFatture esito;
    esito.fatture = int(m_dm.Testate().size());
    if (esito.fatture == 0)
        return esito;
    const ReportDocument doc = Documento();
    esito.provvisoria = m_provvisoria;
    // A preview marks nothing unless the operator prints from its window.
    const bool printed = anteprima
        ? output.preview(doc)
        : output.print(doc, m_preselectPrinter ? m_look.printer : QString());
    if (!printed)
        return esito;
    esito.stampate = true;
    if (m_params.SegnaStampate) {
        // The invoices have already gone to the printer, so a database failure is reported in the
        // result instead of thrown: stampate stays true, segnate stays 0 and erroreSegnatura
        // carries the message.
        try {
            esito.segnate = m_dm.SegnaStampate(ComponiUpdate());
        } catch (const DbError &e) {
            esito.erroreSegnatura = e.message();
        }
    }
    return esito;
}

// The key is the position in the header list, so neighbouring invoices form separate groups even
// if their numbers were equal.
QVariant TRpFatture::groupKey(int, int row) const
{
    return m_rows[row].header;
}

// The band keeps its 32 mm with or without the address and the logo, so what follows starts at the
// same height. The logo area ends at 190 mm, flush with the table.
ReportBand TRpFatture::pageHeader(const ReportPageInfo &)
{
    const FatturaSoggetto &d = m_dm.Ditta();
    const bool full = m_dm.DittaConRagioneSociale();
    ReportBand band(32);
    band.addText(QRectF(0, 0, 130, 7), d.ragioneSociale, Title);
    if (full) {
        band.addText(QRectF(0, 8, 130, LineHeight), d.via, Normal);
        band.addText(QRectF(0, 13, 130, LineHeight), d.indirizzo, Normal);
        band.addText(QRectF(0, 18, 18, LineHeight), QStringLiteral("Telefono"), Normal);
        band.addText(QRectF(18, 18, 112, LineHeight), d.telefono, Normal);
        band.addText(QRectF(0, 23, 130, LineHeight), d.pivaCf, Normal);
        band.addText(QRectF(0, 28, 130, 4), d.rigaAggiuntiva, Small);
    }
    if (!m_logo.isNull())
        band.addPicture(QRectF(135, 0, 55, 30), m_logo);
    return band;
}

FatturaSoggetto TRpFatture::destinatario(const FatturaTestata &t) const
{
    return m_dm.Cliente(t.cliente);
}

// The height is 36 mm for the invoice and recipient boxes plus 7 mm for the line titles. Without a
// valid current row the band comes back blank but at full height, and no header is looked up.
ReportBand TRpFatture::columnHeader(const ReportPageInfo &)
{
    ReportBand band(43);
    const int row = currentRow();
    if (row < 0 || row >= m_rows.size())
        return band;
    const FatturaTestata &t = testataOf(row);
    if (t.provvisoria())
        m_provvisoria = true;
    const FatturaSoggetto s = destinatario(t);
    const double fw = m_look.frameWidth;
    band.addBox(QRectF(0, 2, 60, 24), fw);
    band.addText(QRectF(2, 3, 56, LineHeight), QStringLiteral("Fattura n."), Small);
    band.addText(QRectF(2, 8, 56, 6), t.numeroStampato, Bold);
    band.addText(QRectF(2, 15, 56, LineHeight), QStringLiteral("Data"), Small);
    band.addText(QRectF(2, 20, 56, 5), t.data.toString(QStringLiteral("dd/MM/yyyy")), Bold);
    band.addBox(QRectF(70, 2, 120, 24), fw);
    band.addText(QRectF(72, 3, 30, LineHeight), QStringLiteral("Cliente"), Small);
    band.addText(QRectF(100, 3, 30, LineHeight), QStringLiteral("Spett.le"), Small);
    band.addText(QRectF(100, 8, 88, LineHeight), s.ragioneSociale, Bold);
    band.addText(QRectF(100, 13, 88, LineHeight), s.via, Normal);
    band.addText(QRectF(100, 18, 88, LineHeight), s.indirizzo, Normal);
    band.addBox(QRectF(70, 27, 120, 7), fw);
    band.addText(QRectF(72, 28, 116, LineHeight), s.pivaCf, Normal);

    // The line titles.
    const double y = 36;
    band.addBox(QRectF(0, y, ColEnd, 7), fw, m_look.bandColor);
    band.addText(
        QRectF(ColQty, y + 1, ColDesc - ColQty, LineHeight), QStringLiteral("Q.tà"), Bold, Center);
    band.addText(QRectF(ColDesc + 2, y + 1, ColPrice - ColDesc - 4, LineHeight),
        QStringLiteral("Descrizione"), Bold);
    if (printsPriceColumn())
        band.addText(QRectF(ColPrice, y + 1, ColVat - ColPrice - 2, LineHeight),
            QStringLiteral("Prezzo"), Bold, Right);
    band.addText(QRectF(ColVat, y + 1, ColAmount - ColVat, LineHeight), QStringLiteral("IVA %"),
        Bold, Center);
    band.addText(QRectF(ColAmount, y + 1, ColEnd - ColAmount - 2, LineHeight),
        QStringLiteral("Importo"), Bold, Right);
    // Without the price column the other columns keep their places; the price title and these
    // vertical rules are left out.
    if (printsPriceColumn()) {
        for (double x : {ColDesc, ColPrice, ColVat, ColAmount})
            band.addLine(QPointF(x, y), QPointF(x, y + 7), fw);
    }
    return band;
}

QString TRpFatture::priceText(const FatturaRiga &r) const
{
    return italian().toString(r.nrRicevuta.isNull() ? 0 : qint64(r.nrRicevuta.toDouble()));
}

QString TRpFatture::amountText(const FatturaRiga &r)
{
    return money(r.importo);
}

// Calls amountText exactly once per line, because an override may add to a running sum. Laying out
// the same row twice before the footer would count its amount twice.
ReportBand TRpFatture::detail(int row)
{
    const Row r = m_rows[row];
    ReportBand band(LineHeight);
    if (r.line < 0)
        return band;
    const FatturaTestata &t = testataOf(row);
    const FatturaRiga &riga = m_lines[r.header][r.line];
    band.addText(QRectF(ColQty, 0, ColDesc - ColQty - 2, LineHeight),
        QString::number(riga.quantita), Normal, Right);
    const double h = band.addWrappedText(
        ColDesc + 2, 0.5, ColPrice - ColDesc - 4, riga.descrizione, Normal, Qt::AlignLeft);
    // The band grows with the wrapped description: 9 mm of text gives 10 mm, while 4 mm or less
    // keeps the 5 mm minimum.
    band.setHeight(qMax(LineHeight, h + 1));
    if (printsPriceColumn())
        band.addText(
            QRectF(ColPrice, 0, ColVat - ColPrice - 2, LineHeight), priceText(riga), Normal, Right);
    // The rate belongs to the header, so all lines of an invoice show the same one.
    band.addText(
        QRectF(ColVat, 0, ColAmount - ColVat, LineHeight), rate(t.aliquota), Normal, Center);
    band.addText(
        QRectF(ColAmount, 0, ColEnd - ColAmount - 2, LineHeight), amountText(riga), Normal, Right);
    return band;
}

// The order of the rows matters: TRpFattureBadgeBuoni overwrites them by index, so a row added or
// moved here must be followed there. The discount amount is worked out here, 1000 at 5 % giving
// 50,00; the other amounts are header fields printed as they are.
QList<TRpFatture::TotalRow> TRpFatture::totalRows(const FatturaTestata &t, const FatturaSoggetto &)
{
    return {
        {QStringLiteral("Totale lordo"), money(t.lordo)},
        {QStringLiteral("Sconto %") + QStringLiteral("  ") + rate(t.sconto),
            money(t.lordo * t.sconto / 100)},
        {QStringLiteral("Totale netto"), money(t.totaleScontato)},
        {QStringLiteral("IVA %") + QStringLiteral("  ") + rate(t.aliquota), money(t.iva)},
        {QStringLiteral("Imponibile"), money(t.imponibile)},
        {QStringLiteral("Totale da pagare"), money(t.totaleScontato), true},
    };
}

// Positions hang from y, which starts at 2 and moves down by the height of the text above plus 2.
// The two left boxes with their gap, 22 + 2 + 22 mm, match the 46 mm of the totals box, and the
// band ends 1 mm below them.
ReportBand TRpFatture::groupFooter(int, int lastRow, const ReportTotals &)
{
    const FatturaTestata &t = testataOf(lastRow);
    const FatturaSoggetto s = destinatario(t);
    const double fw = m_look.frameWidth;
    ReportBand band;
    band.setAtBottom(true);
    double y = 2;
    const QString above = footerText(s);
    if (!above.isEmpty())
        y += band.addWrappedText(0, y, ColEnd, above, Small) + 2;

    // Payment and notes on the left.
    band.addBox(QRectF(0, y, 100, 22), fw);
    band.addText(QRectF(2, y + 1, 96, LineHeight), QStringLiteral("Modalità di pagamento"), Small);
    band.addText(QRectF(2, y + 6, 96, LineHeight), s.pagamento, Normal);
    band.addText(QRectF(2, y + 11, 28, LineHeight), QStringLiteral("Banca appoggio"), Small);
    band.addText(QRectF(30, y + 11, 68, LineHeight), s.banca, Normal);
    band.addText(QRectF(2, y + 16, 28, LineHeight), QStringLiteral("Codice IBAN:"), Small);
    band.addText(QRectF(30, y + 16, 68, LineHeight), s.iban, Normal);
    band.addBox(QRectF(0, y + 24, 100, 22), fw);
    band.addText(QRectF(2, y + 25, 96, LineHeight), QStringLiteral("Note"), Small);
    const QString notes = notesOf(s);
    if (!notes.isEmpty()) {
        const QStringList lines = ReportText::wrap(notes, Normal, 96);
        // At most three lines of notes are printed and the rest is dropped. The third runs from y
        // + 40 to y + 45, just inside the box that ends at y + 46.
        for (int i = 0; i < lines.size() && i < 3; ++i)
            band.addText(QRectF(2, y + 30 + i * 5, 96, LineHeight), lines[i], Normal);
    }

    // Totals on the right.
    const QList<TotalRow> rows = totalRows(t, s);
    band.addBox(QRectF(105, y, 85, 46), fw);
    double ty = y + 1;
    for (const TotalRow &row : rows) {
        band.addText(QRectF(107, ty, 48, LineHeight), row.label, row.bold ? Bold : Normal);
        band.addText(QRectF(150, ty, 38, LineHeight), row.value, row.bold ? Bold : Normal, Right);
        // Up to six rows advance by 46 / 6 - 0.5, about 7.17 mm, and seven by about 6.07 mm. From
        // nine rows on the step falls below the 5 mm line height and the rows would overlap.
        ty += 46.0 / qMax<qsizetype>(rows.size(), 6) - 0.5;
    }
    band.setHeight(y + 47);
    // Must come after totalRows, which still needs the sum of this invoice; the next invoice then
    // starts from zero.
    newPass();
    return band;
}

// --- Meal-ticket issuers ---

TRpFattureTicket::TRpFattureTicket(TDmRpFatture &dm)
    : TRpFatture(dm, QStringLiteral("Fatture ticket"))
{
}

// The badge and voucher print reads the same table, so the kind clause is what keeps the two sets
// of invoices apart, here and in the UPDATE.
QStringList TRpFattureTicket::ComponiSelect() const
{
    return selectLines(
        QStringLiteral("M_FATTURAT"), QStringLiteral("where FT_TIPOSTAMPA = 'T'"), false);
}

QStringList TRpFattureTicket::ComponiUpdate() const
{
    return updateLines(
        QStringLiteral("M_FATTURAT"), QStringLiteral("where FT_TIPOSTAMPA = 'T'"), false);
}

void TRpFattureTicket::ApriRighe()
{
    m_dm.ApriRighe(false, 0, TDmRpFatture::Ordine::TicketValue);
}

// Here the cliente code is looked up with Ticket instead of Cliente. The heading and the footer
// both go through this method, so address, payment data and declaration come from the same record.
FatturaSoggetto TRpFattureTicket::destinatario(const FatturaTestata &t) const
{
    return m_dm.Ticket(t.cliente);
}

QString TRpFattureTicket::priceText(const FatturaRiga &r) const
{
    return money(r.valoreFacciale);
}

QString TRpFattureTicket::footerText(const FatturaSoggetto &s) const
{
    return s.dichiarazione136 ? DLgs13610 : QString();
}

TRpFattureTicketSc::TRpFattureTicketSc(TDmRpFatture &dm)
    : TRpFattureTicket(dm)
{
    // Makes Esegui pass an empty printer name, so the printer in m_look is ignored.
    m_preselectPrinter = false;
}

// The second discount is computed on the total left after the first. Its 9,10 is fixed text in the
// label and must be kept in step with CalcolaDoppioSconto. The figures computed there go through
// plain and have no thousands separator, unlike the header amounts.
QList<TRpFatture::TotalRow> TRpFattureTicketSc::totalRows(
    const FatturaTestata &t, const FatturaSoggetto &)
{
    const TotaliDoppioSconto d = CalcolaDoppioSconto(t.totaleScontato, t.aliquota);
    return {
        {QStringLiteral("Totale buoni"), money(t.lordo)},
        {QStringLiteral("Sconto %  ") + rate(t.sconto), money(t.lordo * t.sconto / 100)},
        {QStringLiteral("Imponibile sconto"), money(t.totaleScontato)},
        {QStringLiteral("Sconto %  9,10"), plain(d.sconto2)},
        {QStringLiteral("Imponibile"), plain(d.imponibile)},
        {QStringLiteral("IVA %  ") + rate(t.aliquota), plain(d.iva)},
        {QStringLiteral("Totale da pagare"), plain(d.totale), true},
    };
}

// --- Badge and voucher customers ---

TRpFattureBadgeBuoni::TRpFattureBadgeBuoni(TDmRpFatture &dm, bool dettaglio, int gruppi)
    : TRpFatture(dm, QStringLiteral("Fatture Buoni/Badge"))
    , m_dettaglio(dettaglio)
    , m_gruppi(gruppi)
{
}

namespace {
// The parentheses are needed because further conditions are appended with and, which binds tighter
// than or: without them the year, number and customer limits would apply to kind 'C' alone.
const QString BadgeVoucherKinds
    = QStringLiteral("where (FT_TIPOSTAMPA = 'B' or FT_TIPOSTAMPA = 'C')");
}

QStringList TRpFattureBadgeBuoni::ComponiSelect() const
{
    return selectLines(QStringLiteral("M_FATTURAT"), BadgeVoucherKinds, true);
}

QStringList TRpFattureBadgeBuoni::ComponiUpdate() const
{
    return updateLines(QStringLiteral("M_FATTURAT"), BadgeVoucherKinds, true);
}

// m_gruppi counts for the short print only; the detailed one passes 0 in its place.
void TRpFattureBadgeBuoni::ApriRighe()
{
    // The detailed print shows every line in key order.
    if (m_dettaglio)
        m_dm.ApriRighe(false, 0, TDmRpFatture::Ordine::KeyOrder);
    else
        m_dm.ApriRighe(false, m_gruppi, TDmRpFatture::Ordine::Receipt);
}

// Finds the header of the line by year and number to get its customer, then asks for the
// convention amount. A positive amount is printed and added to m_convenzione, which totalRows
// reads in the footer; otherwise the line's own importo is printed and the sum stays as it is.
QString TRpFattureBadgeBuoni::amountText(const FatturaRiga &r)
{
    const FatturaTestata *t = nullptr;
    for (const FatturaTestata &h : m_dm.Testate()) {
        if (h.anno == r.anno && h.numero == r.numero) {
            t = &h;
            break;
        }
    }
    // The customer is kept between calls and fetched again when the code changes, not for each
    // line.
    if (t && m_cliente.id != t->cliente)
        m_cliente = m_dm.Cliente(t->cliente);
    const double conv = TDmRpFatture::GetImportoConvenzione(r, m_cliente);
    if (conv > 0) {
        m_convenzione += conv;
        return money(conv);
    }
    return money(r.importo);
}

QString TRpFattureBadgeBuoni::notesOf(const FatturaSoggetto &s) const
{
    return s.stampaNote ? s.note : QString();
}

QString TRpFattureBadgeBuoni::footerText(const FatturaSoggetto &) const
{
    return m_dm.Ditta().messaggio;
}

// With a convention sum, the base rows are replaced by the recomputed figures, except where a
// figure is not positive and the ordinary text stays. The employee's share is what the convention
// leaves of the gross: with c.lordo 100, a sum of 80 and c.netto 76, the share is 20,00 and the
// total 76 + 20 = 96,00. Without a convention sum only the last label differs from the base.
QList<TRpFatture::TotalRow> TRpFattureBadgeBuoni::totalRows(
    const FatturaTestata &t, const FatturaSoggetto &s)
{
    QList<TotalRow> rows = TRpFatture::totalRows(t, s);
    rows.last().label = QStringLiteral("TOTALE DA PAGARE");
    const TotaliConvenzione c
        = CalcolaTotaliConvenzione(m_convenzione, t.lordo, t.sconto, t.aliquota);
    const auto over = [](double computed, const QString &ordinary) {
        return computed > 0 ? money(computed) : ordinary;
    };
    if (m_convenzione > 0) {
        rows[0].value = money(m_convenzione);
        rows[1].value = over(c.sconto, rows[1].value);
        rows[2].value = over(c.netto, rows[2].value);
        rows[3].value = over(c.iva, rows[3].value);
        rows[4].value = over(c.imponibile, rows[4].value);
        // Inserted before the last row, so that rows.last() below is still the total to pay.
        rows.insert(5, {QStringLiteral("Quota dipendente"), plain(c.lordo - m_convenzione)});
        if (c.netto > 0)
            rows.last().value = money(c.netto + c.lordo - m_convenzione);
    }
    return rows;
}

// --- Cash deposits ---

TRpFattureVersamenti::TRpFattureVersamenti(TDmRpFatture &dm)
    : TRpFatture(dm, QStringLiteral("Fatture versamenti"))
{
}

// Filters on the same kinds as the badge and voucher print but in a table of its own.
QStringList TRpFattureVersamenti::ComponiSelect() const
{
    return selectLines(QStringLiteral("M_FATTURATVERSA"), BadgeVoucherKinds, true);
}

QStringList TRpFattureVersamenti::ComponiUpdate() const
{
    return updateLines(QStringLiteral("M_FATTURATVersa"), BadgeVoucherKinds, true);
}

void TRpFattureVersamenti::ApriRighe()
{
    m_dm.ApriRighe(true, 0, TDmRpFatture::Ordine::KeyOrder);
}

// --- The prints ---

namespace {
// The order is binding: ComponiSelect reads the parameters stored by Imposta, and Esegui works on
// the headers and lines opened before it. The report keeps a reference to the data module, which
// must outlive it.
TEsitoStampaFatture run(TRpFatture &report, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output)
{
    report.Imposta(params, look);
    report.ApriTestate();
    report.ApriRighe();
    return report.Esegui(anteprima, output);
}
} // namespace

TEsitoStampaFatture StampaFattureTicket(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output)
{
    TRpFattureTicket report(dm);
    return run(report, params, look, anteprima, output);
}

TEsitoStampaFatture StampaFattureTicketSc(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output)
{
    TRpFattureTicketSc report(dm);
    return run(report, params, look, anteprima, output);
}

TEsitoStampaFatture StampaFattureBadgeBuoni(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output, bool dettaglio, int gruppi)
{
    TRpFattureBadgeBuoni report(dm, dettaglio, gruppi);
    return run(report, params, look, anteprima, output);
}

TEsitoStampaFatture StampaFattureVersamenti(TDmRpFatture &dm, const TParametriStampaFatture &params,
    const TFattureLook &look, bool anteprima, TInvoiceOutput &output)
{
    TRpFattureVersamenti report(dm);
    return run(report, params, look, anteprima, output);
}
