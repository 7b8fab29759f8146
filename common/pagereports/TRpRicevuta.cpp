/*
 * Builds the content of a printed receipt or invoice from a sale: header texts, customer block,
 * article and variant rows, discount or surcharge, totals and VAT lines. PrepareRicevuta reads the
 * sale's values first, then lets the data module fill and prune its table of article lines, and
 * works on a copy of them. As it goes through the lines it gathers their amounts by VAT rate,
 * which an invoice finally scales to the net amount. The two text functions at the end give the
 * cells of a row, blank for a zero.
 */
#include "TRpRicevuta.h"

#include "Dataset.h"
#include "MemTable.h"
#include "SaleDocumentValues.h"
#include "SalesReportFormats.h"
#include "UtilsCurrency.h"

namespace {

// Variants of a receipt line are rows of their own, numbered after the lines.
constexpr int VariantRowOffset = 10000;

QString text(Dataset &ds, const char *field)
{
    const QString name = QString::fromLatin1(field);
    return ds.hasField(name) ? ds.value(name).toString().trimmed() : QString();
}

QStringList customerBlock(Dataset &customers, int customer)
{
    // No customer, or one that is not found, gives an empty list; otherwise the list has three
    // entries, of which the tax line may be empty. A successful locate also places the dataset on
    // the record that text() reads below.
    if (customer == 0 || !customers.locate(QStringLiteral("ID"), {customer}))
        return {};
    const QString sep = QStringLiteral("  ");
    // The postal code is padded to five digits: 187 prints as 00187.
    const QString address = QStringList {text(customers, "VIA"), text(customers, "COMUNE"),
        QString::asprintf("%.5d", text(customers, "CAP").toInt()), text(customers, "PROVINCIA")}
                                .join(sep);
    const QString piva = text(customers, "PIVA");
    const QString cf = text(customers, "CD_CODICE_FISCALE");
    QString tax;
    if (!piva.isEmpty()) {
        tax = !cf.isEmpty() && cf != piva
            ? QStringLiteral("P.IVA/C.F. ") + piva + QStringLiteral(" / ") + cf
            : QStringLiteral("P.IVA e C.F. ") + piva;
    } else if (!cf.isEmpty()) {
        tax = QStringLiteral("Cod.Fisc. ") + cf;
    }
    return {text(customers, "RAGIONESOCIALE"), address, tax};
}

QString shownTitle(const QString &title, const TRpRicevutaSettings &settings)
{
    // Compared whole, including the blank at the end; a title other than these two is printed as
    // it stands.
    if (title == QLatin1String("RICEVUTA n. "))
        return settings.StampaDescriRicevutaInDoc ? QStringLiteral("Ricevuta") : QString();
    if (title == QLatin1String("FATTURA n. "))
        return settings.StampaDescriFatturaInDoc ? QStringLiteral("Fattura") : QString();
    return title;
}

// A percentage as FloatToStr writes it: "10", "7,5".
QString percent(double value)
{
    return SalesReportFormats::Quantity(value);
}

void discountOrSurcharge(const SaleDocumentValues &v, TRpRicevutaContent &c)
{
    // A discount takes precedence over a surcharge. When only its percentage is known, the amount
    // is the difference: gross 50 and net 45 give 5.
    if (v.discountPercent != 0 || v.discountAmount != 0) {
        c.discountLabel = v.discountPercent != 0
            ? QStringLiteral("SCONTO ") + percent(v.discountPercent) + QLatin1Char('%')
            : QStringLiteral("SCONTO");
        const double amount = v.discountAmount != 0 ? v.discountAmount : v.gross - v.net;
        c.discountAmount = amount > 0 ? amount : 0;
    } else if (v.surchargePercent != 0 || v.net - v.gross > 0) {
        c.discountLabel = v.surchargePercent != 0
            ? QStringLiteral("MAGGIORAZIONE ") + percent(v.surchargePercent) + QLatin1Char('%')
            : QStringLiteral("MAGGIORAZIONE");
        const double amount = v.net - v.gross;
        c.discountAmount = amount > 0 ? amount : 0;
    }
}

// The vatSlots' amounts brought to the net amount in proportion, then taxable and VAT of
// each rate with an amount.
QList<TRpRicevutaVatLine> vatLines(VatSlots vatSlots, double net)
{
    double sum = 0;
    for (double amount : vatSlots.amounts)
        sum += amount;
    if (!UtilsCurrency::SameCurrency(sum, net) && sum != 0) {
        // Amounts of 60 and 40 against a net of 90 have an excess of 10, shared as 6 and 4, which
        // leaves 54 and 36. sum has to stay unchanged during the loop, or the later shares would
        // be wrong. vatSlots is passed by value, so the caller's amounts are not touched.
        const double excess = sum - net;
        for (double &amount : vatSlots.amounts) {
            if (amount != 0)
                amount -= excess * amount / sum;
        }
    }
    QList<TRpRicevutaVatLine> lines;
    for (int i = 0; i < vatSlots.rates.size(); ++i) {
        const double amount = vatSlots.amounts[i];
        if (amount <= 0)
            continue;
        const double rate = vatSlots.rates[i];
        TRpRicevutaVatLine line;
        line.rate = rate;
        // The amount includes VAT: 22 at 10% gives 22 * 100 / 110 = 20 taxable. The VAT is what is
        // left, 2, so the two add up to the amount even after rounding.
        line.taxable = double(UtilsCurrency::RoundCurrency(amount * 100 / (rate + 100)));
        line.vat = amount - line.taxable;
        lines.append(line);
    }
    return lines;
}

} // namespace

