#include "CustomerDisplay.h"
#include "Database.h"
#include "DemoSaleDocs.h"
#include "DeskSaleDocuments.h"
#include "GoldenBytes.h"
#include "IniFile.h"
#include "PrintEachOnTimer.h"
#include "PrinterPort.h"
#include "PseudoTerminal.h"
#include "Query.h"
#include "SaleDocumentPrinter.h"
#include "SystemClock.h"
#include "Table.h"
#include "TestSupport.h"
#include "ThrownMessage.h"

#include <QDate>
#include <QDir>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The back office's documents of the demo sales, as their bytes reach the printer:
// golden files per layout and sale, each holding the receipt, the invoice and the bill.
// Run with POS_UPDATE_GOLDEN=1 to write them again after a deliberate layout change.

namespace {

const QStringList documentTypes
    = {QStringLiteral("RI"), QStringLiteral("FA"), QStringLiteral("CP")};

QString goldenPath(const QString &layout, int sale)
{
    return QStringLiteral(DESKSALE_TEST_DATA "/%1_%2.prn").arg(layout).arg(sale);
}

// The back-office INI of a layout: "foglio" single sheets with bills on a printer of
// their own, "continuo" pre-printed continuous forms, "custom" and "larova".
QByteArray layoutIni(const QString &layout)
{
    QByteArray doc
        = "[Stampe documenti vendita]\r\nCodStampante=1\r\nPortaStampante=COM1\r\nMargineAlto=2\r\n"
          "MargineSinistro=2\r\nNumeroRigheTesto=40\r\nNumeroRighePP=6\r\nDistIntesta=24\r\n"
          "DistIntestaPrimo=24\r\nDistIntestaSecondo=38\r\nDistTotale=26\r\n"
          "StampaImportoProcapite=1\r\n";
    QByteArray cp = "[Stampe vendita CP]\r\nPortaStampante=\r\n";
    if (layout == QLatin1String("foglio")) {
        cp = "[Stampe vendita CP]\r\nCodStampante=1\r\nPortaStampante=COM2\r\nMargineAlto=1\r\n"
             "MargineSinistro=0\r\nNumeroRigheTesto=60\r\nStampaPrezziUnitari=0\r\n"
             "StampaRichiestaFiscale=1\r\n";
    } else if (layout == QLatin1String("continuo")) {
        doc += "ModuloContinuo=1\r\n";
    } else if (layout == QLatin1String("custom")) {
        doc += "ModuloContinuo=1\r\nPersonalizzazione=CUSTOM\r\nNumeroRigheTesto=60\r\n";
    } else if (layout == QLatin1String("larova")) {
        doc += "ModuloContinuo=1\r\nPersonalizzazione=LA ROVA\r\nStampaIntesta=0\r\n";
    }
    return doc + cp + "[Vendita]\r\nAliquotaUnica=0\r\n";
}

class DeskSaleDocumentsTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    void load(const QByteArray &iniText, SerialPort &port)
    {
        const QString path = demo.folder() + QStringLiteral("/Cuvodesk.ini");
        TestSupport::writeFile(path, iniText);
        ini = std::make_unique<IniFile>(path);
        docs.LoadDocPrinterSettings(*ini, &port);
        docs.LoadCPPrinterSettings(*ini, nullptr);
    }
    SaleDocumentInput input(int sale, const QString &type)
    {
        SaleDocumentInput in = demo.input(sale, type);
        // The back office reads the sale through its own module.
        docs.module().OpenSaleForPrint(sale);
        in.sale = &docs.module().qryVenditat();
        in.lines = &docs.module().tblVenditad();
        in.booking = nullptr;
        in.gestionePunti = false;
        return in;
    }
    QString printByTicks(int sale, const QString &type, SerialPort &port,
        const desk::DeskDocumentSwitches &switches = {})
    {
        docs.PrintSaleDocument(input(sale, type), switches, port, idle);
        SaleDocumentPrinter &p = docs.printer();
        for (int ticks = 0; p.busy(); ++ticks) {
            if (ticks > 100000)
                return QStringLiteral("the document does not end");
            p.SendNextDocumentLine();
        }
        return p.lastError();
    }
    QStringList documentLines(int sale, const QString &type, const QByteArray &iniText,
        const desk::DeskDocumentSwitches &switches = {})
    {
        PrinterPort port;
        load(iniText, port);
        const QString out = demo.folder() + QStringLiteral("/lines.prn");
        QFile::remove(out);
        port.setSettings({QStringLiteral("file:") + out, 9600, 8, SerialParity::None});
        EXPECT_EQ(printByTicks(sale, type, port, switches), QString());
        return QString::fromLatin1(TestSupport::readFile(out)).split(QStringLiteral("\r\n"));
    }

