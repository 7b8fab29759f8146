// A handheld order of 40 lines: parsing, grouping and the normalised text, then
// the prices of its lines and the totals of its open order.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "Catalogue.h"
#include "ComandaAnagrafiche.h"
#include "ComandaParser.h"
#include "DataMenu.h"
#include "Database.h"
#include "PrezziComanda.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "SchemaBuilder.h"
#include "Table.h"
#include "TempAliases.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 40;

int articolo(int i)
{
    return 100 + i % 30; // some articles twice, so grouping merges lines
}

// The database, parser and pricing shared by all benchmarks of the run, with the order text they
// work on. The declaration order matters: on destruction the pricing and parser go before the
// database they were built on, then the aliases, and the folder last.
struct Venue {
    QTemporaryDir dir;
    // The venue's alias on the run's engine (a schema of the private server on PostgreSQL).
    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> db;
    ProgramIni settings;
    std::unique_ptr<ComandaAnagrafiche> anagrafiche;
    std::unique_ptr<ComandaParser> parser;
    std::unique_ptr<PrezziComanda> prezzi;
    QString ordine;
    // Set once the year of trading has been added. It is never cleared, because the added rows are
    // not taken out again.
    bool year = false;

    // Builds the statement from the map's keys, which serve as both column and parameter names: ID
    // and NR_FATT_MOLT give "(ID, NR_FATT_MOLT) values (:ID, :NR_FATT_MOLT)". priceOrder calls it
    // for each line, so this text work is in its measured time.
    void insert(const QString &table, const QVariantMap &values)
    {
        QStringList names = values.keys();
        db->exec(
            QStringLiteral("insert into %1 (%2) values (:%3)")
                .arg(table, names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :"))),
            values);
    }

    void writeFile(const QString &name, const QByteArray &text)
    {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    }

    Venue()
    {
        // These folders are process-wide settings, pointed into the temporary directory before the
        // ini files and the menu date are written.
        ProgramFolder::setPath(dir.path());
        ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
        Registry::setMachineFolder(dir.filePath(QStringLiteral("registry")));
        writeFile(
            QStringLiteral("Cuvodesk.ini"), "[Vendita]\r\nUtilizzoPrezzoSt=1\r\nListino=2\r\n");
        writeFile(QStringLiteral("Gorvik.ini"), "[Generale]\r\n");
        writeFile(QStringLiteral("Tessarino.ini"), "[Generale]\r\nGestione Sale=1\r\n");
        // The same day is used for the menu date, the A_MenuD_GG rows below and the year added in
        // venue(); they have to be changed together.
        const QDate giorno(2024, 3, 1);
        ScriviDataMenu(QDateTime(giorno, QTime(0, 0)));

        aliases = std::make_unique<TestSupport::TempAliases>(BenchEngine(), dir.path());
        const AliasParams p = aliases->add(QString::fromLatin1(Alias::Mat), QStringLiteral("data"));
        aliases->useInSession(TestSupport::session());
        db = TestSupport::TempAliases::open(TestSupport::session(), p.name);
        QList<const TableDef *> tables;
        for (const char *name : {"T_varianti", "T_messaggi", "Tab_arti", "ArtCli", "A_MenuD_GG",
                 "Cliente", "TempVenditat", "TempVenditad", "W_Varianti"})
            tables << Catalogue::instance().table(p.name, QString::fromLatin1(name));
        SchemaBuilder(db->connection(), db->driver(), db->schema()).createTables(tables);
        // The tables were created through the raw connection, past the Database object, so what it
        // has cached about the schema must be discarded.
        db->invalidateSchemaCache();

        db->startTransaction();
        // Variant 5 and message 4 are the ones the order text names as V5 and M4.
        insert(QStringLiteral("T_varianti"), {{"ID", 5}, {"NR_FATT_MOLT", 0.5}});
        insert(QStringLiteral("T_messaggi"), {{"ID", 4}, {"FL_CANCELLA", "N"}});
        insert(QStringLiteral("T_messaggi"), {{"ID", 9}, {"FL_CANCELLA", "S"}});
        for (int n = 0; n < 4; ++n)
            insert(QStringLiteral("T_messaggi"),
                {{"ID", 20 + n}, {"TIPOLOGIA", "I"}, {"CD_ORDINE", QStringLiteral("0%1").arg(n)}});
        // The articles differ in which price rows they have. Article 101 has only its standard
        // price, 2 + 101 % 7 = 5. Article 110 has a standard price of 7, an ArtCli price of 1.5
        // and, as a multiple of 5, an A_MenuD_GG price of 9.
        for (int a = 100; a < 130; ++a) {
            insert(QStringLiteral("Tab_arti"), {{"ID", a}, {"PREZZOSTANDARD", 2.0 + a % 7}});
            if (a % 2 == 0)
                insert(QStringLiteral("ArtCli"),
                    {{"IDART", a}, {"IDCLI", 2}, {"PREZZO", 1.5 + a % 5}});
            if (a % 5 == 0)
                insert(QStringLiteral("A_MenuD_GG"),
                    {{"DT_VALIDITA", giorno}, {"ID_ARTICOLO", a}, {"CT_ARTICOLO_LEGATO", a},
                        {"IM_ARTICOLO", 9.0}});
        }
        insert(QStringLiteral("Cliente"), {{"ID", 1}, {"PC_MAGG_SERVIZIO", 10.0}});
        // The header of the open order. priceOrder and BM_CalcolaTotali look it up by the key 1,
        // 0.
        insert(QStringLiteral("TempVenditat"), {{"PROGRESSIVO", 1}, {"FRAZIONAMENTO", 0}});
        db->commit();

        anagrafiche = std::make_unique<ComandaAnagrafiche>(*db);
        parser = std::make_unique<ComandaParser>(*anagrafiche);
        prezzi = std::make_unique<PrezziComanda>(*db, settings);

        ordine = QStringLiteral("B1|1012|T5|");
        for (int i = 0; i < kLines; ++i) {
            ordine += QStringLiteral("A%1+%2|").arg(articolo(i)).arg(1 + i % 3);
            if (i % 3 == 0)
                ordine += QStringLiteral("V5|");
            if (i % 4 == 0)
                ordine += QStringLiteral("M4|");
            if (i % 10 == 9)
                ordine += QStringLiteral("I|");
        }
    }
};

// Freed before the application object, so the database closes while Qt is up.
std::unique_ptr<Venue> g_venue;

// Builds the venue on first use and adds the year at the first request for it, both before the
// caller's timed loop. The label comes from the venue's real state, not from the argument, since a
// venue that has the year keeps it.
Venue &venue(benchmark::State &state)
{
    if (!g_venue)
        g_venue = std::make_unique<Venue>();
    if (state.range(0) && !g_venue->year) {
        AddYearOfTrading(*g_venue->db, QDate(2024, 3, 1));
        g_venue->year = true;
    }
    state.SetLabel(VenueLabel(g_venue->year));
    return *g_venue;
}

// Leaves the grouped lines in the parser, where priceOrder reads them, and returns the normalised
// text. The list is cleared first because one parser serves all iterations and the lines of the
// previous one must not be counted again.
QString parseOrder(Venue &v)
{
    v.parser->CdsTransazioni().clear();
    v.parser->ParseComanda(v.ordine);
    v.parser->RaggruppaTransazioni();
    return v.parser->ComponiComandaNormalizzata(v.ordine);
}

// Prices the grouped lines into the open order and recomputes its totals.
void priceOrder(Venue &v)
{
    // Line numbers restart at 1 on each call, so the rows of the previous call have to go first.
    // This delete is part of the measured time.
    v.db->exec(QStringLiteral("delete from TempVenditad"));
    const Transazioni &cds = v.parser->CdsTransazioni();
    int riga = 0;
    // As the server's import: the price settings read once for the order.
    const PrezziComanda::Ordine ordine(*v.prezzi);
    v.db->startTransaction();
    for (const RigaTransazione &linea : cds) {
        // Drops the leading letter of the article code, so "A100" becomes 100.
        const int art = linea.articolo.mid(1).toInt();
        // The variants' factor scales the article's price: a factor of 0.5 on a price of 7 stores
        // 3.5.
        const double prezzo = linea.fattoreNumero() * v.prezzi->GetPrezzoArticolo(0, art);
        v.insert(QStringLiteral("TempVenditad"),
            {{"PROGRESSIVO", 1}, {"FRAZIONAMENTO", 0}, {"RIGA", ++riga}, {"ARTICOLO", art},
                {"QTAORDINATA", linea.quantitaNumero()}, {"PREZZOUNITARIO", prezzo},
                {"FL_VARIANTIMESSAGGI", "N"}});
    }
    // The lines are committed before the totals, so here CalcolaTotali runs outside this
    // transaction, unlike in BM_CalcolaTotali.
    v.db->commit();
    Table testata(v.db.get(), QStringLiteral("TempVenditat"));
    testata.open();
    testata.findKey({1, 0});
    v.prezzi->CalcolaTotali(testata);
}

void BM_ParseOrder(benchmark::State &state)
{
    Venue &v = venue(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(parseOrder(v));
    // Counted after grouping, so merged lines count once and the figure can be below kLines.
    state.counters["lines"] = double(v.parser->CdsTransazioni().size());
}

// The order is parsed once before the loop, and each iteration prices the same grouped lines.
void BM_PriceOrder(benchmark::State &state)
{
    Venue &v = venue(state);
    parseOrder(v);
    for (auto _ : state)
        priceOrder(v);
}

// The totals of the priced 40-line order alone, inside the import's
// transaction as the server runs them (rolled back, so every run sees the same rows).
void BM_CalcolaTotali(benchmark::State &state)
{
    Venue &v = venue(state);
    parseOrder(v);
    // Leaves committed order lines for the totals to add up; the rollback in the loop does not
    // touch them.
    priceOrder(v);
    Table testata(v.db.get(), QStringLiteral("TempVenditat"));
    testata.open();
    for (auto _ : state) {
        v.db->startTransaction();
        testata.findKey({1, 0});
        v.prezzi->CalcolaTotali(testata);
        // Undoing the totals is kept out of the timing. The refresh is needed because the open
        // table could still hold the header values that were just rolled back.
        state.PauseTiming();
        v.db->rollback();
        testata.refresh();
        state.ResumeTiming();
    }
}

void BM_ParseAndPriceOrder(benchmark::State &state)
{
    Venue &v = venue(state);
    for (auto _ : state) {
        parseOrder(v);
        priceOrder(v);
    }
}

} // namespace

// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_ParseOrder)->ArgName("year")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceOrder)->ArgName("year")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcolaTotali)->ArgName("year")->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndPriceOrder)->ArgName("year")->Arg(0)->Unit(benchmark::kMicrosecond);
// The runs with the year stand after all those without it, because venue() can add the year but
// not remove it. A year:0 run placed below this line would measure the full venue.
BENCHMARK(BM_ParseOrder)->ArgName("year")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PriceOrder)->ArgName("year")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CalcolaTotali)->ArgName("year")->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAndPriceOrder)->ArgName("year")->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // g_venue is a global and would otherwise outlive main() and the application object, so the
    // runner is given this function to free it.
    return runBenchmarks<QCoreApplication>(argc, argv, [] { g_venue.reset(); });
}
