/*
 * Compares the exact bytes TAsciiPrinter renders for given markers, code pages, line ends, spacing
 * and pitch, and finally prints one job to a file through RawTextSink. The tests start from the
 * same sample printer and change single settings on their own copy.
 */
#include "RawTextSink.h"
#include "TAsciiPrinter.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
TAsciiPrinter epson()
{
    TAsciiPrinter p;
    p.setMarkerCodes(QChar(0x7E), QByteArray("\x1b!\x09"));
    p.setMarkerCodes(QChar(0xC8), QByteArray("\x1b\x40"));
    // The explicit length keeps the final zero byte, which belongs to the code; a plain C string
    // would stop before it.
    p.setMarkerCodes(QChar(0x5D),
        QByteArray("\x1b"
                   "d\x00",
            3));
    p.setMarkerText(QChar(0xDA), QStringLiteral("Caffè"));
    p.setLineSpacingCodes({"\x1b\x33\x20", "\x1b\x33\x22", "\x1b\x33\x24"});
    return p;
}
} // namespace

TEST(TAsciiPrinter, MarkersBecomeTheirCodesAndTextTheCodePage)
{
    TAsciiPrinter p = epson();
    // The text of a text marker is not scanned again for markers.
    p.setMarkerText(QChar(0xDA), QStringLiteral("~è"));
    // The first line gives 3 code bytes, "Tav. ", then ~ and E8 from the text marker, a blank and
    // 2 code bytes; the ~ from the text stays a plain character. With the second line and both
    // line ends that makes 20 bytes.
    EXPECT_EQ(p.render({QStringLiteral("~Tav. Ú È"), QStringLiteral("]")}),
        QByteArray("\x1b!\x09Tav. ~\xe8 \x1b\x40\r\n\x1b"
                   "d\x00\r\n",
            20));

    // Characters outside the code page become '?'; another page gives other bytes.
    EXPECT_EQ(p.render({QStringLiteral("é€→")}), QByteArray("\xe9\x80?\r\n"));
    p.setCodePage("CP850");
    EXPECT_EQ(p.render({QStringLiteral("é")}), QByteArray("\x82\r\n"));
}

TEST(TAsciiPrinter, LineEndsAndLineSpacingFollowSendLineFeed)
{
    TAsciiPrinter p = epson();
    struct Case {
        bool lineFeed;
        int spacing;
        QByteArray bytes;
    };
    const Case cases[] = {
        {true, 0,
            QByteArray("\x1b\x33\x20"
                       "a\r\nb\r\n")},
        {true, 2,
            QByteArray("\x1b\x33\x24"
                       "a\r\nb\r\n")},
        {true, 3, QByteArray("a\r\nb\r\n")},
        {true, -1, QByteArray("a\r\nb\r\n")},
        {false, 1, QByteArray("a\rb\r")},
    };
    // One printer serves all cases, so each sets both values. Index 3 lies past the three codes
    // and sends none; index 1 is valid but sends none without line feeds.
    for (const Case &c : cases) {
        p.setSendLineFeed(c.lineFeed);
        p.setLineSpacing(c.spacing);
        EXPECT_EQ(p.render({QStringLiteral("a"), QStringLiteral("b")}), c.bytes)
            << c.lineFeed << " " << c.spacing;
    }
    // No pitch codes: the pitch sends nothing; with codes, the chosen one.
    p.setSendLineFeed(true);
    // The last case left index 1 set, which would put a spacing code before the text now that line
    // feeds are on again.
    p.setLineSpacing(-1);
    p.setPitch(1);
    EXPECT_EQ(p.render({QStringLiteral("a")}), QByteArray("a\r\n"));
    p.setPitchCodes({"P0", "P1"});
    EXPECT_EQ(p.render({QStringLiteral("a")}), QByteArray("P1a\r\n"));
}

TEST(TAsciiPrinter, PrintSendsOneJobToTheSink)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.prn"));
    const TAsciiPrinter p = epson();
    const RawTextSink sink(RawPrinterTarget::parse(QStringLiteral("file:") + path));
    p.print(sink, QStringLiteral("Stampa settore 1"), {QStringLiteral("Ú")});
    EXPECT_EQ(TestSupport::readFile(path), QByteArray("Caff\xe8\r\n"));
}
