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

// The year from its first moment to its last second.
QDateTime yearFrom()
{
    return QDateTime(yearStart(), QTime(0, 0));
}
QDateTime yearTo()
{
    return QDateTime(yearEnd(), QTime(23, 59, 59));
}

// The month of the monthly reports: the last one that ended two days ago.
QDate monthEnd()
{
    return yearEnd().addDays(-2);
}
QDate monthStart()
{
    return monthEnd().addMonths(-1).addDays(1);
}

// The report made once a turn; the pages of the last one counted.
template<class Report> void measure(benchmark::State &state, Report report)
{
    ReportDocument doc;
    for (auto _ : state)
        doc = report();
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
    measure(state, [&] {
        TDmEstrattoConto data(db);
        return TRpEstrattoConto::Execute(data, d, {});
    });
}

void BM_ControlListingOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaEstrattoConto d;
    d.DataInizio = monthStart();
    d.DataFine = monthEnd();
    measure(state, [&] {
        TDmEstrattoConto data(db);
        return TRpListatoControllo::Execute(data, d, false, {});
    });
}

void BM_CustomerJournalOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    const QDate inizio = monthStart();
    const QDate fine = monthEnd();
    measure(state, [&] {
        TDmGiornale data(db);
        return TRpGiornale::Execute(data, inizio, fine, {});
    });
}

void BM_CashOutsOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaUscite d;
    d.DataInizio = yearFrom();
    d.DataFine = QDateTime(yearEnd(), QTime(23, 59));
    measure(state, [&] {
        TDmRpUscite data(db);
        return TRpUscite::Execute(data, d, {});
    });
}

void BM_CardListingOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaCarteCredito d;
    d.DataInizio = QDateTime(monthStart(), QTime(0, 0));
    d.DataFine = QDateTime(monthEnd(), QTime(23, 59, 59));
    measure(state, [&] {
        TDmListatoCarteCredito data(db);
        return TRpListatoCarteCredito::Execute(data, d, {});
    });
}

void BM_InvoiceListingOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaListatoFatture d;
    d.DataInizio = yearStart();
    d.DataFine = yearEnd();
    d.TipoFattura = QStringLiteral("B");
    measure(state, [&] {
        TDmRpListatoFatture data(db);
        return TRpListatoFatture::Esegui(data, d, {});
    });
}

void BM_TicketListingOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaListatoTicket d;
    d.DataInizio = yearFrom();
    d.DataFine = yearTo();
    measure(state, [&] {
        TDmRpListatoTicket data(db, db);
        return TRpListatoTicket::Esegui(data, d, {});
    });
}

void BM_BadgeBillingDataOfAMonth(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaFattBadgeBuoni d;
    d.from = monthStart();
    d.to = monthEnd();
    measure(state, [&] {
        TDmRpDatiFatture data(&db);
        TRpDatiFattureBadge report;
        return report.Run(data, d);
    });
}

void BM_ArticleMasterList(benchmark::State &state)
{
    Database &db = mat(state);
    measure(state, [&] {
        TDmRpAnagraficaArticoli data(db);
        return TRpAnagraficaArticoli::Execute(data, {}, 0, {});
    });
}

void BM_BadgeList(benchmark::State &state)
{
    Database &db = mat(state);
    measure(state, [&] {
        TDmListaBadge data(db);
        data.PrepareBadgeList({}, {}, 0);
        return TRpListaBadge::Document(data, {});
    });
}

// The test-bill program reads its own database; here the year's closed sales stand for
// the test bills, the same tables and layout.
void BM_TestBillTakingsOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaRiepIncassi d;
    d.inizio = yearFrom();
    d.fine = yearTo();
    measure(state, [&] { return sondeo::DocumentoRiepIncassiSondeo(db, db, d, true, {}); });
}

void BM_TestBillSalesSummaryOfTheYear(benchmark::State &state)
{
    Database &db = mat(state);
    TDatiStampaRiepilogoVenduto d;
    d.DataInizio = yearFrom();
    d.DataFine = yearTo();
    d.PercMaturato = true;
    measure(state, [&] {
        TDmRpRiepilogoVenduto data(db, db, SoldFlavour::TestBills);
        return TRpRiepilogoVenduto::Execute(data, d, {});
    });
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
