/*
 * Formats table rows as fixed-width text records. build() walks a layout and hands each field to
 * the formatter of its kind; recordLength() adds up the same widths, and styleColumns() supplies
 * the ready-made part of a layout for print styles.
 */
#include "ExportRecordFormat.h"

#include <cmath>

namespace ExportRecordFormat {

QString integer(const QVariant &value, int width)
{
    const qlonglong n = value.isNull() ? 0 : value.toLongLong();
    // The minus takes one of the places: with width 6, 42 gives 000042 and -42 gives -00042.
    const QString digits
        = QString::number(std::llabs(n)).rightJustified(n < 0 ? width - 1 : width, u'0');
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

QString string(const QVariant &value, int width)
{
    return value.toString().left(width).leftJustified(width, u' ');
}

QString floating(const QVariant &value, int width, QChar decimalSeparator)
{
    const double v = value.isNull() ? 0.0 : value.toDouble();
    // Two decimals rounded half away from zero, as the original's float mask did; the
    // nudge keeps a typed 1.005 (stored as 1.00499...) rounding up as the user reads it.
    const qlonglong cents = std::llround(std::abs(v) * 100.0 * (1.0 + 1e-12));
    // Sign, separator and two decimals take four places: 3.5 in width 8 gives 350 cents, then
    // +0003,50 with a comma as separator.
    const QString whole = QString::number(cents / 100).rightJustified(width - 4, u'0');
    const QString decimals = QString::number(cents % 100).rightJustified(2, u'0');
    // The sign is decided after rounding, so -0.004 gives a plus and not a negative zero.
    return QLatin1Char(v < 0 && cents != 0 ? '-' : '+') + whole + decimalSeparator + decimals;
}

QChar style(const QVariant &flag, int code)
{
    return flag.toString() == QLatin1String("S") ? QChar(code) : QChar(u' ');
}

int recordLength(const Layout &layout)
{
    int l = 0;
    for (const Column &c : layout)
        l += c.width;
    return l;
}

QString build(const Layout &layout, const QVariantMap &row, QChar decimalSeparator)
{
    QString record;
    for (const Column &c : layout) {
        // A field missing from the row gives a null value: zeros for numbers, blanks for text and
        // styles.
        const QVariant v = row.value(c.field);
        switch (c.kind) {
        case ColumnKind::Integer:
            record += integer(v, c.width);
            break;
        case ColumnKind::String:
            record += string(v, c.width);
            break;
        case ColumnKind::Float:
            record += floating(v, c.width, decimalSeparator);
            break;
        case ColumnKind::Style:
            record += style(v, c.styleCode);
            break;
        }
    }
    return record;
}

Layout styleColumns(const QString &suffix, bool blackFirst)
{
    static const char *const styles[] = {"COMPRNORM", "COMPRDALT", "COMPRDLARGH", "COMPRDALTLARGH",
        "ESPNORM", "ESPDALT", "ESPDLARGH", "ESPDALTLARGH", "COLORE", "NERO"};
    Layout out;
    // The position in the table gives the code, so the names must keep their order: COMPRNORM is
    // 191 and NERO is 200.
    for (int i = 0; i < 10; ++i) {
        out.append(Column {QStringLiteral("FL_") + QLatin1String(styles[i]) + suffix, 1,
            ColumnKind::Style, 191 + i});
    }
    // Moved only after the codes are set, so the order becomes 200, 191 ... 199.
    if (blackFirst)
        out.move(9, 0);
    return out;
}

} // namespace ExportRecordFormat