    DemoSaleDocs demo;
    desk::DeskSaleDocuments docs {demo.db().db()};
    std::unique_ptr<IniFile> ini;
    QTimer idle;
};

[[maybe_unused]] bool hasLine(const QStringList &lines, const QString &start)
{
    for (const QString &l : lines)
        if (l.trimmed().startsWith(start))
            return true;
    return false;
}

} // namespace

TEST_F(DeskSaleDocumentsTest, EveryLayoutOfTheDemoSalesMatchesItsGoldenFile)
{
    idle.setInterval(3600 * 1000);
    for (const QString layout : {"foglio", "continuo", "custom", "larova"}) {
        for (const int sale : {1001, 1002, 1003}) {
            const QString out = demo.folder() + QStringLiteral("/%1_%2.prn").arg(layout).arg(sale);
            PrinterPort port;
            load(layoutIni(layout), port);
            port.setSettings({QStringLiteral("file:") + out, 9600, 8, SerialParity::None});
            for (const QString &type : documentTypes)
                EXPECT_EQ(printByTicks(sale, type, port), QString()) << type.toStdString();
            TestSupport::expectGolden(goldenPath(layout, sale), TestSupport::readFile(out));
        }
    }
}

// On a real serial device (a pseudo-terminal): one line per tick at the model's pacing
// interval, CR LF after every line but the page's last, and the whole receipt as the
// golden file holds it.
TEST_F(DeskSaleDocumentsTest, APseudoTerminalGetsOneLinePerTickAtThePacingInterval)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    demo.db().db().exec(QStringLiteral("update Stampanti set NR_INTERVALLO_TIMER = 3"));
    PrinterPort port;
    load(layoutIni(QStringLiteral("foglio")), port);
    port.setSettings({pty.slavePath(), 9600, 8, SerialParity::None});

    QTimer timer;
    docs.printers().ResetDocPrintTimer(timer);
    EXPECT_EQ(timer.interval(), 3);
    EXPECT_FALSE(timer.isActive());
    // By hand first: nothing goes out before the first tick, then exactly one line.
    QTimer idleTimer;
    idleTimer.setInterval(3600 * 1000);
    SaleDocumentPrinter &printer = docs.printer();
    printer.PrintSaleDocument(input(1002, QStringLiteral("RI")), port, idleTimer);
    EXPECT_TRUE(pty.read(50).isEmpty());
    printer.SendNextDocumentLine();
    EXPECT_EQ(pty.readUntil(4), QByteArray("\x1b@\r\n"));
    while (printer.busy())
        printer.SendNextDocumentLine();
    pty.readUntil(1 << 20, 300);
    pty.clear();

    // On the timer: the three documents of sale 1001.
    EXPECT_EQ(PrintEachOnTimer(printer, pty, documentTypes,
                  [&](const QString &type) {
                      docs.PrintSaleDocument(input(1001, type), {}, port, timer);
                      EXPECT_TRUE(timer.isActive());
                  }),
        3);
    EXPECT_FALSE(port.isOpen());
    const QByteArray golden = TestSupport::readFile(goldenPath(QStringLiteral("foglio"), 1001));
    EXPECT_EQ(pty.readUntil(golden.size()), golden);
}

