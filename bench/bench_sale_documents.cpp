// A sale document on a venue with a year of sales: a 50-line invoice (50 articles, half
// of them with a priced variant, at four VAT rates) read, laid out and cut into pages,
// and the same invoice sent whole through a file printer port.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "Catalogue.h"
#include "Database.h"
#include "IniFile.h"
#include "PrinterPort.h"
#include "Query.h"
#include "SaleDocPrinters.h"
#include "SaleDocumentPrinter.h"
#include "Session.h"
#include "TDmStampaVendita.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Measures one invoice inside a large sales history, first composed in memory and then printed to
// a file. venue() builds the database, the ini file and the print objects once; invoiceInput()
// opens the sale again for each iteration, so the reading is part of both times. The first
// benchmark calls the layout steps one by one, the second goes through SaleDocumentPrinter and
// sends the lines itself until the printer is no longer busy. The invoice's number must stay above
// those of the history, which end at 365 * 60 = 21,900.
constexpr int Invoice = 999999;
constexpr int DaysOfHistory = 365;
constexpr int SalesADay = 60;
constexpr int LinesASale = 6;

// The order of the members matters, as they are destroyed from the last to the first: printer goes
// before the module and the printers it was built on, the module before the database, and the
// folder last.
struct Venue {
    QTemporaryDir dir;
    // The venue's alias on the run's engine (a schema of the private server on PostgreSQL).
    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> cuvo;
    std::unique_ptr<TDmStampaVendita> module;
    SaleDocPrinters printers;
    std::unique_ptr<SaleDocumentPrinter> printer;
    std::unique_ptr<IniFile> ini;
    QString output;
};

// A year of closed sales, each with its lines and a variant on the first line.
void addHistory(Database &db)
{
    // One transaction for 21,900 heads, 131,400 lines and 21,900 variants; a commit for each row
    // would make the setup far slower.
    Transaction tx(db);
    QSqlQuery head(db.connection());
    // Prepared once and run for each row. These queries work directly on the connection, so their
    // text is passed through translate() here.
    head.prepare(
        db.translate(QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, "
                                    "DATAEMISSIONEDOC, TIPODOCUMENTO, IMPORTO, IMPORTONETTO) "
                                    "VALUES (?, 1, 3, ?, 'RI', 30, 30)")));
    QSqlQuery line(db.connection());
    line.prepare(db.translate(
        QStringLiteral("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, "
                       "QTAORDINATA, PREZZOUNITARIO, IVA, DESCRIZIONE) "
                       "VALUES (?, 1, ?, ?, 1, 5, 10, 'Storico')")));
    QSqlQuery variant(db.connection());
    variant.prepare(db.translate(
        QStringLiteral("INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, "
                       "ID_VARIANTE, DESCRIZIONE, PREZZO) VALUES (?, 1, 1, 1, 'V', 1)")));
    const QDateTime start(QDate(2023, 1, 1), QTime(12, 0));
    // Counts on across the days, so each sale has its own number: day 0 takes 1 to 60, day 1 takes
    // 61 to 120.
    int sale = 1;
    for (int day = 0; day < DaysOfHistory; ++day) {
        for (int n = 0; n < SalesADay; ++n, ++sale) {
            // Values are bound by position, in the order of the question marks; after exec() the
            // binding starts again from the first.
            head.addBindValue(sale);
            head.addBindValue(start.addDays(day).toString(Qt::ISODate));
            head.exec();
            for (int r = 1; r <= LinesASale; ++r) {
                line.addBindValue(sale);
                line.addBindValue(r);
                line.addBindValue(1 + r);
                line.exec();
            }
            variant.addBindValue(sale);
            variant.exec();
        }
    }
    tx.commit();
}

// Built on first use; released before the application object goes.
std::unique_ptr<Venue> v;

