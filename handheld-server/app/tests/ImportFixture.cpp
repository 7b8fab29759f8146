/*
 * Builds a small venue in temporary folders for each test and runs handheld orders through the
 * import against it. SetUp writes the INI files, points the process-wide settings at the folder
 * through attach, creates and fills the databases and makes dm last. importa then passes an order
 * text to dm, while its log lines and notices collect in the fixture's lists. m_db works on the
 * same session as dm, so exec, value and count can prepare and inspect what the import sees.
 */
#include "ImportFixture.h"

#include "LocalBus.h"
#include "ProgramFolder.h"
#include "Registry.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <initializer_list>

namespace {

// Both databases are created, but the fixture opens and fills only the first.
const char *const kAlias[] = {"CUVOMATEURO", "CUVOPROVAEURO"};

} // namespace

// Changes only process-wide state and creates nothing, so a second process can join a venue that
// SetUp has already built.
void ImportFixture::attach(const QString &folder)
{
    ProgramFolder::setPath(folder);
    ProgramFolder::setProgramName(QStringLiteral("Gorvik"));
    QCoreApplication::setApplicationName(QStringLiteral("Gorvik"));
    Registry::setMachineFolder(folder + QStringLiteral("/registry"));
    TestSupport::session().setConfigFileName(folder + QStringLiteral("/dbengine.ini"));
}

QByteArray ImportFixture::backOfficeIni() const
{
    // The export folder is found in steps: MonitorFileIni names Nuvex.ini, MonitorFileIniSection
    // its section Percorsi, and ParamPathFileExport the key Cartella, which SetUp writes there as
    // ordini\.
    return "[Vendita]\r\nCassa=1\r\n"
           "[Esporta Comanda]\r\nEstensioneFile=CMD\r\nParamPathFileExport=Cartella\r\n"
           "[Tabelle da esportare]\r\nMonitorFileIni="
        + file(QStringLiteral("nuvex/Nuvex.ini")).toUtf8()
        + "\r\nMonitorFileIniSection=Percorsi\r\n";
}

