#pragma once

// What an invoice's gross (VAT included) comes to at its discount and VAT rate, both per
// cent: the discounted gross to the cent, the taxable amount to the cent and the VAT the
// rest; at rate 0 it is all taxable.
struct InvoiceTotals {
    double discounted = 0;
    double taxable = 0;
    double vat = 0;

    static InvoiceTotals of(double gross, double discountPercent, double vatRate);
};