Venue &venue()
{
    if (v)
        return *v;
    v = std::make_unique<Venue>();
    v->aliases = std::make_unique<TestSupport::TempAliases>(BenchEngine(), v->dir.path());
    // The session has to know the aliases and its private folder before the database is created
    // through it below.
    v->aliases->useInSession(TestSupport::session());
    TestSupport::session().setPrivateDir(v->dir.filePath(QStringLiteral("priv")));
    v->aliases->add(QLatin1String(Alias::Mat), QStringLiteral("mat"));
    v->cuvo = TestSupport::TempAliases::create(TestSupport::session(), QLatin1String(Alias::Mat));
    Database &db = *v->cuvo;
    db.exec(QStringLiteral(
        "INSERT INTO Cliente (ID, RAGIONESOCIALE, VIA, CAP, COMUNE, PROVINCIA, PIVA, "
        "DD_ULTIMA_RIGA_DOC, FL_STAMPA_VARIANTI) VALUES (1, 'Trattoria da Gino', "
        "'Via del Pratello 42', '40122', 'Bologna', 'BO', '04567890371', 'Grazie!', 'S')"));
    db.exec(QStringLiteral(
        "INSERT INTO Stampanti (ID, PRIMARIGA, SESPANSO, NESPANSO, SCOMPRESSO, SGRASSETTO, "
        "SCARRELLO, SREVERSE, STAGLIO) VALUES (1, '027064', '027033032', '027033000', '027033001', "
        "'027069001', '013', '027101', '029086066000')"));
    db.exec(QStringLiteral(
        "INSERT INTO T_varianti (ID, DESCRIZIONE, PREZZO) VALUES (1, 'Con aggiunta', 1)"));
    const int rates[] = {4, 10, 22, 0};
    for (int a = 1; a <= 50; ++a) {
        // Every fifth article gets 'N' in FL_TRONCA_DESC, so 10 of the 50 differ from the rest in
        // this flag.
        db.exec(QStringLiteral(
                    "INSERT INTO Tab_arti (ID, DESCRIZIONEBREVE, FL_MODIFICABILE, FL_TRONCA_DESC) "
                    "VALUES (:ID, :D, 'N', :T)"),
            {{QStringLiteral("ID"), a}, {QStringLiteral("D"), QStringLiteral("Articolo %1").arg(a)},
                {QStringLiteral("T"), a % 5 == 0 ? QStringLiteral("N") : QStringLiteral("S")}});
    }
    // The history goes in before the invoice, so the sale to print is looked up among 21,900
    // others.
    addHistory(db);
    db.exec(
        QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, OPERATORE, "
                       "DATAEMISSIONEDOC, "
                       "TIPODOCUMENTO, NUMEROFATTURA, IMPORTO, IMPORTONETTO, IMPCONTANTI, IVA) "
                       "VALUES (:P, 1, 4, 1, '2024-03-15T20:45:00', 'FA', 12, 500, 500, 500, 10)"),
        {{QStringLiteral("P"), Invoice}});
    for (int r = 1; r <= 50; ++r) {
        db.exec(
            QStringLiteral(
                "INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
                "PREZZOUNITARIO, IVA, DESCRIZIONE) VALUES (:P, 1, :R, :A, 1, 9, :I, 'Riga')"),
            {{QStringLiteral("P"), Invoice}, {QStringLiteral("R"), r}, {QStringLiteral("A"), r},
                {QStringLiteral("I"), rates[r % 4]}});
        // The 25 even lines get a variant; by the rule above they are the lines at 22 and at 4.
        if (r % 2 == 0)
            db.exec(QStringLiteral(
                        "INSERT INTO M_Varianti (PROGRESSIVO, FRAZIONAMENTO, RIGA, ID_VARIANTE, "
                        "DESCRIZIONE, PREZZO) VALUES (:P, 1, :R, 1, 'Con aggiunta', 1)"),
                {{QStringLiteral("P"), Invoice}, {QStringLiteral("R"), r}});
    }
    QFile iniFile(v->dir.filePath(QStringLiteral("Cuvodesk.ini")));
    iniFile.open(QIODevice::WriteOnly);
    iniFile.write(
        "[Stampe documenti "
        "vendita]\r\nMargineAlto=4\r\nNumeroRigheTesto=72\r\n[Vendita]\r\nAliquotaUnica=0\r\n");
    // Closed before IniFile opens it, so the text has left the buffer and is on disk.
    iniFile.close();
    v->ini = std::make_unique<IniFile>(iniFile.fileName());
    v->module = std::make_unique<TDmStampaVendita>(db);
    // Needs both the ini file and the database rows written above, and must run before the
    // benchmarks use the working printer.
    v->printers.LoadDocPrinterSettings(*v->ini, nullptr, db);
    v->printer = std::make_unique<SaleDocumentPrinter>(v->printers, *v->module);
    v->output = v->dir.filePath(QStringLiteral("fatture.prn"));
    return *v;
}

SaleDocumentInput invoiceInput(Venue &v)
{
    // The two pointers below lead to the module's own datasets, not to copies: they are valid
    // while the module lives, and opening another sale changes what they show.
    v.module->OpenSaleForPrint(Invoice);
    SaleDocumentInput in;
    in.sale = &v.module->qryVenditat();
    in.lines = &v.module->tblVenditad();
    return in;
}

void BM_ComposeFiftyLineInvoice(benchmark::State &state)
{
    Venue &v = venue();
    for (auto _ : state) {
        // New lists for each iteration, so the lines of one composition do not pile up on those of
        // the one before.
        DocumentLists lists;
        v.printer->layout().Build(invoiceInput(v), lists);
        // The pages are counted first because the line added to the header states the total, as
        // page 1 of pageCount; the page is composed after that, from the completed header.
        PageState pages = CountPages(lists, v.printers.working());
        v.printer->layout().AppendPageLine(lists.header, 1, pages.pageCount);
        ComposeDocumentPage(pages, lists, v.printers.working());
        // Each of the 50 invoice lines should give at least one printed line; fewer means that the
        // sale was not read in full.
        if (lists.body.size() < 50)
            state.SkipWithError("lines missing");
        benchmark::DoNotOptimize(lists.send.size());
    }
}
BENCHMARK(BM_ComposeFiftyLineInvoice)->Unit(benchmark::kMillisecond);

void BM_PrintFiftyLineInvoiceToFile(benchmark::State &state)
{
    Venue &v = venue();
    PrinterPort port;
    port.setSettings({QStringLiteral("file:") + v.output, 9600, 8, SerialParity::None});
    QTimer timer;
    // One hour, far longer than a print: the timer plays no part in the pace, as the loop below
    // sends each line as soon as the one before is done.
    timer.setInterval(3600 * 1000);
    for (auto _ : state) {
        v.printer->PrintSaleDocument(invoiceInput(v), port, timer);
        // Ends when the printer reports that it is no longer busy, after success or failure alike;
        // lastError() then tells which it was.
        while (v.printer->busy())
            v.printer->SendNextDocumentLine();
        if (!v.printer->lastError().isEmpty())
            state.SkipWithError("printing failed");
        state.PauseTiming();
        // Removed off the clock, so each print starts without a file from the one before.
        QFile::remove(v.output);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PrintFiftyLineInvoiceToFile)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application and the venue exist, so numbers and dates that follow the default
    // locale do not depend on the settings of the machine.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    return runBenchmarks<QCoreApplication>(argc, argv, [] { v.reset(); });
}
