#pragma once

#include <QByteArray>
#include <QString>

// A line of a text document is a QString in which each control-code byte b stands as the
// character U+F700 + b. So a code takes one column, as it takes one byte in the printer's
// stream (columns placed after a code count it, as the printers were set up for), and
// codes pass the code-page conversion untouched. Every other character is converted to
// the printer's code page when the line is sent, here and nowhere else.
namespace PrinterText {

// The printers' code page.
inline constexpr const char *PrinterCodePage = "WINDOWS-1252";

// The control codes as line characters.
QString codes(const QByteArray &bytes);
// One byte value (0..255) as a line character.
QChar codeChar(int byte);
// The bytes of a line: codes as they are, text in the code page.
QByteArray bytes(const QString &line);

} // namespace PrinterText
