/*
 * Builds the text of a sale document as header, body and footer line lists, with Build as the
 * entry point. Build resets the state of the previous document, reads the venue's options and the
 * sale's values, chooses the printer settings and then calls the block methods in printing order.
 * The blocks share m_values and the working settings, so they depend on those steps having run.
 * The article pass also adds up the VAT slots and the cover count, and it runs before the footer
 * is built. Columns are distances from the left margin, which the blocks add themselves.
 */
#include "SaleDocumentLayout.h"

#include "Database.h"
#include "Dataset.h"
#include "MemTable.h"
#include "OperationError.h"
#include "PrinterText.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentFormat.h"
#include "SaleDocumentLines.h"
#include "Table.h"
#include "UtilsStr.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

using namespace SaleDocumentFormat;

namespace {

// A row by its key, field names in upper case; empty when there is none. The table and
// key names are this file's own constants.
QVariantMap rowByKey(Database &db, const char *table, const char *key, int value)
{
    // Table and key names cannot be bound as SQL parameters, so they are put into the statement
    // text, while the value is bound.
    QSqlQuery q = db.exec(QStringLiteral("select * from %1 where %2 = :K")
                              .arg(QLatin1String(table), QLatin1String(key)),
        {{QStringLiteral("K"), value}});
    QVariantMap row;
    if (!q.next())
        return row;
    const QSqlRecord rec = q.record();
    // Upper-case names let callers look fields up the same way whatever case the database driver
    // reports.
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toUpper(), q.value(i));
    return row;
}

} // namespace

SaleDocumentLayout::SaleDocumentLayout(SaleDocPrinters &printers, TDmStampaVendita &module)
    : m_printers(printers)
    , m_module(module)
{
}

// Defined here because the header only forward-declares Table, and destroying the unique_ptr needs
// the complete type.
SaleDocumentLayout::~SaleDocumentLayout() = default;

// Asked of m_printers at each call, so the blocks follow the printer that Build selected.
const PrinterSettings &SaleDocumentLayout::working() const
{
    return m_printers.working();
}

QString SaleDocumentLayout::margin() const
{
    return SaleDocumentFormat::margin(working().MargineSinistro);
}

QString SaleDocumentLayout::labelLine(const QString &label, const QString &value, int column) const
{
    QString line = margin() + label;
    placeRight(line, value, working().MargineSinistro + column);
    return line;
}

QString SaleDocumentLayout::codes(const QByteArray &bytes) const
{
    return PrinterText::codes(bytes);
}

QVariantMap SaleDocumentLayout::venueRow()
{
    return rowByKey(m_module.database(), "Cliente", "ID", 1);
}

// Customer 0 means a sale without a customer and is answered without a query.
QVariantMap SaleDocumentLayout::customerRow(int customer)
{
    return customer == 0 ? QVariantMap() : rowByKey(m_module.database(), "Tab_cli", "ID", customer);
}

QVariantMap SaleDocumentLayout::appendCustomerHeading(QStringList &footer)
{
    footer << QString();
    const QVariantMap c = customerRow(m_values.customer);
    if (!c.isEmpty())
        footer << customerLines(c, margin());
    return c;
}

QStringList SaleDocumentLayout::continuousAddressLines(const QVariantMap &customer) const
{
    return {margin(), margin() + text(customer, "RAGIONESOCIALE"), margin() + text(customer, "VIA"),
        margin() + text(customer, "COMUNE") + QLatin1Char(' ')
            + cap5(customer.value(QStringLiteral("CAP"))) + QLatin1Char(' ')
            + text(customer, "PROVINCIA")};
}

