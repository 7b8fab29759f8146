/*
 * Computes net, amount due, change and voucher rest by turning each record amount into whole
 * cents, adding there and converting back to euros. Only RestoBuono writes to the record. The
 * payment functions read IMPORTONETTO as stored, and Netto returns its result without storing it,
 * so the caller must set that field beforehand.
 */
#include "ContoImporti.h"

#include "UtilsCurrency.h"

#include <cmath>

namespace ContoImporti {

qint64 Cent(long double euro)
{
    // The product with 100 can land just beside a whole number; llround brings it back, where a
    // plain cast could lose a cent.
    return qint64(std::llround(UtilsCurrency::RoundTwoDecimals(euro) * 100));
}

long double Euro(qint64 cent)
{
    return static_cast<long double>(cent) / 100.0L;
}

namespace {

qint64 netto(const TFieldsVenditat &b)
{
    return Cent(b.IMPORTO) - Cent(b.IMPORTOSCONTATO) + Cent(b.MAGGIORAZIONEIMP);
}

qint64 pagato(const TFieldsVenditat &b)
{
    return Cent(b.IMPCONTANTI) + Cent(b.IMPBADGE) + Cent(b.IMPBUONO) + Cent(b.IMPTICKET)
        + Cent(b.IMPCARTACREDITO);
}

} // namespace

long double Netto(const TFieldsVenditat &b)
{
    return Euro(netto(b));
}

long double DaPagare(const TFieldsVenditat &b)
{
    return Euro(Cent(b.IMPORTONETTO) - Cent(b.IMPBADGE) - Cent(b.IMPTICKET)
        - Cent(b.IMPCARTACREDITO) - Cent(b.IMPBUONO));
}

long double NonPagato(const TFieldsVenditat &b)
{
    return Euro(Cent(b.IMPBADGE) + Cent(b.IMPTICKET) + Cent(b.IMPBUONO));
}

long double LireInEuro(long double impEuro, double convLireEuro)
{
    if (impEuro == 0 || convLireEuro == 0)
        return 0;
    // The zero test above also prevents a division by zero. For example, 10000 at 1936.27 gives
    // 5.16.
    return Euro(Cent(impEuro / convLireEuro));
}

long double Eccedenza(const TFieldsVenditat &b, double convLireEuro)
{
    return Euro(pagato(b) + Cent(LireInEuro(b.IMPEURO, convLireEuro)) - Cent(b.IMPORTONETTO));
}

long double Resto(const TFieldsVenditat &b)
{
    // Negative while the bill is underpaid. With a net of 50, cash of 60 and a tip of 2 it gives
    // 8.
    return Euro(pagato(b) - Cent(b.IMPORTONETTO) - Cent(b.IMPMANCIA));
}

long double Percentuale(long double totale, double percentuale)
{
    return UtilsCurrency::RoundCurrency(totale * percentuale / 100);
}

long double ImportoSconto(
    long double importo, double percentuale, double percentualeIniziale, long double totale)
{
    if (percentuale > 0)
        return Percentuale(totale, percentuale);
    // Opened with 10 and cleared to 0, the pad gives 0; opened with 0 and left at 0, it gives the
    // typed amount.
    if (percentuale != percentualeIniziale)
        return 0;
    return importo;
}

void RestoBuono(TFieldsVenditat &b, double minBuono)
{
    b.RESTO_BUONO = 0;
    const qint64 buono = Cent(b.IMPBUONO);
    const qint64 dovuto = Cent(b.IMPORTONETTO) - Cent(b.IMPBADGE) - Cent(b.IMPTICKET);
    // Net 42 and voucher 50 leave IMPBUONO 42 and a rest of 8, kept with minBuono 5 and dropped
    // with minBuono 8, as the test is strict.
    if (buono > dovuto) {
        const qint64 resto = buono - dovuto;
        b.IMPBUONO = Euro(buono - resto);
        if (Euro(resto) > minBuono)
            b.RESTO_BUONO = Euro(resto);
        b.RESTO = 0;
    }
    // Badge and tickets above the net make dovuto negative, and IMPBUONO with it. Net 10, tickets
    // 12 and voucher 5 give IMPBUONO -2 and a rest of 7; with minBuono 8 that rest is dropped and
    // the customer is cleared.
    if (b.IMPBUONO < 0 && -b.IMPBUONO < minBuono && !(b.RESTO_BUONO > 0)) {
        b.CLIENTEBUONO = 0;
        b.RESTO_BUONO = 0;
    }
}

} // namespace ContoImporti
