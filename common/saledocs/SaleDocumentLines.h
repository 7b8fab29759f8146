#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

struct PrinterSettings;

// Lines that both programs' text documents print alike.
namespace SaleDocumentFormat {

// A customer's name and address as the heading and the customer block print them, each
// after the margin: "RAGIONESOCIALE", then "VIA  COMUNE  CAP  PROVINCIA".
QStringList customerLines(const QVariantMap &customer, const QString &margin);
// The venue's town in its heading: "CAP COMUNE PROVINCIA", the postcode of five digits.
QString townLine(const QVariantMap &venue);
// The start of an article line: the quantity ending at the quantity column, cut to fit
// before it.
QString quantityColumn(double quantity, const PrinterSettings &w);

} // namespace SaleDocumentFormat
