#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Single-byte code pages at the edge of the system: files shared with outside
// programs (Windows-1252) and bytes sent to printers and displays (the printer
// model's page). Inside, text is QString. Names are iconv's ("WINDOWS-1252",
// "CP850", "CP437", ...). Throws std::runtime_error for a code page iconv does not know.
namespace CodePage {

// Bytes the code page leaves undefined (0x81, 0x8D, ... in Windows-1252) become the
// character of the same number, as Windows does, so that they survive a round trip.
QString fromSingleByte(const QByteArray &bytes, const char *codepage = "WINDOWS-1252");

// Characters the code page has no byte for become '?'.
QByteArray toSingleByte(const QString &text, const char *codepage = "WINDOWS-1252");
// The same, appended to out.
void appendSingleByte(QByteArray &out, QStringView text, const char *codepage = "WINDOWS-1252");

// True when iconv knows the code page.
bool isSupported(const char *codepage);

} // namespace CodePage
