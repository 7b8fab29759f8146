#include "GoldenBytes.h"
#include "ProgramOnDemo.h"
#include "SimulatedCashRegister.h"
#include "SystemClock.h"
#include "TDmRegistraVendita.h"
#include "TDmScontriniSospesi.h"
#include "TDmStampaBuoni.h"
#include "TDmStampaDocumento.h"
#include "TDmTouchTables.h"
#include "TWnScontrino.h"
#include "TWnTouchComanda.h"
#include "TestSupport.h"
#include "TouchDocumentOutput.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// A new order on the demo venue: two Margheritas (7,00) on each of `righe` rows.
void ordina(ProgramOnDemo &p, int righe = 1)
{
    TDmTouchTables &t = p.modules->tables();
    t.SvuotaComanda();
    int course = 0;
    for (int i = 0; i < righe; ++i)
        t.AggiungiElemento({.code = QStringLiteral("50"),
                               .kind = 1,
                               .quantity = 2,
                               .price = 7,
                               .vat = 10,
                               .orderTime = SystemClock::now()},
            course);
}

// An invoice is issued to a customer: the demo's Studio Marchetti.
void intestaFattura(TFieldsVenditat &bill)
{
    if (bill.TIPODOCUMENTO == QLatin1String("FA"))
        bill.CLIENTEINTESTA = 3;
}

// The order of ordina() closed as a sale with its document kind.
int chiudiOrdine(ProgramOnDemo &p, const char *tipo, int righe = 1)
{
    TFieldsVenditat bill;
    InitFieldsVenditat(bill, false);
    bill.TIPODOCUMENTO = QString::fromLatin1(tipo);
    bill.IMPORTO = 14 * righe;
    bill.IMPORTONETTO = 14 * righe;
    bill.IMPCONTANTI = 14 * righe;
    intestaFattura(bill);
    p.modules->registration().ChiusuraOperazioneNorm(true, false, 0, bill, 0, QString());
    return bill.PROGRESSIVO;
}

int chiudi(ProgramOnDemo &p, const char *tipo, int righe = 1)
{
    ordina(p, righe);
    return chiudiOrdine(p, tipo, righe);
}

// The bill printer of the venue writing to a file.
void billPrinterOnFile(SaleTestVenue &v, const QString &file)
{
    v.setBackOffice(QStringLiteral("Stampe vendita CP"), QStringLiteral("PortaStampante"),
        QStringLiteral("file:") + file);
}

} // namespace

// With [Generale] RicevutaInStampante a receipt closed at the till comes out as the page
// receipt of the documents layout: A5 for the standard layout, the customised one for
// "PERS1".
TEST(TouchReceipts, ClosingAReceiptPrintsThePageReceipt)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(
            QStringLiteral("Generale"), QStringLiteral("RicevutaInStampante"), QStringLiteral("1"));
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
    });
    QTemporaryDir out;
    const QString a5 = out.filePath(QStringLiteral("a5.pdf"));
    p.modules->documentOutput().pageDestination = ReportDestination::pdf(a5);
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    const int numero = chiudi(p, "RI");
    ASSERT_GT(numero, 0);
    ASSERT_TRUE(QFile::exists(a5)) << p.messages.join('\n').toStdString();
    const QString testo = TestSupport::pdfToText(a5);
    EXPECT_TRUE(testo.contains(QStringLiteral("Margherita"), Qt::CaseInsensitive))
        << testo.toStdString();
    EXPECT_TRUE(testo.contains(QStringLiteral("14,00"))) << testo.toStdString();

    p.venue.setBackOffice(QStringLiteral("Personalizzazioni"), QStringLiteral("Personalizzazione"),
        QStringLiteral("PERS1"));
    p.venue.ini() = ProgramIni();
    const QString pers1 = out.filePath(QStringLiteral("pers1.pdf"));
    p.modules->documentOutput().pageDestination = ReportDestination::pdf(pers1);
    p.modules->stampaDocumento().StampaDocumento(numero, QStringLiteral("RI"), false, 0, QString());
    ASSERT_TRUE(QFile::exists(pers1));
    EXPECT_TRUE(
        TestSupport::pdfToText(pers1).contains(QStringLiteral("Margherita"), Qt::CaseInsensitive));
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// The A4 invoice of a sale on the page printer.
TEST(TouchReceipts, TheA4InvoiceOfASale)
{
    ProgramOnDemo p;
    QTemporaryDir out;
    const QString a4 = out.filePath(QStringLiteral("a4.pdf"));
    p.modules->documentOutput().pageDestination = ReportDestination::pdf(a4);
    p.modules->registration().StampaDocumento
        = [](int, const QString &, bool, long double, const QString &) {};
    const int numero = chiudi(p, "FA");
    p.modules->documentOutput().PrintA4Invoice(numero);
    ASSERT_TRUE(QFile::exists(a4));
    EXPECT_TRUE(
        TestSupport::pdfToText(a4).contains(QStringLiteral("Margherita"), Qt::CaseInsensitive));
}

