#include "OperatorText.h"

#include <QRegularExpression>

namespace OperatorText {

namespace {

// "Class.Operation" or "Class.Operation()", the way errors name where they were raised;
// the class may stand in its namespace ("quorlo::QuorloSqlTable.setRecNo").
const QString Name = QStringLiteral(
    "(?:[a-z][a-z0-9_]*::)*[A-Z][A-Za-z0-9_]*(?:\\.[A-Za-z_][A-Za-z0-9_]*)+(?:\\(\\))?");

// Replaces every match of rx by `with`, leaving a file name with its extension
// ("Cuvodesk.ini: ...") as it is. Only the extensions of the files the programs name count:
// a short operation ("Database.exec", "Table.post") is no file.
QString replaceNames(const QString &text, const QRegularExpression &rx, const QString &with)
{
    static const QRegularExpression extension(
        QStringLiteral("\\.(?:ini|txt|log|xml|hlp|bmp|png|jpg|pdf|csv|zip|sqlite|db|dt3|wav|mp3|"
                       "exe|lock|ok|err)$"));
    QString out;
    qsizetype from = 0;
    for (auto it = rx.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (extension.match(m.captured(1)).hasMatch())
            continue;
        out += text.mid(from, m.capturedStart(0) - from) + with;
        from = m.capturedEnd(0);
    }
    return out + text.mid(from);
}

} // namespace

QString withoutOperationNames(const QString &text)
{
    // "Errore in Class.Operation: text" reads "Errore: text".
    static const QRegularExpression inWithColon(
        QStringLiteral("[ \\t]+in[ \\t]+(%1):[ \\t]*").arg(Name));
    // "Errore in Class.Operation" closing its sentence or line reads "Errore".
    static const QRegularExpression inAtEnd(
        QStringLiteral("[ \\t]+in[ \\t]+(%1)(?=[ \\t]*(?:[.\\r\\n]|$))").arg(Name));
    // "Class.Operation: text" reads "text", and so does "Class.Operation (table): text".
    static const QRegularExpression withColon(
        QStringLiteral("(?<![\\w.])(%1)(?:[ \\t]*\\([^()\\r\\n]*\\))?:[ \\t]*").arg(Name));
    QString out = replaceNames(text, inWithColon, QStringLiteral(": "));
    out = replaceNames(out, inAtEnd, QString());
    return replaceNames(out, withColon, QString());
}

QString breakable(const QString &text, int run)
{
    const QChar zwsp(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / qMax(1, run));
    int since = 0; // characters since the last space or break
    for (const QChar c : text) {
        out += c;
        if (c.isSpace() || c == zwsp) {
            since = 0;
            continue;
        }
        ++since;
        const bool separator = c == QLatin1Char('/') || c == QLatin1Char('\\')
            || c == QLatin1Char('_') || c == QLatin1Char('.') || c == QLatin1Char(',')
            || c == QLatin1Char(';') || c == QLatin1Char(':') || c == QLatin1Char('-');
        if ((separator && since > run / 2) || since >= run) {
            out += zwsp;
            since = 0;
        }
    }
    return out;
}

} // namespace OperatorText
