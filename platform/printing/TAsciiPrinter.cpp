#include "TAsciiPrinter.h"

#include "CodePage.h"
#include "RawTextSink.h"

TAsciiPrinter::TAsciiPrinter() = default;

void TAsciiPrinter::clearMarkers()
{
    m_markers.clear();
}

void TAsciiPrinter::setMarkerCodes(QChar marker, const QByteArray &codes)
{
    Replacement r;
    r.codes = codes;
    m_markers.insert(marker, r);
}

void TAsciiPrinter::setMarkerText(QChar marker, const QString &text)
{
    Replacement r;
    r.isText = true;
    r.text = text;
    m_markers.insert(marker, r);
}

QByteArray TAsciiPrinter::markerBytes(QChar marker) const
{
    const auto it = m_markers.constFind(marker);
    if (it == m_markers.cend())
        return {};
    return it->isText ? encode(it->text) : it->codes;
}

QByteArray TAsciiPrinter::encode(const QString &text) const
{
    return text.isEmpty() ? QByteArray() : CodePage::toSingleByte(text, m_codePage.constData());
}

void TAsciiPrinter::appendLine(QByteArray &out, const QString &line) const
{
    // Plain runs are converted as a whole: one code-page conversion per run.
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto it = m_markers.constFind(line.at(i));
        if (it == m_markers.cend())
            continue;
        out += encode(line.mid(runStart, i - runStart));
        out += it->isText ? encode(it->text) : it->codes;
        runStart = i + 1;
    }
    out += encode(line.mid(runStart));
    out += m_sendLineFeed ? QByteArray("\r\n") : QByteArray("\r");
}

QByteArray TAsciiPrinter::render(const QStringList &lines) const
{
    QByteArray out;
    if (m_sendLineFeed && m_lineSpacing >= 0 && m_lineSpacing < m_lineSpacingCodes.size())
        out += m_lineSpacingCodes.at(m_lineSpacing);
    if (m_pitch >= 0 && m_pitch < m_pitchCodes.size())
        out += m_pitchCodes.at(m_pitch);
    for (const QString &line : lines)
        appendLine(out, line);
    return out;
}

void TAsciiPrinter::print(
    const RawTextSink &sink, const QString &title, const QStringList &lines) const
{
    sink.write(render(lines), title);
}
