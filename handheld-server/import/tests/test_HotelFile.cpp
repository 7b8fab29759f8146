/*
 * Checks the fixed-width sale lines written for the hotel: the bytes of a line, the rounding of
 * its numbers, the file's name and how lines are added. The tests alter copies of one sample
 * record and compare results with literal bytes or paths. The append test builds its expected
 * content with the formatter, so it depends on the layout test for the bytes themselves.
 */
#include "HotelFile.h"
#include "IniFixture.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace {

HotelRecord spaghetti()
{
    HotelRecord r;
    r.saleNumber = 37;
    r.date = QDate(2024, 3, 5);
    r.customer = 12;
    r.joinedTable = 0;
    r.article = 45;
    r.description = QStringLiteral("Spaghetti allo scoglio");
    // The record holds no line total: the layout test expects 2.5 x 3.70 = 9.25, worked out from
    // this quantity and the price below.
    r.quantity = 2.5;
    r.unitPrice = 3.20 + 0.50; // price and variant
    return r;
}

} // namespace

class HotelFileTest : public IniFixture {
protected:
    void writeIni(const QByteArray &text) { write(QStringLiteral("Gorvik.ini"), text); }
};

TEST_F(HotelFileTest, RecordLayoutByteForByte)
{
    // Numbers are zero-padded and the description is right-aligned in 30 columns, here 8 spaces
    // before 22 characters. Nothing separates the fields, so a change of width shifts whatever
    // follows.
    EXPECT_EQ(HotelFile::FormatRecord(spaghetti()),
        QByteArray("0037"
                   "05032024"
                   "0012"
                   "0000"
                   "0045"
                   "        Spaghetti allo scoglio"
                   "002,50"
                   "0003,70"
                   "0009,25"
                   "\r\n"));

    // A joined table's line; a long description is cut to its first 30 characters,
    // text goes out in Windows-1252.
    HotelRecord joined = spaghetti();
    joined.customer = 3;
    joined.joinedTable = 8;
    joined.article = 1;
    joined.description = QStringLiteral("Caffè corretto con grappa barricata");
    joined.quantity = 1;
    joined.unitPrice = 1.2;
    // The space after \xE8 also ends the hex escape; a letter from a to f there would be read as
    // part of it.
    EXPECT_EQ(HotelFile::FormatRecord(joined),
        QByteArray("0037"
                   "05032024"
                   "0003"
                   "0008"
                   "0001"
                   "Caff\xE8 corretto con grappa barr"
                   "001,00"
                   "0001,20"
                   "0001,20"
                   "\r\n"));
}

TEST_F(HotelFileTest, ValuesRoundToCentsBeforeSplitting)
{
    // `digits` is the least width of the whole part; the sign, comma and two decimals come on top,
    // so -2.5 with 3 gives -002,50.
    const struct {
        double value;
        int digits;
        const char *text;
    } cases[] = {
        {1.996, 3, "002,00"}, // carries into the whole part
        {1.995, 3, "002,00"},
        {1.994, 3, "001,99"},
        {0.125, 4, "0000,13"}, // an exact half goes away from zero
        {9.25, 4, "0009,25"},
        {0, 3, "000,00"},
        {12345.5, 4, "12345,50"}, // a larger whole part widens the field
        {-2.5, 3, "-002,50"}, // a cancelled line
        {-0.5, 3, "-000,50"}, // the sign is kept when the whole part is 0
        {-0.001, 3, "000,00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HotelFile::FormatValue(c.value, c.digits), QByteArray(c.text)) << c.value;
}

TEST_F(HotelFileTest, FileNameFromTheSettings)
{
    const QString folder = dir.path();
    // Defaults: the program folder, extension HOT, both customers 0.
    EXPECT_EQ(HotelFile::FilePath(ini(), 37), folder + "/H37.HOT");
    EXPECT_EQ(HotelFile::Cliente(ini(), 0), 0);
    EXPECT_EQ(HotelFile::Cliente(ini(), 8), 0);

    writeIni("[Generale]\nPathFileHotel=" + folder.toUtf8()
        + "\\Hotel\\\nEstensioneHotel=ALB\nClienteDiretto=12\nClienteAlbergo=3\n");
    EXPECT_EQ(HotelFile::FilePath(ini(), 5), folder + "/Hotel/H5.ALB");
    // 0 gives ClienteDiretto and 8 gives ClienteAlbergo, which matches the sample records: joined
    // table 0 with customer 12, joined table 8 with customer 3.
    EXPECT_EQ(HotelFile::Cliente(ini(), 0), 12);
    EXPECT_EQ(HotelFile::Cliente(ini(), 8), 3);
    writeIni("[Generale]\nPathFileHotel=" + folder.toUtf8() + "\\Hotel\nEstensioneHotel=ALB\n");
    EXPECT_EQ(HotelFile::FilePath(ini(), 5), folder + "/Hotel/H5.ALB");

    EXPECT_EQ(HotelFile::FilePath(QStringLiteral("C:\\Hotel\\\\"), 1, QStringLiteral("HOT")),
        QStringLiteral("C:/Hotel/H1.HOT"));
    EXPECT_EQ(HotelFile::FilePath(QString(), 1, QStringLiteral("HOT")), folder + "/H1.HOT");
}

TEST_F(HotelFileTest, AppendsToTheFileAndLeavesItWholeOnFailure)
{
    const QString path = HotelFile::FilePath(ini(), 37);
    HotelRecord second = spaghetti();
    second.article = 46;
    // The first call creates the file; the second must add its two lines after the one already
    // there.
    HotelFile::AppendRecords(path, {spaghetti()});
    HotelFile::AppendRecords(path, {second, second});
    EXPECT_EQ(TestSupport::readFile(path),
        HotelFile::FormatRecord(spaghetti()) + HotelFile::FormatRecord(second)
            + HotelFile::FormatRecord(second));
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({QStringLiteral("H37.HOT")}));

    // The folder `nessuna` does not exist: the call must throw and create nothing.
    const QString missing = dir.filePath(QStringLiteral("nessuna/H1.HOT"));
    EXPECT_THROW(HotelFile::AppendRecords(missing, {spaghetti()}), std::runtime_error);
    EXPECT_FALSE(QFile::exists(missing));
}
