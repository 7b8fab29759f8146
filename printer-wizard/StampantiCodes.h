#pragma once

#include <QString>

// The control codes of a printer model as table STAMPANTI stores them: strings of
// 3-digit decimal byte values. The wizard reads a few codes out of them as numbers
// and writes them back in the same form.
namespace StampantiCodes {

inline const QString Avanza = QStringLiteral("027100"); // ESC d n: feed n lines
inline const QString Taglio = QStringLiteral("02710"); // ESC i / ESC m: cut
inline const QString Rotolo = QStringLiteral("027061"); // ESC = n: roll
inline const QString ModoStampa = QStringLiteral("027033"); // ESC ! n: print mode

// Finds the first occurrence of prefix, reads the next width characters as a number
// (0 when not a number or negative), removes prefix and number from text. 0 when the
// prefix is absent.
int ExtractCode(QString &text, const QString &prefix, int width);
// Empty for a number of 0 or less, else prefix + the number zero-padded to width.
QString FormatCode(int number, const QString &prefix, int width);

// A print-mode byte as the font grid shows it.
struct FontMode {
    int tipo = 0; // 0 "Font 1", 1 "Font 2"
    int stile = 0; // 0, 2, 4, 8 (anything else shown as its number)
    int dimensione = 0; // 0 none, 1 double height, 2 double width, 3 italic, 4 underline
};
FontMode DecodeFontMode(int byte);
int EncodeFontMode(const FontMode &mode);

} // namespace StampantiCodes
