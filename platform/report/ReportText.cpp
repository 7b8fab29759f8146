/*
 * Measures text and breaks or cuts it to a width in millimetres. The metrics come from a cache and
 * are built against a tiny in-memory image set to 1200 dpi, so neither screen nor printer
 * influences them. Limits are converted to dots once and compared in dots; only measured results
 * go back to millimetres.
 */
#include "ReportText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>

namespace ReportText {

namespace {

constexpr double MeasureDpi = 1200;

// Nothing is painted on the image; its resolution is what counts, 1200 / 0.0254 = 47244 dots per
// metre.
const QPaintDevice *measureDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(MeasureDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

double toMm(double dots)
{
    return dots * 25.4 / MeasureDpi;
}

// Metrics are built once per font: a listing measures thousands of cells in a few fonts.
const QFontMetricsF &metrics(const ReportFont &font)
{
    static QHash<QString, QFontMetricsF> cache;
    // A static initializer runs once, so the clean-up is registered on first use and not again.
    static const bool cleared = [] {
        // The font engines behind the metrics go with the application.
        qAddPostRoutine([] { cache.clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    const QString key = QStringLiteral("%1|%2|%3%4%5")
                            .arg(font.family)
                            .arg(font.pointSize)
                            .arg(int(font.bold))
                            .arg(int(font.italic))
                            .arg(int(font.underline));
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QFontMetricsF(font.toQFont(), measureDevice()));
    // The reference leads into the cache and may not outlive another insert, so finish with it
    // before asking for a further font.
    return *it;
}

// Appends the pieces of one paragraph (no line feeds).
void wrapParagraph(
    const QString &paragraph, const QFontMetricsF &fm, double widthDots, QStringList &lines)
{
    QString line;
    // Double blanks give empty words, which the joining below turns back into blanks.
    const QStringList words = paragraph.split(QLatin1Char(' '));
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i];
        const QString candidate = i == 0 ? word : line + QLatin1Char(' ') + word;
        if (fm.horizontalAdvance(candidate) <= widthDots) {
            line = candidate;
            continue;
        }
        if (i > 0 && !line.isEmpty()) {
            lines.append(line);
            line.clear();
        }
        // A word wider than the whole line is cut into pieces that fit.
        while (fm.horizontalAdvance(word) > widthDots && word.size() > 1) {
            // At least one character is taken per piece, so the loop ends even when the width is
            // narrower than a letter.
            int n = word.size() - 1;
            while (n > 1 && fm.horizontalAdvance(word.left(n)) > widthDots)
                --n;
            lines.append(word.left(n));
            word = word.mid(n);
        }
        line = word;
    }
    // An empty paragraph also adds its line: "a\n\nb" gives three.
    lines.append(line);
}

} // namespace

double width(const QString &text, const ReportFont &font)
{
    return toMm(metrics(font).horizontalAdvance(text));
}

double lineHeight(const ReportFont &font)
{
    return toMm(metrics(font).lineSpacing());
}

QStringList wrap(const QString &text, const ReportFont &font, double width)
{
    const QFontMetricsF &fm = metrics(font);
    const double widthDots = width * MeasureDpi / 25.4;
    QStringList lines;
    for (const QString &paragraph : text.split(QLatin1Char('\n')))
        wrapParagraph(paragraph, fm, widthDots, lines);
    return lines;
}

// Unlike wrap(), this goes down to no characters at all when not even the first one fits.
QString cut(const QString &text, const ReportFont &font, double width)
{
    const QFontMetricsF &fm = metrics(font);
    const double widthDots = width * MeasureDpi / 25.4;
    int n = int(text.size());
    while (n > 0 && fm.horizontalAdvance(text.left(n)) > widthDots)
        --n;
    return text.left(n);
}

} // namespace ReportText