// "Cassetto" on the order screen opens the register's drawer: with the receipt command
// file of the demo (driver 0), the drawer command file.
TEST(TouchReceipts, TheCassettoKeyOpensTheDrawer)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(
            QStringLiteral("Generale"), QStringLiteral("BtnAperturaCassetto"), QStringLiteral("2"));
    });
    const QString cartella = p.venue.file(QStringLiteral("scontrini"));
    const QStringList prima = QDir(cartella).entryList(QDir::Files);
    bool visibile = false;
    ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
        visibile = f->BtnCassetto->isVisible();
        ModalDriver::click(f->BtnCassetto);
        ModalDriver::click(f->HemisphereButton1);
    });
    p.modules->ApriComanda(0, 0, 1);
    EXPECT_TRUE(visibile);
    const QStringList dopo = QDir(cartella).entryList(QDir::Files);
    ASSERT_EQ(dopo.size(), prima.size() + 1);
    QString nuovo;
    for (const QString &f : dopo)
        if (!prima.contains(f))
            nuovo = f;
    EXPECT_EQ(TestSupport::readFile(QDir(cartella).filePath(nuovo)), QByteArray("APCAS:\r\n"));
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// The bill printer and the pole display on files: the text document of a closed receipt
// goes out whole, without asking for a new sheet at each page, and its totals reach the
// pole display until the welcome lines come back.
TEST(TouchReceipts, ATextDocumentOnAFileAndTheTotalsOnThePoleDisplay)
{
    QTemporaryDir out;
    const QString conto = out.filePath(QStringLiteral("conto.txt"));
    const QString display = out.filePath(QStringLiteral("display.txt"));
    ProgramOnDemo p([&](SaleTestVenue &v) {
        const auto set = [&v](const char *section, const char *key, const QString &value) {
            v.setBackOffice(QLatin1String(section), QLatin1String(key), value);
        };
        billPrinterOnFile(v, conto);
        set("Stampe vendita CP", "NumeroRighePP", QStringLiteral("2"));
        // A short sheet, whose heading leaves room for one body line a page.
        set("Stampe documenti vendita", "MargineAlto", QStringLiteral("20"));
        set("Stampe documenti vendita", "NumeroRigheTesto", QStringLiteral("32"));
        set("Display Cliente", "PortaDisplay", QStringLiteral("file:") + display);
        set("Display Cliente", "EscClear", QStringLiteral("012"));
        set("Display Cliente", "RigaBenvenutoFissa", QStringLiteral("Benvenuti da Gino"));
        set("Display Cliente", "SecondiVisualizzazioneTotali", QStringLiteral("1"));
        set("Stampa Settori", "UsaStampaSettori", QStringLiteral("0"));
    });
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    p.modules->registration().StampaDocumento
        = [](int, const QString &, bool, long double, const QString &) {};
    ASSERT_TRUE(p.modules->documentOutput().BillPrinterConfigured());
    const int numero = chiudi(p, "SC", 6);
    ASSERT_GT(numero, 0);
    p.modules->stampaDocumento().StampaDocumentoCom(numero, QString(), 0);
    const QByteArray testo = TestSupport::readFile(conto);
    // The rows merged on the second page of two.
    EXPECT_TRUE(testo.contains("Pagina 2 su 2")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("MARGHERITA")) << testo.toStdString();
    EXPECT_TRUE(testo.contains("84,00")) << testo.toStdString();
    EXPECT_TRUE(p.messages.filter(QStringLiteral("Inserire un foglio")).isEmpty())
        << p.messages.join('\n').toStdString();

    const QByteArray totali = TestSupport::readFile(display);
    EXPECT_TRUE(totali.contains("Tot. Euro: 84,00 / \r\n")) << totali.toStdString();
    EXPECT_TRUE(totali.contains("Contanti Euro: 84,00\r\n")) << totali.toStdString();
    EXPECT_FALSE(totali.endsWith("Benvenuti da Gino\r\n"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return TestSupport::readFile(display).endsWith("Benvenuti da Gino\r\n"); }));
}

