// The footer blocks of a sale document: totals, discounts and surcharges, the VAT
// summary, payments, change, the customer's account notes, vouchers, the closing line,
// the tip and the loyalty points. On continuous forms several blocks put their lines at
// the top of the footer instead of after it: those forms are pre-printed, so the order
// is part of the format.
#include "Dataset.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentFormat.h"
#include "SaleDocumentLayout.h"
#include "SaleDocumentLines.h"
#include "UtilsCurrency.h"

#include <cmath>

using namespace SaleDocumentFormat;

namespace {

// Zero gives an empty text, so a discount or surcharge entered as an amount prints its label
// alone.
QString percentSuffix(double percent)
{
    return percent != 0 ? QLatin1Char(' ') + shortest(percent) + QLatin1Char('%') : QString();
}

} // namespace

// Builds the footer in three stages: amounts and VAT, totals with vouchers, then customer, closing
// line, tip and points. The order of the calls matters because later blocks insert at fixed
// positions among the lines already there. It also changes the document's values: the first VAT
// rate may be replaced and a voucher customer is cleared, so a second run on the same values would
// not give the same footer.
void SaleDocumentLayout::BuildFooter(QStringList &footer)
{
    const PrinterSettings &w = working();
    const bool invoice = m_values.isInvoice();
    // Both the single-rate summary and the continuous form's VAT line read rates[0], so the
    // document's rate must be in place before they run.
    if (invoice && m_printers.AliquotaUnica)
        m_vat.rates[0] = m_values.vatRate;

    // A single-sheet invoice prints its totals here, before the VAT summary; the later branch for
    // totals leaves invoices out so that they are not printed twice.
    if (singleSheet()) {
        if (invoice) {
            AppendTotalsBlock(footer);
            footer << codes(w.codes.NESPANSO);
            AppendVatSummary(footer);
        }
    } else if (!customForm()) {
        AppendContinuousAmounts(footer);
    } else {
        // On the custom form the paid amounts and the VAT come before the totals, which are added
        // below.
        AppendPaidUnpaidLines(footer);
        if (invoice)
            AppendVatSummary(footer);
    }

    bool vouchersApplied = false;
    if (w.ModuloContinuo && !customForm()) {
        AppendContinuousTotals(footer);
    } else if (customForm()) {
        AppendTotalsBlock(footer);
        if (m_values.paidByVoucher)
            vouchersApplied = AppendVoucherLines(footer);
    } else if (!invoice) {
        AppendTotalsBlock(footer);
        if (m_values.paidByVoucher)
            vouchersApplied = AppendVoucherLines(footer);
        footer << codes(w.codes.NESPANSO);
    }
    // The voucher customer has done its work once its lines are printed. Clearing it keeps the
    // blocks that follow from printing that customer's heading and account notes.
    if (vouchersApplied) {
        m_values.paidByVoucher = false;
        m_values.customer = 0;
    }

    if (singleSheet())
        AppendCustomerAndPayments(footer);
    else
        AppendContinuousCustomerLines(footer);

    const QString closing = m_module.LastDocumentLine();
    if (!closing.isEmpty())
        footer << margin() + closing;

    if (w.StampaMancia && m_values.tip != 0)
        footer << labelLine(QStringLiteral("TIP - MANCIA"), amount(m_values.tip), w.DistTotale);

    // Points are printed only for a badge payment by a customer with a points ratio above 0; a
    // missing ratio reads as 0. The customer is looked up after the voucher step, which may have
    // cleared it.
    if (m_input.gestionePunti && m_values.paidByBadge) {
        const QVariantMap c = customerRow(m_values.customer);
        if (c.value(QStringLiteral("RAPP_PUNTI_EURO")).toDouble() > 0)
            AppendPointsBlock(footer);
    }
}