TEST_F(DeskSaleDocumentsTest, BackOfficeSettingsRules)
{
    PrinterPort port;
    load("[Stampe documenti vendita]\r\nStampaIntesta=0\r\nStampaOraDoc=0\r\n"
         "[Stampe vendita CP]\r\nStampaIntesta=1\r\nStampaPrezziUnitari=0\r\n",
        port);
    const PrinterSettings &cp = docs.printers().cpPrinter();
    EXPECT_EQ(cp.PortaStampante, "COM1");
    EXPECT_FALSE(cp.StampaRichiestaFiscale);
    EXPECT_FALSE(docs.printers().docPrinter().StampaRichiestaFiscale);
    // Column heads, unit prices and time follow the documents printer.
    EXPECT_FALSE(cp.StampaIntesta);
    EXPECT_TRUE(cp.StampaPrezziUnitari);
    EXPECT_FALSE(cp.StampaOraDoc);
}

// What the caller's switches and the sale's payments change in a receipt.
TEST_F(DeskSaleDocumentsTest, SwitchesAndPaymentsOfAReceipt)
{
    const QByteArray iniText = layoutIni(QStringLiteral("foglio"));
    // Sale 1003 paid by the badge of customer 2: affiliated, so the badge is unpaid.
    QStringList lines = documentLines(1003, QStringLiteral("RI"), iniText);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("CORRISPET.NON PAGATO              33,00")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("CORRISPETTIVO PAGATO")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("1003                   Pagina 1 su 1")));

    // Out of the affiliation the badge was paid in advance.
    demo.db().db().exec(QStringLiteral("update Tab_cli set RAPPORTO = 'N' where ID = 2"));
    lines = documentLines(1003, QStringLiteral("RI"), iniText);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("CORRISPET.NON PAGATO               5,29")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("CORRISPETTIVO PAGATO              27,71")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("SALDO 120,00")));

    // A cumulative receipt: badge totals, no operation number; a divided bill's part.
    demo.db().db().exec(
        QStringLiteral("update Venditat set TIPOCONTO = 'DI' where PROGRESSIVO = 1003"));
    desk::DeskDocumentSwitches s;
    s.operationNumber = false;
    s.badgeTotals = true;
    s.parts = 3;
    lines = documentLines(1003, QStringLiteral("RI"), iniText, s);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("TOTALE BADGE                      27,71")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("TOTALE BUONI")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Parte di conto: 1/3")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Pagina 1 su 1")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("1003")));
}

// A badge customer out of the affiliation: its balance still to be invoiced, after the
// last invoice that took in its takings, on the sheet and on the continuous forms; La
// Rova's and the custom form also print the customer's name with the badge and its holder.
TEST_F(DeskSaleDocumentsTest, ABadgeCustomersBalanceOnEachForm)
{
    demo.db().db().exec(QStringLiteral("update Tab_cli set RAPPORTO = 'N', NR_LASTFATTURA = 7, "
                                       "DT_LASTFATTURA = :D where ID = 2"),
        {{QStringLiteral("D"), QDate(2024, 2, 29)}});
    const auto lineOf = [](const QStringList &lines, const QString &start) {
        for (const QString &l : lines)
            if (l.trimmed().startsWith(start))
                return l.trimmed();
        return QString();
    };

    QStringList lines = documentLines(1003, QStringLiteral("RI"), layoutIni("foglio"));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("Corr. gia' risc. rif.fatt.n.7 del 29/02/2024")))
        << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(hasLine(lines, QStringLiteral("SALDO 120,00")));

    for (const char *layout : {"larova", "custom"}) {
        lines = documentLines(1003, QStringLiteral("RI"), layoutIni(QLatin1String(layout)));
        const std::string shown = lines.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Corr. gia' risc.fatt.n.7 29/02/2024")))
            << layout << "\n"
            << shown;
        const QString saldo = lineOf(lines, QStringLiteral("SALDO "));
        EXPECT_TRUE(saldo.endsWith(QStringLiteral(" 120,00"))) << layout << "\n" << shown;
        EXPECT_TRUE(hasLine(lines, QStringLiteral("Officine Ferretti S.r.l."))) << layout << "\n"
                                                                                << shown;
        const QString badge = lineOf(lines, QStringLiteral("1001 "));
        EXPECT_TRUE(badge.endsWith(QStringLiteral("Paolo Ferretti"))) << layout << "\n" << shown;
    }
}

