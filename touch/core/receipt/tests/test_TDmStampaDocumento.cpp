#include "ClickProbe.h"
#include "ElamiXml.h"
#include "ItalianLocale.h"
#include "OperationError.h"
#include "OrderTestDb.h"
#include "ReceiptTestSupport.h"
#include "ScontrinoXml.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmScontriniSospesi.h"
#include "TDmScontrino.h"
#include "TDmScontrinoFile.h"
#include "TDmStampaDocumento.h"
#include "TScontrino.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

struct FakeOutput : SaleDocumentOutput {
    bool documentPrinter = true, billPrinter = true, printing = false;
    QStringList calls;
    bool DocumentPrinterConfigured() const override { return documentPrinter; }
    bool BillPrinterConfigured() const override { return billPrinter; }
    void PrintSerialDocument(int numero, bool bill, const QString &, double) override
    {
        calls << QStringLiteral("serial %1 %2").arg(numero).arg(bill ? "CP" : "DOC");
    }
    void PrintPageReceipt(const QString &layout, int numero, const QString &) override
    {
        calls << QStringLiteral("page %1 %2").arg(layout).arg(numero);
    }
    void PrintA4Invoice(int numero) override { calls << QStringLiteral("A4 %1").arg(numero); }
    void OpenDrawerDocPrinter() override { calls << QStringLiteral("drawer 1"); }
    bool Printing() const override { return printing; }
    void ShowTotals(const QString &a, const QString &b) override
    {
        calls << QStringLiteral("display ") + a + b;
    }
};

// The fiscal receipt window over the simulated printer: keeps the job text.
struct FakeWindow : FiscalReceiptWindow {
    QStringList jobs;
    QStringList comandi;
    bool guasto = false;
    void StampaScontrinoElami(TScontrino &sc) override
    {
        if (guasto)
            throw OperationError(QStringLiteral("stampante fiscale non risponde"));
        jobs << ElamiXml::GetXmlScontrino(sc, false, 0).replace(QChar(13), QLatin1Char('\n'));
    }
    int InviaComandoDiretto(int comando, const QString &parametro) override
    {
        if (guasto)
            throw OperationError(QStringLiteral("stampante fiscale non risponde"));
        comandi << QString::number(comando) + QLatin1Char(':') + parametro;
        return 0;
    }
    int CaratteriPerRiga() const override { return 32; }

    // The job files of the receipts followed until the printer confirms them.
    QTemporaryDir cartella;
    QStringList inviati;
    QSet<QString> inCorso;
    int domande = 0;
    QString CartellaJob() const override { return cartella.path() + QLatin1Char('/'); }
    void ScriviJob(TScontrino &sc, const QString &nome) override
    {
        QFile f(nome);
        if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly))
            throw OperationError(QStringLiteral("file esistente ") + nome);
        f.write(ElamiXml::GetXmlScontrino(sc, false, 0).toLatin1());
    }
    void InviaJob(const QString &nome) override
    {
        if (guasto)
            throw OperationError(QStringLiteral("stampante fiscale non risponde"));
        inviati << nome;
        inCorso.insert(nome);
    }
    bool JobInCorso(const QString &nome) const override { return inCorso.contains(nome); }
    void ChiediRisposta() override { ++domande; }
    // The printer's end of the job of a file.
    void termina(const QString &nome, int codice)
    {
        inCorso.remove(nome);
        if (OnJobTerminato)
            OnJobTerminato(nome, codice);
    }
};