// Chooses among four cases. With neither discount nor surcharge the gross is the total; a discount
// alone prints gross, discount and net; a surcharge alone leaves all its lines to
// AppendSurchargeLines; with both, gross and discount are printed here and that method adds the
// surcharge and the final total.
void SaleDocumentLayout::AppendTotalsBlock(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const bool discount = v.discountAmount != 0 || v.discountPercent != 0;
    const bool surcharge = v.surchargeAmount != 0 || v.surchargePercent != 0;
    if (discount) {
        footer << codes(w.codes.NESPANSO);
        footer << labelLine(QStringLiteral("TOT. LORDO"), amount(v.gross), w.DistValImporto);
        QString line = codes(w.codes.SGRASSETTO) + margin() + QStringLiteral("SCONTO")
            + percentSuffix(v.discountPercent);
        // A discount given only as a percentage has no amount, so it is derived: gross 50 and net
        // 45 print 5.
        placeRight(line, amount(v.discountAmount != 0 ? v.discountAmount : v.gross - v.net),
            w.MargineSinistro + w.DistValImporto);
        footer << line;
        // With a surcharge still to come the net is not printed here, since AppendSurchargeLines
        // closes with it as the total.
        if (!surcharge) {
            footer << codes(w.codes.SESPANSO);
            // NESPANSO ends the same line, so the mode set by SESPANSO covers the total and does
            // not run on into the next lines.
            footer << labelLine(QStringLiteral("TOT. NETTO"), amount(v.net), w.DistTotale)
                    + codes(w.codes.NESPANSO);
        }
    }
    if (surcharge) {
        AppendSurchargeLines(footer, discount);
    } else if (!discount) {
        footer << codes(w.codes.SESPANSO);
        footer << labelLine(QStringLiteral("TOTALE"), amount(v.gross), w.DistTotale)
                + codes(w.codes.NESPANSO);
    }
    if (v.tickets != 0) {
        if (singleSheet())
            footer << codes(w.codes.NESPANSO);
        const QString line
            = labelLine(QStringLiteral("TOTALE TICKET"), amount(v.tickets), w.DistValImporto);
        // On continuous forms the ticket line becomes the first of the footer and moves the others
        // down by one; AppendVoucherLines allows for that when it chooses its position.
        if (w.ModuloContinuo)
            insertAt(footer, 0, line);
        else
            footer << line;
    }
}

// The flag discount says that AppendTotalsBlock has already printed the gross, which must then not
// appear again. The method always ends with the net as the total.
void SaleDocumentLayout::AppendSurchargeLines(QStringList &footer, bool discount)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const QString label = (m_serviceWording ? QStringLiteral("SERVIZIO") : QStringLiteral("MAGG."))
        + percentSuffix(v.surchargePercent);
    // Without an amount the surcharge is derived from the totals: gross 50 and net 55 print 5.
    const QString labelLine_ = labelLine(label,
        amount(v.surchargeAmount != 0 ? v.surchargeAmount : v.net - v.gross), w.DistValImporto);
    const QString grossLine
        = labelLine(QStringLiteral("TOT. LORDO"), amount(v.gross), w.DistValImporto);
    if (singleSheet()) {
        footer << codes(w.codes.NESPANSO);
        if (!discount)
            footer << grossLine;
        footer << labelLine_;
    } else if (!discount) {
        // Positions count from 0. On the plain continuous form they fall among the blank lines
        // that AppendContinuousAmounts put first, so that block must run before this one.
        insertAt(footer, 2, grossLine);
        insertAt(footer, 3, labelLine_);
    } else {
        footer << labelLine_;
    }
    footer << codes(w.codes.SESPANSO);
    footer << labelLine(QStringLiteral("TOTALE"), amount(v.net), w.DistTotale)
            + codes(w.codes.NESPANSO);
}

// Starts with a blank line, then prints one rate for the whole net or a group of lines for each
// rate, as AliquotaUnica says.
void SaleDocumentLayout::AppendVatSummary(QStringList &footer)
{
    footer << QString();
    if (m_printers.AliquotaUnica) {
        AppendSingleRateLines(footer, m_vat.rates[0], &amount);
        return;
    }
    AppendVatRateLines(footer);
}

// The net includes VAT, so the taxable part is taken out of it: 110 at 10% gives 110 * 100 / 110 =
// 100, and 10 of VAT. The caller passes the function that formats the amounts.
void SaleDocumentLayout::AppendSingleRateLines(
    QStringList &footer, double rate, QString (*text)(double))
{
    const PrinterSettings &w = working();
    const double net = m_values.net;
    const double taxable = roundCurrency(net * 100 / (rate + 100));
    footer << labelLine(QStringLiteral("IMPONIBILE"), text(taxable), w.DistValImporto);
    // The VAT is the difference and is not computed from the rate, so the two amounts add up to
    // the net whatever the rounding did.
    footer << labelLine(QStringLiteral("IVA ") + shortest(rate) + QLatin1Char('%'),
        text(net - taxable), w.DistValImporto);
}

