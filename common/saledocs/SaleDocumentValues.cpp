/*
 * Reads the sale and venue rows into one plain SaleDocumentValues. Fields go through field(),
 * number() and integer(), so a closed or empty dataset or an absent field ends as zero or empty
 * text instead of an error. DocumentTitle turns the type code into a title and the name of the
 * number's field; ReadSaleDocumentValues uses both, then derives the invoice year, the paid and
 * unpaid sums and the customer.
 */
#include "SaleDocumentValues.h"

#include "Dataset.h"
#include "TDmStampaVendita.h"
#include "UtilsCurrency.h"

namespace {

QVariant field(Dataset &ds, const char *name)
{
    const QString n = QString::fromLatin1(name);
    if (!ds.active() || ds.isEmpty() || !ds.hasField(n))
        return {};
    return ds.value(n);
}

double number(Dataset &ds, const char *name)
{
    return field(ds, name).toDouble();
}

int integer(Dataset &ds, const char *name)
{
    return field(ds, name).toInt();
}

} // namespace

// The codes are compared exactly, case included. The invoice and receipt titles end in a space
// because the number follows them, and an empty numberField tells ReadSaleDocumentValues to leave
// the number empty.
DocumentTitleText DocumentTitle(const QString &documentType)
{
    if (documentType == QLatin1String("RI"))
        return {QStringLiteral("RICEVUTA n. "), QStringLiteral("NUMERORICEVUTA")};
    if (documentType == QLatin1String("FA"))
        return {QStringLiteral("FATTURA n. "), QStringLiteral("NUMEROFATTURA")};
    if (documentType == QLatin1String("CP"))
        return {QStringLiteral("CONTO"), {}};
    if (documentType == QLatin1String("SC"))
        return {QStringLiteral("SCONTRINO"), {}};
    return {};
}

SaleDocumentValues ReadSaleDocumentValues(
    Dataset &venue, Dataset &sale, bool keepSaleNumber, TDmStampaVendita &module)
{
    SaleDocumentValues v;
    v.documentType = field(sale, "TIPODOCUMENTO").toString();
    v.documentDate = field(sale, "DATAEMISSIONEDOC").toDateTime();
    v.arrival = field(sale, "DT_ARRIVO").toDateTime();
    v.departure = field(sale, "DT_PARTENZA").toDateTime();
    const DocumentTitleText title = DocumentTitle(v.documentType);
    v.title = title.title;
    if (!title.numberField.isEmpty()) {
        // A null or absent number becomes "0" through toInt(), not an empty text.
        v.number = QString::number(field(sale, title.numberField.toLatin1().constData()).toInt());
        // Invoice 125 dated in 2024 becomes "125/2024". With FL_NUM_FATT_UNICO at "S" the year
        // comes from the module's numbering table instead, and can differ from the year of the
        // date.
        if (v.documentType == QLatin1String("FA")
            && field(venue, "FL_STAMPA_ANNO_FATTURA").toString() == QLatin1String("S")) {
            const QDate date = v.documentDate.date();
            const QString year = field(venue, "FL_NUM_FATT_UNICO").toString() == QLatin1String("S")
                ? module.InvoiceYear(date)
                : date.toString(QStringLiteral("yyyy"));
            v.number += QLatin1Char('/') + year;
        }
    }
    v.operatorText = QString::number(integer(sale, "OPERATORE"));
    v.tableText = QString::number(integer(sale, "NTAVOLO"));
    if (keepSaleNumber)
        v.saleNumber = QString::number(integer(sale, "PROGRESSIVO"));
    v.affiliatedRelation = field(venue, "RAPPCONVENZIONATO").toString();
    v.coverArticle = integer(venue, "CODICECOPERTO");
    v.lireRate = number(venue, "CONVLIREEURO");
    v.gross = number(sale, "IMPORTO");
    v.grossLire = v.gross * v.lireRate;
    v.net = number(sale, "IMPORTONETTO");
    v.discountPercent = number(sale, "SCONTO");
    v.discountAmount = number(sale, "IMPORTOSCONTATO");
    v.surchargePercent = number(sale, "MAGGIORAZIONEPERC");
    v.surchargeAmount = number(sale, "MAGGIORAZIONEIMP");
    v.tickets = number(sale, "IMPTICKET");
    v.voucher = number(sale, "IMPBUONO");
    // A voucher of 10, a badge amount of 5 and tickets of 8 give 23 unpaid.
    v.unpaid = v.voucher + number(sale, "IMPBADGE") + v.tickets;
    // The amount paid in the old currency, converted; without a conversion rate the
    // amount is taken as it stands rather than divided by zero.
    const double oldCurrency = number(sale, "IMPEURO");
    double paidOld = 0;
    if (oldCurrency != 0)
        paidOld = v.lireRate != 0 ? double(UtilsCurrency::RoundCurrency(oldCurrency / v.lireRate))
                                  : oldCurrency;
    // An IMPEURO of 20000 at a rate of 2000 counts as 10; with 5 by card, 7 in cash and a tip of
    // 2, paid is 10 + 5 + 7 - 2 = 20. The tip is reported apart in v.tip.
    v.paid = paidOld + number(sale, "IMPCARTACREDITO") + number(sale, "IMPCONTANTI");
    if (sale.hasField(QStringLiteral("IMPMANCIA")))
        v.paid -= number(sale, "IMPMANCIA");
    v.change = number(sale, "RESTO");
    v.tip = number(sale, "IMPMANCIA");
    const int intesta = integer(sale, "CLIENTEINTESTA");
    const int badge = integer(sale, "CLIENTEBADGE");
    const int buono = integer(sale, "CLIENTEBUONO");
    // The first nonzero of the three customers is taken, and 0 remains when there is none. The
    // badge number is read only if the badge customer is chosen: CLIENTEINTESTA 7 with
    // CLIENTEBADGE 9 gives customer 7 and badgeNumber -1, while paidByBadge is still true.
    if (intesta != 0) {
        v.customer = intesta;
    } else if (badge != 0) {
        v.customer = badge;
        v.badgeNumber = integer(sale, "NUMEROBADGE");
    } else {
        v.customer = buono;
    }
    v.paidByBadge = badge != 0;
    v.paidByVoucher = buono != 0;
    v.vatRate = number(sale, "IVA");
    return v;
}
