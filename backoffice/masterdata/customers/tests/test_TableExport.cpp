/*
 * Checks the CSV export from an in-memory table, byte by byte, along with the choice of file
 * extension and the failure on a path that cannot be written.
 */
#include "MemTable.h"
#include "TableExport.h"
#include "TestSupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TableExport, RowsAndColumnsGoToACsvFileSpreadsheetsRead)
{
    MemTable t;
    t.addField(QStringLiteral("ID"), FieldKind::Long);
    t.addField(QStringLiteral("NOME"), FieldKind::Alpha, 30);
    t.addField(QStringLiteral("FIDO"), FieldKind::Money);
    t.addField(QStringLiteral("DATA"), FieldKind::Date);
    t.open();
    t.append();
    t.setValue(QStringLiteral("ID"), 1);
    // Holds both the separator and quotes, so the field must be quoted and its inner quotes
    // doubled.
    t.setValue(QStringLiteral("NOME"), QStringLiteral("Rossi; \"il bar\""));
    t.setValue(QStringLiteral("FIDO"), 1234.5);
    t.setValue(QStringLiteral("DATA"), QDate(2026, 3, 7));
    t.post();
    t.append();
    // Only the ID is set; the null name, amount and date must come out as empty fields.
    t.setValue(QStringLiteral("ID"), 2);
    t.post();
    QTemporaryDir dir;
    const QString file
        = TableExport::WithExtension(dir.filePath(QStringLiteral("Anagrafica clienti")));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".csv")));
    TableExport::WriteCsv(file, t,
        {{QStringLiteral("ID"), QStringLiteral("Codice")},
            {QStringLiteral("NOME"), QStringLiteral("Ragione sociale")},
            {QStringLiteral("FIDO"), QStringLiteral("Fido")},
            {QStringLiteral("DATA"), QStringLiteral("Data")}});
    // The file begins with the UTF-8 byte order mark and ends its lines with CR LF. Amounts have
    // two decimals and a comma, so 1234.5 becomes 1234,50.
    EXPECT_EQ(TestSupport::readFile(file),
        QByteArray("\xEF\xBB\xBF"
                   "Codice;Ragione sociale;Fido;Data\r\n"
                   "1;\"Rossi; \"\"il bar\"\"\";1234,50;07/03/2026\r\n"
                   "2;;;\r\n"));
    EXPECT_EQ(TableExport::WithExtension(QStringLiteral("a.xls")), QStringLiteral("a.xls"));
    EXPECT_ANY_THROW(
        TableExport::WriteCsv(dir.filePath(QStringLiteral("no/such/folder/x.csv")), t, {}));
}