// Amounts and rates are parallel lists: an amount above 0 at a position needs a rate at the same
// position in m_vat.rates. The amounts are first related to the document's net, then each is split
// like the single rate.
void SaleDocumentLayout::AppendVatRateLines(QStringList &footer)
{
    const PrinterSettings &w = working();
    const QList<double> amounts = VatAmountsForNet(m_vat.amounts, m_values.net);
    for (int i = 0; i < amounts.size(); ++i) {
        // Rates with nothing sold, or with a negative amount, print no lines.
        if (amounts.at(i) <= 0)
            continue;
        const double rate = m_vat.rates.at(i);
        const double taxable = roundCurrency(amounts.at(i) * 100 / (rate + 100));
        // At rate 0 the formula gives back the whole amount, printed as exempt, and no VAT line
        // follows.
        footer << labelLine(rate == 0
                ? QStringLiteral("ESENZIONE IVA")
                : QStringLiteral("IMPONIBILE AL ") + shortest(rate) + QLatin1Char('%'),
            amount(taxable), w.DistValImporto);
        if (rate > 0)
            footer << labelLine(QStringLiteral("IVA ") + shortest(rate) + QLatin1Char('%'),
                amount(amounts.at(i) - taxable), w.DistValImporto);
    }
}

// A document of type "CP" leaves out the paid amount but still shows an unpaid one.
void SaleDocumentLayout::AppendPaidUnpaidLines(QStringList &footer)
{
    const PrinterSettings &w = working();
    if (m_values.documentType != QLatin1String("CP") && m_values.paid != 0)
        footer << labelLine(
            QStringLiteral("CORRISPETTIVO PAGATO"), amount(m_values.paid), w.DistValImporto);
    if (m_values.unpaid != 0)
        footer << labelLine(
            QStringLiteral("CORRISPET.NON PAGATO"), amount(m_values.unpaid), w.DistValImporto);
}

// Adds six lines whatever the document holds: three blank, then paid, VAT and unpaid. A missing
// figure leaves a line with only the margin, so the figures below keep their place on the
// pre-printed form.
void SaleDocumentLayout::AppendContinuousAmounts(QStringList &footer)
{
    const PrinterSettings &w = working();
    const int m = w.MargineSinistro;
    footer << QString() << QString() << QString();
    QString paid = margin();
    if (m_values.paid != 0)
        placeRight(paid, amount(m_values.paid), m + w.DistValImporto);
    footer << paid;
    QString vat = margin();
    if (m_values.isInvoice()) {
        const double rate = m_vat.rates[0];
        const double taxable = roundCurrency(m_values.net * 100 / (rate + 100));
        vat += QLatin1Char(' ') + shortest(rate) + QLatin1Char('%');
        // DistImpon comes from the documents printer's record even when the bill printer is
        // working, because only that section of the INI is read for it.
        placeRight(vat, amount(taxable), m + m_printers.docPrinter().DistImpon);
        placeRight(vat, amount(m_values.net - taxable), m + w.DistIntestaPrimo);
    }
    footer << vat;
    QString unpaid = margin();
    if (m_values.unpaid != 0)
        placeRight(unpaid, amount(m_values.unpaid), m + w.DistValImporto);
    footer << unpaid;
}

// Totals of the continuous form that is not custom. It relies on the lines AppendContinuousAmounts
// has already added, since gross and discount go in at positions 2 and 3.
void SaleDocumentLayout::AppendContinuousTotals(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const int m = w.MargineSinistro;
    if (v.discountAmount != 0 || v.discountPercent != 0) {
        insertAt(
            footer, 2, labelLine(QStringLiteral("TOT. LORDO"), amount(v.gross), w.DistValImporto));
        insertAt(footer, 3,
            labelLine(QStringLiteral("SCONTO") + percentSuffix(v.discountPercent),
                amount(v.gross - v.net), w.DistValImporto));
        footer << margin();
        QString net = margin();
        // The net stands alone in the amounts column, without a label.
        placeRight(net, amount(v.net), m + w.DistValImporto);
        footer << net;
    } else if (v.surchargeAmount != 0 || v.surchargePercent != 0) {
        AppendSurchargeLines(footer, false);
    } else {
        // With no discount or surcharge the total is printed twice: in lire as a whole number,
        // then in the document's currency on a line without a label.
        footer << labelLine(
            QStringLiteral("TOTALE LIRE ="), whole(v.grossLire), w.DistIntestaPrimo);
        QString gross = margin();
        placeRight(gross, amount(v.gross), m + w.DistValImporto);
        footer << gross;
    }
    // Inserted last, so that positions 2 and 3 above are counted without the ticket line.
    if (v.tickets != 0)
        insertAt(footer, 0,
            labelLine(QStringLiteral("TOTALE TICKET"), amount(v.tickets), w.DistValImporto));
}