TRpRicevutaContent PrepareRicevuta(
    TDmStampaVendita &dm, const TRpRicevutaInput &input, const TRpRicevutaSettings &settings)
{
    const bool printsVariants = PrintsVariants(input.venue);
    const bool printsPriceless = PrintsPricelessElements(input.venue);
    const SaleDocumentValues v = ReadSaleDocumentValues(input.venue, input.sale, true, dm);
    const VariantSource source = VariantSource::ClosedSale;

    TRpRicevutaContent c;
    c.documentType = v.documentType;
    c.customer = customerBlock(input.customers, v.customer);

    VatSlots vatSlots;
    dm.FillArticleLines(input.lines, v.documentType, printsPriceless, source);
    dm.DropZeroQuantityLines();
    // The article lines are read first: looking up variants moves other datasets.
    QList<TFieldArticoli> lines;
    MemTable &articleLines = dm.ArticleLinesTable();
    for (articleLines.first(); !articleLines.eof(); articleLines.next())
        lines.append(dm.CurrentArticleLine());

    for (TFieldArticoli line : lines) {
        const int slot = VatSlotOf(vatSlots, line.IVA);
        line.DESCRIZIONE
            = ArticlePrintDescription(line.ARTICOLO, input.articles, line.DESCRIZIONE, nullptr);
        if (!printsVariants) {
            // Where variants are not printed, their prices go into the article's unit price: 8.00
            // with a 0.50 variant becomes 8.50.
            line.PREZZOUNITARIO += dm.VariantPriceSum(
                line.PROGRESSIVO, line.FRAZIONAMENTO, source, v.documentType, line.RIGA);
        }
        if (slot >= 0)
            vatSlots.amounts[slot] += line.QTAORDINATA * line.PREZZOUNITARIO;
        c.DxDettaglio.append(line);

        dm.SetVariantRange(line.PROGRESSIVO, line.FRAZIONAMENTO, source, v.documentType, line.RIGA);
        QList<TFieldArticoli> variants;
        Dataset &range = dm.TtMWVarianti();
        for (range.first(); !range.eof(); range.next()) {
            // Starts as a copy of the article row, so the variant keeps its quantity and VAT rate;
            // only the fields set below differ.
            TFieldArticoli variant = line;
            variant.ARTICOLO = range.value(QStringLiteral("ID_VARIANTE")).toInt();
            variant.DESCRIZIONE
                = QStringLiteral("     ") + range.value(QStringLiteral("DESCRIZIONE")).toString();
            variant.PREZZOUNITARIO = range.value(QStringLiteral("PREZZO")).toDouble();
            variant.FL_VARIANTI = QStringLiteral("N");
            variant.RIGA = line.RIGA + VariantRowOffset;
            variants.append(variant);
        }
        for (TFieldArticoli &variant : variants) {
            // A multiplying variant is printed even where variants are not, and with price 0.
            // Another one needs printsVariants, and without a price also printsPriceless.
            const bool multiplying = dm.IsMultiplyingVariant(variant.ARTICOLO);
            if (!multiplying && !printsVariants)
                continue;
            if (!printsPriceless && !multiplying && variant.PREZZOUNITARIO == 0)
                continue;
            if (multiplying)
                variant.PREZZOUNITARIO = 0;
            c.DxDettaglio.append(variant);
        }
    }

    c.date = v.documentDate.isValid() ? v.documentDate.date().toString(QStringLiteral("dd/MM/yyyy"))
                                      : QString();
    c.number = v.number;
    c.title = shownTitle(v.title, settings);
    c.table = v.tableText;

    discountOrSurcharge(v, c);
    c.unpaid = v.unpaid;
    // For type CP the paid amount keeps its initial value.
    if (v.documentType != QLatin1String("CP"))
        c.paid = v.paid;
    if (v.isInvoice())
        c.vatLines = vatLines(vatSlots, v.net);
    c.total = v.net;
    return c;
}

QString RicevutaQuantityText(const TFieldArticoli &row)
{
    if (row.RIGA > VariantRowOffset)
        return {};
    const QString text = SalesReportFormats::Quantity(row.QTAORDINATA);
    return text == QLatin1String("0") ? QString() : text;
}

QString RicevutaPriceText(double value)
{
    const QString text = SalesReportFormats::Money(value);
    // Both spellings of zero are tested because the decimal sign may be a comma or a point.
    return text == QLatin1String("0,00") || text == QLatin1String("0.00") ? QString() : text;
}
