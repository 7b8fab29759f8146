#pragma once

#include <QDateTime>
#include <QString>

class Dataset;
class TDmStampaVendita;

// The title of a document type and the sale field holding its number: "RI" "RICEVUTA n. "
// and NUMERORICEVUTA, "FA" "FATTURA n. " and NUMEROFATTURA, "CP" "CONTO", "SC"
// "SCONTRINO" (no number); another type, an empty title and no number.
struct DocumentTitleText {
    QString title;
    QString numberField;
};
DocumentTitleText DocumentTitle(const QString &documentType);

// What a sale document prints of its sale (a Venditat row) and of the venue (the Cliente
// row), read before anything is printed.
struct SaleDocumentValues {
    QString documentType;
    QDateTime documentDate;
    QDateTime arrival;
    QDateTime departure;
    QString title;
    // The document number, with "/" and the year for invoices of a venue that prints it.
    QString number;
    QString operatorText;
    QString tableText;
    QString saleNumber;
    QString affiliatedRelation;
    int coverArticle = 0;
    double lireRate = 0;
    double gross = 0;
    double grossLire = 0;
    double net = 0;
    double discountPercent = 0;
    double discountAmount = 0;
    double surchargePercent = 0;
    double surchargeAmount = 0;
    double tickets = 0;
    double voucher = 0;
    double unpaid = 0;
    double paid = 0;
    double change = 0;
    double tip = 0;
    int customer = 0;
    int badgeNumber = -1;
    bool paidByBadge = false;
    bool paidByVoucher = false;
    double vatRate = 0;

    bool isInvoice() const { return title.contains(QLatin1String("FATTURA")); }
};

// venue: the Cliente row ID 1 (an empty dataset when the venue row is missing); sale: the
// Venditat row. keepSaleNumber: the sale number is read (else left empty). The module
// gives the invoice year.
SaleDocumentValues ReadSaleDocumentValues(
    Dataset &venue, Dataset &sale, bool keepSaleNumber, TDmStampaVendita &module);