void ImportFixture::SetUp()
{
    // Checked before any file is written or database created, so an engine that is not available
    // costs nothing.
    POS_SKIP_WITHOUT_ENGINE(GetParam());
    ASSERT_TRUE(m_dir.isValid());
    ASSERT_TRUE(m_busDir.isValid());
    LocalBus::setFolder(m_busDir.path());

    TestSupport::writeFile(file(QStringLiteral("Gorvik.ini")),
        "[Generale]\r\nPrivateDir=\\Priv\r\nBaseSommaTavoloErrore=100\r\n");
    TestSupport::writeFile(file(QStringLiteral("Cuvodesk.ini")), backOfficeIni());
    TestSupport::writeFile(
        file(QStringLiteral("nuvex/Nuvex.ini")), "[Percorsi]\r\nCartella=ordini\\\r\n");
    attach(m_dir.path());

    m_aliases = std::make_unique<TestSupport::TempAliases>(GetParam(), m_dir.path());
    for (const char *alias : kAlias) {
        const QString name = QString::fromLatin1(alias);
        m_aliases->add(name, QStringLiteral("data/") + name);
        TestSupport::TempAliases::create(TestSupport::session(), name);
    }
    m_db = std::make_unique<Database>(TestSupport::session());
    m_db->open(QStringLiteral("CUVOMATEURO"));

    // Articles 99 and 98 named here are the Coperto and Generico rows inserted below. The -1 in
    // ID_TAV_MOD_ACQUI is the value expectNoOpenOrderLeft looks for after an interrupted import.
    exec(QStringLiteral(
        "insert into Cliente (ID, CODICECOPERTO, ID_ART_GENERICO, ID_VAR_GENERICO, "
        "ID_MESS_GENERICO, ID_TAV_MOD_CUVODESK, ID_TAV_SUBORD_CUVODESK, ID_TAV_MOD_ACQUI) "
        "values (1, 99, 98, 0, 0, -1, -1, -1)"));
    exec(QStringLiteral("insert into TAB_NUMV (CASSA, PROGRESSIVOVENDITA, NR_OPNONSTAMPATE) "
                        "values (1, 0, 0)"));
    exec(QStringLiteral("insert into TAB_CASS (ID, SETTORE_STAMPA_BAR, SETTORE_STAMPA_PIZZA) "
                        "values (1, 8, 9)"));
    // One insert a row, its values written as SQL.
    const auto insertRows = [this](const char *into, std::initializer_list<const char *> rows) {
        // Both texts go into one arg call, so a percent sign in a row would not be taken for a
        // placeholder.
        for (const char *row : rows)
            exec(QStringLiteral("%1 values (%2)").arg(QLatin1String(into), QLatin1String(row)));
    };
    // The rows differ where the import can branch: 13 and 14 have a second print sector, only 14
    // sets FL_FORZA_SETT_BAR, and only 15 sets FLAGLT and FL_FORZA_SETT_PIZZA.
    insertRows("insert into Tab_arti (ID, DESCRIZIONE, PREZZOSTANDARD, IVA, SETTORESTAMPA, "
               "SETTORESTAMPA2, SETTORESTAMPA3, RAGGRUPPAMENTO, FLAGLT, FL_FORZA_SETT_BAR, "
               "FL_FORZA_SETT_PIZZA)",
        {
            "12, 'Pasta', 12.5, 10, 2, 0, 0, 7, 'N', 'N', 'N'",
            "13, 'Torta', 4, 10, 2, 6, 0, 0, 'N', 'N', 'N'",
            "14, 'Birra', 3, 22, 2, 5, 0, 0, 'N', 'S', 'N'",
            "15, 'Pizza', 6, 10, 4, 0, 0, 3, 'S', 'N', 'S'",
            "98, 'Generico', 1, 22, 1, 0, 0, 0, 'N', 'N', 'N'",
            "99, 'Coperto', 2, 10, 1, 0, 0, 0, 'N', 'N', 'N'",
        });
    exec(QStringLiteral("insert into T_varianti (ID, DESCRIZIONE, PREZZO, NR_FATT_MOLT) values "
                        "(3, 'Funghi', 1, 1), (4, 'Mezza', 0, 0.5)"));
    exec(QStringLiteral("insert into T_messaggi (ID, DESCRIZIONE, FL_CANCELLA) values "
                        "(40, 'Senza sale', 'N'), (41, 'Annulla', 'S')"));
    // Article 12 has message 40 and a second entry with message 0, which has no row in T_messaggi;
    // article 13 has message 41, the one with FL_CANCELLA set.
    exec(QStringLiteral("insert into ArtMess (ID_ARTICOLO, PROGRESSIVO, ID_MESSAGGIO) values "
                        "(12, 1, 40), (12, 2, 0), (13, 1, 41)"));
    // Only room 1 gets a row: tables 5, 6 and 7 are in it, while 8, 9 and 105 belong to rooms
    // without one.
    exec(QStringLiteral("insert into T_SettoreSala (SALA, SETTORESTAMPA, SETTORESTAMPA2) "
                        "values (1, 2, 3)"));
    exec(QStringLiteral("insert into T_operatore (ID, DESCRIZIONE) values (7, 'Mario')"));
    insertRows("insert into T_tavolo (ID, ID_SALA, ID_ALTERNATIVO, FL_STATO, NR_OP_PROGRESSIVO, "
               "NR_OP_FRAZIONAMENTO, FL_PARCHEGGIATO, ID_TAVOLO_UNIONE)",
        {
            "5, 1, '5', 'L', 0, 0, 'N', null",
            "6, 1, '6', 'C', 0, 0, 'S', null",
            "7, 1, '7', 'U', 0, 0, 'N', 8",
            "8, 2, '12B', 'L', 0, 0, 'N', null",
            "9, 2, '', 'L', 500, 0, 'N', null",
            "105, 9, '', 'L', 0, 0, 'N', null",
        });

    // Created after the INI files and tables are in place. The callback writes to this fixture,
    // which therefore has to outlive dm.
    dm = std::make_unique<TDmImportComande>(TestSupport::session(), settings);
    dm->setAvviso([this](const QString &t) { avvisi << t; });
}

void ImportFixture::TearDown()
{
    // Released in reverse order of creation, the databases' owner last. After a skipped SetUp the
    // pointers are still null and the resets do nothing.
    dm.reset();
    m_db.reset();
    m_aliases.reset();
    LocalBus::setFolder({});
    Registry::setMachineFolder(QString());
}

void ImportFixture::exec(const QString &sql, const QVariantMap &params)
{
    m_db->exec(sql, params);
}

QVariant ImportFixture::value(const QString &sql, const QVariantMap &params)
{
    return SqlHelpers::primo(*m_db, sql, params);
}

int ImportFixture::count(const QString &table, const QString &where)
{
    // Table and condition are pasted in as SQL text, so pass only literals written in the tests.
    return value(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
}

QStringList ImportFixture::monitor() const
{
    return lbMonitor;
}

void ImportFixture::expectNoOpenOrderLeft()
{
    // Both temporary sales tables must be empty for the whole venue, not just for table 5.
    EXPECT_EQ(count(QStringLiteral("TempVenditat")), 0);
    EXPECT_EQ(count(QStringLiteral("TempVenditad")), 0);
    EXPECT_EQ(
        value(QStringLiteral("select NR_OP_PROGRESSIVO from T_tavolo where ID = 5")).toInt(), 0);
    EXPECT_EQ(
        value(QStringLiteral("select ID_TAV_MOD_ACQUI from Cliente where ID = 1")).toInt(), -1);
}

bool ImportFixture::importa(const QString &testo, const QString &palmare)
{
    // Set again at each call, but the lists are not cleared: after two imports in one test they
    // hold the lines of both.
    dm->setLog([this](ListaMonitor lista, const QString &riga) {
        (lista == ListaMonitor::LbFile ? lbFile : lbMonitor) << riga;
    });
    return dm->DoImportComande(palmare, testo, &parcheggiato, &normalizzata);
}
