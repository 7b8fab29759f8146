/*
 * Pins the text of sector tickets before it becomes printer bytes: quantities and amounts, element
 * lines, total lines and header templates. Format and colour travel inside the strings as single
 * marker characters, and on element lines each marker uses up a column, so the expected texts
 * count them too. The number tests run under an Italian default locale, while a separate test
 * repeats some of them under the C and German locales to show that the output stays the same.
 */
#include "SectorFixture.h" // PrintTo for QString
#include "SectorTicketText.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace SectorTicketText;

namespace {
class ItalianNumbers : public ::testing::Test {
protected:
    // The default locale belongs to the whole process, so it is changed for one test at a time and
    // TearDown puts it back.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(saved); }
    // Initialised when the fixture is built, before SetUp runs, so it holds the locale that was in
    // force earlier.
    QLocale saved;
};

const QString A0 = QString(QChar(0xC0)); // format 1
const QString I0 = QString(QChar(0xCC)); // black
} // namespace

TEST_F(ItalianNumbers, QuantityAndAmountPatterns)
{
    // Two decimals at most, with trailing zeros and a leading zero left out: 0.5 gives ,5 and
    // 1.006 gives 1,01. Zero gives an empty text.
    const std::pair<double, const char *> quantities[] = {{2, "2"}, {1.5, "1,5"}, {0.5, ",5"},
        {0, ""}, {12.25, "12,25"}, {0.333, ",33"}, {1.006, "1,01"}, {-1.5, "-1,5"}, {10, "10"}};
    for (const auto &[value, text] : quantities)
        EXPECT_EQ(FormatQuantity(value), QString::fromUtf8(text)) << value;
    EXPECT_EQ(FormatAmount(7), QStringLiteral("7,00"));
    EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234,50"));
    EXPECT_EQ(FormatAmount(0), QStringLiteral("0,00"));
}

TEST_F(ItalianNumbers, ElementLinesPlaceTheirColumnsCountingMarkers)
{
    struct Case {
        const char *tipo;
        QString formato;
        QString colore;
        bool usaColore;
        bool prezzi;
        double qta;
        double importo;
        QString expected;
    };
    // The quantity ends at column 4, the description starts at column 7 and a four-character
    // amount fills columns 32 to 35. A variant prints no quantity even when it is given one, as in
    // the V case with 2.
    const Case cases[] = {
        {"A", "", "", false, false, 2, 7, QStringLiteral("   2  Pizza")},
        // The markers take columns: the quantity still ends at column 4.
        {"A", A0, I0, true, false, 2, 7, A0 + I0 + QStringLiteral(" 2  Pizza")},
        // Without colour printing the colour marker is left out.
        {"A", A0, I0, false, false, 12, 7, A0 + QStringLiteral(" 12  Pizza")},
        {"A", "", "", false, true, 1.5, 5.25,
            QStringLiteral(" 1,5  Pizza                    5,25")},
        {"V", "", "", false, true, 2, 1, QStringLiteral("      Pizza                    1,00")},
        // Messages and course breaks never print an amount.
        {"M", "", "", false, true, 0, 0, QStringLiteral("      Pizza")},
        {"I", A0, "", false, true, 0, 0, A0 + QStringLiteral("     Pizza")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RigaStampa(QString::fromLatin1(c.tipo), c.formato, c.colore, c.qta,
                      QStringLiteral("Pizza"), c.importo, c.prezzi, c.usaColore),
            c.expected)
            << c.tipo;
    }
    // A long description is overwritten by the amount at columns 32 to 35.
    EXPECT_EQ(
        RigaStampa(QStringLiteral("A"), {}, {}, 1, QString(40, QLatin1Char('x')), 3, true, false),
        QStringLiteral("   1  ") + QString(25, QLatin1Char('x')) + QStringLiteral("3,00")
            + QString(11, QLatin1Char('x')));
}