// Returns true whenever the customer is the voucher customer, even if the voucher is 0 and no line
// was printed; BuildFooter then clears that customer. For another customer it returns false and
// adds nothing.
bool SaleDocumentLayout::AppendVoucherLines(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    if (v.customer != m_printers.ClienteBuono)
        return false;
    const double credit = m_input.voucherCredit;
    QStringList lines;
    // A negative voucher is one still to be used, a positive one has been spent. With voucher -8
    // the line shows the credit when it is above 0, otherwise 8.
    if (v.voucher < 0) {
        lines << labelLine(QStringLiteral("BUONO DA USUFRUIRE"),
            amount(credit > 0 ? credit : std::fabs(v.voucher)), w.DistValImporto);
    } else if (v.voucher > 0) {
        lines << labelLine(QStringLiteral("BUONO USUFRUITO"), amount(v.voucher), w.DistValImporto);
        if (credit > 0) {
            const QString value = customForm()
                ? amount(credit)
                : QLatin1Char('(') + amount(credit) + QLatin1Char(')');
            lines << labelLine(QStringLiteral("BUONO DA USUFRUIRE"), value, w.DistValImporto);
        }
    }
    if (customForm()) {
        // Position 1 leaves the first footer line in place; with tickets that line is the ticket
        // total, so the vouchers go one further down. Both lines use the same position, so the
        // remaining credit ends above the amount used.
        const int position = v.tickets > 0 ? 2 : 1;
        for (const QString &line : std::as_const(lines))
            insertAt(footer, position, line);
    } else {
        // A line with only the margin separates the voucher from the totals when no ticket line
        // stands between them.
        if (v.tickets == 0 && v.voucher != 0)
            footer << margin();
        footer << lines;
    }
    return true;
}

// Closing part of the single sheet, all of it appended in reading order: unpaid, paid, change,
// customer, share per cover and the request for a fiscal document.
void SaleDocumentLayout::AppendCustomerAndPayments(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    if (v.unpaid != 0)
        footer << labelLine(
            QStringLiteral("CORRISPET.NON PAGATO"), amount(v.unpaid), w.DistValImporto);
    if (v.documentType != QLatin1String("CP") && v.paid != 0)
        footer << labelLine(
            QStringLiteral("CORRISPETTIVO PAGATO"), amount(v.paid), w.DistValImporto);
    if (v.change != 0)
        footer << QString()
               << labelLine(QStringLiteral("RESTO"), amount(v.change), w.DistValImporto);
    // With m_preHeading set, the whole customer block is left out of the footer, account notes
    // included.
    if (!m_preHeading)
        AppendCustomerBlock(footer);
    // The share needs more than one cover, which also keeps the division away from zero: a net of
    // 100 with 4 covers gives 25.
    if (w.StampaImportoProcapite && m_covers > 1) {
        footer << margin() + QStringLiteral("Quota per coperto E. ")
                + amount(roundCurrency(v.net / m_covers));
    }
    if (v.documentType == QLatin1String("CP") && w.StampaRichiestaFiscale)
        footer << margin() + QStringLiteral("RICHIEDERE DOCUMENTO FISCALE");
}

// The heading call both prints the customer and returns the row the rest of the block reads. An
// empty row ends the block, so no tax line or account note appears without a customer.
void SaleDocumentLayout::AppendCustomerBlock(QStringList &footer)
{
    const SaleDocumentValues &v = m_values;
    const QVariantMap c = appendCustomerHeading(footer);
    if (c.isEmpty())
        return;
    footer << TaxLine(c);
    // The booking is optional; its values are those of the dataset's current row, which the caller
    // must have positioned. A table text that is not a number looks up table 0.
    if (Dataset *booking = m_input.booking) {
        const QVariantMap t = tableRow(v.tableText.toInt());
        footer << margin() + QStringLiteral("Aula: ") + text(t, "DESCRIZIONE");
        footer << margin() + QStringLiteral("Nome: ")
                + booking->value(QStringLiteral("DD_NOME")).toString();
        footer << margin() + QStringLiteral("Cdc: ")
                + booking->value(QStringLiteral("CD_CDC")).toString();
        footer << margin() + QStringLiteral("Nr. Pren.: ")
                + booking->value(QStringLiteral("NR_TICKET")).toString();
        footer << margin();
    }
    // An affiliated customer, other than the hotel one, is told that a summary invoice will
    // follow; other customers paying by badge see their balance instead.
    const bool affiliated
        = text(c, "RAPPORTO") == v.affiliatedRelation && v.customer != m_hotelCustomer;
    if (v.paidByVoucher) {
        if (affiliated)
            footer << margin() + QStringLiteral("Seguira' fattura riepilogativa");
    } else if (v.paidByBadge) {
        if (affiliated) {
            footer << margin() + QStringLiteral("Seguira' fattura riepilogativa");
        } else {
            footer << badgeBalanceLines(c);
        }
    }
}

