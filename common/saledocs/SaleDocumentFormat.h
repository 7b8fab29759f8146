#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

struct PrinterSettings;

// Number texts and line placement of the text documents. Numbers follow the default
// locale (the programs set the Italian one): decimal comma, "." between thousands.
namespace SaleDocumentFormat {

// Two decimals with thousands separators ("1.234,50").
QString amount(double value);
// Whole number with thousands separators ("1.936").
QString whole(double value);
// At most two decimals, no thousands separators, no leading zero: 0.5 ",5", 2 "2",
// 1.25 "1,25"; 0 gives the empty text.
QString quantity(double value);
// The shortest decimal form: 10 "10", 4.5 "4,5".
QString shortest(double value);
// A quantity as a whole number, at least two characters wide (" 2").
QString voucherQuantity(double value);
// "dd/mm/yyyy"; empty for no date.
QString date(const QDate &value);

// A field of a row read as text ("" when the row has no such field).
QString text(const QVariantMap &row, const char *field);
// A postcode as five digits with leading zeros ("00123").
QString cap5(const QVariant &cap);
// An amount rounded to the currency's decimals (UtilsCurrency::RoundCurrency).
double roundCurrency(double value);

// The left margin: that many blanks.
QString margin(int width);
// The text written into the line starting at the 1-based column (blanks fill up to it).
void placeLeft(QString &line, const QString &text, int column);
// The text written into the line so that it ends at the 1-based column.
void placeRight(QString &line, const QString &text, int column);
// An article line at the printer's columns after the quantity already in `line`: the
// description, the unit price where the printer shows it and the amount, appended to body.
// A description that may wrap goes on over the lines below; one that may not is cut
// before the price.
void appendArticleLine(QStringList &body, QString line, QString description, const QString &price,
    const QString &total, bool wrap, const PrinterSettings &w);

} // namespace SaleDocumentFormat