QStringList SaleDocumentLayout::badgeBalanceLines(
    const QVariantMap &customer, std::optional<int> valueColumn) const
{
    // A missing customer row has no LIQUIDITA field, which reads as 0, so it gives no lines
    // either.
    const double balance = customer.value(QStringLiteral("LIQUIDITA")).toDouble();
    if (balance <= 0)
        return {};
    QStringList lines;
    const int lastInvoice = customer.value(QStringLiteral("NR_LASTFATTURA")).toInt();
    const QDate lastDate = customer.value(QStringLiteral("DT_LASTFATTURA")).toDate();
    // The invoice is named only when both its number and its date are known; the balance line does
    // not depend on it.
    if (lastInvoice != 0 && lastDate.isValid())
        lines << margin()
                + (valueColumn ? QStringLiteral("Corr. gia' risc.fatt.n.")
                               : QStringLiteral("Corr. gia' risc. rif.fatt.n."))
                + QString::number(lastInvoice)
                + (valueColumn ? QStringLiteral(" ") : QStringLiteral(" del ")) + date(lastDate);
    if (valueColumn)
        lines << labelLine(QStringLiteral("SALDO "), amount(balance), *valueColumn);
    else
        lines << margin() + QStringLiteral("SALDO ") + amount(balance);
    return lines;
}

QStringList SaleDocumentLayout::continuousBadgeLines(
    const QVariantMap &customer, const QVariantMap &badge, bool laRova, int descriptionColumn) const
{
    QString badgeLine = margin() + QString::number(m_values.badgeNumber);
    // The column is used as given, counted from the start of the line with no margin added here.
    placeLeft(badgeLine, text(badge, "NOME"), descriptionColumn + (laRova ? 0 : 2));
    const QString name = margin() + text(customer, "RAGIONESOCIALE");
    // Both forms return five list entries, so the block takes the same number of places in the
    // list whichever form is used.
    if (laRova)
        return {margin(), name, badgeLine, margin(), margin()};
    return {margin(), name, TaxLine(customer), margin(), badgeLine};
}

QVariantMap SaleDocumentLayout::tableRow(int table)
{
    return rowByKey(m_module.database(), "T_tavolo", "ID", table);
}

QVariantMap SaleDocumentLayout::badgeRow(int badge)
{
    return rowByKey(m_module.database(), "Badge", "BADGE", badge);
}

QString SaleDocumentLayout::tableNumberText() const
{
    return m_values.tableText;
}

void SaleDocumentLayout::insertAt(QStringList &list, int position, const QString &line)
{
    // A position past the end (a footer shorter than the form expects) appends.
    list.insert(qBound(0, position, int(list.size())), line);
}