// An invoice with a discount: the VAT summary shares it among the rates and adds up to
// the net.
TEST_F(DeskSaleDocumentsTest, InvoiceVatSummaryAddsUpToTheNet)
{
    const QStringList lines
        = documentLines(1001, QStringLiteral("FA"), layoutIni(QStringLiteral("foglio")));
    double sum = 0;
    int groups = 0;
    for (const QString &l : lines) {
        const QString t = l.trimmed();
        if (t.startsWith(QStringLiteral("IMPONIBILE AL")) || t.startsWith(QStringLiteral("IVA "))
            || t.startsWith(QStringLiteral("ESENZIONE IVA"))) {
            sum += QLocale().toDouble(t.section(QLatin1Char(' '), -1));
            groups += t.startsWith(QStringLiteral("IMPONIBILE AL")) ? 1 : 0;
        }
    }
    EXPECT_EQ(groups, 3);
    EXPECT_NEAR(sum, 74.70, 0.011);
    EXPECT_TRUE(hasLine(lines, QStringLiteral("ESENZIONE IVA")));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("IVA 0%")));
}

TEST_F(DeskSaleDocumentsTest, CountersOfReceiptsAndInvoices)
{
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("RI")), 0);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("RI")), 1);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("RI")), 2);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("SC")), 0);
    docs.SetProgDocumento(QStringLiteral("FA"), 41);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("FA")), 42);
    docs.SetProgDocumento(QStringLiteral("FA"), -1);
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("FA")), 42);
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("RI")), 2);
    const auto message = TestSupport::thrownMessage;
    EXPECT_EQ(message([&] { docs.SetProgDocumento(QStringLiteral("SC"), 0); }),
        "Tipo documento (SC) sconosciuto in UnStampavendita.SetProgDocumento()");
    EXPECT_EQ(message([&] { docs.GetProgDocumento(QStringLiteral("CP")); }),
        "Tipo documento (CP) sconosciuto in UnStampavendita.GetProgDocumento()");
    // One row per counter, whatever was done.
    QSqlQuery q = demo.db().db().exec(QStringLiteral("select count(*) AS QUANTI from Tab_numr"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("QUANTI")).toInt(), 1);
}

TEST_F(DeskSaleDocumentsTest, WithOneNumberingAnInvoiceSkipsTheCustomerInvoicesNumbers)
{
    // Customer invoices went up to 50 and an open provisional run holds 51 to 53.
    Database &db = demo.db().db();
    db.exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
    db.exec(QStringLiteral("DELETE FROM T_numfatture"));
    db.exec(
        QStringLiteral("INSERT INTO T_numfatture (ID, IDPROVVISORIO, ANNO) VALUES (50, 53, 2026)"));
    docs.SetProgDocumento(QStringLiteral("FA"), 41);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("FA")), 54);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("FA")), 55);
    // Receipts are not customer invoices' business.
    docs.SetProgDocumento(QStringLiteral("RI"), 7);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("RI")), 8);
    // Separate numberings: the sale invoices go on from their own counter.
    db.exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'N'"));
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("FA")), 56);
    docs.SetProgDocumento(QStringLiteral("FA"), 20);
    EXPECT_EQ(docs.NextDocumentNumber(QStringLiteral("FA")), 21);
}

