#include "Database.h"
#include "DbEngineConfig.h"
#include "DemoCommand.h"
#include "DemoData.h"
#include "DemoIniFiles.h"
#include "DemoPorts.h"
#include "DemoStation.h"
#include "DemoVenue.h"
#include "IniFile.h"
#include "PasswordHash.h"
#include "SchemaChecker.h"
#include "SqlHelpers.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Opens the aliases of a venue's dbengine.ini.
class VenueDb {
public:
    explicit VenueDb(const DemoVenue &venue)
        : m_config(venue.engineConfigFile())
    {
    }
    Database &db(const QString &alias)
    {
        auto &slot = m_open[alias];
        if (!slot) {
            slot = std::make_unique<Database>(TestSupport::session());
            slot->open(m_config.alias(alias));
        }
        return *slot;
    }
    QVariant scalar(const QString &alias, const QString &sql, const QVariantMap &params = {})
    {
        return SqlHelpers::primo(db(alias), sql, params);
    }
    int count(const QString &alias, const QString &table)
    {
        return scalar(alias, QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    QStringList column(const QString &alias, const QString &sql)
    {
        QStringList r;
        for (const QVariant &v : SqlHelpers::colonna(db(alias), sql))
            r << v.toString();
        return r;
    }

private:
    DbEngineConfig m_config;
    std::map<QString, std::unique_ptr<Database>> m_open;
};

const QString mat = QString::fromLatin1(Alias::Mat);

// The rows every program relies on at its first start.
void expectKeyRows(VenueDb &v)
{
    // The parameter row with the table lock released.
    EXPECT_EQ(v.scalar(mat, "SELECT ID_TAV_MOD_CUVODESK FROM Cliente WHERE ID = 1").toInt(), -1);
    EXPECT_EQ(v.scalar(mat, "SELECT ID_TAV_SUBORD_CUVODESK FROM Cliente WHERE ID = 1").toInt(), -1);
    EXPECT_EQ(v.scalar(mat, "SELECT ID_TAV_MOD_ACQUI FROM Cliente WHERE ID = 1").toInt(), -1);
    // The counter-sale customer exists.
    const int banco = v.scalar(mat, "SELECT CLIENTEVENDITABANCO FROM Cliente WHERE ID = 1").toInt();
    EXPECT_EQ(
        v.scalar(mat, "SELECT COUNT(*) FROM Tab_cli WHERE ID = :ID", {{"ID", banco}}).toInt(), 1);

    // Every till has its sale counter, and the single-row counters are there.
    EXPECT_EQ(v.column(mat, "SELECT ID FROM TAB_CASS ORDER BY ID"),
        v.column(mat, "SELECT CASSA FROM TAB_NUMV ORDER BY CASSA"));
    EXPECT_EQ(v.count(mat, "TAB_NUMV"), 2);
    for (const char *counter : {"Tab_numr", "Tab_numf", "Tab_numt", "Tab_nump"})
        EXPECT_EQ(v.count(mat, QString::fromLatin1(counter)), 1) << counter;

    // Two rooms, each with free tables.
    EXPECT_EQ(v.column(mat, "SELECT DESCRIZIONE FROM T_SALA ORDER BY ID"),
        (QStringList {"Sala interna", "Veranda"}));
    EXPECT_EQ(v.column(mat,
                  "SELECT DISTINCT ID_SALA FROM T_tavolo WHERE FL_STATO = 'L' ORDER BY ID_SALA"),
        (QStringList {"1", "2"}));
    // Not parked and offered to every handheld: an empty flag reads as parked there.
    EXPECT_EQ(v.scalar(mat,
                   "SELECT COUNT(*) FROM T_tavolo WHERE COALESCE(FL_PARCHEGGIATO, '') <> 'N' "
                   "OR COALESCE(FL_P1, '') <> 'S' OR COALESCE(FL_P2, '') <> 'S' OR COALESCE(FL_P3, "
                   "'') <> 'S' "
                   "OR COALESCE(FL_P4, '') <> 'S' OR COALESCE(FL_P5, '') <> 'S'")
                  .toInt(),
        0);

    // Article keys on the touch layout name existing articles; every group has keys.
    const QString tap = QString::fromLatin1(Alias::Tap);
    const QStringList articles = v.column(mat, "SELECT ID FROM Tab_arti");
    const QStringList keyed
        = v.column(tap, "SELECT ID_CODELEM FROM A_ELEMENTI WHERE CT_CATEGORIA = 1");
    EXPECT_GE(keyed.size(), 20);
    for (const QString &code : keyed)
        EXPECT_TRUE(articles.contains(code)) << code.toStdString();
    EXPECT_EQ(v.scalar(tap,
                   "SELECT COUNT(*) FROM A_GRUPPI g WHERE NOT EXISTS "
                   "(SELECT 1 FROM A_ELEMENTI e WHERE e.CA_GRUPPO = g.ID_CODICE)")
                  .toInt(),
        0);
    EXPECT_EQ(v.count(tap, "Z_PARAMS"), 1);

    // Each documented login works with its password, and only with it.
    const QString cfg = QString::fromLatin1(Alias::Config);
    for (const DemoLogin &l : demoLogins()) {
        const QString stored
            = v.scalar(cfg, "SELECT PASSWORD FROM UTENTI WHERE LOGIN = :L", {{"L", l.login}})
                  .toString();
        EXPECT_TRUE(PasswordHash::verify(l.password, stored)) << l.login.toStdString();
        EXPECT_FALSE(PasswordHash::verify(l.password + "X", stored));
    }
}

TEST(DemoVenue, SqliteVenueHasEverythingTheProgramsNeed)
{
    QTemporaryDir tmp;
    DemoVenue venue(tmp.filePath("locale"));
    venue.create();
    ASSERT_TRUE(DemoVenue::isDemoVenue(venue.folder()));

    // Every alias on SQLite inside the venue, and its tables as the catalogue has them.
    DbEngineConfig config(venue.engineConfigFile());
    for (const QString &alias : Catalogue::instance().aliases()) {
        ASSERT_TRUE(config.hasAlias(alias)) << alias.toStdString();
        const AliasParams p = config.alias(alias);
        EXPECT_EQ(p.driver, DriverKind::Sqlite);
        // The temporary alias is each station's own file, nowhere in the venue's data.
        if (DbEngineConfig::isStationAlias(alias))
            EXPECT_TRUE(p.stationOwn);
        else
            EXPECT_TRUE(p.filePath().startsWith(venue.folder() + "/data/"))
                << p.filePath().toStdString();
    }
    EXPECT_FALSE(QDir(venue.folder()).exists("data/cuvotempeuro"));
    VenueDb v(venue);
    for (const QString &alias : Catalogue::instance().aliases()) {
        if (DbEngineConfig::isStationAlias(alias))
            continue;
        SchemaChecker checker(v.db(alias).connection(), DriverKind::Sqlite);
        EXPECT_TRUE(checker.check(alias).isEmpty()) << alias.toStdString();
    }
    expectKeyRows(v);

    // Master data refer to rows that exist.
    EXPECT_EQ(
        v.scalar(mat,
             "SELECT COUNT(*) FROM Tab_arti a WHERE NOT EXISTS (SELECT 1 FROM TAB_CMER c WHERE "
             "c.ID = a.CLASSMERCEOLOGICA) OR NOT EXISTS (SELECT 1 FROM T_iva i WHERE i.ID = a.IVA) "
             "OR NOT EXISTS (SELECT 1 FROM T_Reparti r WHERE r.ID = a.CT_REPARTO) "
             "OR (a.SETTORESTAMPA <> 0 AND NOT EXISTS (SELECT 1 FROM Tab_cdc s WHERE s.ID = "
             "a.SETTORESTAMPA))")
            .toInt(),
        0);
    // Six-digit product groups; a sub-group follows a group of the same first two digits.
    const QStringList groups = v.column(mat, "SELECT ID FROM TAB_CMER ORDER BY ID");
    for (const QString &g : groups) {
        EXPECT_EQ(g.size(), 6);
        EXPECT_TRUE(groups.contains(g.left(2) + "0000")) << g.toStdString();
    }
    EXPECT_EQ(v.scalar(mat,
                   "SELECT COUNT(*) FROM MenuD d WHERE NOT EXISTS (SELECT 1 FROM Tab_arti a WHERE "
                   "a.ID = d.APF)")
                  .toInt(),
        0);

    // Settings beside the programs: rooms on, sectors printing to files in the venue, the server's
    // ports.
    IniFile backOffice(QDir(venue.folder()).filePath("Cuvodesk.ini"));
    IniFile sale(QDir(venue.folder()).filePath("Tessarino.ini"));
    IniFile server(QDir(venue.folder()).filePath("Gorvik.ini"));
    EXPECT_TRUE(sale.readBool("Generale", "Gestione Sale"));
    // The waiter logs in on the rooms screen.
    EXPECT_EQ(sale.readInteger("Generale", "GestioneUtente"), 1);
    EXPECT_EQ(sale.readString("Generale", "IniCuvodesk"), backOffice.fileName());
    EXPECT_EQ(backOffice.readInteger("Vendita", "Cassa"), 1);
    EXPECT_TRUE(backOffice.readBool("Stampa Settori", "UsaStampaSettori"));
    for (const auto &[id, name] : demoPrintSectors()) {
        const QString printer
            = backOffice.readString(QStringLiteral("Settore%1").arg(id), "Stampante");
        EXPECT_EQ(printer, QDir(venue.folder()).filePath("stampe/" + name + ".txt"));
    }
    EXPECT_TRUE(QDir(venue.folder()).exists("stampe"));
    // The documents of the sale go to a file beside the tickets; the receipts, for the
    // venue made by the tests, to the command file of driver 0.
    EXPECT_EQ(backOffice.readString("Stampe documenti vendita", "PortaStampante"),
        "file:" + QDir(venue.folder()).filePath("stampe/documenti.txt"));
    EXPECT_EQ(sale.readInteger("Scontrino", "DriverCassa"), 0);
    EXPECT_EQ(server.readString("Palmare", "PortaTcp"), "4096");
    EXPECT_EQ(server.readString("Client", "PortClient"), "4097");
    EXPECT_EQ(server.readString("Client", "IpClient1"), "127.0.0.1");
}

// A second sale station of the venue: the venue's databases, its own till, private
// folder and single-instance check off, tickets to the venue's printers.
TEST(DemoVenue, SecondStationSharesTheVenuesDatabasesWithATillOfItsOwn)
{
    QTemporaryDir tmp;
    DemoVenue venue(tmp.filePath("locale"));
    venue.create();
    const QString folder = tmp.filePath("cassa2");
    DemoStation(folder, venue.folder(), 2).create();
    EXPECT_TRUE(DemoStation::isDemoStation(folder));

    const DbEngineConfig own(QDir(folder).filePath("dbengine.ini"));
    const DbEngineConfig shared(venue.engineConfigFile());
    for (const QString &alias : Catalogue::instance().aliases()) {
        if (DbEngineConfig::isStationAlias(alias))
            continue;
        EXPECT_EQ(own.alias(alias).filePath(), shared.alias(alias).filePath())
            << alias.toStdString();
    }
    EXPECT_TRUE(own.alias(QString::fromLatin1(Alias::Temp)).stationOwn);

    IniFile backOffice(QDir(folder).filePath("Cuvodesk.ini"));
    IniFile sale(QDir(folder).filePath("Tessarino.ini"));
    EXPECT_EQ(backOffice.readInteger("Vendita", "Cassa"), 2);
    EXPECT_EQ(sale.readString("Generale", "IniCuvodesk"), backOffice.fileName());
    EXPECT_EQ(sale.readString("Generale", "PrivateDir"), "Privata");
    EXPECT_FALSE(sale.readBool("Generale", "ControlloPrevInstance"));
    EXPECT_TRUE(QDir(folder).exists("Privata"));
    for (const auto &[id, name] : demoPrintSectors()) {
        const QString printer
            = backOffice.readString(QStringLiteral("Settore%1").arg(id), "Stampante");
        EXPECT_EQ(printer, QDir(venue.folder()).filePath("stampe/" + name + ".txt"));
    }
    EXPECT_EQ(backOffice.readString("Stampe documenti vendita", "PortaStampante"),
        "file:" + QDir(venue.folder()).filePath("stampe/documenti.txt"));

    // Again: nothing changes; a folder of something else or a bad till is refused.
    backOffice.writeString("Vendita", "Listino", "3");
    DemoStation(folder, venue.folder(), 2).create();
    EXPECT_EQ(IniFile(backOffice.fileName()).readString("Vendita", "Listino"), "3");
    EXPECT_THROW(
        DemoStation(tmp.filePath("cassa1"), venue.folder(), 1).create(), std::runtime_error);
    EXPECT_THROW(DemoStation(tmp.filePath("altro"), tmp.filePath("nessuno"), 3).create(),
        std::runtime_error);
    TestSupport::writeFile(tmp.filePath("pieno/file.txt"), "x");
    EXPECT_THROW(
        DemoStation(tmp.filePath("pieno"), venue.folder(), 3).create(), std::runtime_error);
}

TEST(DemoVenue, SecondRunAddsNothingAndKeepsChanges)
{
    QTemporaryDir tmp;
    DemoVenue venue(tmp.filePath("locale"));
    venue.create();
    EXPECT_FALSE(venue.report().isEmpty());
    {
        VenueDb v(venue);
        v.db(mat).exec("UPDATE T_tavolo SET FL_STATO = 'C', NR_COPERTI = 3 WHERE ID = 2");
        v.db(mat).exec("DELETE FROM T_operatore WHERE ID = 3");
    }
    IniFile(QDir(venue.folder()).filePath("Cuvodesk.ini")).writeInteger("Vendita", "Cassa", 2);

    DemoVenue again(venue.folder());
    again.create();
    // Only the deleted row comes back.
    EXPECT_EQ(again.report(), QStringList {QStringLiteral("CUVOMATEURO.T_operatore: 1 righe")});
    VenueDb v(venue);
    EXPECT_EQ(v.count(mat, "T_tavolo"), 18);
    EXPECT_EQ(v.count(mat, "TAB_NUMV"), 2);
    EXPECT_EQ(v.count(mat, "Tab_numr"), 1);
    EXPECT_EQ(v.count(mat, "MenuD"), 7);
    EXPECT_EQ(v.scalar(mat, "SELECT NR_COPERTI FROM T_tavolo WHERE ID = 2").toInt(), 3);
    EXPECT_EQ(
        IniFile(QDir(venue.folder()).filePath("Cuvodesk.ini")).readInteger("Vendita", "Cassa"), 2);
}

TEST(DemoVenue, RefusesAFolderHoldingSomethingElse)
{
    QTemporaryDir tmp;
    QFile other(tmp.filePath("lettera.txt"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("non toccare");
    other.close();
    DemoVenue venue(tmp.path());
    EXPECT_THROW(venue.create(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(venue.engineConfigFile()));
    EXPECT_FALSE(DemoVenue::isDemoVenue(tmp.path()));
    // An empty folder that exists is fine.
    QTemporaryDir empty;
    DemoVenue inEmpty(empty.path());
    EXPECT_NO_THROW(inEmpty.create());
}

TEST(DemoVenue, PostgresVenueHasItsKeyRows)
{
    POS_SKIP_WITHOUT_ENGINE(DriverKind::Postgres);
    const TestSupport::TempPgDatabase database(QStringLiteral("demo"));
    {
        QTemporaryDir tmp;
        DemoVenue venue(tmp.filePath("locale"));
        venue.usePostgres(TestSupport::TempPgDatabase::host(), TestSupport::TempPgDatabase::port(),
            database.name(), TestSupport::TempPgDatabase::user());
        venue.create();
        DemoVenue(venue.folder()).create(); // the second run reads the PostgreSQL aliases back
        EXPECT_EQ(DbEngineConfig(venue.engineConfigFile()).alias(mat).driver, DriverKind::Postgres);
        VenueDb v(venue);
        expectKeyRows(v);
        EXPECT_EQ(v.count(mat, "T_tavolo"), 18);
        for (const QString &alias : Catalogue::instance().aliases()) {
            if (DbEngineConfig::isStationAlias(alias))
                continue;
            SchemaChecker checker(
                v.db(alias).connection(), DriverKind::Postgres, v.db(alias).schema());
            EXPECT_TRUE(checker.check(alias).isEmpty()) << alias.toStdString();
        }
        // The temporary alias stays local: SQLite, the station's own, no schema in the database.
        const AliasParams temp
            = DbEngineConfig(venue.engineConfigFile()).alias(QString::fromLatin1(Alias::Temp));
        EXPECT_EQ(temp.driver, DriverKind::Sqlite);
        EXPECT_TRUE(temp.stationOwn);
        EXPECT_EQ(v.scalar(mat,
                       "SELECT COUNT(*) FROM information_schema.schemata WHERE schema_name = "
                       "'cuvotempeuro'")
                      .toInt(),
            0);
    }
}

} // namespace

// The venue of the demo command (what scripts/run makes for a newcomer) prints its
// receipts on the simulated fiscal printer, and so does a second station of it.
TEST(DemoVenue, TheDemoCommandsVenuePrintsReceiptsOnTheSimulatedFiscalPrinter)
{
    QTemporaryDir tmp;
    QString text;
    QTextStream out(&text);
    QTextStream err(&text);
    const QString folder = tmp.filePath("locale");
    const QString venues = tmp.filePath("locali.txt");
    ASSERT_EQ(runDemoCommand({folder}, out, err, venues), 0) << text.toStdString();
    EXPECT_EQ(
        IniFile(QDir(folder).filePath("Tessarino.ini")).readInteger("Scontrino", "DriverCassa"), 8);
    EXPECT_TRUE(DemoIniFiles::usesFiscalSimulator(folder));
    const QString station = tmp.filePath("cassa2");
    ASSERT_EQ(runDemoCommand({station, "--stazione", folder, "2"}, out, err, venues), 0)
        << text.toStdString();
    EXPECT_TRUE(DemoIniFiles::usesFiscalSimulator(station));
}

// Two demo venues made on one machine: each handheld server listens on ports of its own,
// which its handheld is given and the command says; making a venue again keeps them.
TEST(DemoVenue, TwoVenuesOfTheDemoCommandTakeHandheldPortsOfTheirOwn)
{
    QTemporaryDir tmp;
    const QString venues = tmp.filePath("locali.txt");
    struct Made {
        QString folder;
        HandheldPorts ports;
        QString said;
    };
    QList<Made> made;
    for (const char *name : {"primo", "secondo"}) {
        Made m {tmp.filePath(QLatin1String(name)), {}, {}};
        QTextStream out(&m.said);
        QTextStream err(&m.said);
        ASSERT_EQ(runDemoCommand({m.folder}, out, err, venues), 0) << m.said.toStdString();
        out.flush();
        ASSERT_TRUE(DemoPorts::ofVenue(m.folder, &m.ports)) << name;
        made << m;
    }
    EXPECT_NE(made[0].ports.server, made[1].ports.server);
    const QSet<int> all {
        made[0].ports.server, made[0].ports.client, made[1].ports.server, made[1].ports.client};
    EXPECT_EQ(all.size(), 4);
    for (const Made &m : made) {
        SCOPED_TRACE(m.folder.toStdString());
        EXPECT_TRUE(m.said.contains(
            QStringLiteral("Porte TCP dei palmari: %1 (server gorvik").arg(m.ports.server)))
            << m.said.toStdString();
        EXPECT_TRUE(m.said.contains(
            QStringLiteral("%1 (aggiornamento delle postazioni").arg(m.ports.client)))
            << m.said.toStdString();
        DemoVenue venue(m.folder);
        VenueDb v(venue);
        EXPECT_EQ(v.scalar(QString::fromLatin1(Alias::Palm),
                       "SELECT CD_PORTA FROM T_PALM_PARAM WHERE ID_PALMARE = 1")
                      .toInt(),
            m.ports.server);
    }
    QString again;
    QTextStream out(&again);
    ASSERT_EQ(runDemoCommand({made[0].folder}, out, out, venues), 0) << again.toStdString();
    HandheldPorts kept;
    ASSERT_TRUE(DemoPorts::ofVenue(made[0].folder, &kept));
    EXPECT_EQ(kept.server, made[0].ports.server);
    EXPECT_EQ(kept.client, made[0].ports.client);
}

namespace {

// A venue folder whose server settings name these ports.
QString venueWithPorts(const QTemporaryDir &tmp, const QString &name, int server, int client)
{
    const QString folder = tmp.filePath(name);
    QDir().mkpath(folder);
    QFile ini(QDir(folder).filePath("Gorvik.ini"));
    EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(QStringLiteral("[Palmare]\nPortaTcp=%1\n[Client]\nPortClient=%2\n")
                  .arg(server)
                  .arg(client)
                  .toUtf8());
    return folder;
}

// A socket of this process listening on the port, closed on destruction.
struct Listener {
    explicit Listener(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listening = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a) == 0
            && ::listen(fd, 1) == 0;
    }
    ~Listener()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    bool listening = false;
};

} // namespace

// The ports of a new venue skip those of the listed venues and those something listens
// on; a listed venue whose folder is gone frees its ports.
TEST(DemoVenue, HandheldPortsSkipOtherVenuesAndPortsInUse)
{
    QTemporaryDir tmp;
    const QString venues = tmp.filePath("locali.txt");
    const QString first = venueWithPorts(tmp, "primo", 4096, 4097);
    EXPECT_EQ(DemoPorts::take(venues, first).server, 4096);

    HandheldPorts second = DemoPorts::take(venues, tmp.filePath("secondo"));
    EXPECT_GE(second.server, 4098);
    EXPECT_EQ(second.client, second.server + 1);
    QDir().mkpath(tmp.filePath("secondo"));

    // A port in use (here or by another program) is not taken either.
    const int busyPort = second.server + 2;
    const Listener busy(busyPort);
    const HandheldPorts third = DemoPorts::take(venues, tmp.filePath("terzo"));
    EXPECT_NE(third.server, busyPort);
    EXPECT_NE(third.client, busyPort);
    EXPECT_NE(third.server, 4096);
    EXPECT_NE(third.server, second.server);

    // The first venue removed: its ports go to the next new venue, unless in use.
    ASSERT_TRUE(QDir(first).removeRecursively());
    const HandheldPorts reused = DemoPorts::take(venues, tmp.filePath("quarto"));
    const Listener probe(4096);
    if (probe.listening) {
        EXPECT_EQ(reused.server, 4096);
    }
    EXPECT_NE(reused.server, second.server);
}
