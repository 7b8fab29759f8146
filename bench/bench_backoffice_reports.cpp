// The back office's listing reports over a year of history, each from its query to its
// finished document: the customer statement, control listing and journal, the cash-outs,
// the credit-card listing, the invoice and ticket listings, the billing data per badge
// customer, the article master list and the badge list; and the test-bill program's two
// summaries of a year. The year venue of bench/support carries the closed sales; this
// benchmark adds a year of what the reports read besides them: customers and their badges,
// payments, cash-outs, invoices, and badge, card and meal-ticket payments on a share of the
// sales. Target: every report under 500 ms on both engines.
//
// On PostgreSQL the figures are taken with the server waiting for the disk: POS_PG_FSYNC=on
// before scripts/pg-private's pg_private_start, and POS_BENCH_ENGINE=postgres.
#include "BenchVenue.h"
#include "Database.h"
#include "SystemClock.h"
#include "TDmEstrattoConto.h"
#include "TDmListaBadge.h"
#include "TDmRpAnagraficaArticoli.h"
#include "TDmRpDatiFatture.h"
#include "TDmRpListatoFatture.h"
#include "TDmRpListatoTicket.h"
#include "TDmRpRiepilogoVenduto.h"
#include "TDmRpUscite.h"
#include "TRpAnagraficaArticoli.h"
#include "TRpDatiFatture.h"
#include "TRpEstrattoConto.h"
#include "TRpGiornale.h"
#include "TRpListaBadge.h"
#include "TRpListatoCarteCredito.h"
#include "TRpListatoFatture.h"
#include "TRpListatoTicket.h"
#include "TRpRiepIncassiSondeo.h"
#include "TRpRiepilogoVenduto.h"
#include "TRpUscite.h"
#include "TempAliases.h"
#include "Transaction.h"

#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int Customers = 300;
constexpr int BadgesPerCustomer = 10;

std::unique_ptr<Database> g_mat;

// One prepared insert, its values bound in column order.
class Insert {
public:
    Insert(Database &db, const QString &table, const QStringList &columns)
        : m_query(db.connection())
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        m_query.prepare(db.translate(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))));
    }
    void row(const QVariantList &values)
    {
        for (const QVariant &v : values)
            m_query.addBindValue(v);
        if (!m_query.exec())
            throw std::runtime_error(m_query.lastError().text().toStdString());
    }

private:
    QSqlQuery m_query;
};

