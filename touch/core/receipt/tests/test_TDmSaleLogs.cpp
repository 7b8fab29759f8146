/*
 * Checks the two kinds of record a sale leaves for other programs: bill log lines, written to a
 * file for each bill, and hotel records in fixed columns. The static builders are compared with
 * literal strings first; then the export methods run on sales inserted in the test databases and
 * their files are read back. Adesso fixes the clock, so the file names and dates are known. logs
 * sees settings changed after it was built, which lets a test switch a path between two calls.
 */
#include "ItalianLocale.h"
#include "OrderTestDb.h"
#include "ReceiptTestSupport.h"
#include "TDmSaleLogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SaleLogsTest : public ItalianLocale {
protected:
    void SetUp() override
    {
        ItalianLocale::SetUp();
        logs.Adesso = [] { return QDateTime(QDate(2026, 3, 5), QTime(20, 15, 7)); };
    }
    // A file that cannot be opened gives a marker text, so a missing file is not mistaken for an
    // empty one.
    static QByteArray leggi(const QString &nome)
    {
        QFile f(nome);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<manca>");
    }

    OrderTestDb db;
    QTemporaryDir out;
    FixedReceiptSettings settings;
    // logs is built from db and settings, so it must stay declared after them.
    TDmSaleLogs logs {db.cuvo(), db.prova(), settings};
};

} // namespace

TEST_F(SaleLogsTest, BillLogLines)
{
    // By columns: 03, the date, SF for SC in four places, the article on ten digits, then quantity
    // and price as 00000002,00 and 00000003,50.
    EXPECT_EQ(TDmSaleLogs::RigaLogConto(3, QDate(2026, 3, 5), QStringLiteral("SC"), 15, 2, 3.5),
        QStringLiteral("0320260305SF  000000001500000002,0000000003,50"));
    // The kind XX leaves its four places blank. 0.29 * 100 is just under 29 in a double, so
    // cutting instead of rounding would write 0,28.
    EXPECT_EQ(TDmSaleLogs::RigaLogConto(12, QDate(2026, 3, 5), QStringLiteral("XX"), 1, 1, 0.29),
        QStringLiteral("1220260305    000000000100000001,0000000000,29"));
}

TEST_F(SaleLogsTest, BillLogsOfOneSecondKeepTheirOwnFiles)
{
    settings.logConti = out.filePath("log");
    db.insert(db.cuvo(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 12}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 15},
            {"DESCRIZIONE", "Pizza"}, {"PREZZOUNITARIO", 3.5}, {"QTAORDINATA", 2}});
    logs.ScriviLogConto(12, QStringLiteral("RI"));
    // The clock stands still, so this call finds the name ending in 201507 taken and moves on to
    // the next second, 201508.
    logs.ScriviLogConto(12, QStringLiteral("RI"));
    EXPECT_EQ(QDir(settings.logConti).entryList(QDir::Files),
        (QStringList {"0320260305201507", "0320260305201508"}));
    EXPECT_EQ(leggi(settings.logConti + "/0320260305201507"),
        QByteArray("0320260305RF  000000001500000002,0000000003,50\r\n"));
    // An empty folder setting turns the log off.
    settings.logConti.clear();
    logs.ScriviLogConto(12, QStringLiteral("RI"));
    EXPECT_EQ(QDir(out.filePath("log")).entryList(QDir::Files).size(), 2);
}

TEST_F(SaleLogsTest, HotelRecordsRoundCents)
{
    // 1.5 x 4.00 with a variant of 0.50.
    EXPECT_EQ(
        TDmSaleLogs::RecordHotel(7, QDate(2026, 3, 5), 2, 4, 1, QStringLiteral("Pizza"), 1.5, 4.5),
        QByteArray("000705032026000200040001                         Pizza001,500004,500006,75"));
    EXPECT_TRUE(
        TDmSaleLogs::RecordHotel(7, QDate(2026, 3, 5), 2, 4, 1, QStringLiteral("Acqua"), 1, 0.29)
            .endsWith("001,000000,290000,29"));
    // Price and total are both rounded to 2,00; cutting would give 1,99.
    EXPECT_TRUE(
        TDmSaleLogs::RecordHotel(7, QDate(2026, 3, 5), 2, 4, 1, QStringLiteral("Vino"), 1, 1.999)
            .endsWith("001,000002,000002,00"));
}

