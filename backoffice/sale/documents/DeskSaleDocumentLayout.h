#pragma once

#include "SaleDocumentLayout.h"

namespace desk {

// What the caller of a back-office document chooses: the sale form prints from the sale
// lines with the operation number; the deferred receipts print their lines as stored,
// and a cumulative receipt adds the badge and voucher totals instead of the number.
struct DeskDocumentSwitches {
    // Equal lines merged and variants looked up (else every line as stored).
    bool fromSaleLines = true;
    // "TOTALE BADGE" and "TOTALE BUONI".
    bool badgeTotals = false;
    // The operation number in the page line.
    bool operationNumber = true;
    // The parts of a divided bill; 0 for none.
    int parts = 0;
    // The lines are those of a sale this program closed, whose unit prices leave out their
    // variants (kept on the variant rows, as the touch program keeps them): the paper shows
    // each line's price with its variants, as charged. Off: the line's price as stored.
    bool variantsApart = false;
    // The lines are an open order's (a part or a parked bill printed before its sale is
    // closed): their variants are read from the order's, not from the closed sales'.
    bool openOrder = false;
};

// The back office's sale documents over the shared layout: receipts, invoices, bills and
// receipt copies on single sheets, pre-printed continuous forms and the "CUSTOM" and
// "LA ROVA" continuous layouts. It differs from the touch program's documents in a few
// blocks: no waiter line, tip, points or pre-heading; the top margin before the
// compressed-print code; the venue heading without the telephone; the line's price and
// amount with its variants' prices, variants printed without price; its own totals, VAT
// summary, customer notes and continuous-form footers; a badge paid by a customer that
// is not affiliated counts as paid.
class DeskSaleDocumentLayout : public SaleDocumentLayout {
public:
    using SaleDocumentLayout::SaleDocumentLayout;

    DeskDocumentSwitches switches;

    void AppendPageLine(QStringList &header, int page, int pageCount) const override;

protected:
    void ValuesRead() override;
    void AppendTopLines(QStringList &header) override;
    void AppendVenueHeading(QStringList &lines) override;
    void AppendWaiterLines(QStringList &header) override;
    void AppendContinuousHeading(QStringList &header) override;
    void AppendArticleLines(QStringList &body) override;
    void BuildFooter(QStringList &footer) override;
    void AppendTotalsBlock(QStringList &footer) override;
    void AppendVatSummary(QStringList &footer) override;

private:
    const PrinterSettings &documents() const;
    bool laRova() const;
    // Where the lines' variants are read (switches.openOrder).
    VariantSource variantSource() const
    {
        return switches.openOrder ? VariantSource::OpenOrder : VariantSource::ClosedSale;
    }
    // A line holding only an amount ending at the column.
    QString amountOnly(const QString &value, int column) const;
    void appendBadgeTotals(QStringList &footer);
    void appendCustomerBlock(QStringList &footer);
    void appendContinuousFooter(QStringList &footer);
    void appendContinuousTail(QStringList &footer);
    void appendDividedAndLastLine(QStringList &footer);
    QString customerTaxLine(const QVariantMap &customer) const;

    double m_badge = 0;
    double m_voucherAmount = 0;
    QString m_billKind;
};

} // namespace desk
