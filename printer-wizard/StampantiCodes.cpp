/*
 * Cuts numbers out of strings of control codes and puts them back, and splits a print-mode byte
 * into font, style and size. Encoding adds up what decoding took apart, so a decoded byte comes
 * back unchanged.
 */
#include "StampantiCodes.h"

namespace StampantiCodes {

int ExtractCode(QString &text, const QString &prefix, int width)
{
    const qsizetype at = text.indexOf(prefix);
    if (at < 0)
        return 0;
    bool ok = false;
    const int value = text.mid(at + prefix.size(), width).toInt(&ok);
    text.remove(at, prefix.size() + width);
    return ok && value > 0 ? value : 0;
}

QString FormatCode(int number, const QString &prefix, int width)
{
    if (number <= 0)
        return {};
    return prefix + QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

namespace {
constexpr int DimensionBits[] = {0, 16, 32, 64, 128};
}

FontMode DecodeFontMode(int byte)
{
    FontMode mode;
    if (byte == 0)
        return mode;
    // For 25 the odd bit gives tipo 1 and leaves 24; the loop takes 16 as dimensione 1, and the
    // remaining 8 is the style.
    if (byte % 2 == 1) {
        mode.tipo = 1;
        --byte;
    }
    for (int d = 4; d >= 1; --d) {
        if (byte >= DimensionBits[d]) {
            mode.dimensione = d;
            byte -= DimensionBits[d];
            break;
        }
    }
    mode.stile = byte;
    return mode;
}

int EncodeFontMode(const FontMode &mode)
{
    const int d = mode.dimensione >= 1 && mode.dimensione <= 4 ? DimensionBits[mode.dimensione] : 0;
    return mode.tipo + d + mode.stile;
}

} // namespace StampantiCodes
