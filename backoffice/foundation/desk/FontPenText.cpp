/*
 * Converts report fonts and pens to comma-separated text and back. The readers split the text and
 * take fields by position, so the field order here must match the writers'. Numbers go through one
 * checked parser that throws OperationError naming the operation and the bad text. Fields are
 * assigned one after another, so a throw midway leaves the earlier ones changed.
 */
#include "FontPenText.h"

#include "OperationError.h"
#include "VclColor.h"

#include <QStringList>
#include <stdexcept>

namespace {
// A field missing at the end reads as empty text, which toInt then refuses, so a shortened text
// throws instead of taking defaults.
QString fieldAt(const QStringList &fields, int i)
{
    return i < fields.size() ? fields.at(i) : QString();
}

int toInt(const QString &operation, const QString &text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw OperationError(
            QStringLiteral("%1: '%2' non è un valore intero valido").arg(operation, text));
    return v;
}

QString bit(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

// Adding 36, half of 72, rounds to the nearest pixel: 9 points give (864 + 36) / 72 = 12, stored
// as -12.
void StyleFont::setSize(int points)
{
    size = points;
    height = -((points * 96 + 36) / 72);
}

QString FontToText(const StyleFont *font)
{
    if (!font)
        return {};
    return QStringList {font->name, VclColor::ColorToString(font->color),
        QString::number(font->height), QString::number(font->size), QString::number(font->pitch),
        bit(font->bold) + bit(font->italic) + bit(font->underline) + bit(font->strikeOut)}
        .join(QLatin1Char(','));
}

void TextToFont(StyleFont &font, const QString &text)
{
    static const QString op = QStringLiteral("TextToFont");
    if (text.isEmpty()) {
        font.name = QStringLiteral("Arial");
        font.color = VclColor::clBlack;
        font.height = -13;
        font.setSize(9);
        font.pitch = 0;
        font.bold = font.italic = font.underline = font.strikeOut = false;
        return;
    }
    const QStringList f = text.split(QLatin1Char(','));
    const QString style = fieldAt(f, 5);
    bool b = false, i = false, u = false, s = false;
    // Fewer than four style characters leave all four flags off; no error is raised.
    if (style.size() >= 4) {
        b = style.at(0) == QLatin1Char('1');
        i = style.at(1) == QLatin1Char('1');
        u = style.at(2) == QLatin1Char('1');
        s = style.at(3) == QLatin1Char('1');
    }
    font.name = fieldAt(f, 0);
    font.color = VclColor::StringToColor(fieldAt(f, 1));
    font.height = toInt(op, fieldAt(f, 2));
    // The size goes after the height because setSize recomputes it; the height in the text must
    // still be a valid integer.
    font.setSize(toInt(op, fieldAt(f, 3)));
    font.pitch = toInt(op, fieldAt(f, 4));
    font.bold = b;
    font.italic = i;
    font.underline = u;
    font.strikeOut = s;
}

QString PenToText(const StylePen *pen)
{
    if (!pen)
        return {};
    return QStringLiteral("%1,%2,%3,%4")
        .arg(VclColor::ColorToString(pen->color))
        .arg(pen->mode)
        .arg(pen->style)
        .arg(pen->width);
}

void TextToPen(StylePen &pen, const QString &text)
{
    static const QString op = QStringLiteral("TextToPen");
    // The default pen is parsed like any other text, giving black, mode 4, style 0, width 1.
    const QStringList f
        = (text.isEmpty() ? QStringLiteral("clBlack,4,0,1") : text).split(QLatin1Char(','));
    pen.color = VclColor::StringToColor(fieldAt(f, 0));
    pen.mode = toInt(op, fieldAt(f, 1));
    pen.style = toInt(op, fieldAt(f, 2));
    pen.width = toInt(op, fieldAt(f, 3));
}