TEST_F(DeskSaleDocumentsTest, MarkReceiptPrintedNumbersTheDeferredReceipt)
{
    demo.db().db().exec(QStringLiteral("update Venditat set TIPODOCUMENTO = 'RI', "
                                       "NR_OPNONSTAMPATE = 4, DOCUMENTOSTAMPATO = 'N' "
                                       "where PROGRESSIVO = 1002"));
    docs.SetProgDocumento(QStringLiteral("RI"), 30);
    Table operations(&demo.db().db(), QStringLiteral("Venditat"));
    operations.setFilter(QStringLiteral("NR_OPNONSTAMPATE > 0"));
    operations.open();
    QString status;
    EXPECT_TRUE(docs.MarkReceiptPrinted(1002, 1, operations, &status));
    EXPECT_EQ(status, "Stampa Ricevuta Nr. 31 in corso...");
    QSqlQuery q = demo.db().db().exec(
        QStringLiteral("select DOCUMENTOSTAMPATO, NUMERORICEVUTA, NR_OPNONSTAMPATE, "
                       "DATAEMISSIONEDOC from Venditat where PROGRESSIVO = 1002"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(QStringLiteral("DOCUMENTOSTAMPATO")).toString(), "S");
    EXPECT_EQ(q.value(QStringLiteral("NUMERORICEVUTA")).toInt(), 31);
    EXPECT_EQ(q.value(QStringLiteral("NR_OPNONSTAMPATE")).toInt(), 0);
    EXPECT_EQ(
        q.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime().date(), SystemClock::today());

    EXPECT_FALSE(docs.MarkReceiptPrinted(1999, 1, operations, &status));
    EXPECT_EQ(status, "Stampa Ricevuta Nr. 0 in corso...");
    EXPECT_EQ(docs.GetProgDocumento(QStringLiteral("RI")), 31);
}

// The pole display of the back office, on a pseudo-terminal: the codes and texts go out
// exactly as set.
TEST_F(DeskSaleDocumentsTest, PoleDisplayTexts)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    const QString path = demo.folder() + QStringLiteral("/Cuvodesk.ini");
    TestSupport::writeFile(path,
        QStringLiteral(
            "[Display Cliente]\r\nPortaDisplay=%1\r\nEscClear=012\r\nEscRiga2=027081066\r\n"
            "EscScrollRiga=027081065\r\nRigaBenvenutoFissa=Benvenuti\r\n")
            .arg(pty.slavePath())
            .toUtf8());
    IniFile displayIni(path);
    PrinterPort port;
    CustomerDisplay display;
    ASSERT_TRUE(display.LoadCustomerDisplaySettings(displayIni, &port));

    display.ShowCustomerDisplay(QString(), QStringLiteral("TOTALE 33,00"), &port);
    EXPECT_EQ(pty.readUntil(16), QByteArray("\x0c\x1bQBTOTALE 33,00"));
    EXPECT_FALSE(port.isOpen());
    pty.clear();
    display.ShowCustomerDisplay(
        QStringLiteral("RESTO 1,50"), QStringLiteral("TOTALE 12,00"), &port);
    EXPECT_EQ(pty.readUntil(29), QByteArray("\x0c\x1bQBTOTALE 12,00\x1bQARESTO 1,50"));
    pty.clear();
    display.ShowCustomerDisplayWelcome(&port);
    EXPECT_EQ(pty.readUntil(15), QByteArray("\x0c\x1bQBBenvenuti\r\n"));
    pty.clear();

    // Without welcome texts nothing is sent, not even the clear code.
    TestSupport::writeFile(path,
        QStringLiteral("[Display Cliente]\r\nPortaDisplay=%1\r\nEscClear=012\r\n")
            .arg(pty.slavePath())
            .toUtf8());
    ASSERT_TRUE(display.LoadCustomerDisplaySettings(displayIni, &port));
    display.ShowCustomerDisplayWelcome(&port);
    EXPECT_TRUE(pty.read(100).isEmpty());
}

