#pragma once

#include "OrderRecords.h"

#include <QtGlobal>

// The bill's amount model, worked in whole cents: every amount of the bill record is a
// two-decimal amount, so sums and differences of payments are exact and the change or
// the amount to pay never show -0,00 or a stray cent. Results go back into the record
// as euro amounts. Rounding of percentages follows RoundCurrency (half away from zero).
namespace ContoImporti {

// The amount in cents, half away from zero.
qint64 Cent(long double euro);
long double Euro(qint64 cent);

// IMPORTO - IMPORTOSCONTATO + MAGGIORAZIONEIMP.
long double Netto(const TFieldsVenditat &b);
// What is still to pay in money: the net less badge, meal tickets, card and voucher
// (cash is not subtracted).
long double DaPagare(const TFieldsVenditat &b);
// Badge + meal tickets + voucher: what is paid without money ("Non Pagato").
long double NonPagato(const TFieldsVenditat &b);
// IMPEURO in euro at Cliente CONVLIREEURO, to the cent; 0 when either is 0.
long double LireInEuro(long double impEuro, double convLireEuro);
// Everything paid beyond the net: cash, badge, voucher, meal tickets, card and the old
// currency, less the net.
long double Eccedenza(const TFieldsVenditat &b, double convLireEuro);
// The change: cash + badge + voucher + meal tickets + card - net - tip.
long double Resto(const TFieldsVenditat &b);
// A percentage of a total, rounded to cents (RoundCurrency).
long double Percentuale(long double totale, double percentuale);
// The discount or surcharge pad on "OK": with a percentage, that share of the total;
// without one, the typed amount, or 0 when the percentage it opened with was removed.
long double ImportoSconto(
    long double importo, double percentuale, double percentualeIniziale, long double totale);

// The voucher rest of a bill without a badge customer: a voucher worth more than the
// net less badge and meal tickets leaves a rest; a rest above minBuono stays as a new
// voucher to issue (RESTO_BUONO), a smaller one is dropped; the voucher is what was
// used, and RESTO becomes 0. A negative voucher smaller than minBuono without a rest
// loses its customer.
void RestoBuono(TFieldsVenditat &b, double minBuono);

} // namespace ContoImporti