class StampaDocumentoTest : public ReceiptModuleTest {
protected:
    void SetUp() override
    {
        ReceiptModuleTest::SetUp();
        settings.pathFile = out.path();
        // Sale 12, a fiscal receipt: 3 x 2.00 "Pizza" (article 1, department 5), paid 10.00.
        vendita(12, "SC");
        makeModule().Adesso = [] { return QDateTime(QDate(2026, 3, 5), QTime(20, 15, 7)); };
        doc = std::make_unique<TDmStampaDocumento>(*module, output);
        doc->PausaDopoDocumentoMs = 0;
        doc->ShowMessage
            = [this](TouchMessageKind k, const QString &t) { return ui.ShowMessage(k, t); };
    }
    void TearDown() override
    {
        doc.reset();
        ReceiptModuleTest::TearDown();
    }
    void vendita(int numero, const char *tipo) { insertPizzaSale(db, numero, tipo, 3, 2, 10); }
    // The document printed through the fiscal layer: the one job it got (empty when it got
    // none or more than one).
    std::string unicoLavoroFiscale(int numero, const char *tipo)
    {
        doc->SetFiscalWindow(&window);
        doc->StampaDocumento(numero, QString::fromLatin1(tipo), false, 0, QStringLiteral("NO"));
        EXPECT_EQ(window.jobs.size(), 1);
        return window.jobs.size() == 1 ? window.jobs[0].toStdString() : std::string();
    }

    QTemporaryDir out;
    FakeOutput output;
    FakeWindow window;
    std::unique_ptr<TDmStampaDocumento> doc;
};

} // namespace

TEST_F(StampaDocumentoTest, FiscalReceiptThroughTheFiscalLayer)
{
    settings.driver = 8;
    EXPECT_EQ(unicoLavoroFiscale(12, "SC"),
        "<ECR><CMD><FISCALOPEN/></CMD>\n<CMD><PRINT><MESSAGE/></PRINT></CMD>\n"
        "<CMD><SALE><AMOUNT>6,00</AMOUNT><DESCRIPTION>' Pizza'</DESCRIPTION><VATVALUE/>"
        "<LINEOPT>'3 x  2,00'</LINEOPT></SALE></CMD>\n"
        "<CMD><PAYMENT><AMOUNT>10,00</AMOUNT><DESCRIPTION>'CONTANTI'</DESCRIPTION></PAYMENT></CMD>"
        "<CMD><FISCALCLOSE/></CMD><CMD><OPENDRAWER><DRAWER>1</DRAWER></OPENDRAWER></CMD></ECR>");
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(doc->StampaScontrinoInCorso());
}

TEST_F(StampaDocumentoTest, FiscalReceiptBuiltButNotPrintedIsReported)
{
    settings.driver = 8;
    doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(
        ui.messages[0].startsWith(QStringLiteral("0:ATTENZIONE!!! Scontrino non stampato")));
}

TEST_F(StampaDocumentoTest, FiscalLayerFailureClearsTheFlagAndReachesTheCaller)
{
    settings.driver = 8;
    window.guasto = true;
    doc->SetFiscalWindow(&window);
    EXPECT_THROW(doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO")),
        std::runtime_error);
    EXPECT_FALSE(doc->StampaScontrinoInCorso());
}

TEST_F(StampaDocumentoTest, OtherDriversWriteTheCommandFileAndOpenTheDrawer)
{
    settings.driver = 5;
    settings.btnCassetto = 1;
    doc->StampaDocumento(12, QStringLiteral("SC"), false, 0, QStringLiteral("NO"));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList {"20260305201507.1"});
    EXPECT_EQ(output.calls.last(), QStringLiteral("drawer 1"));
}

TEST_F(StampaDocumentoTest, TestBillOnTheRegisterAsText)
{
    vendita(13, "CP");
    settings.cpInCrf = true;
    const std::string job = unicoLavoroFiscale(13, "CP");
    // 3 x 2.00 on a 32-character line: the quantity line, then the description with 6,00 at
    // column 32.
    EXPECT_EQ(job,
        "<ECR><CMD><NOFISCALOPEN/></CMD>\n<CMD><PRINT><MESSAGE>'3 x  "
        "2,00'</MESSAGE></PRINT></CMD>\n"
        "<CMD><PRINT><MESSAGE>' Pizza                      6,00'</MESSAGE></PRINT></CMD>\n"
        "<CMD><PRINT><MESSAGE>'TOTALE EURO                 "
        "6,00'</MESSAGE><ATTRIBUTE>8</ATTRIBUTE></PRINT></CMD>"
        "<CMD><NOFISCALCLOSE/></CMD></ECR>");
}

