// The back office's tables view as one more sale station of a venue: a touch station
// (a process of its own, claiming tables as the touch program does) and the handheld
// server's order import (its own program) on the same demo venue, on both engines.
#include "Database.h"
#include "DemoVenueCopy.h"
#include "HelperProcess.h"
#include "LineProgram.h"
#include "LocalBus.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TableOrderLines.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

// A helper program on the venue and the test's bus, answering one line per command.
using Programma = TestSupport::LineProgram;

class VistaTavoliStazioniTest : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_bus.isValid());
        m_venue = std::make_unique<TestSupport::DemoVenueCopy>(
            m_dir.filePath(QStringLiteral("locale")), GetParam());
        LocalBus::setFolder(m_bus.path());
        m_import = std::make_unique<Programma>(QString(), IMPORTA_COMANDA_HELPER,
            QStringList {"--dir", m_venue->folder()}, m_bus.path());
        ASSERT_EQ(m_import->ready, "PRONTO");
        TestSupport::session().setConfigFileName(m_venue->engineConfigFile());
        m_db = std::make_unique<Database>(TestSupport::session());
        m_db->open(QStringLiteral("CUVOMATEURO"));
        m_vendita = std::make_unique<TDmVendita>(m_db.get(), TDmVendita::Settings {});
        m_lock = std::make_unique<TDmModificaTavolo>(m_db.get());
        m_lock->SetPostazione(1);
        m_vista = std::make_unique<TDmVistaTavoli>(m_db.get(), m_vendita.get(), m_lock.get());
    }
    void TearDown() override
    {
        m_import.reset();
        m_vista.reset();
        m_lock.reset();
        m_vendita.reset();
        m_db.reset();
        m_venue.reset();
        LocalBus::setFolder(QString());
    }
    std::unique_ptr<Programma> touch()
    {
        auto p = std::make_unique<Programma>(QStringLiteral("stazione_touch"), nullptr,
            QStringList {m_venue->engineConfigFile()}, m_bus.path());
        EXPECT_EQ(p->ready, "PRONTO");
        return p;
    }
    void palmare(const QString &testo)
    {
        ASSERT_EQ((*m_import)(testo.toUtf8()), "IMPORTATA") << testo.toStdString();
    }
    int conta(const QString &sql, int tavolo)
    {
        return SqlHelpers::primo(*m_db, sql, {{QStringLiteral("T"), tavolo}}).toInt();
    }
    int parcheggiate(int tavolo)
    {
        return conta(QStringLiteral("SELECT COUNT(*) FROM T_Errors WHERE ID_TAVOLO = :T"), tavolo);
    }
    QStringList righe(int tavolo) { return TestSupport::tableOrderLines(*m_db, tavolo); }

    QTemporaryDir m_dir;
    QTemporaryDir m_bus;
    std::unique_ptr<TestSupport::DemoVenueCopy> m_venue;
    std::unique_ptr<Programma> m_import;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<TDmVendita> m_vendita;
    std::unique_ptr<TDmModificaTavolo> m_lock;
    std::unique_ptr<TDmVistaTavoli> m_vista;
};

// Table 5 open in the back office is refused to the touch station and parks the
// handheld order; once the back office lets it go the order lands at once, and only
// once. The other way round the back office is refused while the station holds it.
TEST_P(VistaTavoliStazioniTest, OneTableIsRefusedBothWaysAndTheParkedOrderLandsOnce)
{
    auto stazione = touch();
    ASSERT_TRUE(m_vista->BloccaTavolo(5));
    EXPECT_EQ((*stazione)("apri 5"), "OCCUPATO");
    palmare(QStringLiteral("x|001|T5|A70+2|"));
    EXPECT_EQ(parcheggiate(5), 1);
    EXPECT_TRUE(righe(5).isEmpty());

    EXPECT_TRUE(m_vista->SbloccaTavolo());
    EXPECT_TRUE(TestSupport::waitFor([&] { return parcheggiate(5) == 0; }, 5000))
        << "the order parked behind the back office waits after its release";
    EXPECT_EQ(righe(5), (QStringList {"70x2"}));
    palmare(QStringLiteral("y|001|T8|A71|"));
    EXPECT_EQ(righe(5), (QStringList {"70x2"})) << "landed twice";

    EXPECT_EQ((*stazione)("apri 5"), "APERTO");
    EXPECT_FALSE(m_vista->BloccaTavolo(5)) << "the back office takes a table a station holds";
    EXPECT_EQ((*stazione)("lascia"), "LASCIATO");
    EXPECT_TRUE(m_vista->BloccaTavolo(5));
    EXPECT_TRUE(m_vista->SbloccaTavolo());
}

// A touch station as the touch program claims its tables: the sale-station side of the
// shared lock, with its own till. With the venue's dbengine.ini as argument it takes
// "apri T" ("APERTO" or "OCCUPATO") and "lascia" ("LASCIATO"); at start "PRONTO".
POS_HELPER_ROLE(stazione_touch)
{
    return TestSupport::runGuarded([&] {
        TestSupport::session().setConfigFileName(arguments.value(0));
        Database db {TestSupport::session()};
        db.open(QStringLiteral("CUVOMATEURO"));
        TDmModificaTavolo lock(&db);
        lock.SetPostazione(2);
        TestSupport::say("PRONTO");
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList cmd
                = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cmd.value(0) == QLatin1String("apri"))
                TestSupport::say(
                    lock.BloccaTavolo(TDmModificaTavolo::Lato::Cassa, cmd.value(1).toInt(), -1)
                        ? "APERTO"
                        : "OCCUPATO");
            else if (cmd.value(0) == QLatin1String("lascia"))
                TestSupport::say(
                    lock.SbloccaTavolo(TDmModificaTavolo::Lato::Cassa) ? "LASCIATO" : "ERRORE");
        }
        return 0;
    });
}

POS_INSTANTIATE_ON_ENGINES(VistaTavoliStazioniTest);

} // namespace
