// The print of a month of invoices to PDF: 500 voucher and badge invoices of 40
// customers, twelve lines each, selected, laid out and written as one PDF file as the
// print dialog's "Stampa" does on a PDF printer (the marking included).
#include "BenchEngine.h"
#include "BenchMain.h"
#include "BenchVenue.h"
#include "Database.h"
#include "ReportOutput.h"
#include "TDmRpFatture.h"
#include "TRpFatture.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QDate>
#include <QFileInfo>
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times StampaFattureBadgeBuoni over a seeded month of invoices, with PdfOutput taking the
// finished document in place of the print dialog. venue() fills the database on its first call,
// outside the timed loop, and keeps it in g_venue for later calls. The benchmark then asks for
// numbers 1 to Invoices, the same range the seeding gave out. The counters describe the last
// iteration, since each one overwrites the result and the file. At the end g_venue goes before the
// bench venue, whose folder and database it uses.
constexpr int FirstCustomer = 9100;
constexpr int Customers = 40;
constexpr int Invoices = 500;
constexpr int LinesPerInvoice = 12;

// "Stampa" on a PDF printer: the file is written, the print confirmed.
class PdfOutput : public TInvoiceOutput {
public:
    explicit PdfOutput(QString path)
        : m_path(std::move(path))
    {
    }
    bool preview(const ReportDocument &) override { return false; }
    bool print(const ReportDocument &document, const QString &) override
    {
        ReportOutput::writePdf(document, m_path);
        // Overwritten by each print, not summed: after three iterations the counter shows the
        // pages of the last document.
        pages = document.pageCount();
        return true;
    }
    int pages = 0;

private:
    QString m_path;
};

// Members are destroyed in reverse order, so dm goes before the database it holds a pointer to.
struct Venue {
    std::unique_ptr<Database> mat;
    std::unique_ptr<TDmRpFatture> dm;
    QString pdf;
};
std::unique_ptr<Venue> g_venue;

Venue &venue(benchmark::State &state)
{
    // Stands before the check on g_venue, so benchVenue receives the state of each call, even when
    // the invoices are already in place.
    BenchVenue &bench = benchVenue(state, BenchPrograms::InProcess);
    if (g_venue)
        return *g_venue;
    g_venue = std::make_unique<Venue>();
    Venue &v = *g_venue;
    v.pdf = bench.dir.filePath(QStringLiteral("fatture.pdf"));
    v.mat = std::make_unique<Database>(TestSupport::session());
    v.mat->open(QStringLiteral("CUVOMATEURO"));
    Database &db = *v.mat;
    // One transaction for 1 + 40 + 500 + 6,000 = 6,541 inserts, which spares a commit for each
    // row.
    Transaction tx(db);
    // Customers and invoice heads refer to this row by its ID, 9110, while the invoice lines carry
    // the rate itself, 10.
    db.exec(QStringLiteral("INSERT INTO T_iva (ID, DESCRIZIONE, IVA) VALUES (9110, 'IVA 10', 10)"));
    for (int c = 0; c < Customers; ++c)
        db.exec(QStringLiteral("INSERT INTO Tab_cli (ID, RAGIONESOCIALE, DESCRIZIONE, VIA, "
                               "COMUNE, CAP, PIVA, RAPPORTO, IVA, SCONTO) VALUES (:ID, :D, :D, "
                               "'Via Larga 1', 'Milano', 20100, '01234567890', 'C', 9110, 2)"),
            {{QStringLiteral("ID"), FirstCustomer + c},
                {QStringLiteral("D"), QStringLiteral("Ditta %1 Srl").arg(c)}});
    const QDate month(2026, 3, 31);
    for (int n = 1; n <= Invoices; ++n) {
        // Deals the invoices round the customers: number 1 goes to 9101, number 40 back to 9100.
        // As 500 is 12 * 40 + 20, customers 9101 to 9120 get 13 invoices and the others 12.
        const int customer = FirstCustomer + n % Customers;
        // The head's gross is 12 * 8.5 = 102, the sum of the lines written below; a new line
        // amount must be changed in both statements.
        db.exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                               "DATAOPERAZIONE, LORDOIVA1, IVA1, SCONTO, FTTIPOELABORAZIONE, "
                               "FT_TIPOSTAMPA, FT_STAMPA) VALUES (2026, :N, :C, :D, :L, 9110, 2, "
                               "'D', 'B', 'N')"),
            {{QStringLiteral("N"), n}, {QStringLiteral("C"), customer},
                {QStringLiteral("D"), month}, {QStringLiteral("L"), LinesPerInvoice * 8.5}});
        for (int l = 1; l <= LinesPerInvoice; ++l)
            db.exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, "
                                   "CLIENTE, NR_RICEVUTA, DATARICEVUTA, IMPORTO, IVA, "
                                   "CODICEBADGE, NUMEROPERAZIONE, QUANTITA) VALUES (2026, :N, :R, "
                                   ":C, :RIC, :D, 8.5, 10, 0, :OP, 1)"),
                {{QStringLiteral("N"), n}, {QStringLiteral("R"), l},
                    {QStringLiteral("C"), customer}, {QStringLiteral("RIC"), n * 100 + l},
                    {QStringLiteral("D"), month.addDays(-l)}, {QStringLiteral("OP"), n * 100 + l}});
    }
    tx.commit();
    v.dm = std::make_unique<TDmRpFatture>(&db);
    return v;
}

void BM_PrintAMonthOfInvoicesToPdf(benchmark::State &state)
{
    Venue &v = venue(state);
    TParametriStampaFatture params;
    params.Anno = 2026;
    params.TutteLeFatture = true;
    params.DaNumero = 1;
    params.ANumero = Invoices;
    PdfOutput out(v.pdf);
    TEsitoStampaFatture esito;
    // Nothing puts the rows back between iterations, so the second and third prints start from
    // what the one before left in the tables.
    for (auto _ : state)
        esito = StampaFattureBadgeBuoni(*v.dm, params, TFattureLook {}, false, out, false, 1);
    state.counters["invoices"] = esito.fatture;
    state.counters["marked"] = esito.segnate;
    state.counters["pages"] = out.pages;
    state.counters["pdf_kB"] = double(QFileInfo(v.pdf).size()) / 1024;
}
BENCHMARK(BM_PrintAMonthOfInvoicesToPdf)
    ->ArgName("year")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv, [] {
        g_venue.reset();
        releaseBenchVenue();
    });
}
