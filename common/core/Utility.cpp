/*
 * Formats and parses the short texts of print lines, times and dates through functions that keep
 * no state between calls. Time arithmetic runs in 64 bits and is narrowed to int only after a
 * range check. Dates are joined and split at the same locale separator, but writing is fixed to
 * day, month, year while reading follows the locale's order. Time parsing throws when the digits
 * do not fit, whereas date parsing returns false and leaves the caller's date alone.
 */
#include "Utility.h"

#include "LocaleSeparators.h"
#include "OperationError.h"
#include "SystemClock.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

// Letter case depends on position alone, not on word starts: "mARIO ROSSI" gives "Mario rossi".
// Accented letters pass through as they are.
QString Capitalize(const QString &s)
{
    QString result = s;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const char16_t c = result.at(i).unicode();
        if (i == 0 && c >= u'a' && c <= u'z')
            result[i] = QChar(c - u'a' + u'A');
        else if (i > 0 && c >= u'A' && c <= u'Z')
            result[i] = QChar(c - u'A' + u'a');
    }
    return result;
}

void DigitsOnly(QString &s)
{
    QString digits;
    digits.reserve(s.size());
    for (const QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    s = digits;
}

QString RepeatChar(QChar ch, int n)
{
    return n < 1 ? QString() : QString(qMin(n, 4), ch);
}

void PlaceText(QString &line, const QString &text, quint16 column, quint8 align, QChar fill)
{
    if (text.isEmpty() || column == 0 || align > 2)
        return;
    const int len = int(text.size());
    int first = 0; // 1-based position of the text's first character
    int last = 0; // last position the line must reach
    // For "ABC" at column 10, align 0 covers 10 to 12, align 1 covers 8 to 10 and align 2 covers 9
    // to 11.
    switch (align) {
    case 0:
        first = column;
        last = column + len - 1;
        break;
    case 1:
        first = column - len + 1;
        last = column;
        break;
    // With an even length, last lies one past the text: four characters centred at 10 fill 8 to
    // 11, while the line is extended to 12.
    default:
        first = column - len / 2;
        last = column + len / 2;
        break;
    }
    // The positions must exist before the loop assigns to them by index.
    if (line.size() < last)
        line.append(QString(last - line.size(), fill));
    // first can be zero or negative: five characters ending at column 3 start at -1, so the first
    // two are skipped and the rest keep their places.
    for (int i = 0; i < len; ++i) {
        const int pos = first + i;
        if (pos >= 1)
            line[pos - 1] = text.at(i);
    }
}

namespace {
// Two is a minimum width: 5 gives "05", but 123 stays "123".
QString twoDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Expects a value that is not negative, since the caller adds the sign. 125 gives "02", separator,
// "05" in mode 0, "2", separator, "05" in mode 1, and "0205" in mode 2; in mode 5 it is split at
// 100 into "01" and "25".
QString positiveTimeText(qint64 value, unsigned mode)
{
    const bool hundredths = mode == 5 || mode == 6 || mode == 7;
    const qint64 base = hundredths ? 100 : 60;
    const qint64 whole = value / base;
    const qint64 rest = value % base;
    const QChar sep
        = hundredths ? LocaleSeparators::decimalSeparator() : LocaleSeparators::timeSeparator();
    switch (mode) {
    case 0:
    case 5:
        return twoDigits(whole) + sep + twoDigits(rest);
    case 1:
    case 3:
    case 6:
        return QString::number(whole) + sep + twoDigits(rest);
    case 7:
        // The hundredths keep two digits: 105 is 1,05, not 1,5.
        return rest == 0 ? QString::number(whole) : QString::number(whole) + sep + twoDigits(rest);
    default:
        return twoDigits(whole) + twoDigits(rest);
    }
}

QString conversionErrorText(const QString &text, const char *operation)
{
    // Both values go in through one arg call, so a "%2" typed by the user is not taken for a
    // placeholder.
    return QStringLiteral("'%1' non è un numero intero valido (Utility.%2)")
        .arg(text, QLatin1String(operation));
}
} // namespace

QString MinutesToText(int value, unsigned mode)
{
    if (value == 0)
        return {};
    // Widened before the negation, because the lowest int has no positive counterpart in int.
    const qint64 v = value;
    if (v < 0)
        return QLatin1Char('-') + positiveTimeText(-v, mode);
    return positiveTimeText(v, mode);
}

// In mode 0 "12.30" becomes 1230, then 12 * 60 + 30 = 750; mode 1 returns 1230 and mode 2 returns
// 123000.
int TextToMinutes(const QString &text, unsigned mode)
{
    if (text.isEmpty() || text.size() > 11)
        return 0;
    // Ten digit places filled from the right while the text is read backwards; a
    // separator after at most one digit leaves a '0', so "12.3" reads 12 and 03.
    constexpr int places = 10;
    char digits[places];
    std::fill(std::begin(digits), std::end(digits), '0');
    int next = places - 1;
    int placed = 0;
    bool negative = false;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // All ten places are used up, so one more digit cannot be stored.
            if (next < 0)
                throw OperationError(conversionErrorText(text, "TextToMinutes"));
            digits[next--] = char(c.unicode());
            ++placed;
            continue;
        }
        // The text is read backwards, so with several signs the leftmost one decides.
        if (c == QLatin1Char('-'))
            negative = true;
        else if (c == QLatin1Char('+'))
            negative = false;
        // placed counts the digits of the whole text, so this applies only near its right end:
        // "1:5" becomes 0105, which is 65 in mode 0.
        if (placed <= 1 && next >= 0)
            --next;
    }
    // The array has no terminator, hence the string of explicit length; ten digits always fit in
    // 64 bits.
    qint64 number = std::strtoll(std::string(digits, places).c_str(), nullptr, 10);
    if (negative)
        number = -number;
    if (number > std::numeric_limits<int>::max() || number < std::numeric_limits<int>::min())
        throw OperationError(conversionErrorText(text, "TextToMinutes"));
    qint64 result = 0;
    switch (mode) {
    case 0:
        // Division and remainder both keep the sign, so -1230 gives -720 - 30 = -750.
        result = (number / 100) * 60 + number % 100;
        break;
    case 1:
        result = number;
        break;
    case 2:
        result = number * 100;
        break;
    default:
        return 0;
    }
    // Checked again because mode 2 multiplies: 21474837 fits an int, but a hundred times that does
    // not.
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        throw OperationError(conversionErrorText(text, "TextToMinutes"));
    return int(result);
}

