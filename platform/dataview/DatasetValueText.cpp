/*
 * Turns field values into text and typed text into values, branching on the FieldKind. display()
 * and edit() share numberText() and differ only in the locale they pass; parse() goes the other
 * way and ends in refuse() when the text cannot be read. Nothing is kept between calls except one
 * compiled pattern. Fractional numbers are written and first read with the default QLocale of the
 * moment, so a change of default locale changes both directions.
 */
#include "DatasetValueText.h"

#include "OperationError.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

namespace DatasetValueText {

namespace {

// Starts from the default locale, so the decimal sign matches display(); only the grouping goes:
// under Italian settings 12500.5 is edited as "12500,5".
QLocale editLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

QString numberText(const QVariant &value, FieldKind kind, const QLocale &locale)
{
    // Fifteen significant digits hide the binary tail of a double: 6.5 * 1.1 reads "7,15" in
    // Italian.
    if (kind == FieldKind::Number || kind == FieldKind::Money)
        return locale.toString(value.toDouble(), 'g', 15);
    // Whole numbers are mostly codes: no thousands separators.
    return QString::number(value.toLongLong());
}

QDate parseDate(const QString &text)
{
    static const QRegularExpression rx(
        QStringLiteral("^(\\d{1,2})[/.\\-](\\d{1,2})[/.\\-](\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = rx.match(text);
    // Day comes before month. A text that fits the pattern is settled here: "31/02/2024" returns
    // an invalid date without trying ISO, and the caller must check isValid().
    if (m.hasMatch()) {
        int year = m.captured(3).toInt();
        // Two-digit years split at 50: "49" gives 2049 and "50" gives 1950. Four digits are taken
        // as typed.
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900;
        return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
    }
    return QDate::fromString(text, Qt::ISODate);
}

// Being noreturn, it lets the cases of parse() end with a call to it. The two-argument arg() fills
// both places in one pass, so a "%2" inside the typed text stays as it is.
[[noreturn]] void refuse(const QString &text, const QString &what)
{
    throw RefusedError(QStringLiteral("DatasetValueText.parse: \"%1\" non è %2").arg(text, what));
}

} // namespace

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // One boolean side is enough to compare by truth, so true matches the number 1, whose text
    // would differ.
    if (a.typeId() == QMetaType::Bool || b.typeId() == QMetaType::Bool)
        return a.toBool() == b.toBool();
    return a.toString() == b.toString();
}

bool isNumeric(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Number:
    case FieldKind::Money:
    case FieldKind::Short:
    case FieldKind::Long:
    case FieldKind::AutoInc:
        return true;
    default:
        return false;
    }
}

QString display(const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumeric(kind))
        return numberText(value, kind, QLocale());
    // An empty optional means the kind has no calendar text, and the switch below decides.
    if (const std::optional<QString> calendar = fieldCalendarText(value, kind))
        return *calendar;
    switch (kind) {
    case FieldKind::Logical:
        return value.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    case FieldKind::Blob:
        return {};
    default:
        return value.toString();
    }
}

QString edit(const QVariant &value, FieldKind kind)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumeric(kind))
        return numberText(value, kind, editLocale());
    return display(value, kind);
}

QVariant parse(const QString &typed, FieldKind kind)
{
    // Spaces are part of a text value; elsewhere they are trimmed, so a numeric box holding only
    // blanks gives null.
    const QString text
        = kind == FieldKind::Alpha || kind == FieldKind::Memo ? typed : typed.trimmed();
    if (text.isEmpty())
        return kind == FieldKind::Alpha || kind == FieldKind::Memo ? QVariant(QString())
                                                                   : QVariant();
    if (isNumeric(kind)) {
        bool ok = false;
        // The default locale has first say and the point is only a fallback. In Italian "12.500"
        // is a grouped 12500, while "6.5" is no valid grouping and is read by the C locale as 6.5.
        double d = QLocale().toDouble(text, &ok);
        if (!ok)
            d = QLocale::c().toDouble(text, &ok);
        if (!ok)
            refuse(text, QStringLiteral("un numero valido"));
        if (kind == FieldKind::Number || kind == FieldKind::Money)
            return d;
        // The fraction decides, not the spelling: "3,0" passes as 3 and "2,5" is refused.
        if (d != double(qint64(d)))
            refuse(text, QStringLiteral("un numero intero"));
        return int(d);
    }
    switch (kind) {
    case FieldKind::Date: {
        const QDate d = parseDate(text);
        if (!d.isValid())
            refuse(text, QStringLiteral("una data valida"));
        return d;
    }
    case FieldKind::Time: {
        QTime t = QTime::fromString(text, QStringLiteral("H:mm:ss"));
        if (!t.isValid())
            t = QTime::fromString(text, QStringLiteral("H:mm"));
        if (!t.isValid())
            t = QTime::fromString(text, QStringLiteral("H.mm"));
        if (!t.isValid())
            refuse(text, QStringLiteral("un'ora valida"));
        return t;
    }
    case FieldKind::Timestamp: {
        const qsizetype space = text.indexOf(QLatin1Char(' '));
        const QDate d = parseDate(space < 0 ? text : text.left(space));
        // Midnight stands when the text has no space, so a date alone is enough.
        QTime t(0, 0);
        if (space >= 0) {
            const QString tt = text.mid(space + 1).trimmed();
            t = QTime::fromString(tt, QStringLiteral("H:mm:ss"));
            if (!t.isValid())
                t = QTime::fromString(tt, QStringLiteral("H:mm"));
        }
        // A time such as "14:30:00.250" fits neither pattern above, so the whole text gets a
        // second chance as ISO.
        if (!d.isValid() || !t.isValid()) {
            const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
            if (!iso.isValid())
                refuse(text, QStringLiteral("una data e ora valida"));
            return iso;
        }
        return QDateTime(d, t);
    }
    case FieldKind::Logical: {
        const QString u = text.toUpper();
        if (u == QLatin1String("S") || u == QLatin1String("SÌ") || u == QLatin1String("SI")
            || u == QLatin1String("TRUE") || u == QLatin1String("1"))
            return true;
        if (u == QLatin1String("N") || u == QLatin1String("NO") || u == QLatin1String("FALSE")
            || u == QLatin1String("0"))
            return false;
        refuse(text, QStringLiteral("un valore logico"));
    }
    default:
        return text;
    }
}

} // namespace DatasetValueText
