/*
 * Turns values into the printed texts of a document and puts those texts at fixed columns of a
 * line. The number functions round first, except the shortest form, and then write through the
 * default QLocale, so separators follow the program's locale. The placing functions take 1-based
 * columns, and the article line builder combines them with the printer's distances, which count
 * from the left margin.
 */
#include "SaleDocumentFormat.h"

#include "PrinterSettings.h"
#include "Utility.h"
#include "UtilsCurrency.h"
#include "UtilsStr.h"

#include <QLocale>
#include <cmath>

namespace SaleDocumentFormat {

QString amount(double value)
{
    const double rounded = double(UtilsCurrency::RoundTwoDecimals(value));
    return QLocale().toString(rounded, 'f', 2);
}

QString text(const QVariantMap &row, const char *field)
{
    return row.value(QString::fromLatin1(field)).toString();
}

// Text that is empty or not a number converts to 0 and gives "00000"; 123 gives "00123".
QString cap5(const QVariant &cap)
{
    return QString::asprintf("%.5d", cap.toString().trimmed().toInt());
}

double roundCurrency(double value)
{
    return double(UtilsCurrency::RoundCurrency(value));
}

QString whole(double value)
{
    return QLocale().toString(qlonglong(UtilsCurrency::RoundToDecimals(0, value)));
}

QString quantity(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Two decimals are written first and then trimmed: 1.5 goes "1,50", "1,5"; 10 goes "10,00",
    // "10,", "10". Trimming stops at the decimal point, which keeps the zero of 10.
    QString text = locale.toString(double(UtilsCurrency::RoundTwoDecimals(value)), 'f', 2);
    const QString point = locale.decimalPoint();
    while (text.endsWith(QLatin1Char('0')) && text.contains(point))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(point.size());
    // No leading zero: "0,5" is ",5", and a plain 0 is nothing at all.
    if (text == QLatin1String("0") || text == QLatin1String("-0"))
        return {};
    if (text.startsWith(QLatin1String("0") + point))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0") + point))
        text.remove(1, 1);
    return text;
}

QString shortest(double value)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString voucherQuantity(double value)
{
    return whole(value).rightJustified(2, QLatin1Char(' '));
}

QString date(const QDate &value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString margin(int width)
{
    return QString(qMax(0, width), QLatin1Char(' '));
}

void placeLeft(QString &line, const QString &text, int column)
{
    // The column is narrowed to quint16 below, where a negative one would wrap to a huge column,
    // so such a text is left out.
    if (column < 1)
        return;
    PlaceText(line, text, quint16(column), 0, QLatin1Char(' '));
}

void placeRight(QString &line, const QString &text, int column)
{
    if (column < 1)
        return;
    PlaceText(line, text, quint16(column), 1, QLatin1Char(' '));
}

void appendArticleLine(QStringList &body, QString line, QString description, const QString &price,
    const QString &total, bool wrap, const PrinterSettings &w)
{
    const int m = w.MargineSinistro;
    if (wrap) {
        // The width ends one blank before the next figure. With the description at 6, the price
        // column at 30 and "12,50", it is 30 - 5 - 6 = 19: columns 6 to 24, then a blank, then the
        // price from 26 to 30.
        const int width = (w.StampaPrezziUnitari ? w.DistValPrezzo - int(price.size())
                                                 : w.DistValImporto - int(total.size()))
            - w.DistDescri;
        placeLeft(line, SplitAtWidth(description, QLatin1Char(' '), width), m + w.DistDescri);
        if (w.StampaPrezziUnitari)
            placeRight(line, price, m + w.DistValPrezzo);
        placeRight(line, total, m + w.DistValImporto);
        body << line;
        // SplitAtWidth takes its piece off the description, so the loop ends once the text is used
        // up.
        while (!description.isEmpty()) {
            QString more;
            placeLeft(more, SplitAtWidth(description, QLatin1Char(' '), width), m + w.DistDescri);
            body << more;
        }
    } else {
        placeLeft(line, description, m + w.DistDescri);
        if (w.StampaPrezziUnitari) {
            line.truncate(qMax(0, m + w.DistValPrezzo - int(price.size()) - 1));
            placeRight(line, price, m + w.DistValPrezzo);
        }
        // Without unit prices this is the cut that keeps a long description clear of the amount.
        line.truncate(qMax(0, m + w.DistValImporto - int(total.size()) - 1));
        placeRight(line, total, m + w.DistValImporto);
        body << line;
    }
}

} // namespace SaleDocumentFormat
