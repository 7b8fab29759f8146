#include "SpreadsheetWriter.h"
#include "ZipArchive.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

// The workbook is read back as an office suite opens it: a ZIP of XML parts.

TEST(SpreadsheetWriter, AWorkbookOfOneSheetWithTypedCells)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("aliquote.xlsx"));
    // An older file of that name is replaced.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio");
    old.close();
    SpreadsheetWriter::writeXlsx(file, QStringLiteral("Aliquote IVA"),
        {QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"), QStringLiteral("IVA"),
            QStringLiteral("DAL")},
        {{10, QStringLiteral("IVA 10% ristorazione"), 10.0, QDate(2024, 1, 1)},
            {22, QStringLiteral("Caffè & <bar>"), 22.5, QVariant()}});

    const QStringList parts = ZipArchive::entryNames(file);
    EXPECT_TRUE(parts.contains(QStringLiteral("[Content_Types].xml")));
    const QString workbook
        = QString::fromUtf8(ZipArchive::readEntry(file, QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(workbook.contains(QStringLiteral("name=\"Aliquote IVA\"")))
        << workbook.toStdString();
    const QString sheet = QString::fromUtf8(
        ZipArchive::readEntry(file, QStringLiteral("xl/worksheets/sheet1.xml")));
    // The header and the text as text, escaped; the numbers as numbers.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>DESCRIZIONE</t>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Caffè &amp; &lt;bar&gt;</t>")))
        << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<c r=\"C3\" s=\"0\"><v>22.5</v></c>"))
        || sheet.contains(QStringLiteral("<c r=\"C3\"><v>22.5</v></c>")))
        << sheet.toStdString();
    // The date is the day's serial number with a date style; the null leaves no cell.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>45292</v>"))) << sheet.toStdString();
    EXPECT_FALSE(sheet.contains(QStringLiteral("r=\"D3\""))) << sheet.toStdString();
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
        QStringList {QStringLiteral("aliquote.xlsx")});
}

TEST(SpreadsheetWriter, SheetNamesAndFailures)
{
    EXPECT_EQ(SpreadsheetWriter::sheetName(QStringLiteral("Tabelle [varie]: 1/2")),
        QStringLiteral("Tabelle  varie   1 2"));
    EXPECT_EQ(SpreadsheetWriter::sheetName(QString(40, QLatin1Char('a'))).size(), 31);
    EXPECT_EQ(SpreadsheetWriter::sheetName(QStringLiteral("'")), QStringLiteral("Foglio1"));
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("manca/elenco.xlsx"));
    try {
        SpreadsheetWriter::writeXlsx(
            missing, QStringLiteral("Clienti"), {QStringLiteral("ID")}, {});
        ADD_FAILURE() << "written into a missing folder";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("elenco.xlsx")))
            << e.what();
    }
    EXPECT_FALSE(QFile::exists(missing));
}
