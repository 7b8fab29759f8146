/*
 * Builds the byte stream for a text printer: marker characters become control codes or replacement
 * text, and everything else is converted to the code page. render() puts the setup codes first and
 * then the lines, and print() passes the result to the sink as one job. The marker map and its two
 * quick filters must change together.
 */
#include "TAsciiPrinter.h"

#include "CodePage.h"
#include "RawTextSink.h"

TAsciiPrinter::TAsciiPrinter() = default;

void TAsciiPrinter::clearMarkers()
{
    m_markers.clear();
    m_markerLatin1.fill(false);
    m_markerAbove = false;
}

void TAsciiPrinter::noteMarker(QChar marker)
{
    if (marker.unicode() < m_markerLatin1.size())
        m_markerLatin1[marker.unicode()] = true;
    else
        m_markerAbove = true;
}

void TAsciiPrinter::setMarkerCodes(QChar marker, const QByteArray &codes)
{
    Replacement r;
    r.codes = codes;
    m_markers.insert(marker, r);
    noteMarker(marker);
}

void TAsciiPrinter::setMarkerText(QChar marker, const QString &text)
{
    Replacement r;
    r.isText = true;
    r.text = text;
    m_markers.insert(marker, r);
    noteMarker(marker);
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
    const QStringView testo(line);
    auto append = [this, &out](QStringView run) {
        if (!run.isEmpty())
            CodePage::appendSingleByte(out, run, m_codePage.constData());
    };
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const char16_t c = testo.at(i).unicode();
        // A cheap filter before the map lookup. Characters beyond the table share one flag, so
        // some pass without being markers and the lookup below decides.
        if (c < m_markerLatin1.size() ? !m_markerLatin1[c] : !m_markerAbove)
            continue;
        const auto it = m_markers.constFind(testo.at(i));
        if (it == m_markers.cend())
            continue;
        // For "aXb" with X as a marker, "a" is converted here, X's replacement follows, and "b" is
        // left for the final run. Replacement text is not searched for markers again.
        append(testo.mid(runStart, i - runStart));
        if (it->isText)
            append(it->text);
        else
            out += it->codes;
        runStart = i + 1;
    }
    append(testo.mid(runStart));
    out += m_sendLineFeed ? QByteArray("\r\n") : QByteArray("\r");
}

QByteArray TAsciiPrinter::render(const QStringList &lines) const
{
    QByteArray out;
    // Only an estimate to avoid regrowth: two lines of 40 characters reserve 16 + 2 * 48 = 112
    // bytes.
    qsizetype size = 16;
    for (const QString &line : lines)
        size += line.size() + 8;
    out.reserve(size);
    // An index outside the list sends no codes, so the printer keeps its own setting.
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