void FormatDatePattern(QString &s, const QString &pattern, const QString &digitsFirst)
{
    if (s.isEmpty())
        return;
    // Stripping comes before the pattern is looked at, so s loses its non-digits even when the
    // pattern is unknown.
    if (!digitsFirst.isEmpty())
        DigitsOnly(s);
    // 1-based start of the day, month and year pieces, two characters each.
    int day = 0, month = 0, year = 0;
    if (pattern == QLatin1String("GMA")) {
        day = 1, month = 3, year = 5;
    } else if (pattern == QLatin1String("AMG")) {
        day = 5, month = 3, year = 1;
    } else if (pattern == QLatin1String("GMAA")) {
        // Four-digit years are cut to their last two digits: "25032013" yields 25, 03 and 13.
        day = 1, month = 3, year = 7;
    } else if (pattern == QLatin1String("AAMG")) {
        day = 7, month = 5, year = 3;
    } else {
        return;
    }
    const QChar sep = LocaleSeparators::dateSeparator();
    s = s.mid(day - 1, 2) + sep + s.mid(month - 1, 2) + sep + s.mid(year - 1, 2);
}

namespace {
// Order of day, month and year in the locale's short date format, e.g. "dmy".
QString shortDateOrder()
{
    QString order;
    for (const QChar c : QLocale().dateFormat(QLocale::ShortFormat)) {
        const QChar k = c.toLower();
        if ((k == QLatin1Char('d') || k == QLatin1Char('m') || k == QLatin1Char('y'))
            && !order.contains(k))
            order.append(k);
    }
    // Callers index the result by date part, so it must hold exactly three letters.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}
} // namespace

bool ReadShortDate(const QString &s, QDate &d)
{
    const QStringList parts = s.trimmed().split(LocaleSeparators::dateSeparator());
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    const QString order = shortDateOrder();
    const QDate today = SystemClock::today();
    int day = 0, month = 0, year = today.year();
    // With two parts the year is left out: the current one.
    const QString used = parts.size() == 3 ? order : QString(order).remove(QLatin1Char('y'));
    // used has as many letters as there are parts, so the index stays in range.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts.at(i).trimmed();
        bool ok = false;
        const int n = part.toInt(&ok);
        // The first-character test turns away signed numbers such as "+5", which toInt accepts.
        if (!ok || part.isEmpty() || !part.at(0).isDigit())
            return false;
        switch (used.at(i).unicode()) {
        case 'd':
            day = n;
            break;
        case 'm':
            month = n;
            break;
        default:
            year = n;
            if (part.size() <= 2) {
                // Two-digit years in the current century, within a 50-year window.
                year += today.year() / 100 * 100;
                if (year < today.year() - 50)
                    year += 100;
            }
            break;
        }
    }
    // QDate checks the combination, such as 31 in a 30-day month, before d is touched.
    const QDate read(year, month, day);
    if (!read.isValid())
        return false;
    d = read;
    return true;
}