// Continuous forms: the customer layouts' own headings, page lines and footers.
TEST_F(DeskSaleDocumentsTest, ContinuousFormsHeadingsAndFooters)
{
    const QByteArray base
        = "[Stampe documenti vendita]\r\nCodStampante=1\r\nMargineAlto=0\r\nMargineSinistro=2\r\n"
          "NumeroRigheTesto=22\r\nNumeroRighePP=4\r\nDistQta=3\r\nDistDescri=6\r\n"
          "DistIntestaPrimo=24\r\nDistIntestaSecondo=38\r\nModuloContinuo=1\r\n"
          "StampaIntesta=0\r\n";
    const QByteArray cp = "[Stampe vendita CP]\r\nPortaStampante=\r\n";

    // A pre-printed form: the customer's name with the title, the amounts without labels.
    QStringList lines = documentLines(1001, QStringLiteral("RI"), base + cp);
    ASSERT_GT(lines.size(), 6);
    EXPECT_EQ(lines.at(2), QStringLiteral("  Studio Marchetti       RICEVUTA n.  17"));
    EXPECT_FALSE(hasLine(lines, QStringLiteral("CORRISPETTIVO PAGATO")));
    EXPECT_TRUE(hasLine(lines, QStringLiteral("78,20")));

    // Another customer layout than the known two: no heading, only the page line.
    lines = documentLines(1002, QStringLiteral("RI"), base + "Personalizzazione=ALTRO\r\n" + cp);
    EXPECT_TRUE(lines.at(2).trimmed().startsWith(QStringLiteral("1/1")));

    // "LA ROVA": the date of the page line at DistQta on page 1, at DistDescri later.
    lines = documentLines(1001, QStringLiteral("RI"), base + "Personalizzazione=LA ROVA\r\n" + cp);
    QStringList pageLines;
    for (const QString &l : std::as_const(lines))
        if (l.contains(QStringLiteral("15/03/2024")))
            pageLines << l;
    ASSERT_GE(pageLines.size(), 2);
    EXPECT_EQ(pageLines.at(0).indexOf(QStringLiteral("15/03/2024")), 2 + 3 - 1);
    EXPECT_EQ(pageLines.at(1).indexOf(QStringLiteral("15/03/2024")), 2 + 6 - 1);
    EXPECT_TRUE(pageLines.at(0).contains(QStringLiteral("1001")));
    EXPECT_TRUE(pageLines.at(0).trimmed().endsWith(QStringLiteral("1/2")));

    // "CUSTOM" with change and no customer: "RESTO" opens the footer, NumeroRighePP
    // margin-only lines close it before the venue's last line.
    demo.db().db().exec(QStringLiteral("update Venditat set RESTO = 8 where PROGRESSIVO = 1002"));
    lines = documentLines(1002, QStringLiteral("RI"),
        base + "Personalizzazione=CUSTOM\r\nStampaIntestaCliente=0\r\n" + cp);
    const qsizetype resto
        = lines.indexOf(QStringLiteral("  RESTO                              8,00"));
    qsizetype total = -1;
    for (qsizetype i = 0; i < lines.size() && total < 0; ++i)
        if (lines.at(i).startsWith(QStringLiteral("  TOTALE ")))
            total = i;
    ASSERT_GE(resto, 0);
    ASSERT_GE(total, 0);
    EXPECT_LT(resto, total);
    const qsizetype last = lines.indexOf(QStringLiteral("  Grazie e arrivederci!"));
    ASSERT_GE(last, 4);
    for (qsizetype i = last - 4; i < last; ++i)
        EXPECT_EQ(lines.at(i), QStringLiteral("  ")) << i;
}

// A printer that stops taking bytes half way (a full device): the operator reads which
// printer failed, the event log keeps how and where.
TEST_F(DeskSaleDocumentsTest, AFailedWriteNamesThePrinterAndLogsTheCause)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    PrinterPort port;
    load(layoutIni(QStringLiteral("foglio")), port);
    port.setSettings({QStringLiteral("/dev/full"), 9600, 8, SerialParity::None});
    EXPECT_EQ(printByTicks(1001, QStringLiteral("RI"), port),
        QStringLiteral("Errore di scrittura su: /dev/full"));
    EXPECT_FALSE(port.isOpen());
    QSqlQuery q = demo.db().db().exec(
        QStringLiteral("SELECT DD_MESSAGGIO FROM M_LOG ORDER BY ID DESC LIMIT 1"));
    ASSERT_TRUE(q.next());
    const QString logged = q.value(QStringLiteral("DD_MESSAGGIO")).toString();
    EXPECT_TRUE(logged.contains(QStringLiteral("stampa interrotta a pagina 1")))
        << logged.toStdString();
    EXPECT_TRUE(logged.contains(QStringLiteral("/dev/full"))) << logged.toStdString();
}