// The consumption vouchers of the order on the bill printer, one line per tick; a second
// run asked for while the first is going out follows it whole.
TEST(TouchReceipts, VouchersGoOutOnTheBillPrinterOneRunAfterTheOther)
{
    QTemporaryDir out;
    const QString buoni = out.filePath(QStringLiteral("buoni.txt"));
    ProgramOnDemo p([&](SaleTestVenue &v) { billPrinterOnFile(v, buoni); });
    ASSERT_TRUE(p.modules->documentOutput().BillPrinterConfigured());
    ordina(p);
    p.modules->stampaBuoni().StampaBuoni();
    EXPECT_TRUE(p.modules->documentOutput().Printing());
    p.modules->stampaBuoni().StampaBuoni();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return TestSupport::readFile(buoni).count("BUONO CONSUMAZIONE") == 2; }, 20000))
        << TestSupport::readFile(buoni).toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !p.modules->documentOutput().Printing(); }, 20000));
    const QByteArray testo = TestSupport::readFile(buoni);
    // Each run whole: the second voucher starts after the first one's last line.
    const qsizetype primo = testo.indexOf("BUONO CONSUMAZIONE");
    const qsizetype secondo = testo.indexOf("BUONO CONSUMAZIONE", primo + 1);
    EXPECT_EQ(testo.mid(primo, secondo - primo).count("Pizza margherita    n.  2    14,00"), 1)
        << testo.toStdString();
    EXPECT_EQ(testo.mid(secondo).count("Pizza margherita    n.  2    14,00"), 1)
        << testo.toStdString();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// Receipt driver 3: the register opened at start on the cash-register control screen,
// which goes out of sight once the register is enabled and answers its requests.
TEST(TouchReceipts, TheCashRegisterOfDriver3OpensAtStart)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), QStringLiteral("3"));
        v.setSale(QStringLiteral("Scontrino"), QStringLiteral("Tempoattesa"), QStringLiteral("0"));
    });
    p.modules->ApriRegistratoreCassa();
    TWnScontrino *w = p.modules->WnScontrino();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->EtStato()->text(), QStringLiteral("OCX aperto"));
    EXPECT_TRUE(w->EcrCassa().DeviceEnabled());
    auto &ecr = static_cast<SimulatedCashRegister &>(w->EcrCassa());
    EXPECT_EQ(ecr.Request(QStringLiteral("=PPR\\C#10050")),
        QStringLiteral("=PPR\\C# 10050\\DE ")
            + scalar(p.cuvo(), QStringLiteral("SELECT DESCRIZIONE FROM Tab_arti WHERE ID = 50"))
                  .toString());
    // Created once for the run.
    p.modules->ApriRegistratoreCassa();
    EXPECT_EQ(p.modules->WnScontrino(), w);
}

// The newcomer's demo venue: its receipts through the simulated fiscal printer, run
// beside the till as scripts/run does, which adds each one to the venue's roll file.
TEST(TouchReceipts, AReceiptOnTheSimulatedFiscalPrinterReachesItsRoll)
{
    QProcess printer;
    QString roll;
    ProgramOnDemo p([&](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), QStringLiteral("8"));
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
        roll = v.file(QStringLiteral("stampe/scontrini.txt"));
        printer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        printer.start(QStringLiteral(FISCALSIM_EXE),
            {v.file(QStringLiteral("ElaManager")), QStringLiteral("--stampa"), roll});
        ASSERT_TRUE(printer.waitForReadyRead(30000));
        EXPECT_TRUE(printer.readLine().startsWith("fiscalsim: in ascolto"));
    });
    const auto stop = qScopeGuard([&printer] {
        printer.terminate();
        printer.waitForFinished(10000);
    });
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    const int numero = chiudi(p, "SC");
    ASSERT_GT(numero, 0);
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return TestSupport::readFile(roll).contains("TOTALE");
    })) << p.messages.join('\n').toStdString();
    const QByteArray text = TestSupport::readFile(roll);
    EXPECT_TRUE(text.contains("SCONTRINO FISCALE N. 1")) << text.toStdString();
    EXPECT_TRUE(QString::fromUtf8(text).contains(QStringLiteral("margherita"), Qt::CaseInsensitive))
        << text.toStdString();
    EXPECT_TRUE(text.contains("TOTALE EURO                    14,00")) << text.toStdString();
    // Two Margheritas: the quantity line stands above the article's line.
    EXPECT_TRUE(text.contains("\n2 x  7,00\n ")) << text.toStdString();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// The fiscal printer stopped at "Stampa e chiudi" on the demo venue, run as scripts/run
