#include "Database.h"
#include "InvoicingFixture.h"
#include "TDmRpDatiFatture.h"
#include "TRpDatiFatture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Splits a file of semicolon-separated lines as a spreadsheet reads it (standard quoting).
QList<QStringList> readCsv(const QByteArray &bytes)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    const QString text = QString::fromUtf8(bytes);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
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
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(field.isEmpty() && row.isEmpty()) << "last line without CR LF";
    return rows;
}

} // namespace

class DatiFatture : public InvoicingTest {
protected:
    void SetUp() override
    {
        InvoicingTest::SetUp();
        if (IsSkipped())
            return;
        db->exec(QStringLiteral("UPDATE Tab_cli SET RAGIONESOCIALE = DESCRIZIONE"));
        db->exec(QStringLiteral(
            "UPDATE Tab_cli SET RAGIONESOCIALE = 'Rossi; \"Figli\" S.r.l.' WHERE ID = 7"));
        db->exec(QStringLiteral("UPDATE Cliente SET CODICECOPERTO = 900 WHERE ID = 1"));
        db->exec(QStringLiteral("INSERT INTO Badge (BADGE, CLIENTE, NOME) VALUES (1001, 5, "
                                "'Anna Bianchi'), (1002, 6, 'Luca Neri')"));
        // Sale 101 is paid half by a badge of 5 and half by vouchers of 7, the last minute
        // of May; sale 102 the first minute of June.
        sale(101, QDateTime(QDate(2026, 5, 31), QTime(23, 59)), 5, 1001, 6, 7, 4);
        sale(102, QDateTime(QDate(2026, 6, 1), QTime(0, 0)), 5, 1001, 9, 0, 0);
        sale(103, QDateTime(QDate(2026, 5, 1), QTime(12, 0)), 6, 1002, 8.5, 0, 0);
        sale(104, QDateTime(QDate(2026, 5, 10), QTime(13, 0)), 5, 1001, 7, 7, 3);
        line(101, 1, 900, 2);
        line(101, 2, 900, 1);
        line(101, 3, 55, 5);
        line(102, 1, 900, 4);
    }

    void sale(int prog, const QDateTime &at, int badgeCustomer, int badge, double badgeAmount,
        int voucherCustomer, double voucherAmount)
    {
        db->exec(QStringLiteral(
                     "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, DATAINSERIMENTO, "
                     "NUMERORICEVUTA, CLIENTEBADGE, NUMEROBADGE, IMPBADGE, CLIENTEBUONO, IMPBUONO) "
                     "VALUES (:P, 1, :AT, :RIC, :CB, :B, :IB, :CV, :IV)"),
            {{QStringLiteral("P"), prog}, {QStringLiteral("AT"), at},
                {QStringLiteral("RIC"), prog - 100}, {QStringLiteral("CB"), badgeCustomer},
                {QStringLiteral("B"), badge}, {QStringLiteral("IB"), badgeAmount},
                {QStringLiteral("CV"), voucherCustomer ? QVariant(voucherCustomer) : QVariant()},
                {QStringLiteral("IV"), voucherAmount}});
    }
    void line(int prog, int riga, int article, double qty)
    {
        db->exec(QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                                "ARTICOLO, QTAORDINATA) VALUES (:P, 1, :R, :A, :Q)"),
            {{QStringLiteral("P"), prog}, {QStringLiteral("R"), riga},
                {QStringLiteral("A"), article}, {QStringLiteral("Q"), qty}});
    }

    static TDatiStampaFattBadgeBuoni may(int customer = 0)
    {
        return {QDate(2026, 5, 1), QDate(2026, 5, 31), customer, {}};
    }
    QStringList listed(TDmRpDatiFatture &dm)
    {
        QStringList out;
        for (const DatiFattureRow &r : dm.rows())
            out << QStringLiteral("%1/%2/%3/%4/%5")
                       .arg(r.customer)
                       .arg(r.badge)
                       .arg(r.progressivo)
                       .arg(r.amount, 0, 'f', 2)
                       .arg(r.covers);
        return out;
    }
};

TEST_P(DatiFatture, SelectionByKindCustomerAndPeriod)
{
    TDmRpDatiFatture dm(db.get());
    ASSERT_TRUE(dm.Prepare(may(), true));
    EXPECT_EQ(listed(dm),
        (QStringList {QStringLiteral("5/1001/104/7.00/0"), QStringLiteral("5/1001/101/6.00/3"),
            QStringLiteral("6/1002/103/8.50/0")}));
    EXPECT_EQ(dm.rows().at(0).holder, QStringLiteral("Anna Bianchi"));
    ASSERT_TRUE(dm.Prepare(may(6), true));
    EXPECT_EQ(listed(dm), QStringList {QStringLiteral("6/1002/103/8.50/0")});
    // The same split sale in the voucher list of 7, with its two cover lines.
    ASSERT_TRUE(dm.Prepare(may(), false));
    EXPECT_EQ(listed(dm),
        (QStringList {QStringLiteral("7/1001/104/3.00/0"), QStringLiteral("7/1001/101/4.00/3")}));
    ASSERT_TRUE(dm.Prepare(may(5), false));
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
    EXPECT_TRUE(all.contains(QStringLiteral("31/05/2026 23:59:00 1 6,00 1"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("2 13,00\nTotali ditta 2 13,00"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("3 21,50"))) << all.toStdString();

    TRpDatiFattureBuoni buoni(o);
    doc = buoni.Run(dm, may());
    ASSERT_EQ(doc.pageCount(), 1);
    all = doc.pageLines(0).join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("31/05/2026 23:59:00 1 4,00 1 101 3")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Totali ditta 2 7,00 3"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("Totate generale 2 7,00 3"))) << all.toStdString();

    EXPECT_EQ(buoni.Run(dm, may(5)).pageCount(), 0);
}

TEST_P(DatiFatture, ExportReadsBackAsWritten)
{
    QTemporaryDir dir;
    TDmRpDatiFatture dm(db.get());
    TDatiStampaFattBadgeBuoni p = may();
    p.fileName = dir.filePath(QStringLiteral("buoni"));
    const QString written = dm.Export(p, false);
    EXPECT_EQ(written, dir.filePath(QStringLiteral("buoni.csv")));
    QFile f(written);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = readCsv(f.readAll());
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

    p.fileName = dir.filePath(QStringLiteral("manca/buoni.csv"));
    EXPECT_THROW(dm.Export(p, false), std::runtime_error);
}

DESK_DB_INSTANTIATE(DatiFatture);
