/*
 * Translates colours between their text form, an int laid out as 0x00BBGGRR, and QColor. One table
 * of names serves both text directions: StringToColor searches it by name and then tries a number,
 * ColorToString searches it by value and then writes hexadecimal that StringToColor reads back to
 * the same int. toQColor doesn't use the table; it tells system colours by their high byte and
 * takes those from the application palette.
 */
#include "VclColor.h"

#include "OperationError.h"

#include <QGuiApplication>
#include <QPalette>
#include <stdexcept>

namespace {
struct Named {
    const char *name;
    int value;
};

// The system entries need the int() cast because 0xFF000000 and above don't fit a signed int, and
// an implicit narrowing inside braces would not compile. Values must stay unique, since
// ColorToString returns the first match.
constexpr Named kColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", 0x1FFFFFFF},
    {"clDefault", 0x20000000},
    {"clScrollBar", int(0xFF000000)},
    {"clBackground", int(0xFF000001)},
    {"clActiveCaption", int(0xFF000002)},
    {"clInactiveCaption", int(0xFF000003)},
    {"clMenu", int(0xFF000004)},
    {"clWindow", int(0xFF000005)},
    {"clWindowFrame", int(0xFF000006)},
    {"clMenuText", int(0xFF000007)},
    {"clWindowText", int(0xFF000008)},
    {"clCaptionText", int(0xFF000009)},
    {"clActiveBorder", int(0xFF00000A)},
    {"clInactiveBorder", int(0xFF00000B)},
    {"clAppWorkSpace", int(0xFF00000C)},
    {"clHighlight", int(0xFF00000D)},
    {"clHighlightText", int(0xFF00000E)},
    {"clBtnFace", int(0xFF00000F)},
    {"clBtnShadow", int(0xFF000010)},
    {"clGrayText", int(0xFF000011)},
    {"clBtnText", int(0xFF000012)},
    {"clInactiveCaptionText", int(0xFF000013)},
    {"clBtnHighlight", int(0xFF000014)},
    {"cl3DDkShadow", int(0xFF000015)},
    {"cl3DLight", int(0xFF000016)},
    {"clInfoText", int(0xFF000017)},
    {"clInfoBk", int(0xFF000018)},
};
} // namespace

namespace VclColor {

int StringToColor(const QString &text)
{
    const QString t = text.trimmed();
    for (const Named &c : kColors) {
        if (t.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0)
            return c.value;
    }
    // Conversion leaves ok false for empty text or a prefix with no digits, so both end in the
    // exception below.
    bool ok = false;
    qint64 v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // The range covers signed and unsigned 32-bit spellings of one colour: "$FF00000F" is read as
    // 4278190095 and wraps to -16777201, the same int that the decimal text "-16777201" gives.
    if (!ok || v < INT_MIN || v > qint64(0xFFFFFFFFLL))
        throw OperationError(
            QStringLiteral("VclColor.StringToColor: '%1' non è un valore di colore valido")
                .arg(text));
    return int(quint32(v));
}

QString ColorToString(int color)
{
    for (const Named &c : kColors) {
        if (c.value == color)
            return QLatin1String(c.name);
    }
    // Going through quint32 keeps a minus sign out of the digits, and zero padding fixes the
    // width: 0x123456 becomes "$00123456".
    return QStringLiteral("$%1").arg(quint32(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor toQColor(int color)
{
    const quint32 v = quint32(color);
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QGuiApplication::palette();
        // The low byte is the system colour's index. Indexes without a case of their own, even
        // ones absent from the table, are painted in the palette's button colour.
        switch (v & 0xFF) {
        case 0x05:
            return pal.color(QPalette::Base);
        case 0x08:
        case 0x07:
        case 0x12:
            return pal.color(QPalette::Text);
        case 0x0D:
            return pal.color(QPalette::Highlight);
        case 0x0E:
            return pal.color(QPalette::HighlightedText);
        case 0x10:
            return pal.color(QPalette::Dark);
        case 0x14:
            return pal.color(QPalette::Light);
        case 0x17:
            return pal.color(QPalette::ToolTipText);
        case 0x18:
            return pal.color(QPalette::ToolTipBase);
        default:
            return pal.color(QPalette::Button);
        }
    }
    // Red sits in the lowest byte, the reverse of the usual RRGGBB order: 0xF0CAA6 gives red 166,
    // green 202, blue 240.
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

} // namespace VclColor
