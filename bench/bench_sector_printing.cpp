// Sector tickets of a 40-line order: the order's elements sorted into three
// print sectors (course breaks, variants in another sector, messages), the
// tickets rendered with their control codes and appended to file printers.
#include "BenchEngine.h"
#include "BenchMain.h"
#include "Database.h"
#include "ProgramFolder.h"
#include "TempAliases.h"
#include "TfmStampaSettore.h"
#include "UApplication.h"
#include "YearOfTrading.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the way from an order's elements to the printed sector tickets. venue() builds the
// temporary folder, the INI, the database and the form once, and later runs share them. Each
// iteration sets the heading, adds 40 elements, prints, and removes the printer files with the
// clock stopped. The year of trading goes into that same database and stays there, so the run on
// the empty venue has to come first.
struct Venue {
    QTemporaryDir dir;
    // The venue's alias on the run's engine (a schema of the private server on PostgreSQL).
    std::unique_ptr<TestSupport::TempAliases> aliases;
    std::unique_ptr<Database> db;
    ProgramIni settings;
    std::unique_ptr<TfmStampaSettore> form;
    bool year = false;
};

struct Silent : IniMessageSink {
    void showMessage(const QString &) override { }
};

Venue &venue()
{
    // This static outlives main, so the callback in main empties the form, the database and the
    // aliases itself; the holder and its folder go at exit.
    static std::unique_ptr<Venue> v;
    if (v)
        return *v;
    v = std::make_unique<Venue>();
    ProgramFolder::setPath(v->dir.path());
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    QFile ini(v->dir.filePath(QStringLiteral("Cuvodesk.ini")));
    ini.open(QIODevice::WriteOnly);
    // The section numbers match the Tab_cdc IDs 1 to 3 inserted below. The benchmark removes files
    // by these same names, so change them in both places.
    ini.write("[Settore1]\r\nStampante=file:cucina.prn\r\nSendCut=1\r\n"
              "[Settore2]\r\nStampante=file:bar.prn\r\nUsaColore=1\r\n"
              "[Settore3]\r\nStampante=file:pizza.prn\r\n");
    // Closing flushes the buffered text to disk; it must happen before the settings are looked up.
    ini.close();
    // Looked up once here, the missing sale INI's message kept off the figures.
    static Silent silent;
    // The sink is static, so its address stays valid after this function returns.
    v->settings.GetBackOfficeIni(&silent);

    v->aliases = std::make_unique<TestSupport::TempAliases>(BenchEngine(), v->dir.path());
    v->aliases->add(QStringLiteral("CUVOMATEURO"), QStringLiteral("data"));
    v->aliases->useInSession(TestSupport::session());
    v->db = TestSupport::TempAliases::create(TestSupport::session(), QStringLiteral("CUVOMATEURO"));
    Database &db = *v->db;
    const char *sectors[] = {"CUCINA", "BAR", "PIZZERIA"};
    for (int s = 1; s <= 3; ++s)
        db.exec(
            QStringLiteral("INSERT INTO Tab_cdc (ID, DESCRIZIONE, STAMPASETTORE, FL_STAMPAPREZZI) "
                           "VALUES (:ID, :D, 'S', :P)"),
            {{"ID", s}, {"D", QString::fromLatin1(sectors[s - 1])}, {"P", s == 1 ? "N" : "S"}});
    // Gives IDs 101 to 112. Article 108 has sector 1 + 8 % 3 = 3 and, as 8 is a multiple of 4,
    // second sector 2; article 105 is one of the two with the flag 'S'.
    for (int i = 1; i <= 12; ++i)
        db.exec(QStringLiteral("INSERT INTO TAB_ARTI (ID, DESCRIZIONEBREVE, SETTORESTAMPA, "
                               "SETTORESTAMPA2, RAGGRUPPAMENTO, FL_ESPDALTART) "
                               "VALUES (:ID, :D, :S, :S2, :R, :F)"),
            {{"ID", 100 + i}, {"D", QStringLiteral("Articolo %1").arg(i)}, {"S", 1 + i % 3},
                {"S2", i % 4 == 0 ? 2 : 0}, {"R", i % 2}, {"F", i % 5 == 0 ? "S" : "N"}});
    db.exec(QStringLiteral("INSERT INTO T_varianti (ID, DESCRIZIONE, SETTORESTAMPA) VALUES (200, "
                           "'Senza cipolla', 0)"));
    db.exec(QStringLiteral(
        "INSERT INTO T_varianti (ID, DESCRIZIONE, SETTORESTAMPA) VALUES (201, 'Ghiaccio', 2)"));
    db.exec(QStringLiteral(
        "INSERT INTO T_messaggi (ID, DESCRIZIONE, TIPOLOGIA) VALUES (300, 'Allergia', '')"));
    db.exec(QStringLiteral(
        "INSERT INTO T_messaggi (ID, DESCRIZIONE, TIPOLOGIA) VALUES (90, '--- SEGUE ---', 'I')"));

    v->form = std::make_unique<TfmStampaSettore>(*v->db, *v->settings.GetBackOfficeIni());
    return *v;
}

void BM_SectorTicketsOf40LineOrder(benchmark::State &state)
{
    Venue &v = venue();
    // The flag keeps the history from being added again when the benchmark function is entered
    // more than once.
    if (state.range(0) && !v.year) {
        AddYearOfTrading(*v.db);
        v.year = true;
    }
    state.SetLabel(VenueLabel(v.year));
    TfmStampaSettore &f = *v.form;
    for (auto _ : state) {
        f.SetIntestazione(QStringLiteral("12"), QStringLiteral("Mario"), false, 0, {}, {});
        int riga = 0;
        // The tests run in order and the first match wins: n = 17 fits both the variant and the
        // message test and becomes a variant. The 40 elements come to 4 breaks, 8 variants, 5
        // messages and 23 articles.
        for (int n = 0; n < 40; ++n) {
            if (n % 10 == 9)
                f.AddElemento(0, riga, QStringLiteral("I"), 0, 0, 0);
            else if (n % 5 == 2)
                f.AddElemento(n % 2 ? 201 : 200, riga, QStringLiteral("V"), 0, 0.5, 0);
            else if (n % 7 == 3)
                f.AddElemento(300, riga, QStringLiteral("M"), 0, 0, 0);
            else
                f.AddElemento(101 + n % 12, ++riga, QStringLiteral("A"), 1 + n % 3, 2.5, 0);
        }
        f.DoStampaSettori();
        state.PauseTiming();
        // Tickets are appended, so files left in place would grow with each iteration.
        for (const char *name : {"cucina.prn", "bar.prn", "pizza.prn"})
            QFile::remove(v.dir.filePath(QString::fromLatin1(name)));
        state.ResumeTiming();
    }
}

} // namespace

// On the empty venue, then on the venue after a year of trading.
BENCHMARK(BM_SectorTicketsOf40LineOrder)
    ->ArgName("year")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Set before the benchmarks run, so that default-built QLocale objects follow Italian rules,
    // such as the decimal comma.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    return runBenchmarks<QCoreApplication>(argc, argv, [] {
        // The form works on the database and the database on the aliases, so they are released in
        // that order.
        venue().form.reset();
        venue().db.reset();
        venue().aliases.reset();
    });
}