// runs it: the sale is registered not printed and the cashier reads what to check; once
// the printer goes on the till, asking it now and then, prints the receipt once.
TEST(TouchReceipts, AReceiptTheStoppedPrinterDidNotTakeGoesOutOnceWhenItComesBack)
{
    QProcess printer;
    QString roll;
    ProgramOnDemo p([&](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Scontrino"), QStringLiteral("DriverCassa"), QStringLiteral("8"));
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
        roll = v.file(QStringLiteral("stampe/scontrini.txt"));
        printer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        printer.start(QStringLiteral(FISCALSIM_EXE),
            {v.file(QStringLiteral("ElaManager")), QStringLiteral("--stampa"), roll});
        ASSERT_TRUE(printer.waitForReadyRead(30000));
        EXPECT_TRUE(printer.readLine().startsWith("fiscalsim: in ascolto"));
    });
    const auto stop = qScopeGuard([&printer] {
        ::kill(pid_t(printer.processId()), SIGCONT);
        printer.terminate();
        printer.waitForFinished(10000);
    });
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    p.modules->stampaDocumento().SetIntervalloRichiestaMs(200);
    // The order taken while the printer runs (its display shows the lines).
    ordina(p);
    ::kill(pid_t(printer.processId()), SIGSTOP);
    RispostaAvvisi avvisi;
    const int numero = chiudiOrdine(p, "SC");
    ASSERT_GT(numero, 0);
    ASSERT_EQ(avvisi.testi.size(), 1) << avvisi.testi.join('\n').toStdString();
    const QString msg = avvisi.testi.first();
    EXPECT_TRUE(msg.startsWith(
        QStringLiteral("Lo scontrino fiscale della vendita nr. %1 non è stato stampato.")
            .arg(numero)))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Verificare che la stampante fiscale sia accesa")))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("fiscalsim"))) << msg.toStdString();
    const auto stampato = [&] {
        return scalar(p.cuvo(),
            QStringLiteral("SELECT DOCUMENTOSTAMPATO FROM Venditat WHERE PROGRESSIVO = %1 AND "
                           "FRAZIONAMENTO = 1")
                .arg(numero))
            .toString();
    };
    EXPECT_EQ(stampato(), "N");
    EXPECT_FALSE(TestSupport::readFile(roll).contains("TOTALE"));

    ::kill(pid_t(printer.processId()), SIGCONT);
    ASSERT_TRUE(TestSupport::waitFor([&] { return stampato() == QLatin1String("S"); }, 60000));
    EXPECT_TRUE(p.modules->scontriniSospesi().IsEmpty());
    QTest::qWait(500);
    EXPECT_EQ(TestSupport::readFile(roll).count("SCONTRINO FISCALE N."), 1)
        << TestSupport::readFile(roll).toStdString();
    EXPECT_EQ(avvisi.testi.size(), 1) << avvisi.testi.join('\n').toStdString();
}

