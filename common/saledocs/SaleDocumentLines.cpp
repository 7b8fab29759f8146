/*
 * Builds the customer, town and quantity lines of a sale document as plain strings from a field
 * map or the printer's column settings, keeping no state of its own.
 */
#include "SaleDocumentLines.h"

#include "PrinterSettings.h"
#include "SaleDocumentFormat.h"

namespace SaleDocumentFormat {

QStringList customerLines(const QVariantMap &customer, const QString &margin)
{
    const QString gap = QStringLiteral("  ");
    return {margin + text(customer, "RAGIONESOCIALE"),
        margin + text(customer, "VIA") + gap + text(customer, "COMUNE") + gap
            + cap5(customer.value(QStringLiteral("CAP"))) + gap + text(customer, "PROVINCIA")};
}

QString townLine(const QVariantMap &venue)
{
    return cap5(venue.value(QStringLiteral("CAP"))) + QLatin1Char(' ') + text(venue, "COMUNE")
        + QLatin1Char(' ') + text(venue, "PROVINCIA");
}

QString quantityColumn(double value, const PrinterSettings &w)
{
    // The column is counted from the start of the line, margin included: a margin of 3 and a
    // DistQta of 5 give 8, and a longer quantity keeps its first 8 characters.
    const int column = w.MargineSinistro + w.DistQta;
    QString qty = quantity(value);
    if (qty.size() > column)
        qty = qty.left(column);
    QString line;
    placeRight(line, qty, column);
    return line;
}

} // namespace SaleDocumentFormat