TEST_F(StampaDocumentoTest, DocumentsByKindAndPrinter)
{
    vendita(13, "CP");
    vendita(14, "RI");
    vendita(15, "FA");
    doc->StampaDocumento(13, QStringLiteral("CP"), false, 0, QStringLiteral("NO"));
    doc->StampaDocumento(14, QStringLiteral("RI"), false, 0, QStringLiteral("NO"));
    settings.fatturaA4 = true;
    ui.messages.clear();
    doc->StampaDocumento(15, QStringLiteral("FA"), false, 0, QStringLiteral("NO"));
    EXPECT_EQ(ui.messages, QStringList {"3:Si vuole stampare la fattura in formato A4?"});
    QStringList stampe;
    for (const QString &c : output.calls)
        if (!c.startsWith(QStringLiteral("display")))
            stampe << c;
    EXPECT_EQ(stampe, (QStringList {"serial 13 CP", "serial 14 DOC", "A4 15"}));
    EXPECT_EQ(output.calls.first(),
        QStringLiteral("display Tot. Euro: 6,00 / \r\nContanti Euro: 10,00\r\n"));

    output.documentPrinter = false;
    ui.messages.clear();
    doc->StampaDocumento(14, QStringLiteral("RI"), false, 0, QStringLiteral("NO"));
    EXPECT_EQ(ui.messages, QStringList {"1:ATTENZIONE!!!\n\rCOM Stampante RIC/FATT errata"});
}

TEST_F(StampaDocumentoTest, PagePrinterLayoutWithoutReceiptIsReported)
{
    vendita(14, "RI");
    settings.ricevutaInStampante = true;
    doc->StampaDocumento(14, QStringLiteral("RI"), false, 0, QStringLiteral("NO"));
    EXPECT_EQ(output.calls.last(), QStringLiteral("page A5 14"));
    settings.personalizzazione = QStringLiteral("LA ROVA");
    output.calls.clear();
    doc->StampaDocumento(14, QStringLiteral("RI"), false, 0, QStringLiteral("NO"));
    EXPECT_EQ(output.calls.size(), 1); // the display only
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("Documento non stampato")));
}

TEST_F(StampaDocumentoTest, Drawer)
{
    doc->ApriCassetto(1);
    output.printing = true;
    doc->ApriCassetto(1);
    EXPECT_EQ(output.calls, QStringList {"drawer 1"});

    settings.driver = 8;
    doc->SetFiscalWindow(&window);
    doc->ApriCassetto(2);
    EXPECT_EQ(window.comandi, QStringList {"0:"});
    window.guasto = true;
    try {
        doc->ApriCassetto(2);
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(),
            "Errore invio comando di apertura cassetto. \rDettaglio: stampante fiscale non "
            "risponde");
    }
}

// The pause after a document keeps the printer's pace and the screen painted; a
// touch made meanwhile does nothing until the print is over.
TEST_F(StampaDocumentoTest, ATouchDuringThePauseAfterADocumentComesAfterIt)
{
    vendita(14, "RI");
    doc->PausaDopoDocumentoMs = 150;
    ClickProbe probe(10);
    QElapsedTimer clock;
    clock.start();
    doc->StampaDocumento(14, QStringLiteral("RI"), false, 0, QStringLiteral("NO"));
    EXPECT_GE(clock.elapsed(), 145);
    EXPECT_TRUE(output.calls.contains(QStringLiteral("serial 14 DOC")));
    EXPECT_TRUE(probe.fired());
    EXPECT_EQ(probe.clicks(), 0);
    probe.deliver();
    EXPECT_EQ(probe.clicks(), 1);
}