// The hotel program reads the record by columns: an accented description is one byte a
// letter in Windows-1252, as the handheld server writes the same record, and the columns
// after it do not move.
TEST_F(SaleLogsTest, HotelRecordsOfAccentedDescriptionsKeepTheirColumns)
{
    struct Caso {
        const char *descrizione; // UTF-8
        QByteArray campo; // the 30 bytes of the description
    };
    // The euro sign is \x80 in Windows-1252 and absent from Latin-1, so its row tells the two
    // encodings apart.
    const Caso casi[] = {
        {"Caffè", QByteArray(25, ' ') + "Caff\xe8"},
        {"Menù del giorno", QByteArray(15, ' ') + "Men\xf9 del giorno"},
        {"Perché sì: €", QByteArray(18, ' ') + "Perch\xe9 s\xec: \x80"},
        // Cut at 30 letters, not at 30 bytes of UTF-8.
        {"Tagliata di manzo è più buona così", "Tagliata di manzo \xe8 pi\xf9 buona "},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.descrizione);
        const QByteArray r = TDmSaleLogs::RecordHotel(
            7, QDate(2026, 3, 5), 2, 4, 1, QString::fromUtf8(c.descrizione), 1, 1.2);
        // 24 digits before the description, 30 bytes for it and 20 for quantity, price and total
        // make 74.
        EXPECT_EQ(r, QByteArray("000705032026000200040001") + c.campo + "001,000001,200001,20");
        EXPECT_EQ(r.size(), 74);
    }
}

TEST_F(SaleLogsTest, HotelExportOfATestBill)
{
    settings.pathHotel = out.filePath("hotel");
    settings.clienteAlbergo = 2;
    db.insert(db.prova(), QStringLiteral("Venditat"),
        {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 1}, {"NTAVOLO", 4}});
    db.insert(db.prova(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ARTICOLO", 1},
            {"DESCRIZIONE", "Pizza"}, {"PREZZOUNITARIO", 4.0}, {"QTAORDINATA", 1.5}});
    // The unit price of 4.00 plus the variant's 0.50 is 4.50; times 1.5 it gives the 6,75 of the
    // record.
    db.insert(db.prova(), QStringLiteral("M_Varianti"),
        {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 1}, {"RIGA", 1}, {"ID_VARIANTE", 10},
            {"PREZZO", 0.5}});
    db.insert(db.prova(), QStringLiteral("Venditad"),
        {{"PROGRESSIVO", 7}, {"FRAZIONAMENTO", 1}, {"RIGA", 2}, {"ARTICOLO", 2},
            {"DESCRIZIONE", QStringLiteral("Caffè")}, {"PREZZOUNITARIO", 1.2},
            {"QTAORDINATA", 1.0}});
    logs.EsportaProvaHotel(7);
    // The second export adds to H7.txt instead of replacing it, so the records are there twice.
    logs.EsportaProvaHotel(7);
    logs.EsportaProvaHotel(8); // not a test bill: nothing
    // Every record 76 bytes with its line end, the accented one too.
    const QByteArray riga = QByteArray("000705032026000200040001                         "
                                       "Pizza001,500004,500006,75\r\n")
        + QByteArray("000705032026000200040002                         Caff\xe8"
                     "001,000001,200001,20\r\n");
    EXPECT_EQ(leggi(out.filePath("hotel/H7.txt")), riga + riga);
    EXPECT_FALSE(QFile::exists(out.filePath("hotel/H8.txt")));

    // A plain file stands where a folder is needed, so blocco/sub cannot be created.
    QFile blocco(out.filePath("blocco"));
    ASSERT_TRUE(blocco.open(QIODevice::WriteOnly));
    blocco.close();
    settings.pathHotel = out.filePath("blocco/sub");
    try {
        logs.EsportaProvaHotel(7);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()),
            ("Impossibile creare " + out.filePath("blocco/sub/")).toStdString());
    }
}
