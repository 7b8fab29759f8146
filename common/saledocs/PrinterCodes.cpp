/*
 * Turns the printer and port settings kept as text into bytes, bit masks and serial values. For a
 * timed port a setting goes through an index and back: the first mapping picks the index, the
 * matching "OfIndex" function gives the value, and unknown input ends at 9600, 8 data bits and no
 * parity. A synchronous port skips the indexes and reads its texts with the last two functions.
 * Nothing here keeps state.
 */
#include "PrinterCodes.h"

#include <array>

namespace {

// The position is the index, so the order matters: BaudRateIndex falls back to 6, which must stay
// the place of 9600.
constexpr std::array<int, 15> baudRates {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400,
    56000, 57600, 115200, 128000, 256000};

} // namespace

QByteArray DecodePrinterCodes(const QString &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); i += 3) {
        bool ok = false;
        const int value = text.mid(i, 3).toInt(&ok);
        // "300" gives 300 % 256 = 44; a short last group such as "6" in "0276" gives 6.
        out.append(char(ok ? value % 256 : 0));
    }
    return out;
}

int BitStringToInt(const QString &text)
{
    int value = 0;
    const qsizetype n = text.size();
    // Stops at 31 characters so that the shift never reaches the sign bit of the int.
    for (qsizetype i = 0; i < n && i < 31; ++i) {
        if (text.at(n - 1 - i) == QLatin1Char('1'))
            value |= 1 << i;
    }
    return value;
}

int BaudRateIndex(int baudRate)
{
    for (std::size_t i = 0; i < baudRates.size(); ++i) {
        if (baudRates[i] == baudRate)
            return int(i);
    }
    return 6;
}

int DataBitsIndex(const QString &text)
{
    for (int bits = 4; bits <= 7; ++bits) {
        const QString n = QString::number(bits);
        if (text == n || text == QLatin1String("da") + n || text == QLatin1String("db") + n)
            return bits - 4;
    }
    // "8" and "da8" are not looked for: they end here too, and DataBitsOfIndex turns 4 into 8
    // bits.
    return 4;
}

int ParityIndex(const QString &text)
{
    const QString t = text.toLower();
    const auto is = [&t](std::initializer_list<const char *> names) {
        for (const char *name : names) {
            if (t == QLatin1String(name))
                return true;
        }
        return false;
    };
    if (is({"paeven", "even", "pteven"}))
        return 2;
    if (is({"pamark", "mark", "ptmark"}))
        return 3;
    if (is({"panone", "none", "ptnone", "n"}))
        return 0;
    if (is({"paodd", "odd", "ptodd"}))
        return 1;
    if (is({"paspace", "space", "ptspace"}))
        return 4;
    return 0;
}

int BaudRateOfIndex(int index)
{
    return index >= 0 && index < int(baudRates.size()) ? baudRates[std::size_t(index)] : 9600;
}

int DataBitsOfIndex(int index)
{
    return index >= 0 && index <= 4 ? index + 4 : 8;
}

SerialParity ParityOfIndex(int index)
{
    switch (index) {
    case 1:
        return SerialParity::Odd;
    case 2:
        return SerialParity::Even;
    case 3:
        return SerialParity::Mark;
    case 4:
        return SerialParity::Space;
    default:
        return SerialParity::None;
    }
}

int DataBitsDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    // A text without digits gives 0, not a default of 8.
    return digits.toInt();
}

SerialParity ParityByName(const QString &text)
{
    const QString t = text.toUpper();
    if (t == QLatin1String("PTODD"))
        return SerialParity::Odd;
    if (t == QLatin1String("PTEVEN"))
        return SerialParity::Even;
    if (t == QLatin1String("PTMARK"))
        return SerialParity::Mark;
    if (t == QLatin1String("PTSPACE"))
        return SerialParity::Space;
    return SerialParity::None;
}