// The year of customers' business beside the year of sales: every tenth sale charged to a
// customer's badge (receipts and invoices, half of them settled), every fifth paid by card,
// every twelfth partly with meal tickets; five payments and three cash-outs a day; two
// invoices of each kind a day.
void addCustomerYear(Database &db)
{
    const QDate last = SystemClock::today().addDays(-1);
    const QDate first = last.addDays(-365);
    Transaction tx(db);
    Insert cli(db, QStringLiteral("Tab_cli"),
        {QStringLiteral("ID"), QStringLiteral("RAGIONESOCIALE"), QStringLiteral("RAPPORTO")});
    Insert badge(db, QStringLiteral("Badge"),
        {QStringLiteral("BADGE"), QStringLiteral("CLIENTE"), QStringLiteral("NOME"),
            QStringLiteral("IMPORTO"), QStringLiteral("DATAATTRIBUZIONE")});
    for (int c = 1; c <= Customers; ++c) {
        cli.row({5000 + c, QStringLiteral("Cliente %1").arg(c),
            c % 10 == 0 ? QStringLiteral("C") : QStringLiteral("A")});
        for (int b = 0; b < BadgesPerCustomer; ++b)
            badge.row({100000 + c * BadgesPerCustomer + b, 5000 + c,
                QStringLiteral("Titolare %1/%2").arg(c).arg(b), 5.0 + b, first});
    }
    Insert tick(
        db, QStringLiteral("Tab_tick"), {QStringLiteral("ID"), QStringLiteral("RAGIONESOCIALE")});
    for (int t = 1; t <= 5; ++t)
        tick.row({900 + t, QStringLiteral("Emittente %1").arg(t)});

    Insert pay(db, QStringLiteral("Versamenti"),
        {QStringLiteral("IDCLIENTE"), QStringLiteral("DATAORAINSERIMENTO"),
            QStringLiteral("CONTANTI"), QStringLiteral("IMPTICKET"), QStringLiteral("SCONTO")});
    Insert out(db, QStringLiteral("M_USCITE"),
        {QStringLiteral("ID_CODICE"), QStringLiteral("CD_CAUSALE"), QStringLiteral("DT_MOV"),
            QStringLiteral("CT_CASSA"), QStringLiteral("CT_OPERATORE"), QStringLiteral("IM_EURO"),
            QStringLiteral("FL_LIRE_EURO")});
    Insert inv(db, QStringLiteral("M_FatturaT"),
        {QStringLiteral("ANNO"), QStringLiteral("NUMEROFATTURA"), QStringLiteral("CLIENTE"),
            QStringLiteral("DATAOPERAZIONE"), QStringLiteral("LORDOIVA1"), QStringLiteral("IVA1"),
            QStringLiteral("SCONTO"), QStringLiteral("FTTIPOELABORAZIONE"),
            QStringLiteral("FT_TIPOSTAMPA"), QStringLiteral("FT_STAMPA")});
    int cashOut = 0;
    int invoice = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        for (int i = 0; i < 5; ++i)
            pay.row({5001 + (d.dayOfYear() * 5 + i) % Customers, QDateTime(d, QTime(10 + i, 0)),
                40.0 + i, i == 0 ? 10.0 : 0.0, 0.0});
        for (int i = 0; i < 3; ++i)
            out.row({++cashOut, i == 2 ? QStringLiteral("D") : QStringLiteral("U"),
                QDateTime(d, QTime(9 + i * 4, 30)), 1 + i % 2, 1 + i, i == 2 ? -1.5 : 25.0,
                QStringLiteral("E")});
        for (const char *kind : {"B", "T", "C"})
            for (int i = 0; i < 2; ++i) {
                ++invoice;
                inv.row({d.year(), invoice,
                    QByteArray(kind) == "T" ? 901 + invoice % 5 : 5001 + invoice % Customers, d,
                    120.0 + i, 10.0, 0.0, QStringLiteral("D"), QString::fromLatin1(kind),
                    QStringLiteral("S")});
            }
    }
    tx.commit();

    // A share of the year's sales charged to badges, paid by card or with meal tickets.
    db.exec(QStringLiteral(
        "UPDATE Venditat SET DATAEMISSIONEDOC = DATAINSERIMENTO WHERE DATAEMISSIONEDOC IS NULL"));
    db.exec(QStringLiteral(
        "UPDATE Venditat SET CLIENTEBADGE = 5001 + (PROGRESSIVO % 300), "
        "NUMEROBADGE = 100000 + (5001 + (PROGRESSIVO % 300) - 5000) * 10 + (PROGRESSIVO % 10), "
        "IMPBADGE = IMPORTONETTO, "
        "TIPODOCUMENTO = CASE WHEN (PROGRESSIVO % 20) = 0 THEN 'FA' ELSE 'RI' END, "
        "NUMEROFATTURA = PROGRESSIVO, "
        "DATA_CHIUSURA = CASE WHEN (PROGRESSIVO % 20) < 10 THEN DATAINSERIMENTO ELSE NULL END "
        "WHERE (PROGRESSIVO % 10) = 3"));
    db.exec(QStringLiteral("UPDATE Venditat SET IMPCARTACREDITO = IMPORTONETTO, "
                           "CT_CARTACREDITO = 1 + (PROGRESSIVO % 3) WHERE (PROGRESSIVO % 5) = 1"));
    db.exec(QStringLiteral("UPDATE Venditat SET DITTATICKET1 = 901 + (PROGRESSIVO % 5), "
                           "NUMEROTICKET1 = 2, TICKETIMPUNITARIO1 = 5.29, IMPTICKET = 10.58 "
                           "WHERE (PROGRESSIVO % 12) = 7"));
    db.refreshStatistics(
        {QStringLiteral("Venditat"), QStringLiteral("Versamenti"), QStringLiteral("M_USCITE"),
            QStringLiteral("M_FatturaT"), QStringLiteral("Badge"), QStringLiteral("Tab_cli")});
}

Database &mat(benchmark::State &state)
{
    benchVenue(state, BenchPrograms::InProcess);
    if (!g_mat) {
        g_mat = std::make_unique<Database>(TestSupport::session());
        g_mat->open(QStringLiteral("CUVOMATEURO"));
        addCustomerYear(*g_mat);
    }
    return *g_mat;
}

QDate yearStart()
{
    return SystemClock::today().addDays(-366);
}

QDate yearEnd()
{
    return SystemClock::today();
}

void pages(benchmark::State &state, const ReportDocument &doc)
{
    state.counters["pages"] = doc.pageCount();
    if (doc.pageCount() == 0)
        state.SkipWithError("an empty report");
}

void BM_CustomerStatementOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaEstrattoConto d;
    d.DataInizio = yearStart();
    d.DataFine = yearEnd();
    d.CodCliente = 5007;
    ReportDocument doc;
    for (auto _ : state) {
        TDmEstrattoConto data(db);
        doc = TRpEstrattoConto::Execute(data, d, {});
    }
    pages(state, doc);
}

