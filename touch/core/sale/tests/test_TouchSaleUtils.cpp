/*
 * Checks the small helpers used by the sale code: code tables, rounding, text cutting, Italian
 * names, colours, the log file and the dataset wrappers. Most tests call a function with fixed
 * input and compare the result, with the edge cases next to the normal ones. The SafeDataset test
 * is different: its steps build on one another, so their order cannot be changed.
 */
#include "FieldKind.h"
#include "MemTable.h"
#include "ProgramFolder.h"
#include "SafeDataset.h"
#include "TestSupport.h"
#include "TouchCodeTables.h"
#include "TouchFolder.h"
#include "TouchSaleUtils.h"
#include "UFloatUtils.h"

#include <gtest/gtest.h>

// Covers codes that are not in the tables as well as known ones. An unknown kind or an empty
// account code gives index 0, an unknown table state gives 6, whose text is empty. Case matters
// for table states, where "l" is unknown, but not for banquet kinds, where "pa" is found.
TEST(TouchCodeTables, KindsCodesAndStates)
{
    EXPECT_EQ(GetElementoTipoIndice(7), 0);
    EXPECT_EQ(GetElementoTipoIndice(4), 4);
    EXPECT_EQ(GetElementoTipoSigla(3), "Msg.");
    EXPECT_EQ(GetElementoTipoNome(4), QString::fromUtf8("Menù"));
    EXPECT_EQ(GetElementoCodiceSigla(1), "Art.");
    EXPECT_EQ(GetElementoTipoCodice(2), 2);
    EXPECT_EQ(GetTipoBanchettoIndice("pa"), 0);
    EXPECT_EQ(GetTipoBanchettoIndice("BH"), 4);
    EXPECT_EQ(GetTipoBanchettoCodice(2), "BR");
    EXPECT_EQ(GetTipoContoIndice("AS"), 2);
    EXPECT_EQ(GetTipoContoIndice(""), 0);
    EXPECT_EQ(GetTipoContoCodice(1), "NO");
    EXPECT_EQ(int(TableStateCode("CT")), 5);
    EXPECT_EQ(int(TableStateCode("X")), 6);
    EXPECT_EQ(int(TableStateCode("")), 6);
    EXPECT_EQ(int(TableStateCode("l")), 6);
    EXPECT_EQ(TableStateText(TableState(6)), "");
    EXPECT_EQ(TableStateText(TableState(3)), "T");
    // Pairs of filter tag and expected state. Tags 3 and 4 map to 3 and 2, so the state is not
    // simply the tag less one; 0 and the unknown 9 give 6.
    const int tags[][2] = {{0, 6}, {1, 0}, {2, 1}, {3, 3}, {4, 2}, {5, 5}, {9, 6}};
    for (const auto &t : tags)
        EXPECT_EQ(int(TableStateFromFilterTag(t[0])), t[1]) << "tag " << t[0];
}

TEST(UFloatUtils, RoundHalfDownAndRoundToPowerHalfDown)
{
    // Positive ties go down, 3.5 to 3. The two negative ties land on the even number: -2.5 gives
    // -2 and -3.5 gives -4.
    const std::pair<double, int> halves[]
        = {{2.5, 2}, {3.5, 3}, {2.6, 3}, {2.4, 2}, {-2.5, -2}, {-3.5, -4}, {-2.6, -3}, {0.0, 0}};
    for (const auto &[x, r] : halves)
        EXPECT_EQ(UFloatUtils::RoundHalfDown(x), r) << x;
    EXPECT_DOUBLE_EQ(UFloatUtils::RoundToPowerHalfDown(0, false, 2.5), 2);
    // The first argument is a power of ten: 25 is 2.5 tens, the tie goes down to 2, and the result
    // is 20.
    EXPECT_DOUBLE_EQ(UFloatUtils::RoundToPowerHalfDown(1, false, 25), 20);
    // With true the fraction is cut off, so 7.9 gives 7 and not 8.
    EXPECT_DOUBLE_EQ(UFloatUtils::RoundToPowerHalfDown(0, true, 7.9), 7);
    EXPECT_NEAR(UFloatUtils::RoundToPowerHalfDown(-1, false, 1.26), 1.3, 1e-12);
    // The limit itself still counts as zero; the next line, just above it, is kept unchanged.
    EXPECT_EQ(UFloatUtils::SnapToZero(0.000001), 0);
    EXPECT_EQ(UFloatUtils::SnapToZero(0.0000011), 0.0000011);
    // With true the amount is in hundredths without a separator, and the half is dropped: 1234.5
    // gives 1234.
    EXPECT_EQ(UFloatUtils::AmountText(true, 12.345), "1234");
    // Needed for the decimal comma expected below. The default locale is set for the whole
    // process, so it stays Italian for tests that run later.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    EXPECT_EQ(UFloatUtils::AmountText(false, 12.345), "12,35");
}