// The order of the steps matters: values before the printer choice, the printer choice before any
// line, the articles before the footer. A failure is thrown to the caller, and after lists.clear()
// it can leave the lists empty or partly filled.
void SaleDocumentLayout::Build(const SaleDocumentInput &input, DocumentLists &lists)
{
    if (!input.sale || !input.lines)
        throwFailure(QStringLiteral("SaleDocumentLayout"), QStringLiteral("Build"),
            QStringLiteral("vendita o righe mancanti"));
    // The copy holds plain pointers to the caller's datasets, which must stay alive as long as the
    // blocks read them.
    m_input = input;
    // These are running totals and caches of one document; without the reset a second Build on the
    // same object would add its covers and VAT to the first one's.
    m_covers = 0;
    m_vat = VatSlots();
    m_multiplying.clear();
    m_preHeading = false;

    Table &venue = m_module.TtCliente();
    venue.refresh();
    // findKey also positions the table on the venue's row, which the option functions below then
    // read.
    const bool venueFound = venue.findKey({1});
    if (venueFound) {
        m_printVariants = PrintsVariants(venue);
        m_printPriceless = PrintsPricelessElements(venue);
        m_hotelCustomer = HotelCustomer(venue);
    } else {
        m_printVariants = true;
        m_printPriceless = false;
        m_hotelCustomer = 0;
    }
    lists.clear();
    // An open table without rows stands in for a missing venue, so the values can still be read
    // through the same Dataset interface.
    MemTable noVenue;
    noVenue.open();
    m_values = ReadSaleDocumentValues(
        venueFound ? static_cast<Dataset &>(venue) : noVenue, *input.sale, true, m_module);
    // A table text that is not a number counts as 0 and so passes the limit: "A3" and 999 keep the
    // service wording where the venue has a service charge, 1000 does not.
    bool tableIsNumber = false;
    const int tableNumber
        = input.sale->value(QStringLiteral("NTAVOLO")).toString().toInt(&tableIsNumber);
    m_serviceWording
        = venueFound && HasServiceCharge(venue) && (tableIsNumber ? tableNumber : 0) <= 999;
    // Called before the title is tested, so that an override can still influence which printer is
    // used.
    ValuesRead();

    // The bill printer prints bills when it has a port; everything else goes by the
    // documents printer's settings.
    const bool bill = m_values.title == QLatin1String("CONTO")
        && !m_printers.cpPrinter().PortaStampante.isEmpty();
    // From here on working() returns the chosen settings. The column positions, the margin and the
    // printer codes all come from them, so no line may be built earlier.
    m_printers.UsePrinterSettings(bill ? DocPrinter::Bill : DocPrinter::Documents);
    if (!working().configurationError.isEmpty())
        throw OperationError(
            QStringLiteral("SaleDocumentLayout.Build: %1").arg(working().configurationError));

    // A fresh table is opened for the document; AppendArticleLines looks up the articles' print
    // descriptions in it.
    m_articles = std::make_unique<Table>(&m_module.database(), QStringLiteral("Tab_arti"));
    m_articles->open();

    const PrinterSettings &w = working();
    QStringList &header = lists.header;
    AppendTopLines(header);
    // On continuous forms the venue heading and the title are left to AppendContinuousHeading,
    // since a form without a customization has neither.
    if (w.ModuloContinuo) {
        AppendContinuousHeading(header);
        if (w.StampaCameriereTav)
            AppendWaiterLines(header);
    } else {
        if (w.StampaIntestaCliente)
            AppendVenueHeading(header);
        header.append(TitleLine());
        if (w.StampaCameriereTav)
            AppendWaiterLines(header);
    }

    if (w.StampaIntesta)
        lists.body.append(ColumnHeadingLine());
    AppendArticleLines(lists.body);

    // Comes last so that the VAT amounts and the covers gathered by the article pass are complete.
    BuildFooter(lists.footer);
}

void SaleDocumentLayout::AppendTopLines(QStringList &header)
{
    const PrinterSettings &w = working();
    if (!w.codes.PRIMARIGA.isEmpty())
        header.append(codes(w.codes.PRIMARIGA));
    header.append(codes(w.codes.SCOMPRESSO));
    // The value 2 turns the pre-heading on and 0 leaves the choice to the customization name,
    // compared without regard to case; any other value leaves it out. Continuous forms do not get
    // one.
    if (singleSheet()
        && (w.StampaPreintesta == 2
            || (w.StampaPreintesta == 0
                && w.Personalizzazione.toUpper() == QLatin1String("PREINTESTA")))) {
        AppendPreHeading(header);
        // Set even when no customer was found and the pre-heading is blank lines.
        m_preHeading = true;
    }
    // A custom form that prints the venue heading gets its top margin below that heading, in
    // AppendContinuousHeading, so it is not added here.
    if (!customForm() || !w.StampaIntestaCliente) {
        for (int i = 0; i < w.MargineAlto; ++i)
            header.append(QString());
    }
}

// The text depends on which codes the row has: two different ones are both shown, equal ones are
// shown once as the VAT number, and with neither the line is just the margin.
QString SaleDocumentLayout::TaxLine(const QVariantMap &row) const
{
    const QString piva = text(row, "PIVA").trimmed();
    const QString cf = text(row, "CD_CODICE_FISCALE").trimmed();
    QString out;
    if (!piva.isEmpty() && !cf.isEmpty() && piva != cf) {
        out = QStringLiteral("P.IVA/C.F.:") + piva + QLatin1Char('/') + cf;
        // The label has 11 characters, so an 11-digit VAT number and a 16-character tax code give
        // 11 + 11 + 1 + 16 = 39. That fits an amount column of 40 and is split at 38. The split
        // text stays one list entry although it prints as two lines.
        if (out.size() > working().DistValImporto)
            out = QStringLiteral("P.IVA:") + piva + QStringLiteral("\r\nC.F.:") + cf;
    } else if (!piva.isEmpty()) {
        out = QStringLiteral("P.IVA e C.F. ") + piva;
    } else if (!cf.isEmpty()) {
        out = QStringLiteral("Cod.Fisc. ") + cf;
    }
    return margin() + out;
}