namespace {

// One row of a document: article, quantity, price.
struct RigaDoc {
    const char *code;
    double quantity;
    double price;
};

// A sale of these rows at a table, by a waiter, closed with its document kind through
// the till's own registration and document printing.
int chiudiAlTavolo(
    ProgramOnDemo &p, const char *tipo, int tavolo, int cameriere, const QList<RigaDoc> &righe)
{
    TDmTouchTables &t = p.modules->tables();
    t.SvuotaComanda();
    int course = 0;
    double totale = 0;
    for (const RigaDoc &r : righe) {
        t.AggiungiElemento({.code = QString::fromLatin1(r.code),
                               .kind = 1,
                               .quantity = r.quantity,
                               .price = r.price,
                               .vat = 10,
                               .orderTime = SystemClock::now()},
            course);
        totale += r.quantity * r.price;
    }
    TFieldsVenditat bill;
    InitFieldsVenditat(bill, false);
    bill.TIPODOCUMENTO = QString::fromLatin1(tipo);
    bill.OPERATORE = cameriere;
    bill.IMPORTO = totale;
    bill.IMPORTONETTO = totale;
    bill.IMPCONTANTI = totale;
    intestaFattura(bill);
    p.modules->registration().ChiusuraOperazioneNorm(true, false, 0, bill, tavolo, QString());
    return bill.PROGRESSIVO;
}

QString golden(const char *name)
{
    return QDir(QStringLiteral(TOUCH_GOLDEN)).filePath(QString::fromLatin1(name));
}

} // namespace

// The documents of the till on the demo venue's document printer (its file port, its own
// layout settings), byte for byte: a short receipt at a table above 9, an invoice, a test
// bill and a receipt long enough for a second page.
TEST(TouchReceipts, DocumentsOnTheDemoPrinterMatchTheirLayouts)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
    });
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    const QString file = p.venue.file(QStringLiteral("stampe/documenti.txt"));
    ASSERT_TRUE(p.modules->documentOutput().DocumentPrinterConfigured());

    QList<RigaDoc> lunga;
    for (int i = 0; i < 60; ++i)
        lunga << RigaDoc {i % 2 ? "70" : "50", 1, 1 + i * 0.25};
    const struct {
        const char *golden;
        const char *tipo;
        int tavolo;
        int cameriere;
        QList<RigaDoc> righe;
    } documenti[] = {
        {"ricevuta_tavolo10.prn", "RI", 10, 1, {{"50", 2, 7}, {"70", 1, 2}, {"1", 2, 2}}},
        {"fattura_veranda23.prn", "FA", 23, 2, {{"50", 1, 7}, {"70", 3, 2.5}}},
        {"conto_tavolo7.prn", "CP", 7, 3, {{"50", 1, 7}, {"70", 1, 2.5}}},
        {"ricevuta_lunga.prn", "RI", 4, 1, lunga},
    };
    for (const auto &d : documenti) {
        SCOPED_TRACE(d.golden);
        // The port stays open between documents: each one is what it adds to the file.
        const qsizetype before = TestSupport::readFile(file).size();
        // The close prints the document, as the bill screen's does.
        const int numero = chiudiAlTavolo(p, d.tipo, d.tavolo, d.cameriere, d.righe);
        ASSERT_GT(numero, 0);
        EXPECT_TRUE(TestSupport::waitFor([&] { return !p.modules->documentOutput().Printing(); }));
        TestSupport::expectGolden(
            golden(d.golden), TestSupport::maskDates(TestSupport::readFile(file).mid(before)));
    }
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}

// A test-bill printer given to the demo venue, as the printer wizard writes it (its port;
// the paper the demo's section has): the test bill of a table of four lines is one page.
TEST(TouchReceipts, ATestBillOfFourLinesOnTheDemosTestBillPrinterIsOnePage)
{
    QTemporaryDir out;
    const QString conti = out.filePath(QStringLiteral("conti.txt"));
    ProgramOnDemo p([&](SaleTestVenue &v) {
        billPrinterOnFile(v, conti);
        v.setBackOffice(QStringLiteral("Stampa Settori"), QStringLiteral("UsaStampaSettori"),
            QStringLiteral("0"));
    });
    p.modules->stampaDocumento().PausaDopoDocumentoMs = 0;
    ASSERT_TRUE(p.modules->documentOutput().BillPrinterConfigured());
    const int numero
        = chiudiAlTavolo(p, "CP", 5, 1, {{"50", 2, 7}, {"70", 1, 2.5}, {"1", 1, 2}, {"71", 3, 3}});
    ASSERT_GT(numero, 0);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !p.modules->documentOutput().Printing(); }));
    const QByteArray printed = TestSupport::readFile(conti);
    EXPECT_TRUE(printed.contains("Pagina 1 su 1")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("Pagina 2")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("TOTALE")) << printed.toStdString();
    EXPECT_TRUE(p.messages.isEmpty()) << p.messages.join('\n').toStdString();
}