TEST(TouchSaleUtils, Strings)
{
    QString text = "alpha beta";
    // The text is cut at the last space that fits in the width, and the space itself is dropped
    // from both pieces.
    EXPECT_EQ(SplitAtWidth(text, QLatin1Char(' '), 8), "alpha");
    EXPECT_EQ(text, "beta");
    // No separator to break at: the character at the cut stays for the next piece.
    text = "abcdefgh";
    EXPECT_EQ(SplitAtWidth(text, QLatin1Char(' '), 4), "abc");
    EXPECT_EQ(text, "defgh");

    // Fields count from 0, and an index outside the text gives an empty string.
    EXPECT_EQ(GetField("a;b;c", 1, QLatin1Char(';')), "b");
    EXPECT_EQ(GetField("a;b;c", 2, QLatin1Char(';')), "c");
    EXPECT_EQ(GetField("a;b;c", 5, QLatin1Char(';')), "");
    EXPECT_EQ(GetField("a;b;c", -1, QLatin1Char(';')), "");

    // Only spaces are trimmed: the tab stays and shields the space before it.
    EXPECT_EQ(TrimSpaces("  a b \t "), "a b \t");
    QString t = "   x ";
    TrimSpacesInPlace(t);
    EXPECT_EQ(t, "x");

    text = "Pizza [senza] cipolla";
    int pos = -1;
    QString value;
    EstraiTraSeparatori(text, pos, QLatin1Char('['), value, true, QLatin1Char(']'));
    EXPECT_EQ(value, "senza");
    // Positions count from 1, so the bracket at index 6 gives 7 and 0 is free to mean not found,
    // as in the second call. The separators are removed with the value, which leaves two spaces.
    EXPECT_EQ(pos, 7);
    EXPECT_EQ(text, "Pizza  cipolla");
    EstraiTraSeparatori(text, pos, QLatin1Char('['), value, true, QLatin1Char(']'));
    EXPECT_EQ(value, "");
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(text, "Pizza  cipolla");

    QString line = "abc";
    PlaceText(line, "12345", 10, 1, QLatin1Char('.'));
    // The text is placed to end at column 10: three letters, two fill characters and five digits.
    EXPECT_EQ(line, "abc..12345");
    EXPECT_EQ(DigitsToInt("No. 12"), 12);
    EXPECT_EQ(DigitsToInt("niente"), -1);
    EXPECT_EQ(LeadingDigitsToInt("12a"), 12);
}

TEST(TouchSaleUtils, ItalianNamesAndColourBlend)
{
    EXPECT_EQ(NomeGiornoSettimana(QDate(2024, 3, 17)), "Domenica");
    EXPECT_EQ(NomeGiornoSettimana(QDate(2024, 3, 20)), QString::fromUtf8("Mercoledì"));
    EXPECT_EQ(NomeGiornoSettimana(QDate(2024, 3, 23)), "Sabato");
    EXPECT_EQ(NomeMese(QDate(2024, 1, 1)), "Gennaio");
    EXPECT_EQ(NomeMese(QDate(2024, 12, 1)), "Dicembre");
    // One third of the way from the first colour to the second: 0 goes to 85, 100 to 66.7, rounded
    // to 67, and 255 to 170.
    EXPECT_EQ(ColorBlend(QColor(0, 100, 255), QColor(255, 0, 0), 1, 3), QColor(85, 67, 170));
    // A total of 0 gives the first colour and no division by zero.
    EXPECT_EQ(ColorBlend(QColor(10, 10, 10), QColor(20, 20, 20), 0, 0), QColor(10, 10, 10));
}

TEST(TouchSaleUtils, AppendToLogFileAddsLinesInTheProgramFolder)
{
    TouchFolder folder;
    ASSERT_TRUE(AppendToLogFile("Debug.log", "uno"));
    ASSERT_TRUE(AppendToLogFile("Debug.log", "due"));
    // The second call adds to the file, and each line ends with CR LF.
    EXPECT_EQ(TestSupport::readFile(folder.path() + "/Debug.log"), QByteArray("uno\r\ndue\r\n"));
}

TEST(SafeDataset, OperationsAreSkippedInTheWrongState)
{
    MemTable t;
    t.addField("ID", FieldKind::Long);
    t.open();
    SafeAppend(t);
    t.setValue("ID", 1);
    // Were a second row started here, the count below would be 2. Instead the value 2 replaces 1
    // in the same row.
    SafeAppend(t); // already inserting: same row
    SafeInsert(t);
    t.setValue("ID", 2);
    SafePost(t);
    EXPECT_EQ(t.recordCount(), 1);
    SafePost(t); // browsing: nothing
    SafeEdit(t);
    t.setValue("ID", 3);
    // Drops the edit to 3, so the row reads 2 again; the next cancel finds nothing to undo.
    SafeCancel(t);
    EXPECT_EQ(t.value("ID").toInt(), 2);
    SafeCancel(t);
    for (int id = 10; id < 13; ++id) {
        SafeAppend(t);
        t.setValue("ID", id);
        SafePost(t);
    }
    // The row from the first part plus the three from the loop.
    EXPECT_EQ(t.recordCount(), 4);
    DeleteAllRecords(t);
    EXPECT_TRUE(t.isEmpty());
    ReopenDataSet(t);
    EXPECT_TRUE(t.active());
}