void SaleDocumentLayout::AppendPreHeading(QStringList &header)
{
    const QVariantMap c = customerRow(m_values.customer);
    if (c.isEmpty()) {
        // Three blank lines hold the place of the customer's data when there is none.
        header << QString() << QString() << QString();
        return;
    }
    header << customerLines(c, margin());
    header << TaxLine(c);
}

void SaleDocumentLayout::AppendVenueHeading(QStringList &lines)
{
    const QVariantMap v = venueRow();
    if (v.isEmpty())
        return;
    lines << margin() + text(v, "RAGIONESOCIALE");
    lines << margin() + text(v, "VIA");
    lines << margin() + townLine(v);
    lines << margin() + text(v, "TELEFONO");
    lines << TaxLine(v);
    lines << QString();
}

QString SaleDocumentLayout::TitleLine() const
{
    return titleLine(working());
}

// The settings given decide the time and the heading column, while the documents printer decides
// whether the title words appear. The margin still comes from the working settings.
QString SaleDocumentLayout::titleLine(const PrinterSettings &heading) const
{
    const PrinterSettings &doc = m_printers.docPrinter();
    QString when = m_values.documentDate.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    // Date and time take 16 characters, so with a heading column of 16 or less the title would be
    // written over them; the date alone takes 10.
    if (!heading.StampaOraDoc || when.size() >= heading.DistIntesta)
        when = m_values.documentDate.toString(QStringLiteral("dd/MM/yyyy"));
    QString title = m_values.title;
    // The words are replaced by blanks of the same length, 12 here and 11 for the invoice, so the
    // number stays in its column on paper that already carries the words.
    if (title == QLatin1String("RICEVUTA n. ") && !doc.StampaDescriRicevutaInDoc)
        title = QString(12, QLatin1Char(' '));
    else if (title == QLatin1String("FATTURA n. ") && !doc.StampaDescriFatturaInDoc)
        title = QString(11, QLatin1Char(' '));
    QString line = margin() + when;
    placeLeft(line, title + m_values.number, working().MargineSinistro + heading.DistIntesta);
    return line;
}

void SaleDocumentLayout::AppendWaiterLines(QStringList &header)
{
    const PrinterSettings &w = working();
    QString line = margin() + QStringLiteral("Cameriere ");
    // The text "0" stands for no operator and leaves the label alone.
    if (m_values.operatorText != QLatin1String("0"))
        line += m_values.operatorText;
    // A table text that is not a number is looked up as ID 0. When no row is found, the fixed
    // label is used and the text itself still follows it.
    const QVariantMap t = tableRow(tableNumberText().toInt());
    QString table = t.isEmpty() ? QStringLiteral("Tavolo n. ") : text(t, "DESCRIZIONE");
    const QString alternative = text(t, "ID_ALTERNATIVO");
    // The description is a label the table's name follows ("Tavolo n. 7", "Terrazza 2" +
    // "5"): its alternative code, or else its number.
    if (!alternative.isEmpty())
        table += alternative;
    else if (tableNumberText() != QLatin1String("0"))
        table += tableNumberText();
    placeLeft(line, table, w.MargineSinistro + w.DistIntesta);
    header << line;
    // The stay is printed for tables flagged for it, and only with both dates valid, so half a
    // period does not appear.
    if (text(t, "FL_ARRIVO_PARTENZA") == QLatin1String("S") && m_values.arrival.isValid()
        && m_values.departure.isValid()) {
        header << margin() + QStringLiteral("Arrivo: ") + date(m_values.arrival.date())
                + QStringLiteral("  Partenza: ") + date(m_values.departure.date());
    }
}

