/*
 * Splits a VAT-inclusive gross into discounted total, taxable amount and VAT.
 */
#include "InvoiceTotals.h"

#include "InvoiceKeys.h"

InvoiceTotals InvoiceTotals::of(double gross, double discountPercent, double vatRate)
{
    InvoiceTotals t;
    const double discount = discountPercent != 0 ? RoundToCents(gross * discountPercent * 0.01) : 0;
    t.discounted = RoundToCents(gross - discount);
    if (vatRate != 0) {
        t.taxable = RoundToCents(t.discounted * 100 / (vatRate + 100));
        // The VAT is the remainder, so both parts add up again: 109.80 at 22 gives 90.00 and
        // 19.80.
        t.vat = t.discounted - t.taxable;
    } else {
        t.taxable = t.discounted;
    }
    return t;
}
