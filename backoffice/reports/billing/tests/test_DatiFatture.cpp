/*
 * Follows the badge and voucher data from the selection to the printed report and the exported
 * file, against the same sales of May. The selection test compares the prepared rows, the report
 * test looks for lines in the page text, and the export test reads the file back with a small
 * parser of its own, so quoting and line ends are checked apart from the code that writes them.
 */
#include "Database.h"
#include "DatiFattureFixture.h"
#include "TDmRpDatiFatture.h"
#include "TRpDatiFatture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Splits a file of semicolon-separated lines as a spreadsheet reads it (standard quoting).
QList<QStringList> readCsv(const QByteArray &bytes)
{
    // The quoted flag decides what a separator means: inside quotes a semicolon or a line end is
    // plain text, outside it closes the field.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Must be tested before the single quote below: two quotes in a row inside a quoted
            // field stand for one character, and the second is skipped. Taken as a single quote,
            // the first would end the field too early.
            if (c == QLatin1Char('"') && i + 1 < text.size()
                && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(';')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size()
            && text.at(i + 1) == QLatin1Char('\n')) {
            // CR counts as a line end just when LF follows; a lone CR or LF outside quotes falls
            // to the last branch and stays in the field.
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A row is added at its CR LF, so text left over here belongs to a line that never ended and
    // is absent from the result.
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "last line without CR LF";
    return rows;
}

} // namespace

TEST_P(DatiFatture, SelectionByKindCustomerAndPeriod)
{
    TDmRpDatiFatture dm(db.get());
    dm.Prepare(may(), true);
    // Within badge 1001, sale 104 of 10 May comes before sale 101 of 31 May, so the order follows
    // the date and not the sale number. Sale 102, at midnight of 1 June, is out.
    EXPECT_EQ(listed(dm),
        (QStringList {QStringLiteral("5/1001/104/7.00/0"), QStringLiteral("5/1001/101/6.00/3"),
            QStringLiteral("6/1002/103/8.50/0")}));
    EXPECT_EQ(dm.rows().at(0).holder, QStringLiteral("Anna Bianchi"));
    dm.Prepare(may(6), true);
    EXPECT_EQ(listed(dm), QStringList {QStringLiteral("6/1002/103/8.50/0")});
    // The same split sale in the voucher list of 7, with its two cover lines.
    dm.Prepare(may(), false);
    EXPECT_EQ(listed(dm),
        (QStringList {QStringLiteral("7/1001/104/3.00/0"), QStringLiteral("7/1001/101/4.00/3")}));
    // Customer 5 pays by badge in these sales and never by voucher, so the other kind must not
    // pick up its rows.
    dm.Prepare(may(5), false);
    EXPECT_TRUE(dm.rows().isEmpty());
}

TEST_P(DatiFatture, Reports)
{
    TDmRpDatiFatture dm(db.get());
    TRpDatiFatture::Options o;
    o.companyName = QStringLiteral("Trattoria da Mario");
    TRpDatiFattureBadge badge(o);
    ReportDocument doc = badge.Run(dm, may());
    ASSERT_EQ(doc.pageCount(), 1);
    QString all = doc.pageLines(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("Periodo dal : 01/05/2026 al 31/05/2026")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Badge: 1001 Dip.: Anna Bianchi")))
        << all.toStdString();
    // After the time come one meal, the amount paid by badge and receipt 1, which is sale 101 less
    // 100.
    EXPECT_TRUE(all.contains(QStringLiteral("31/05/2026 23:59:00 1 6,00 1"))) << all.toStdString();
    // Badge 1001 adds up 7 + 6 = 13 over two sales, and the customer's total repeats it because it
    // has no other badge.
    EXPECT_TRUE(all.contains(QStringLiteral("2 13,00\nTotali ditta 2 13,00"))) << all.toStdString();
    // The general total adds the 8.50 of badge 1002: 13 + 8.50 = 21.50 over three sales.
    EXPECT_TRUE(all.contains(QStringLiteral("3 21,50"))) << all.toStdString();

    TRpDatiFattureBuoni buoni(o);
    doc = buoni.Run(dm, may());
    ASSERT_EQ(doc.pageCount(), 1);
    all = doc.pageLines(0).join(QLatin1Char('\n'));
    // The voucher line goes on after the receipt with the sale number, 101, and its 3 covers.
    EXPECT_TRUE(all.contains(QStringLiteral("31/05/2026 23:59:00 1 4,00 1 101 3")))
        << all.toStdString();
    // 3 + 4 = 7 over two sales, with 0 + 3 covers; customer 7 is alone in the list, so the general
    // total is the same.
    EXPECT_TRUE(all.contains(QStringLiteral("Totali ditta 2 7,00 3"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Totate generale 2 7,00 3"))) << all.toStdString();

    // A selection without rows gives a document of no pages, not a page with empty totals.
    EXPECT_EQ(buoni.Run(dm, may(5)).pageCount(), 0);
}

TEST_P(DatiFatture, ExportReadsBackAsWritten)
{
    QTemporaryDir dir;
    TDmRpDatiFatture dm(db.get());
    TDatiStampaFattBadgeBuoni p = may();
    // Given without a suffix, so that Export has to add .csv and return the name it really wrote.
    p.fileName = dir.filePath(QStringLiteral("buoni"));
    const QString written = dm.Export(p, false);
    EXPECT_EQ(written, dir.filePath(QStringLiteral("buoni.csv")));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = readCsv(f.readAll());
    // The titles and the two voucher sales of May.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0],
        (QStringList {QStringLiteral("Cod. Cliente"), QStringLiteral("Cliente"),
            QStringLiteral("Data - Ora"), QStringLiteral("Pasti"), QStringLiteral("Importo"),
            QStringLiteral("Nr.Ric"), QStringLiteral("Nr.Operazione"),
            QStringLiteral("Nr.Coperti")}));
    // The name with the separator and quotes stays one field.
    EXPECT_EQ(rows[2],
        (QStringList {QStringLiteral("7"), QStringLiteral("Rossi; \"Figli\" S.r.l."),
            QStringLiteral("31/05/2026 23:59:00"), QStringLiteral("1"), QStringLiteral("4.00"),
            QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("3")}));

    // A name that already has a suffix is kept: the file is opened below under exactly this name.
    p.fileName = dir.filePath(QStringLiteral("badge.txt"));
    dm.Export(p, true);
    QFile b(p.fileName);
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    const QList<QStringList> badgeRows = readCsv(b.readAll());
    ASSERT_EQ(badgeRows.size(), 4);
    EXPECT_EQ(badgeRows[0].size(), 9);
    EXPECT_EQ(badgeRows[1].mid(0, 4),
        (QStringList {QStringLiteral("5"), QStringLiteral("Ditta Cinque"), QStringLiteral("1001"),
            QStringLiteral("Anna Bianchi")}));

    // The folder manca does not exist, so the file cannot be created and Export has to throw.
    p.fileName = dir.filePath(QStringLiteral("manca/buoni.csv"));
    EXPECT_THROW(dm.Export(p, false), std::runtime_error);
}

DESK_DB_INSTANTIATE(DatiFatture);
