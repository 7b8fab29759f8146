#include "OperatorText.h"

#include <QRegularExpression>

namespace OperatorText {

QString withoutOperationNames(const QString &text)
{
    static const QRegularExpression operation(
        QStringLiteral("(^|(?<=[\\s(\"'«]))[A-Z][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+: *"));
    // A file name with its extension ("Cuvodesk.ini: ...") is not an operation.
    static const QRegularExpression extension(QStringLiteral("\\.[a-z0-9]{1,4}: *$"));
    QString out;
    qsizetype from = 0;
    for (auto it = operation.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (extension.match(m.captured(0)).hasMatch())
            continue;
        out += text.mid(from, m.capturedStart(0) - from);
        from = m.capturedEnd(0);
    }
    out += text.mid(from);
    return out;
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
