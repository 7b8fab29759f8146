/*
 * Builds the text lines of a sale document: headings, article lines and footer, for single sheets,
 * custom forms and pre-printed continuous forms. ValuesRead must run first, since it splits the
 * payments into paid and unpaid for the footer. AppendArticleLines then adds up the VAT amounts
 * and the covers, and BuildFooter reads the covers, so the body comes before the footer.
 * Single-sheet footers grow downwards, while continuous ones also get lines inserted near their
 * top, which makes the order of those calls part of the layout. Positions come from two groups of
 * settings, working() and documents(), and the two are not interchangeable.
 */
#include "DeskSaleDocumentLayout.h"

#include "Database.h"
#include "Dataset.h"
#include "MemTable.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentFormat.h"
#include "SaleDocumentLines.h"
#include "Table.h"
#include "UtilsCurrency.h"
#include "UtilsStr.h"

#include <QSqlQuery>
#include <QSqlRecord>

using namespace SaleDocumentFormat;

namespace desk {

namespace {

QString currencyText(double value)
{
    return UtilsCurrency::FormatTwoDecimals(value);
}

// Zero gives no suffix, so a discount entered as a plain amount prints as SCONTO alone.
QString percentSuffix(double percent)
{
    return percent != 0 ? QLatin1Char(' ') + shortest(percent) + QLatin1Char('%') : QString();
}

// A dataset without the field counts as 0, so sales read from tables that lack a payment column
// still go through the same sums.
double number(Dataset &d, const char *field)
{
    const QString name = QString::fromLatin1(field);
    return d.hasField(name) ? d.value(name).toDouble() : 0;
}

// Compared exactly with Personalizzazione, so case and the space count. In
// AppendContinuousHeading, a non-empty value other than these two adds no heading lines.
const QString LaRova = QStringLiteral("LA ROVA");
const QString Custom = QStringLiteral("CUSTOM");

} // namespace

const PrinterSettings &DeskSaleDocumentLayout::documents() const
{
    return m_printers.docPrinter();
}

bool DeskSaleDocumentLayout::laRova() const
{
    return working().Personalizzazione == LaRova;
}

// The column is counted from the left margin, as in the labelled lines, so a bare amount can stand
// under a labelled one that uses the same distance.
QString DeskSaleDocumentLayout::amountOnly(const QString &value, int column) const
{
    QString line = margin();
    placeRight(line, value, working().MargineSinistro + column);
    return line;
}

// Drops as many leading characters as the left margin is wide: with a margin of 5 the text starts
// from its sixth character.
QString DeskSaleDocumentLayout::customerTaxLine(const QVariantMap &customer) const
{
    // In the customer blocks the tax line starts at the first column.
    return TaxLine(customer).mid(working().MargineSinistro);
}

// Adjusts m_values for this kind of document and keeps the payment amounts that the footer needs
// later. Cash and card are paid; meal tickets, vouchers and badge start as unpaid.
void DeskSaleDocumentLayout::ValuesRead()
{
    Dataset &sale = *m_input.sale;
    SaleDocumentValues &v = m_values;
    m_badge = number(sale, "IMPBADGE");
    m_voucherAmount = number(sale, "IMPBUONO");
    m_billKind = sale.hasField(QStringLiteral("TIPOCONTO"))
        ? sale.value(QStringLiteral("TIPOCONTO")).toString()
        : QString();
    // An empty number leaves its place blank in AppendPageLine, without moving the page count or
    // the date.
    if (!switches.operationNumber)
        v.saleNumber.clear();
    v.tip = 0;
    v.paid = number(sale, "IMPCONTANTI") + number(sale, "IMPCARTACREDITO");
    v.unpaid = number(sale, "IMPTICKET") + m_voucherAmount + m_badge;

    const QVariantMap venue = venueRow();
    const int badgeCustomer = sale.hasField(QStringLiteral("CLIENTEBADGE"))
        ? sale.value(QStringLiteral("CLIENTEBADGE")).toInt()
        : 0;
    // A badge of a customer outside the affiliation is money the customer paid in
    // advance: it counts as paid.
    if (text(venue, "FL_ST_NONPAGATO_CLIENTI") != QLatin1String("S") && badgeCustomer != 0
        && text(customerRow(badgeCustomer), "RAPPORTO") != v.affiliatedRelation) {
        // The badge changes side and the sum stays the same. With cash 10, tickets 5 and badge 20,
        // paid 10 and unpaid 25 become paid 30 and unpaid 5. FL_ST_NONPAGATO_CLIENTI set to S
        // keeps the first split.
        v.unpaid = m_voucherAmount + number(sale, "IMPTICKET");
        v.paid += m_badge;
    }
    // A service percentage on the venue changes the wording of a surcharge from MAGG. to SERVIZIO;
    // the amounts do not depend on it.
    m_serviceWording = venue.value(QStringLiteral("PC_MAGG_SERVIZIO")).toDouble() != 0;
}

void DeskSaleDocumentLayout::AppendTopLines(QStringList &header)
{
    const PrinterSettings &w = working();
    if (!w.codes.PRIMARIGA.isEmpty())
        header.append(codes(w.codes.PRIMARIGA));
    // On a custom form with StampaIntestaCliente the top margin is left out here, because
    // AppendContinuousHeading adds the same number of blank lines below the venue heading. Adding
    // them in both places would push the page down twice.
    if (!customForm() || !w.StampaIntestaCliente) {
        for (int i = 0; i < w.MargineAlto; ++i)
            header.append(QString());
    }
    header.append(codes(w.codes.SCOMPRESSO));
}

// Adds nothing when there is no venue row; otherwise the block opens with a margin-only line and
// closes with an empty one.
void DeskSaleDocumentLayout::AppendVenueHeading(QStringList &lines)
{
    const QVariantMap v = venueRow();
    if (v.isEmpty())
        return;
    lines << margin();
    lines << margin() + text(v, "RAGIONESOCIALE");
    lines << margin() + text(v, "VIA");
    lines << margin() + townLine(v);
    lines << TaxLine(v);
    lines << QString();
}

void DeskSaleDocumentLayout::AppendWaiterLines(QStringList &)
{
    // The back office's documents name neither waiter nor table.
}

// Chooses the heading by the document printer's Personalizzazione: empty for the standard form
// with customer and title side by side, or one of the two named forms. The distances come mostly
// from working().
void DeskSaleDocumentLayout::AppendContinuousHeading(QStringList &header)
{
    const PrinterSettings &w = working();
    const PrinterSettings &doc = documents();
    const int m = w.MargineSinistro;
    const QString &kind = doc.Personalizzazione;
    const SaleDocumentValues &v = m_values;
    if (kind.isEmpty()) {
        // With a margin of 5 and DistIntestaPrimo of 40, the title goes to column 45 and customer
        // text is cut to 43 characters, which leaves a gap. qMax matters because QString::left
        // returns the whole string for a negative length.
        const QVariantMap c = customerRow(v.customer);
        // Customer texts end before the heading column.
        const int cut = m + w.DistIntestaPrimo - 2;
        const auto customerText = [&](const QString &value) {
            return c.isEmpty() ? margin() : (margin() + value).left(qMax(0, cut));
        };
        QString line1 = customerText(text(c, "RAGIONESOCIALE"));
        placeLeft(line1, v.title, m + w.DistIntestaPrimo);
        // The number stands on the first line for type RI and on the third for type FA; other
        // types print none here.
        if (v.documentType == QLatin1String("RI"))
            placeRight(line1, v.number, m + w.DistIntestaSecondo);
        QString line3 = customerText(text(c, "COMUNE") + QLatin1Char(' ')
            + cap5(c.value(QStringLiteral("CAP"))) + QLatin1Char(' ') + text(c, "PROVINCIA"));
        if (v.documentType == QLatin1String("FA"))
            placeRight(line3, v.number, m + w.DistIntestaSecondo);
        // Without a customer the same four lines are still written, holding margins in place of
        // the customer's data, so the lines below keep their position.
        header << line1 << customerText(text(c, "VIA")) << line3
               << (c.isEmpty() ? margin() : TaxLine(c));
    } else if (kind == LaRova) {
        // Types other than RI and FA leave this line with the margin alone, but it is still added
        // to hold the place on the form.
        QString line = margin();
        if (v.documentType == QLatin1String("RI"))
            placeLeft(line, v.number, m + doc.DistDescri);
        else if (v.documentType == QLatin1String("FA"))
            placeLeft(line, v.number, m + w.DistIntestaPrimo);
        header << line << margin();
    } else if (kind == Custom) {
        if (w.StampaIntestaCliente) {
            AppendVenueHeading(header);
            for (int i = 0; i < w.MargineAlto; ++i)
                header.append(QString());
        }
        header << titleLine(doc);
    }
}

// Writes one line and a blank one, in three layouts. Single sheets and custom forms spell out the
// page, as in "Pagina 1 su 3"; the others print 1/3 together with the date.
void DeskSaleDocumentLayout::AppendPageLine(QStringList &header, int page, int pageCount) const
{
    const PrinterSettings &w = working();
    const int m = w.MargineSinistro;
    const QString pages = QStringLiteral("%1/%2").arg(page).arg(pageCount);
    const QString day = date(m_values.documentDate.date());
    QString line = margin();
    if (!w.ModuloContinuo || w.customForm()) {
        line += m_values.saleNumber;
        placeLeft(
            line, QStringLiteral("Pagina %1 su %2").arg(page).arg(pageCount), m + w.DistIntesta);
    } else if (laRova()) {
        // The date moves to another column after the first page, so DistQta applies to page 1 and
        // DistDescri to the following ones.
        placeLeft(line, day, m + (page == 1 ? w.DistQta : w.DistDescri));
        placeLeft(line, m_values.saleNumber, m + w.DistIntestaPrimo);
        placeLeft(line, pages, m + w.DistIntestaSecondo);
    } else {
        placeLeft(line, pages, m + w.DistIntestaPrimo);
        placeRight(line, day, m + w.DistIntestaSecondo);
    }
    header << line << QString();
}

// Fills the module's line table, then walks it once, writing each line and its variants while
// adding to m_vat.amounts and m_covers. Both are added to, not reset, here.
void DeskSaleDocumentLayout::AppendArticleLines(QStringList &body)
{
    const PrinterSettings &w = working();
    const int m = w.MargineSinistro;
    // Lines taken straight from the sale go through FillArticleLines; the other documents use the
    // unmerged fill, so their lines stay as registered.
    if (switches.fromSaleLines)
        m_module.FillArticleLines(
            *m_input.lines, m_values.documentType, m_printPriceless, variantSource());
    else
        m_module.FillArticleLinesUnmerged(*m_input.lines);
    // Must follow the fill and come before the loop, or lines with no quantity would be printed.
    m_module.DropZeroQuantityLines();
    MemTable &rows = m_module.ArticleLinesTable();
    for (rows.first(); !rows.eof(); rows.next()) {
        const TFieldArticoli r = m_module.CurrentArticleLine();
        const int slot = VatSlotOf(m_vat, r.IVA);
        // Variants are printed without a price: the line shows its unit price with them.
        double unitPrice = r.PREZZOUNITARIO;
        // The variants' prices are folded into the unit price because their own lines show none. A
        // dish at 6.00 with variants at 1.00 and 0.50, quantity 2, prints 7.50 and 15.00.
        if (switches.variantsApart && r.RIGA > 0)
            for (const SaleVariant &v : m_module.LineVariants(r.PROGRESSIVO, r.FRAZIONAMENTO,
                     variantSource(), m_values.documentType, r.RIGA))
                unitPrice += v.price;
        const double lineAmount = r.QTAORDINATA * unitPrice;
        // Uses the amount with variants included, so the VAT sums agree with the printed lines. A
        // rate without a slot gives a negative index and is left out of the sums.
        if (slot >= 0)
            m_vat.amounts[slot] += lineAmount;

        QString line = quantityColumn(r.QTAORDINATA, w);
        // Cover charges are recognised by their article code; their quantity, cut to a whole
        // number, later divides the net in BuildFooter.
        if (r.ARTICOLO == m_values.coverArticle)
            m_covers += int(r.QTAORDINATA);

        bool wrap = false;
        QString description
            = ArticlePrintDescription(r.ARTICOLO, *m_articles, r.DESCRIZIONE, &wrap).toUpper();
        const QString price = amount(unitPrice);
        const QString total = amount(lineAmount);
        appendArticleLine(body, line, description, price, total, wrap, w);
        if (r.FL_VARIANTI != QLatin1String("S") || !m_printVariants)
            continue;
        const QList<SaleVariant> variants = m_module.LineVariants(
            r.PROGRESSIVO, r.FRAZIONAMENTO, variantSource(), m_values.documentType, r.RIGA);
        for (const SaleVariant &variant : variants) {
            // Variants without a price are listed when m_printPriceless is set; the others appear
            // whenever variants are printed.
            if (!m_printPriceless && variant.price == 0)
                continue;
            QString vline;
            placeLeft(vline, variant.description, m + w.DistDescri + 2);
            body << vline;
        }
    }
}

// Writes one of three blocks: discount, surcharge or plain total. A discount is tested first, so
// it decides the block if both are present. Continuous documents receive part of the lines by
// insertion, which expects the caller to have started the footer.
void DeskSaleDocumentLayout::AppendTotalsBlock(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const QString s = codes(w.codes.SESPANSO);
    const QString n = codes(w.codes.NESPANSO);
    const bool continuousDocs = documents().ModuloContinuo;
    // Either the amount or the percentage is enough to choose this block. The printed discount is
    // gross minus net: 50 and 45 give 5, whichever way it was entered.
    if (v.discountAmount != 0 || v.discountPercent != 0) {
        footer << n;
        footer << labelLine(QStringLiteral("TOT. LORDO"), amount(v.gross), w.DistValImporto);
        footer << labelLine(QStringLiteral("SCONTO") + percentSuffix(v.discountPercent),
            amount(v.gross - v.net), w.DistValImporto);
        footer << s;
        footer << labelLine(QStringLiteral("TOT. NETTO"), amount(v.net), w.DistTotale) + n;
    } else if (v.surchargeAmount != 0 || v.surchargePercent != 0) {
        // A surcharge makes v.net the larger figure, so the labels swap: gross 50 and net 55 print
        // as TOT. NETTO 50, a surcharge of 5 and TOT. LORDO 55.
        const QString netLine
            = labelLine(QStringLiteral("TOT. NETTO"), amount(v.gross), w.DistValImporto);
        const QString surcharge
            = labelLine((m_serviceWording ? QStringLiteral("SERVIZIO") : QStringLiteral("MAGG."))
                    + percentSuffix(v.surchargePercent),
                amount(v.net - v.gross), w.DistValImporto);
        // Positions count from 0: the two labelled lines go below the footer's first line, and the
        // final amount is appended without a label.
        if (continuousDocs) {
            insertAt(footer, 1, netLine);
            insertAt(footer, 2, surcharge);
            footer << margin() << amountOnly(amount(v.net), w.DistValImporto);
        } else {
            footer << n << netLine << surcharge << s;
            footer << labelLine(QStringLiteral("TOT. LORDO"), amount(v.net), w.DistTotale) + n;
        }
    } else {
        footer << s;
        footer << labelLine(QStringLiteral("TOTALE"), amount(v.gross), w.DistTotale) + n;
    }
    if (v.tickets != 0) {
        const QString line
            = labelLine(QStringLiteral("TOTALE TICKET"), amount(v.tickets), w.DistValImporto);
        if (continuousDocs) {
            // Inserted after the surcharge lines and at the same position 1, so the ticket total
            // ends up above them.
            insertAt(footer, 1, line);
        } else {
            footer << n << line;
        }
    }
}

// With AliquotaUnica one rate, taken from the sale's values, covers the document; otherwise the
// lines are built rate by rate.
void DeskSaleDocumentLayout::AppendVatSummary(QStringList &footer)
{
    if (m_printers.AliquotaUnica) {
        AppendSingleRateLines(footer, m_values.vatRate, &currencyText);
        return;
    }
    AppendVatRateLines(footer);
}

void DeskSaleDocumentLayout::appendBadgeTotals(QStringList &footer)
{
    if (!switches.badgeTotals)
        return;
    const int column = working().DistValImporto;
    QStringList lines;
    if (m_badge != 0)
        lines << labelLine(QStringLiteral("TOTALE BADGE"), amount(m_badge), column);
    if (m_voucherAmount != 0)
        lines << labelLine(QStringLiteral("TOTALE BUONI"), amount(m_voucherAmount), column);
    // On continuous documents the lines go in from position 1 in their own order, so the badge
    // total stays above the voucher total.
    if (documents().ModuloContinuo) {
        for (int i = 0; i < lines.size(); ++i)
            insertAt(footer, i + 1, lines.at(i));
    } else {
        footer << lines;
    }
}

// Joins the footer pieces for the form in use. A single sheet is written from top to bottom and
// returns early; the two continuous kinds share the badge totals and the tail at the end.
void DeskSaleDocumentLayout::BuildFooter(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const bool invoice = v.isInvoice();
    if (singleSheet()) {
        AppendTotalsBlock(footer);
        footer << codes(invoice ? documents().codes.NESPANSO : w.codes.NESPANSO);
        if (invoice)
            AppendVatSummary(footer);
        appendBadgeTotals(footer);
        if (v.unpaid != 0)
            footer << labelLine(
                QStringLiteral("CORRISPET.NON PAGATO"), amount(v.unpaid), w.DistValImporto);
        if (v.paid != 0)
            footer << labelLine(
                QStringLiteral("CORRISPETTIVO PAGATO"), amount(v.paid), w.DistValImporto);
        if (v.change != 0)
            footer << QString()
                   << labelLine(QStringLiteral("RESTO"), amount(v.change), w.DistValImporto);
        appendCustomerBlock(footer);
        // Needs the covers counted by AppendArticleLines. A net of 45 for 4 covers gives 11.25
        // each; the test for more than one cover also keeps zero out of the division.
        if (w.StampaImportoProcapite && m_covers > 1)
            footer << margin() + QStringLiteral("Quota per coperto Euro ")
                    + amount(roundCurrency(v.net / m_covers));
        if (v.documentType == QLatin1String("CP") && w.StampaRichiestaFiscale)
            footer << margin() + QStringLiteral("RICHIEDERE DOCUMENTO FISCALE");
        appendDividedAndLastLine(footer);
        return;
    }
    if (customForm()) {
        if (v.paid != 0)
            footer << labelLine(
                QStringLiteral("CORRISPETTIVO PAGATO"), currencyText(v.paid), w.DistValImporto);
        if (v.unpaid != 0)
            footer << labelLine(
                QStringLiteral("CORRISPET.NON PAGATO"), currencyText(v.unpaid), w.DistValImporto);
        if (invoice)
            AppendVatSummary(footer);
        // On a custom form the payments and the VAT come before the totals, the reverse of the
        // single sheet.
        AppendTotalsBlock(footer);
    } else {
        appendContinuousFooter(footer);
    }
    // The order matters: the tail inserts from position 0, so its lines end up above the badge
    // totals inserted here.
    appendBadgeTotals(footer);
    appendContinuousTail(footer);
}

// Each line stands for a place on the form, so an absent amount leaves a margin-only line instead
// of being skipped.
void DeskSaleDocumentLayout::appendContinuousFooter(QStringList &footer)
{
    const PrinterSettings &w = working();
    const PrinterSettings &doc = documents();
    const SaleDocumentValues &v = m_values;
    const int m = w.MargineSinistro;
    // Pre-printed form: amounts at fixed places, without labels.
    footer << QString() << QString() << QString();
    footer << (v.paid != 0 ? amountOnly(currencyText(v.paid), w.DistValImporto) : margin());
    footer << margin();
    QString line = margin();
    if (v.isInvoice()) {
        // Takes the tax out of a net that includes it: 110 at 10% gives a taxable 100 and a tax of
        // 10. A negative rate counts as 0. The tax is printed as net minus taxable, so rounding
        // cannot make the two parts miss the total.
        const double rate = qMax(0.0, m_vat.rates.at(0));
        const double taxable = roundCurrency(v.net * 100 / (rate + 100));
        line += QLatin1Char(' ') + shortest(rate) + QLatin1Char('%');
        placeRight(line, amount(taxable), m + doc.DistImpon);
        placeRight(line, amount(v.net - taxable), m + doc.DistIntestaPrimo);
    }
    if (v.unpaid != 0)
        placeRight(line, amount(v.unpaid), m + w.DistValImporto);
    footer << line;

    if (v.discountAmount != 0 || v.discountPercent != 0) {
        // These go among the three blank lines opened above, and the ticket total, inserted later
        // at position 1, lands above the gross.
        insertAt(
            footer, 1, labelLine(QStringLiteral("TOT. LORDO"), amount(v.gross), w.DistValImporto));
        insertAt(footer, 2,
            labelLine(QStringLiteral("SCONTO") + percentSuffix(v.discountPercent),
                amount(v.gross - v.net), w.DistValImporto));
        footer << margin() << amountOnly(amount(v.net), w.DistValImporto);
        if (v.tickets != 0)
            insertAt(footer, 1,
                labelLine(QStringLiteral("TOTALE TICKET"), amount(v.tickets), w.DistValImporto));
    } else if (v.surchargeAmount != 0 || v.surchargePercent != 0) {
        // AppendTotalsBlock also prints the ticket total, which is why this branch has no ticket
        // line of its own; adding one would print it twice.
        AppendTotalsBlock(footer);
    } else {
        footer << margin() << amountOnly(amount(v.gross), w.DistValImporto);
        if (v.tickets != 0)
            insertAt(footer, 1,
                labelLine(QStringLiteral("TOTALE TICKET"), amount(v.tickets), w.DistValImporto));
    }
}

// Completes a continuous footer from both ends: notices are inserted at the top, while customer or
// badge lines are appended at the bottom.
void DeskSaleDocumentLayout::appendContinuousTail(QStringList &footer)
{
    const PrinterSettings &w = working();
    const PrinterSettings &doc = documents();
    const SaleDocumentValues &v = m_values;
    const int m = w.MargineSinistro;
    const bool rova = w.Personalizzazione == LaRova;
    const bool custom = w.Personalizzazione == Custom;
    int top = 0;
    // The counter moves on with each insertion, so the notices keep the order of the calls; a
    // fixed position 0 would reverse them.
    const auto insert = [&](const QString &line) { insertAt(footer, top++, line); };
    bool appended = false;

    if (v.change != 0) {
        QString line = margin() + QStringLiteral("RESTO");
        placeRight(line, amount(v.change), m + doc.DistValImporto);
        insert(line);
    }
    const QVariantMap c = customerRow(v.customer);
    if (!c.isEmpty()) {
        // The hotel customer is handled like one outside the affiliation: a badge payment shows
        // the balance. Other affiliated customers get the notice of a summary invoice instead.
        const bool affiliated = text(c, "RAPPORTO") == v.affiliatedRelation;
        const bool hotel = v.customer == m_hotelCustomer;
        if (v.paidByVoucher && affiliated && !hotel) {
            insert(margin() + QStringLiteral("Seguira' fattura riepilogativa"));
        } else if (v.paidByBadge) {
            if (!affiliated || hotel) {
                for (const QString &line : badgeBalanceLines(c, doc.DistValImporto))
                    insert(line);
            } else {
                insert(margin() + QStringLiteral("Seguira' fattura riepilogativa"));
            }
        }
        bool badgeLines = false;
        const QVariantMap badge = v.paidByBadge ? badgeRow(v.badgeNumber) : QVariantMap();
        // The badge lines take the place of the address lines, so the latter are added only if no
        // badge row was found or the sale was not paid by badge.
        if (!badge.isEmpty() && (rova || custom)) {
            footer << continuousBadgeLines(c, badge, rova, m + doc.DistDescri);
            badgeLines = true;
            appended = true;
        }
        if ((rova || custom) && !badgeLines) {
            footer << continuousAddressLines(c) << TaxLine(c);
            appended = true;
        }
    }
    if (v.documentType == QLatin1String("CP") && w.StampaRichiestaFiscale)
        insert(margin() + QStringLiteral("RICHIEDERE DOCUMENTO FISCALE"));
    // When neither badge nor address lines were written, blank lines hold their space:
    // NumeroRighePP on the custom form, 5 on the other named form and none elsewhere.
    if (!appended) {
        const int blanks = custom ? doc.NumeroRighePP : (rova ? 5 : 0);
        for (int i = 0; i < blanks; ++i)
            footer << margin();
    }
    appendDividedAndLastLine(footer);
}

// The single-sheet counterpart of the customer notices in appendContinuousTail: the same rules
// choose between balance and summary-invoice notice, but lines are appended where the footer
// stands. Without a customer nothing follows the heading step.
void DeskSaleDocumentLayout::appendCustomerBlock(QStringList &footer)
{
    const SaleDocumentValues &v = m_values;
    const QVariantMap c = appendCustomerHeading(footer);
    if (c.isEmpty())
        return;
    footer << customerTaxLine(c);
    const bool affiliated = text(c, "RAPPORTO") == v.affiliatedRelation;
    const bool hotel = v.customer == m_hotelCustomer;
    if (v.paidByVoucher && affiliated && !hotel) {
        footer << margin() + QStringLiteral("Seguira' fattura riepilogativa");
    } else if (v.paidByBadge) {
        if (!affiliated || hotel) {
            footer << badgeBalanceLines(c);
        } else {
            footer << margin() + QStringLiteral("Seguira' fattura riepilogativa");
        }
    }
}

// Both kinds of footer end here. For a divided bill with 3 parts the line reads "Parte di conto:
// 1/3"; on continuous documents it is inserted at position 0, and since this runs last it stands
// above the other notices.
void DeskSaleDocumentLayout::appendDividedAndLastLine(QStringList &footer)
{
    if (m_billKind == QLatin1String("DI") && switches.parts > 0) {
        const QString line
            = margin() + QStringLiteral("Parte di conto: 1/") + QString::number(switches.parts);
        if (documents().ModuloContinuo)
            insertAt(footer, 0, line);
        else
            footer << line;
    }
    if (documents().Personalizzazione != LaRova) {
        const QString last = m_module.LastDocumentLine();
        if (!last.isEmpty())
            footer << margin() + last;
    }
}

} // namespace desk
