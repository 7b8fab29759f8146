#pragma once

#include "DocumentPages.h"
#include "PrinterSettings.h"
#include "SaleDocumentValues.h"
#include "TDmStampaVendita.h"

#include <QHash>
#include <QVariantMap>
#include <memory>
#include <optional>

class Dataset;
class SaleDocPrinters;
class Table;

// Loyalty figures of the sale, computed by the caller.
struct LoyaltyFigures {
    double pointsUsed = 0;
    double pointsEarned = 0;
    double previousBalance = 0;
};

// What a sale document is built from.
struct SaleDocumentInput {
    // The closed sale's Venditat row and its lines (ranged on the sale by the caller).
    Dataset *sale = nullptr;
    Dataset *lines = nullptr;
    LoyaltyFigures loyalty;
    // The customer's voucher credit still to use.
    double voucherCredit = 0;
    // The booking the sale came from (its M_Prenotazioni_T row), or none.
    Dataset *booking = nullptr;
    // [Personalizzazioni] GestionePunti.
    bool gestionePunti = false;
};

// The text of a sale document (receipt "RI", invoice "FA", bill "CP" printed as "CONTO",
// fiscal-receipt copy "SC") as three line lists, every value in fixed columns of the
// working printer settings: the header (printer codes, pre-heading, top margin, venue
// heading or the continuous forms' heading, title and waiter lines), the body (column
// heading and article lines with their variants) and the footer (totals, VAT summary,
// payments, customer, closing line, tip, points).
//
// Three page layouts: single sheets, continuous (pre-printed) forms, and the "CUSTOM"
// continuous form; the "PREINTESTA" and "LA ROVA" variants change single blocks. The
// blocks are virtual, so that a program whose documents differ in a block (the back
// office) overrides that block only.
//
// Database errors reach the caller; a printer whose model is missing is refused with
// "stampante non configurata".
class SaleDocumentLayout {
public:
    SaleDocumentLayout(SaleDocPrinters &printers, TDmStampaVendita &module);
    virtual ~SaleDocumentLayout();

    // Builds the three lists (the send list is emptied); the page line is not in the
    // header yet.
    void Build(const SaleDocumentInput &input, DocumentLists &lists);

    const SaleDocumentValues &values() const { return m_values; }
    const PrinterSettings &working() const;
    int coverCount() const { return m_covers; }
    const VatSlots &vatSlots() const { return m_vat; }
    // The customer pre-heading was printed (its block is then left out of the footer).
    bool preHeadingPrinted() const { return m_preHeading; }

    // The two header lines of a page: the page line (single sheets and "CUSTOM" forms)
    // or the continuous page line, and a blank line.
    virtual void AppendPageLine(QStringList &header, int page, int pageCount) const;

    // The tax line of a customer or of the venue (PIVA, CD_CODICE_FISCALE), from the
    // margin; a text too long for the amount column breaks after the VAT number (CR LF).
    QString TaxLine(const QVariantMap &row) const;

protected:
    // Runs once the sale's values are read, before the printer is chosen and any line
    // is built: a program whose documents read some values otherwise adjusts them here.
    virtual void ValuesRead() { }

    // ---- header and body
    // The first line code, the compressed-print code, the pre-heading and the top margin.
    virtual void AppendTopLines(QStringList &header);
    virtual void AppendPreHeading(QStringList &header);
    virtual void AppendVenueHeading(QStringList &lines);
    virtual QString TitleLine() const;
    virtual void AppendWaiterLines(QStringList &header);
    virtual void AppendContinuousHeading(QStringList &header);
    virtual QString ColumnHeadingLine() const;
    virtual void AppendArticleLines(QStringList &body);
    virtual void AppendVariantLines(QStringList &body, const QList<SaleVariant> &variants);
    // The variant multiplies its article (T_varianti.NR_FATT_MOLT set): it prints no price.
    bool isMultiplying(int variant);

    // ---- footer
    virtual void BuildFooter(QStringList &footer);
    virtual void AppendTotalsBlock(QStringList &footer);
    virtual void AppendSurchargeLines(QStringList &footer, bool discount);
    virtual void AppendVatSummary(QStringList &footer);
    // The taxable amount and the VAT of each rate, the rates sharing out what the whole
    // bill's discount or surcharge changes (VatAmountsForNet).
    void AppendVatRateLines(QStringList &footer);
    // The taxable amount and the VAT of a bill at the one rate of the venue, written by text.
    void AppendSingleRateLines(QStringList &footer, double rate, QString (*text)(double));
    virtual void AppendPaidUnpaidLines(QStringList &footer);
    virtual void AppendContinuousAmounts(QStringList &footer);
    virtual void AppendContinuousTotals(QStringList &footer);
    // True when the lines apply (the customer is the vouchers' customer).
    virtual bool AppendVoucherLines(QStringList &footer);
    virtual void AppendCustomerAndPayments(QStringList &footer);
    virtual void AppendCustomerBlock(QStringList &footer);
    virtual void AppendContinuousCustomerLines(QStringList &footer);
    virtual void AppendPointsBlock(QStringList &footer);

    // ---- helpers
    QString margin() const;
    // margin + text, with a value ending at margin + column.
    QString labelLine(const QString &label, const QString &value, int column) const;
    QString codes(const QByteArray &bytes) const;
    // The title line (date, title, number) with the time and the heading column of the
    // settings given; the title words as the documents printer prints them.
    QString titleLine(const PrinterSettings &heading) const;
    // The venue's row (Cliente 1), field names in upper case; empty when there is none.
    QVariantMap venueRow();
    QVariantMap customerRow(int customer);
    // The start of the customer block: a blank line, then the sale's customer's name and
    // address. The customer's row; empty, with nothing more written, when there is none.
    QVariantMap appendCustomerHeading(QStringList &footer);
    // The La Rova and custom continuous forms' lines of a customer whose badge paid: a
    // blank line and the name, then the badge number and its holder between blank lines
    // (La Rova) or the tax line, a blank line and the badge (custom). The holder's name
    // starts at descriptionColumn, two further on the custom form.
    // The continuous forms' name and address of a customer: a blank line, the name, the
    // street, then town, postcode and province.
    QStringList continuousAddressLines(const QVariantMap &customer) const;
    // A badge customer's balance still to be invoiced: the last invoice that took in its
    // takings, when it has one, and "SALDO"; no lines when the balance is not above zero.
    // The sheet writes the balance after its label; a continuous form (valueColumn given)
    // shortens the invoice's words and ends the balance at valueColumn.
    QStringList badgeBalanceLines(
        const QVariantMap &customer, std::optional<int> valueColumn = std::nullopt) const;
    QStringList continuousBadgeLines(const QVariantMap &customer, const QVariantMap &badge,
        bool laRova, int descriptionColumn) const;
    QVariantMap tableRow(int table);
    QVariantMap badgeRow(int badge);
    QString tableNumberText() const;
    bool singleSheet() const { return !working().ModuloContinuo; }
    bool customForm() const { return working().customForm(); }
    static void insertAt(QStringList &list, int position, const QString &line);

    SaleDocPrinters &m_printers;
    TDmStampaVendita &m_module;
    SaleDocumentInput m_input;
    SaleDocumentValues m_values;
    VatSlots m_vat;
    int m_covers = 0;
    bool m_preHeading = false;
    bool m_printVariants = true;
    bool m_printPriceless = false;
    bool m_serviceWording = false;
    int m_hotelCustomer = 0;
    std::unique_ptr<Table> m_articles;
    // Multiplying variants looked up during this document.
    QHash<int, bool> m_multiplying;
};
