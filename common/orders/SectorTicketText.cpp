#include "SectorTicketText.h"

#include "UtilsCurrency.h"
#include "UtilsServerText.h"
#include "UtilsStr.h"

#include <QHash>
#include <QLocale>
#include <bit>

namespace {

// The rounding of "0.00" with the comma in place of the locale's separator.
// FormatTwoDecimals rounds the exact binary value, which takes long: the few
// quantities and amounts of the tickets are each worked out once (the text
// does not depend on the locale).
QString dueDecimali(double value)
{
    thread_local QHash<quint64, QString> fatti;
    const auto chiave = std::bit_cast<quint64>(value);
    if (const auto it = fatti.constFind(chiave); it != fatti.constEnd())
        return *it;
    QString text = UtilsCurrency::FormatTwoDecimals(value);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String(","))
        text.replace(point, QStringLiteral(","));
    if (fatti.size() >= 4096)
        fatti.clear();
    fatti.insert(chiave, text);
    return text;
}

} // namespace

namespace SectorTicketText {

QString FormatQuantity(double value)
{
    // The rounding of "0.00", then the optional digits dropped.
    QString text = dueDecimali(value);
    const QString point = QStringLiteral(",");
    const qsizetype sep = text.lastIndexOf(point);
    if (sep >= 0) {
        while (text.endsWith(QLatin1Char('0')) && text.size() > sep + point.size())
            text.chop(1);
        if (text.size() == sep + point.size())
            text.chop(point.size());
    }
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString digits = negative ? text.mid(1) : text;
    if (digits == QLatin1String("0"))
        digits.clear();
    else if (digits.startsWith(QLatin1Char('0')) && digits.mid(1).startsWith(point))
        digits.remove(0, 1);
    if (digits.isEmpty())
        return {};
    return negative ? QLatin1Char('-') + digits : digits;
}

QString FormatAmount(double value)
{
    return dueDecimali(value);
}

QString RigaStampa(const QString &tipo, const QString &formato, const QString &colore,
    double quantita, const QString &descrizione, double importo, bool stampaPrezzi, bool usaColore)
{
    QString line = formato;
    if (usaColore)
        line += colore;
    if (tipo == QLatin1String("A"))
        PlaceText(line, FormatQuantity(quantita), 4, 1, QLatin1Char(' '));
    PlaceText(line, descrizione, 7, 0, QLatin1Char(' '));
    if (stampaPrezzi && (tipo == QLatin1String("A") || tipo == QLatin1String("V")))
        PlaceText(line, FormatAmount(importo), 35, 1, QLatin1Char(' '));
    return line;
}

namespace {

// The amount goes into the 18-character text at 1-based position
// (text length - amount length), or at its start when it does not fit.
QString totalText(const char *label, double amount)
{
    QString text = QString::fromLatin1(label);
    const QString value = FormatAmount(amount);
    const qsizetype at = std::max<qsizetype>(text.size() - value.size(), 1);
    text.insert(at - 1, value);
    return text;
}

QString colourPrefix(bool usaColore)
{
    return usaColore ? QString(QChar(0xCC)) : QString();
}

} // namespace

QString RigaTotale(double totale, bool usaColore)
{
    return colourPrefix(usaColore) + QChar(0xC3) + totalText(" TOTALE:          ", totale);
}

QStringList RigheSubtotale(double totale, double sconto, bool usaColore)
{
    QStringList lines;
    if (sconto > 0) {
        lines << colourPrefix(usaColore) + QChar(0xC2) + totalText(" SUBTOTALE:       ", totale);
        lines << colourPrefix(usaColore) + QChar(0xC3) + totalText(" SCONTO:          ", sconto);
    }
    lines << RigaTotale(totale - sconto, usaColore);
    return lines;
}

namespace {

QString fitted(const QString &value, int width)
{
    if (width == 0)
        return {};
    const int w = std::abs(width);
    const QString cut = value.left(w);
    return width < 0 ? cut.leftJustified(w, QLatin1Char(' '))
                     : cut.rightJustified(w, QLatin1Char(' '));
}

} // namespace

QString EspandiCampiModello(const QString &line, const CampiModello &campi)
{
    QString done;
    QString rest = line;
    for (;;) {
        int pos = 0;
        const QString field = ExtractBetween(rest, pos, QLatin1Char('<'), QLatin1Char('>'), true);
        if (pos == 0)
            break;
        const QString name = GetField(field, 0, QLatin1Char(':'));
        bool ok = false;
        int width = GetField(field, 1, QLatin1Char(':')).trimmed().toInt(&ok);
        if (!ok)
            width = 0;
        QString value;
        if (name == QLatin1String("SETT"))
            value = fitted(campi.settore, width);
        else if (name == QLatin1String("TAV"))
            value = fitted(campi.tavolo, width);
        else if (name == QLatin1String("CAM"))
            value = fitted(campi.cameriere, width);
        else if (name == QLatin1String("DATA"))
            value = campi.dataOra;
        // A value holding "<...>" must not be taken for a field: go on after it.
        done += rest.left(pos - 1) + value;
        rest.remove(0, pos - 1);
    }
    return done + rest;
}

} // namespace SectorTicketText
