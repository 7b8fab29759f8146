/*
 * Turns the numbers of the fiscal job into text and reads stored numbers back. Importo, Generale
 * and Quantita write a decimal comma for the job, while the Testo overloads keep the decimal
 * point, the form that Valore expects. The readers report no error: a bad text yields a fallback
 * value.
 */
#include "ElamiNumeri.h"

#include "UtilsCurrency.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ElamiNumeri {

QString Importo(long double valore)
{
    // The job text always carries the decimal comma, whatever the locale says.
    return UtilsCurrency::CurrencyToStr(valore).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Generale(double valore)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::general);
    return QString::fromLatin1(buf, res.ptr - buf).replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Quantita(double valore)
{
    // The fixed form has a decimal point here, and that point stops the zero loop: 100 goes from
    // "100.000" to "100." and then "100", not "1".
    QString t = QString::number(valore, 'f', DecimaliQuantita);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    // A small negative such as -0.0001 is rounded to "-0.000" and trimmed to "-0".
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

QString Testo(long double valore)
{
    char buf[128];
    const auto res = std::to_chars(buf, buf + sizeof buf, valore);
    return QString::fromLatin1(buf, res.ptr - buf);
}

QString Testo(double valore)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, valore);
    return QString::fromLatin1(buf, res.ptr - buf);
}

long double Valore(const QString &testo)
{
    const QByteArray b = testo.trimmed().toLatin1();
    long double v = 0;
    // Reading stops at the first character that cannot continue the number, so "1,5" gives 1.
    const auto res = std::from_chars(b.constData(), b.constData() + b.size(), v);
    if (res.ec != std::errc())
        return 0;
    return v;
}

int Intero(const QString &testo, int def)
{
    bool ok = false;
    const int v = testo.trimmed().toInt(&ok);
    return ok ? v : def;
}

} // namespace ElamiNumeri