void SaleDocumentLayout::AppendContinuousHeading(QStringList &header)
{
    const PrinterSettings &w = working();
    const QString &kind = w.Personalizzazione;
    // Without a customization the form is filled in four entries: name, street, town and tax line.
    // Any customization other than "CUSTOM" gets nothing from this method.
    if (kind.isEmpty()) {
        const QVariantMap c = customerRow(m_values.customer);
        // Leaves one blank before the sale number. With a margin of 2 and the first heading column
        // at 30, 30 characters are kept and the number starts at column 32.
        const int cut = w.MargineSinistro + w.DistIntestaPrimo - 2;
        // Without a customer each of these lines is still written as a bare margin, so the lines
        // below stay at their height on the form.
        const auto customerText = [&](const QString &value) {
            return c.isEmpty() ? margin() : (margin() + value).left(qMax(0, cut));
        };
        QString line1 = customerText(text(c, "RAGIONESOCIALE"));
        placeLeft(line1, m_values.saleNumber, w.MargineSinistro + w.DistIntestaPrimo);
        // The document number has a different place for each type: the first line for a receipt,
        // the third for an invoice. Other types show none here.
        if (m_values.documentType == QLatin1String("RI"))
            placeRight(line1, m_values.number, w.MargineSinistro + w.DistIntestaSecondo);
        QString line3 = customerText(text(c, "COMUNE") + QLatin1Char(' ')
            + cap5(c.value(QStringLiteral("CAP"))) + QLatin1Char(' ') + text(c, "PROVINCIA"));
        if (m_values.documentType == QLatin1String("FA"))
            placeRight(line3, m_values.number, w.MargineSinistro + w.DistIntestaSecondo);
        header << line1 << customerText(text(c, "VIA")) << line3
               << (c.isEmpty() ? margin() : TaxLine(c));
    } else if (kind == QLatin1String("CUSTOM")) {
        if (w.StampaIntestaCliente)
            AppendVenueHeading(header);
        // On this form the top margin separates the venue heading from the title instead of
        // standing above both.
        for (int i = 0; i < w.MargineAlto; ++i)
            header.append(QString());
        header.append(TitleLine());
    }
}

// Needs the total number of pages, so Build does not call it; page 2 of 3 reads "2/3" on a
// continuous form and "Pagina 2 su 3" elsewhere.
void SaleDocumentLayout::AppendPageLine(QStringList &header, int page, int pageCount) const
{
    const PrinterSettings &w = working();
    QString line = margin();
    if (w.ModuloContinuo && !w.customForm()) {
        placeLeft(line, QStringLiteral("%1/%2").arg(page).arg(pageCount),
            w.MargineSinistro + w.DistIntestaPrimo);
        // The standard continuous form has no title line, so its date is printed here.
        placeRight(
            line, date(m_values.documentDate.date()), w.MargineSinistro + w.DistIntestaSecondo);
    } else {
        if (w.StampaProgressivo)
            line += m_values.saleNumber;
        placeLeft(line, QStringLiteral("Pagina %1 su %2").arg(page).arg(pageCount),
            w.MargineSinistro + w.DistIntesta);
    }
    header << line << QString();
}

QString SaleDocumentLayout::ColumnHeadingLine() const
{
    const PrinterSettings &w = working();
    const int m = w.MargineSinistro;
    QString line = margin() + QStringLiteral("QTA'");
    placeLeft(line, QStringLiteral("DESCRIZIONE"), m + w.DistDescri);
    if (w.StampaPrezziUnitari) {
        placeRight(line, QStringLiteral("PREZZO"), m + w.DistValPrezzo);
        placeRight(line,
            w.DistValImporto - w.DistValPrezzo < 8 ? QStringLiteral("IMP.")
                                                   : QStringLiteral("IMPORTO"),
            m + w.DistValImporto);
    } else {
        placeRight(line, QStringLiteral("IMPORTO"), m + w.DistValImporto);
    }
    return line;
}