TEST_F(ItalianNumbers, TotalLinesInsertTheAmountIntoTheirLabel)
{
    const QString A3 = QString(QChar(0xC3));
    const QString A2 = QString(QChar(0xC2));
    // The amount ends at the 17th character after the markers and pushes the rest of the label to
    // the right: 8,00 has five blanks before it, 1234,50 has two.
    EXPECT_EQ(RigaTotale(8, false), A3 + QStringLiteral(" TOTALE:     8,00     "));
    EXPECT_EQ(RigaTotale(1234.5, true), I0 + A3 + QStringLiteral(" TOTALE:  1234,50        "));
    // With a discount the lines are subtotal, discount and their difference, 10 - 2 = 8. Without
    // one, below, only the total remains.
    EXPECT_EQ(RigheSubtotale(10, 2, false),
        (QStringList {A2 + QStringLiteral(" SUBTOTALE: 10,00      "),
            A3 + QStringLiteral(" SCONTO:     2,00     "),
            A3 + QStringLiteral(" TOTALE:     8,00     ")}));
    EXPECT_EQ(RigheSubtotale(10, 0, false),
        (QStringList {A3 + QStringLiteral(" TOTALE:    10,00      ")}));
    // An amount longer than the label goes in front of it.
    EXPECT_EQ(RigaTotale(1e18, false).left(5), A3 + QStringLiteral("1000"));
}

// A machine whose locale is not Italian (LANG=C.UTF-8) prints the same tickets.
TEST(SectorTicketLocale, TheDecimalCommaWhateverTheMachineLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const QString A3 = QString(QChar(0xC3));
    EXPECT_EQ(FormatAmount(7), QStringLiteral("7,00"));
    EXPECT_EQ(FormatQuantity(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(FormatQuantity(0.5), QStringLiteral(",5"));
    // Lines 2 x 3.50 and variant 0.50 on a sector with prices.
    EXPECT_EQ(RigaStampa(QStringLiteral("A"), {}, {}, 2, QStringLiteral("Pizza"), 7, true, false),
        QStringLiteral("   2  Pizza                    7,00"));
    EXPECT_EQ(RigaStampa(QStringLiteral("V"), {}, {}, 2, QStringLiteral("Funghi"), 1, true, false),
        QStringLiteral("      Funghi                   1,00"));
    EXPECT_EQ(RigaTotale(8, false), A3 + QStringLiteral(" TOTALE:     8,00     "));
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(FormatAmount(1234.5), QStringLiteral("1234,50")) << "no grouping either";
    QLocale::setDefault(saved);
}

TEST(SectorTemplate, FieldsTakeTheirWidths)
{
    const CampiModello campi {QStringLiteral("CUCINA"), QStringLiteral("12"),
        QStringLiteral("Mario"), QStringLiteral("12/03/2024 20:15:30")};
    // A positive width pads on the left, a negative one on the right, and a longer value is cut.
    // TAV without a numeric width gives nothing, while DATA prints whole even at width 5. An
    // unknown field vanishes, but an unclosed one stays as typed.
    const std::pair<const char *, const char *> cases[] = {
        {"Tav.<TAV:-6>/", "Tav.12    /"},
        {"<TAV:4>|", "  12|"},
        {"<TAV>", ""},
        {"<TAV:x>", ""},
        {"<SETT:-3>-<CAM:-8>.", "CUC-Mario   ."},
        {"<CAM:3>", "Mar"},
        {"Ora <DATA:5>", "Ora 12/03/2024 20:15:30"},
        {"a<ALTRO:5>b", "ab"},
        {"<TAV:2", "<TAV:2"},
        {"x > y <TAV:2>", "x > y 12"},
    };
    for (const auto &[line, expected] : cases)
        EXPECT_EQ(EspandiCampiModello(QString::fromUtf8(line), campi), QString::fromUtf8(expected))
            << line;
    const CampiModello cut {{}, QStringLiteral("1234"), {}, {}};
    // The sign decides only the side of the padding; a cut keeps the first characters either way.
    EXPECT_EQ(EspandiCampiModello(QStringLiteral("<TAV:3>"), cut), QStringLiteral("123"));
    EXPECT_EQ(EspandiCampiModello(QStringLiteral("<TAV:-3>"), cut), QStringLiteral("123"));
    // A value that looks like a field is printed as it stands.
    const CampiModello tricky {{}, QStringLiteral("<CAM:4>"), QStringLiteral("Ugo"), {}};
    EXPECT_EQ(EspandiCampiModello(QStringLiteral("<TAV:-8>/<CAM:-3>"), tricky),
        QStringLiteral("<CAM:4> /Ugo"));
}