// Fills the footer from both ends. Change, account notes and the fiscal request go to the top
// through insert, while badge or address lines go to the bottom, and only for the two personalised
// forms.
void SaleDocumentLayout::AppendContinuousCustomerLines(QStringList &footer)
{
    const PrinterSettings &w = working();
    const SaleDocumentValues &v = m_values;
    const QString &kind = w.Personalizzazione;
    const bool laRova = kind == QLatin1String("LA ROVA");
    const bool custom = kind == QLatin1String("CUSTOM");
    int top = 0;
    // The counter moves on with each line, so the lines inserted at the top keep the order in
    // which they are produced.
    const auto insert = [&](const QString &line) { insertAt(footer, top++, line); };
    bool appended = false;

    if (v.change != 0)
        insert(labelLine(QStringLiteral("RESTO"), amount(v.change), w.DistValImporto));
    const QVariantMap c = customerRow(v.customer);
    if (!c.isEmpty()) {
        const bool affiliated
            = text(c, "RAPPORTO") == v.affiliatedRelation && v.customer != m_hotelCustomer;
        bool badgeLines = false;
        if (v.paidByVoucher) {
            if (affiliated)
                insert(margin() + QStringLiteral("Seguira' fattura riepilogativa"));
        } else if (v.paidByBadge) {
            if (affiliated) {
                insert(margin() + QStringLiteral("Seguira' fattura riepilogativa"));
            } else {
                for (const QString &line : badgeBalanceLines(c, w.DistValImporto))
                    insert(line);
            }
            const QVariantMap badge = badgeRow(v.badgeNumber);
            // Badge details take the place of the address. When the badge has no row, badgeLines
            // stays false and the address is printed below instead.
            if (!badge.isEmpty() && (laRova || custom)) {
                footer << continuousBadgeLines(c, badge, laRova, w.MargineSinistro + w.DistDescri);
                badgeLines = true;
                appended = true;
            }
        }
        if ((laRova || custom) && !badgeLines) {
            footer << continuousAddressLines(c) << margin() << TaxLine(c);
            appended = true;
        }
    }
    if (v.documentType == QLatin1String("CP") && w.StampaRichiestaFiscale)
        insert(margin() + QStringLiteral("RICHIEDERE DOC.FISCALE"));
    // When neither badge nor address was printed, blank lines stand in for them: NumeroRighePP on
    // the custom form, 5 on the other personalised one.
    if (!appended) {
        if (custom) {
            for (int i = 0; i < w.NumeroRighePP; ++i)
                footer << margin();
        } else if (laRova) {
            for (int i = 0; i < 5; ++i)
                footer << margin();
        }
    }
}

// Points used are held as a negative number, so the new balance is a plain sum: 100 before, 10
// earned and -30 used give 80, and the used line shows 30. Without any movement only the balance
// is printed.
void SaleDocumentLayout::AppendPointsBlock(QStringList &footer)
{
    const LoyaltyFigures &p = m_input.loyalty;
    QStringList lines;
    lines << QString();
    if (p.pointsEarned != 0 || p.pointsUsed != 0) {
        lines << margin() + QStringLiteral("Saldo punti prec.: ") + shortest(p.previousBalance);
        lines << margin() + QStringLiteral("Punti accumulati:  ") + shortest(p.pointsEarned);
        if (p.pointsUsed != 0)
            lines << margin() + QStringLiteral("Punti utilizzati:  ")
                    + shortest(std::fabs(p.pointsUsed));
    }
    lines << margin() + QStringLiteral("Saldo punti:       ")
            + shortest(p.previousBalance + p.pointsEarned + p.pointsUsed);
    // On continuous forms the block goes above everything already in the footer, index by index so
    // that its lines keep their order.
    if (working().ModuloContinuo) {
        for (int i = 0; i < lines.size(); ++i)
            insertAt(footer, i, lines.at(i));
    } else {
        footer << lines;
    }
}