namespace {

// The receipts of till 3 followed until the printer confirms them: sales 12 and 13,
// fiscal receipts registered not printed.
class ScontriniSospesiTest : public StampaDocumentoTest {
protected:
    void SetUp() override
    {
        StampaDocumentoTest::SetUp();
        vendita(13, "SC");
        db.exec(db.cuvo(), "UPDATE Venditat SET CASSA = 3, DOCUMENTOSTAMPATO = 'N'");
        settings.driver = 8;
        doc->SetFiscalWindow(&window);
        sospesi = std::make_unique<TDmScontriniSospesi>(db.cuvo(), 3, window.CartellaJob());
        sospesi->Carica();
        doc->SetScontriniSospesi(sospesi.get());
    }
    void TearDown() override
    {
        doc->SetScontriniSospesi(nullptr);
        sospesi.reset();
        StampaDocumentoTest::TearDown();
    }
    QString stampato(int numero)
    {
        return SqlHelpers::primo(db.cuvo(),
            QStringLiteral("SELECT DOCUMENTOSTAMPATO FROM Venditat WHERE PROGRESSIVO = :P"),
            {{QStringLiteral("P"), numero}})
            .toString();
    }
    void scontrino(int numero)
    {
        doc->StampaDocumento(numero, QStringLiteral("SC"), false, 0, QStringLiteral("NO"));
    }

    std::unique_ptr<TDmScontriniSospesi> sospesi;
};

} // namespace

// A fiscal receipt is stored as printed only once the printer says it printed its job.
// A printer that does not take it leaves the sale not printed, the cashier told what to
// check; once the printer answers again the same job, by its name, is handed over again
// and its end marks the sale. A new list of the till (the program started again) keeps
// the name.
TEST_F(ScontriniSospesiTest, AReceiptIsPrintedWhenThePrinterConfirmsItsJobAndNotBefore)
{
    EXPECT_EQ(sospesi->Numeri(), (QList<int> {12, 13}));
    db.exec(db.cuvo(), "UPDATE Venditat SET DOCUMENTOSTAMPATO = 'S' WHERE PROGRESSIVO = 13");
    sospesi->Carica();
    ASSERT_EQ(sospesi->Numeri(), QList<int> {12});

    window.guasto = true;
    try {
        scontrino(12);
        ADD_FAILURE() << "no error";
    } catch (const RefusedError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral(
            "Lo scontrino fiscale della vendita nr. 12 non è stato stampato.\n\rVerificare")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("appena la stampante fiscale risponde")));
    }
    EXPECT_FALSE(doc->StampaScontrinoInCorso());
    EXPECT_EQ(stampato(12), "N");
    const QString nome = sospesi->NomeJob(12);
    ASSERT_FALSE(nome.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(nome));

    TDmScontriniSospesi riletti(db.cuvo(), 3, window.CartellaJob());
    riletti.Carica();
    EXPECT_EQ(riletti.NomeJob(12), nome);

    window.guasto = false;
    ASSERT_TRUE(window.OnStampanteRisponde);
    window.OnStampanteRisponde();
    ASSERT_TRUE(attendi([&] { return window.inviati.size() == 1; }));
    EXPECT_EQ(window.inviati, QStringList {nome});
    EXPECT_EQ(stampato(12), "N") << "handed over is not printed";
    // Asked again while the job is with the printer, it is not handed over twice.
    doc->StampaSospesi();
    EXPECT_EQ(window.inviati.size(), 1);
    window.termina(nome, 0);
    EXPECT_EQ(stampato(12), "S");
    EXPECT_TRUE(sospesi->IsEmpty());
    TDmScontriniSospesi dopo(db.cuvo(), 3, window.CartellaJob());
    dopo.Carica();
    EXPECT_TRUE(dopo.IsEmpty());
}

