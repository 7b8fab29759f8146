#include "SaleDocumentLines.h"

#include "PrinterSettings.h"
#include "SaleDocumentFormat.h"

#include <QDate>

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

QStringList badgeBalanceLines(const QVariantMap &customer, const QString &margin)
{
    const double balance = customer.value(QStringLiteral("LIQUIDITA")).toDouble();
    if (balance <= 0)
        return {};
    QStringList lines;
    const int lastInvoice = customer.value(QStringLiteral("NR_LASTFATTURA")).toInt();
    const QDate lastDate = customer.value(QStringLiteral("DT_LASTFATTURA")).toDate();
    if (lastInvoice != 0 && lastDate.isValid())
        lines << margin + QStringLiteral("Corr. gia' risc. rif.fatt.n.")
                + QString::number(lastInvoice) + QStringLiteral(" del ") + date(lastDate);
    lines << margin + QStringLiteral("SALDO ") + amount(balance);
    return lines;
}

QString quantityColumn(double value, const PrinterSettings &w)
{
    const int column = w.MargineSinistro + w.DistQta;
    QString qty = quantity(value);
    if (qty.size() > column)
        qty = qty.left(column);
    QString line;
    placeRight(line, qty, column);
    return line;
}

} // namespace SaleDocumentFormat
