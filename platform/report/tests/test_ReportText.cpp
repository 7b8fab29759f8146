/*
 * Checks how text is measured in millimetres, wrapped and cut to a width, and how a band grows
 * with wrapped text. Widths depend on the installed fonts, so the tests compare ranges, ratios and
 * multiples of a measured character. The monospaced font lets the wrapping cases be counted in
 * characters.
 */
#include "ReportBand.h"
#include "ReportTestPrint.h"
#include "ReportText.h"

#include <QFontInfo>
#include <gtest/gtest.h>

TEST(ReportText, TheDejaVuFontsAreInstalledAndUsed)
{
    for (const ReportFont &font : {ReportFont::sans(9), ReportFont::serif(9), ReportFont::mono(9)})
        EXPECT_EQ(QFontInfo(font.toQFont()).family(), font.family);
}

TEST(ReportText, WidthsScaleWithThePointSize)
{
    const QString text = QStringLiteral("Totale da pagare");
    const double w9 = ReportText::width(text, ReportFont::sans(9));
    const double w18 = ReportText::width(text, ReportFont::sans(18));
    EXPECT_GT(w9, 20);
    EXPECT_LT(w9, 35);
    EXPECT_NEAR(w18, 2 * w9, 0.02 * w9);
    // A monospaced font: every character as wide as any other.
    EXPECT_NEAR(ReportText::width(QStringLiteral("iiii"), ReportFont::mono(10)),
        ReportText::width(QStringLiteral("WWWW"), ReportFont::mono(10)), 1e-9);
}

TEST(ReportText, WrapBreaksAtBlanksCutsLongWordsAndKeepsLineFeeds)
{
    const ReportFont font = ReportFont::mono(10);
    const double charWidth = ReportText::width(QStringLiteral("x"), font);
    // The extra 0.01 keeps rounding from pushing out a tenth character that just fits.
    const double tenChars = 10 * charWidth + 0.01;

    const struct {
        const char *text;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"corto", {"corto"}},
        {"pasta al pomodoro fresco", {"pasta al", "pomodoro", "fresco"}},
        {"tagliatelleallaboscaiola", {"tagliatell", "eallabosca", "iola"}},
        {"uno\ndue tre", {"uno", "due tre"}},
        {"abcdefghij klm", {"abcdefghij", "klm"}},
    };
    // "pasta al" takes 8 characters and the next word would make it 17, so the line ends there and
    // the blank is dropped. The 24-letter word is cut into 10, 10 and 4. An empty text still gives
    // one line.
    for (const auto &c : cases)
        EXPECT_EQ(ReportText::wrap(QString::fromUtf8(c.text), font, tenChars), c.lines) << c.text;

    EXPECT_EQ(ReportText::cut(QStringLiteral("abcdefghijklmno"), font, tenChars),
        QStringLiteral("abcdefghij"));
    EXPECT_EQ(ReportText::cut(QStringLiteral("abc"), font, tenChars), QStringLiteral("abc"));
}

TEST(ReportBand, WrappedTextGrowsTheBandByOneLineHeightPerLine)
{
    const ReportFont font = ReportFont::mono(10);
    const double lineHeight = ReportText::lineHeight(font);
    ReportBand band(2);
    const double used = band.addWrappedText(5, 1, 10 * ReportText::width("x", font) + 0.01,
        QStringLiteral("pasta al pomodoro fresco"), font);
    // The result counts the lines alone, while the band's height also includes the 1 mm above
    // them.
    EXPECT_DOUBLE_EQ(used, 3 * lineHeight);
    EXPECT_DOUBLE_EQ(band.height(), 1 + 3 * lineHeight);
    ASSERT_EQ(band.items().size(), 3);
    EXPECT_EQ(band.items()[2].text, QStringLiteral("fresco"));
    EXPECT_DOUBLE_EQ(band.items()[2].rect.top(), 1 + 2 * lineHeight);
}
