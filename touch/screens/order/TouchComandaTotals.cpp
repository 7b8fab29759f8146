/*
 * Recomputes a bill in place, first discount, net and badge share, then cash and change.
 * ApplyBadgeRule has to come first, because ApplyCashAndChange reads the IMPORTONETTO and IMPBADGE
 * it sets.
 */
#include "TouchComandaTotals.h"

#include "UtilsCurrency.h"

#include <algorithm>

void ApplyBadgeRule(TFieldsVenditat &bill, long double total, const BadgeTerms &terms)
{
    bill.IMPORTO = total;
    const long double credito = terms.credito;
    const bool convenzionato = terms.rapporto == terms.rappConvenzionato;
    if (credito >= bill.IMPORTO) {
        if (bill.IMPORTOSCONTATO != 0)
            bill.IMPORTOSCONTATO = 0;
        bill.IMPORTONETTO = bill.IMPORTO + bill.MAGGIORAZIONEIMP;
        if (!convenzionato)
            bill.IMPBADGE = bill.IMPORTONETTO;
        return;
    }
    // The discount is capped at the part the credit does not cover: total 100, credit 30 and a
    // discount of 80 give 70.
    const long double rest = bill.IMPORTO - credito;
    if (terms.scontoImporto != 0)
        bill.IMPORTOSCONTATO = std::min<long double>(terms.scontoImporto, rest);
    else if (terms.scontoPercentuale != 0)
        bill.IMPORTOSCONTATO = std::min<long double>(
            UtilsCurrency::RoundCurrency(bill.IMPORTO * terms.scontoPercentuale / 100), rest);
    else
        bill.IMPORTOSCONTATO = 0;
    bill.IMPORTONETTO = bill.IMPORTO - bill.IMPORTOSCONTATO + bill.MAGGIORAZIONEIMP;
    if (credito == 0)
        bill.IMPBADGE = bill.IMPORTONETTO;
    // Runs last and so replaces the value set for zero credit.
    if (!convenzionato && terms.customerKnown)
        bill.IMPBADGE = std::min<long double>(terms.liquidita + terms.fido, bill.IMPORTONETTO);
}

void ApplyCashAndChange(TFieldsVenditat &bill, double convLireEuro)
{
    const long double x
        = (bill.IMPEURO == 0 || convLireEuro == 0) ? 0 : bill.IMPEURO / convLireEuro;
    const long double cash = bill.IMPORTONETTO - bill.IMPBADGE - bill.IMPTICKET
        - bill.IMPCARTACREDITO - bill.IMPBUONO - x;
    // With a net of 50 and 60 paid by card, cash would be -10, so it becomes 0 and RESTO is 10.
    bill.IMPCONTANTI = cash > 0 ? cash : 0;
    bill.RESTO = x + bill.IMPCONTANTI + bill.IMPBADGE + bill.IMPBUONO + bill.IMPTICKET
        + bill.IMPCARTACREDITO - bill.IMPORTONETTO;
}