// A job the operator gives up after the printer's error stays not printed and is not
// handed over again by itself; the next receipt takes it along, in sale order.
TEST_F(ScontriniSospesiTest, AJobGivenUpGoesOutWithTheNextReceipt)
{
    db.exec(db.cuvo(), "UPDATE Venditat SET DOCUMENTOSTAMPATO = NULL WHERE PROGRESSIVO = 13");
    sospesi->Carica();
    scontrino(12);
    ASSERT_EQ(window.inviati.size(), 1);
    const QString primo = window.inviati.first();
    window.termina(primo, 1030);
    EXPECT_EQ(stampato(12), "N");
    doc->StampaSospesi();
    EXPECT_EQ(window.inviati.size(), 1);

    // Sale 13 registered now.
    db.exec(db.cuvo(), "UPDATE Venditat SET DOCUMENTOSTAMPATO = 'N' WHERE PROGRESSIVO = 13");
    scontrino(13);
    ASSERT_EQ(window.inviati.size(), 3);
    EXPECT_EQ(window.inviati.at(1), primo);
    const QString secondo = window.inviati.at(2);
    EXPECT_NE(secondo, primo);
    window.termina(secondo, 0);
    window.termina(primo, 0);
    EXPECT_EQ(stampato(12), "S");
    EXPECT_EQ(stampato(13), "S");
}

// The receipt command file: the sale is marked once the file was handed over; a file
// that cannot be written ([Scontrino] missing) leaves it not printed, and the next
// receipt writes both.
TEST_F(ScontriniSospesiTest, ACommandFileThatCannotBeWrittenLeavesTheSaleNotPrinted)
{
    settings.driver = 0;
    settings.pathFile.clear();
    try {
        scontrino(12);
        ADD_FAILURE() << "no error";
    } catch (const RefusedError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("[Scontrino]")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("prossimo scontrino")));
    }
    EXPECT_EQ(stampato(12), "N");
    EXPECT_EQ(stampato(13), "N");
    settings.pathFile = QDir(out.path()).filePath(QStringLiteral("scontrino.txt"));
    scontrino(13);
    EXPECT_EQ(stampato(12), "S");
    EXPECT_EQ(stampato(13), "S");
    EXPECT_TRUE(sospesi->IsEmpty());
}

// Names only grow: a clock that gives the same time, or goes back, never gives a second
// receipt a name the printer may know already.
// A till reads its receipts still to print at every start: through an index of the
// printed flag, never the whole history of printed sales.
TEST_F(ScontriniSospesiTest, ThePendingReceiptsAreReadThroughAnIndex)
{
    QSqlQuery q = db.cuvo().exec(
        QStringLiteral("EXPLAIN QUERY PLAN SELECT PROGRESSIVO FROM Venditat WHERE CASSA = 3 AND "
                       "FRAZIONAMENTO = 1 AND TIPODOCUMENTO = 'SC' AND DOCUMENTOSTAMPATO = 'N' "
                       "ORDER BY PROGRESSIVO"));
    QStringList plan;
    while (q.next())
        plan << q.value(QStringLiteral("detail")).toString();
    ASSERT_FALSE(plan.isEmpty());
    const std::string text = plan.join(QLatin1Char('\n')).toStdString();
    for (const QString &step : plan) {
        EXPECT_FALSE(step.startsWith(QLatin1String("SCAN"))) << text;
        EXPECT_FALSE(step.contains(QLatin1String("TEMP B-TREE"))) << text;
    }
}

TEST_F(ScontriniSospesiTest, JobNamesNeverRepeat)
{
    ScopedSystemClock clock(QDateTime(QDate(2026, 10, 25), QTime(2, 30)));
    const QString a = sospesi->NuovoNomeJob(12);
    const QString b = sospesi->NuovoNomeJob(13);
    EXPECT_EQ(QFileInfo(a).fileName(), QStringLiteral("Scontrino 20261025023000000.xml"));
    EXPECT_EQ(QFileInfo(b).fileName(), QStringLiteral("Scontrino 20261025023000001.xml"));
    sospesi->Rimuovi(12);
    sospesi->Rimuovi(13);
    TDmScontriniSospesi riletti(db.cuvo(), 3, window.CartellaJob());
    riletti.Carica();
    EXPECT_EQ(QFileInfo(riletti.NuovoNomeJob(12)).fileName(),
        QStringLiteral("Scontrino 20261025023000002.xml"));
}