// The module loads the sale's lines into its own table and this method walks it.
// CurrentArticleLine reads the row the table stands on, so nothing in the loop may move that
// table.
void SaleDocumentLayout::AppendArticleLines(QStringList &body)
{
    const PrinterSettings &w = working();
    m_module.FillArticleLines(
        *m_input.lines, m_values.documentType, m_printPriceless, VariantSource::ClosedSale);
    // Must come before the loop, or lines without a quantity would be printed.
    m_module.DropZeroQuantityLines();
    MemTable &rows = m_module.ArticleLinesTable();
    for (rows.first(); !rows.eof(); rows.next()) {
        const TFieldArticoli r = m_module.CurrentArticleLine();
        const int slot = VatSlotOf(m_vat, r.IVA);

        QString line = quantityColumn(r.QTAORDINATA, w);
        // The cover charge is an ordinary article line; its quantity is also counted as the number
        // of covers.
        if (r.ARTICOLO == m_values.coverArticle)
            m_covers += qRound(r.QTAORDINATA);

        bool wrap = false;
        QString description
            = ArticlePrintDescription(r.ARTICOLO, *m_articles, r.DESCRIZIONE, &wrap).toUpper();

        // Variants are fetched only for lines flagged as having them; for the others the list
        // stays empty and the sums below stay 0.
        const QList<SaleVariant> variants = r.FL_VARIANTI == QLatin1String("S")
            ? m_module.LineVariants(r.PROGRESSIVO, r.FRAZIONAMENTO, VariantSource::ClosedSale,
                m_values.documentType, r.RIGA)
            : QList<SaleVariant>();
        double variantSum = 0;
        // A multiplying variant prints no price of its own: the line's shown price carries
        // it, so that quantity x price is the line's amount on paper too.
        double unpricedSum = 0;
        for (const SaleVariant &v : variants) {
            variantSum += v.price;
            if (isMultiplying(v.id))
                unpricedSum += v.price;
        }
        // The amount includes all variants, whether they are printed or not. Quantity 2 at 5,00
        // with an ordinary variant of 1,00 and a multiplying one of 2,00 gives 2 x 8,00 = 16,00.
        const double fullPrice = r.PREZZOUNITARIO + variantSum;
        const double lineAmount = r.QTAORDINATA * fullPrice;
        // In that example the line shows 7,00 when variants are printed, as the ordinary one has
        // its own 1,00 below, and 8,00 when they are not.
        const QString price = amount(m_printVariants ? r.PREZZOUNITARIO + unpricedSum : fullPrice);
        const QString total = amount(lineAmount);

        appendArticleLine(body, line, description, price, total, wrap, w);
        // A negative slot means the rate has no place in the summary: the line is printed but its
        // amount is not added. The sum takes the amount before amount() rounds it for display.
        if (slot >= 0)
            m_vat.amounts[slot] += lineAmount;
        if (r.FL_VARIANTI == QLatin1String("S"))
            AppendVariantLines(body, variants);
    }
}

// The answer is kept for the rest of the document, so a variant that occurs on many lines is asked
// of the module once. AppendArticleLines and AppendVariantLines both rely on it and so agree on
// which variants show no price.
bool SaleDocumentLayout::isMultiplying(int variant)
{
    auto factor = m_multiplying.constFind(variant);
    if (factor == m_multiplying.constEnd())
        factor = m_multiplying.insert(variant, m_module.IsMultiplyingVariant(variant));
    return *factor;
}

void SaleDocumentLayout::AppendVariantLines(QStringList &body, const QList<SaleVariant> &variants)
{
    const PrinterSettings &w = working();
    const int m = w.MargineSinistro;
    for (const SaleVariant &v : variants) {
        const bool multiplying = isMultiplying(v.id);
        // Multiplying variants pass both tests: they are printed even when variants or priceless
        // elements are switched off.
        if (!m_printVariants && !multiplying)
            continue;
        if (!m_printPriceless && !multiplying && v.price == 0)
            continue;
        QString line;
        // Two columns further in than the article's description, which sets the variant off from
        // the article above it.
        placeLeft(line, v.description.trimmed(), m + w.DistDescri + 2);
        if (!multiplying) {
            // Cut before the price, as an article's description is, so that a long
            // variant does not run through its price.
            const QString price = amount(v.price);
            line.truncate(qMax(0, m + w.DistValPrezzo - int(price.size()) - 1));
            placeRight(line, price, m + w.DistValPrezzo);
        }
        body << line;
    }
}