void BM_ControlListingOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaEstrattoConto d;
    d.DataFine = yearEnd().addDays(-2);
    d.DataInizio = d.DataFine.addMonths(-1).addDays(1);
    ReportDocument doc;
    for (auto _ : state) {
        TDmEstrattoConto data(db);
        doc = TRpListatoControllo::Execute(data, d, false, {});
    }
    pages(state, doc);
}

void BM_CustomerJournalOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    const QDate fine = yearEnd().addDays(-2);
    const QDate inizio = fine.addMonths(-1).addDays(1);
    ReportDocument doc;
    for (auto _ : state) {
        TDmGiornale data(db);
        doc = TRpGiornale::Execute(data, inizio, fine, {});
    }
    pages(state, doc);
}

void BM_CashOutsOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaUscite d;
    d.DataInizio = QDateTime(yearStart(), QTime(0, 0));
    d.DataFine = QDateTime(yearEnd(), QTime(23, 59));
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpUscite data(db);
        doc = TRpUscite::Execute(data, d, {});
    }
    pages(state, doc);
}

void BM_CardListingOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaCarteCredito d;
    d.DataFine = QDateTime(yearEnd().addDays(-2), QTime(23, 59, 59));
    d.DataInizio = QDateTime(d.DataFine.date().addMonths(-1).addDays(1), QTime(0, 0));
    ReportDocument doc;
    for (auto _ : state) {
        TDmListatoCarteCredito data(db);
        doc = TRpListatoCarteCredito::Execute(data, d, {});
    }
    pages(state, doc);
}

void BM_InvoiceListingOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaListatoFatture d;
    d.DataInizio = yearStart();
    d.DataFine = yearEnd();
    d.TipoFattura = QStringLiteral("B");
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpListatoFatture data(db);
        doc = TRpListatoFatture::Esegui(data, d, {});
    }
    pages(state, doc);
}

void BM_TicketListingOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaListatoTicket d;
    d.DataInizio = QDateTime(yearStart(), QTime(0, 0));
    d.DataFine = QDateTime(yearEnd(), QTime(23, 59, 59));
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpListatoTicket data(db, db);
        doc = TRpListatoTicket::Esegui(data, d, {});
    }
    pages(state, doc);
}

void BM_BadgeBillingDataOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaFattBadgeBuoni d;
    d.to = yearEnd().addDays(-2);
    d.from = d.to.addMonths(-1).addDays(1);
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpDatiFatture data(&db);
        TRpDatiFattureBadge report;
        doc = report.Run(data, d);
    }
    pages(state, doc);
}

void BM_ArticleMasterList(benchmark::State &state)
{
    Database &db = mat(state);
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpAnagraficaArticoli data(db);
        doc = TRpAnagraficaArticoli::Execute(data, {}, 0, {});
    }
    pages(state, doc);
}

void BM_BadgeList(benchmark::State &state)
{
    Database &db = mat(state);
    ReportDocument doc;
    for (auto _ : state) {
        TDmListaBadge data(db);
        data.PrepareBadgeList({}, {}, 0);
        doc = TRpListaBadge::Document(data, {});
    }
    pages(state, doc);
}

// The test-bill program reads its own database; here the year's closed sales stand for
// the test bills, the same tables and layout.
void BM_TestBillTakingsOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaRiepIncassi d;
    d.inizio = QDateTime(yearStart(), QTime(0, 0));
    d.fine = QDateTime(yearEnd(), QTime(23, 59, 59));
    ReportDocument doc;
    for (auto _ : state)
        doc = sondeo::DocumentoRiepIncassiSondeo(db, db, d, true, {});
    pages(state, doc);
}

void BM_TestBillSalesSummaryOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = QDateTime(yearStart(), QTime(0, 0));
    d.DataFine = QDateTime(yearEnd(), QTime(23, 59, 59));
    d.PercMaturato = true;
    ReportDocument doc;
    for (auto _ : state) {
        TDmRpRiepilogoVenduto data(db, db, SoldFlavour::TestBills);
        doc = TRpRiepilogoVenduto::Execute(data, d, {});
    }
    pages(state, doc);
}

} // namespace

BENCHMARK(BM_CustomerStatementOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControlListingOfAMonth)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CustomerJournalOfAMonth)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CashOutsOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CardListingOfAMonth)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceListingOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TicketListingOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadgeBillingDataOfAMonth)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArticleMasterList)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BadgeList)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestBillTakingsOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TestBillSalesSummaryOfTheYear)->ArgName("year")->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_mat.reset();
    releaseBenchVenue();
    benchmark::Shutdown();
    return 0;
}
