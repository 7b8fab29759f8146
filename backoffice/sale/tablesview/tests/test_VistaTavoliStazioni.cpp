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
#include "TChiusuraVendita.h"
#include "TDmConteggio.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TableOrderLines.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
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
    // The table's open orders, by number.
    QList<int> ordini(int tavolo)
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT DISTINCT PROGRESSIVO FROM TempVenditat "
                                                "WHERE NTAVOLO = :T ORDER BY PROGRESSIVO"),
            {{QStringLiteral("T"), tavolo}});
        QList<int> out;
        while (q.next())
            out << q.value(QStringLiteral("PROGRESSIVO")).toInt();
        return out;
    }
    // The closed sale's lines as "article x quantity", in article order.
    QStringList chiuse(int progressivo)
    {
        QSqlQuery q = m_db->exec(QStringLiteral("SELECT ARTICOLO, SUM(QTAORDINATA) AS Q FROM "
                                                "Venditad WHERE PROGRESSIVO = :P GROUP BY "
                                                "ARTICOLO ORDER BY ARTICOLO"),
            {{QStringLiteral("P"), progressivo}});
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1x%2")
                       .arg(q.value(QStringLiteral("ARTICOLO")).toInt())
                       .arg(q.value(QStringLiteral("Q")).toDouble());
        return out;
    }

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

// A handheld dish parked while the back office bills the table is not left behind by the
// close: the close is refused with the cashier told and the order stays open, the dish
// lands on that order once the back office lets the table go, and the next close bills it
// on the same sale. Never a new order on the freed table. A plain bill, and the last part
// of a divided one, whose parts do not hold the dish: it stays the table's open order.
TEST_P(VistaTavoliStazioniTest, ADishParkedWhileTheTableIsBilledEndsOnThatBill)
{
    TChiusuraVendita chiusura(*m_vendita, *m_lock, nullptr, nullptr);
    struct Caso {
        const char *nome;
        int tavolo;
        int parti;
    } const casi[] = {{"conto normale", 5, 0}, {"conto diviso", 8, 2}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString t = QString::number(c.tavolo);
        palmare(QStringLiteral("a|001|T%1|A50|").arg(t));
        ASSERT_EQ(ordini(c.tavolo).size(), 1);
        const int p = ordini(c.tavolo).first();
        ASSERT_TRUE(m_vista->BloccaTavolo(c.tavolo));
        if (c.parti > 0) {
            TDmConteggio conteggio(*m_vendita);
            conteggio.PreparaDiviso(p, c.parti);
            for (int k = 1; k <= c.parti; ++k) {
                conteggio.NuovaParteDiviso(p, k, c.parti);
                conteggio.CopiaParteDiviso(p, k, c.parti);
            }
        }
        m_db->exec(QStringLiteral("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE "
                                  "PROGRESSIVO = :P"),
            {{QStringLiteral("P"), p}});
        palmare(QStringLiteral("b|001|T%1|A70+2|").arg(t));
        ASSERT_EQ(parcheggiate(c.tavolo), 1);

        if (c.parti == 0) {
            // Nor is the bill parked with its document issued without the dish.
            EXPECT_THROW(chiusura.ChiudiConto(p, TChiusuraVendita::Parcheggia), EPalmariInAttesa);
            EXPECT_TRUE(SqlHelpers::primo(*m_db,
                QStringLiteral("SELECT DATAEMISSIONEDOC FROM TempVenditat WHERE PROGRESSIVO = "
                               ":P AND FRAZIONAMENTO = 0"),
                {{QStringLiteral("P"),
                    p}}).isNull());
        }
        EXPECT_THROW(chiusura.RegistraVendita(p, false), EPalmariInAttesa);
        EXPECT_TRUE(chiuse(p).isEmpty()) << "closed without the parked dish";
        EXPECT_EQ(ordini(c.tavolo), QList<int> {p});
        EXPECT_EQ(m_vista->AggiornaStatoTavolo(c.tavolo), TableState::Comanda);
        EXPECT_TRUE(m_vista->SbloccaTavolo());
        ASSERT_TRUE(TestSupport::waitFor([&] { return parcheggiate(c.tavolo) == 0; }, 5000))
            << "the dish still waits after the table was let go";
        EXPECT_EQ(ordini(c.tavolo), QList<int> {p}) << "the dish started the next guests' order";
        EXPECT_TRUE(righe(c.tavolo).contains(QStringLiteral("70x2")))
            << righe(c.tavolo).join(' ').toStdString();
        if (c.parti > 0) {
            // The divided bill resumed at its last part: its parts close, and the dish,
            // in none of them, stays the table's open order.
            ASSERT_TRUE(m_vista->BloccaTavolo(c.tavolo));
            TDmConteggio(*m_vendita).CopiaParteDiviso(p, c.parti, c.parti);
            const TChiusuraVendita::Risultato r = chiusura.RegistraVendita(p, false);
            EXPECT_TRUE(r.registrata);
            EXPECT_EQ(r.parti, c.parti);
            EXPECT_FALSE(chiuse(p).contains(QStringLiteral("70x2")));
            EXPECT_EQ(ordini(c.tavolo), QList<int> {r.ordineRighe});
            EXPECT_EQ(m_vista->AggiornaStatoTavolo(c.tavolo), TableState::Comanda);
            EXPECT_EQ(righe(c.tavolo), QStringList {"70x2"});
            EXPECT_TRUE(m_vista->SbloccaTavolo());
            continue;
        }

        ASSERT_TRUE(m_vista->BloccaTavolo(c.tavolo));
        EXPECT_TRUE(chiusura.RegistraVendita(p, false).registrata);
        EXPECT_EQ(chiuse(p), (QStringList {"50x1", "70x2"}));
        EXPECT_EQ(m_vista->AggiornaStatoTavolo(c.tavolo), TableState::Libero);
        EXPECT_TRUE(m_vista->SbloccaTavolo());
        EXPECT_TRUE(ordini(c.tavolo).isEmpty());
    }
}

// Many rounds of a handheld (its own import program) sending a dish while the back office
// closes the table's bill, the two side by side, on four tables in turn: a dish already
// parked when the close starts refuses it and ends on that order's bill; a close that goes
// through leaves the dish, parked after it, as the next guests' order. Every dish is
// billed or open once.
TEST_P(VistaTavoliStazioniTest, DishesSentWhileTheBillClosesAreEachBilledOnce)
{
    // The sender's import is the one that hears the release and replays.
    m_import.reset();
    Programma mittente(QStringLiteral("mittente"), nullptr,
        QStringList {m_venue->folder(), m_bus.path()}, m_bus.path(), {QByteArray("ESITO ")});
    ASSERT_EQ(mittente.ready, "PRONTO");
    TChiusuraVendita chiusura(*m_vendita, *m_lock, nullptr, nullptr);
    const QList<int> tavoli {5, 6, 7, 8};
    int tavolo = tavoli.first();
    const auto invia = [&](int n, const QString &riga, int ritardo) {
        mittente.forgetOwnLines();
        EXPECT_EQ(mittente(QStringLiteral("invia %1 %2 %3").arg(n).arg(riga).arg(ritardo).toUtf8()),
            "VIA");
    };
    const auto arrivata = [&](int n) {
        return mittente.waitForOwnLine(QStringLiteral("ESITO %1 IMPORTATA").arg(n).toUtf8());
    };
    const auto blocca = [&] {
        return TestSupport::waitFor([&] { return m_vista->BloccaTavolo(tavolo); }, 10000);
    };
    const auto lascia = [&] {
        EXPECT_TRUE(m_vista->SbloccaTavolo());
        return TestSupport::waitFor([&] { return parcheggiate(tavolo) == 0; }, 10000);
    };
    const auto chiudi = [&](int p) {
        m_db->exec(QStringLiteral("UPDATE TempVenditat SET TIPODOCUMENTO = 'RI' WHERE "
                                  "PROGRESSIVO = :P"),
            {{QStringLiteral("P"), p}});
        try {
            return chiusura.RegistraVendita(p, false).registrata;
        } catch (const EPalmariInAttesa &) {
            return false;
        }
    };
    const auto piatti
        = [&](const QString &sql) { return SqlHelpers::primo(*m_db, sql, {}).toDouble(); };

    const int giri = 20;
    int inviati = 0, rifiutati = 0, chiusi = 0;
    QList<int> vendite;
    for (int giro = 1; giro <= giri; ++giro) {
        SCOPED_TRACE(giro);
        tavolo = tavoli.at(giro % tavoli.size());
        const QString t = QString::number(tavolo);
        if (ordini(tavolo).isEmpty()) {
            invia(++inviati, QStringLiteral("a%1|001|T%2|A50|").arg(giro).arg(t), 0);
            ASSERT_TRUE(arrivata(inviati));
        }
        ASSERT_EQ(ordini(tavolo).size(), 1);
        const int p = ordini(tavolo).first();
        ASSERT_TRUE(blocca());
        invia(++inviati, QStringLiteral("b%1|001|T%2|A70|").arg(giro).arg(t), giro % 7 * 3);
        QThread::msleep(giro % 5 * 4);
        const bool giaParcheggiata = parcheggiate(tavolo) > 0;
        const bool chiuso = chiudi(p);
        if (giaParcheggiata) {
            EXPECT_FALSE(chiuso) << "closed while a dish waited for the table";
        }
        ASSERT_TRUE(arrivata(inviati));
        m_vista->AggiornaStatoTavolo(tavolo);
        ASSERT_TRUE(lascia()) << "a dish still waits after the table was let go";
        if (chiuso) {
            ++chiusi;
            vendite << p;
            EXPECT_FALSE(ordini(tavolo).contains(p));
            EXPECT_TRUE(righe(tavolo).contains(QStringLiteral("70x1")))
                << "the dish sent after the close is not the next guests' order";
            continue;
        }
        ++rifiutati;
        EXPECT_EQ(ordini(tavolo), QList<int> {p}) << "the dish started the next guests' order";
        ASSERT_TRUE(blocca());
        EXPECT_TRUE(chiudi(p));
        vendite << p;
        m_vista->AggiornaStatoTavolo(tavolo);
        ASSERT_TRUE(lascia());
        EXPECT_TRUE(ordini(tavolo).isEmpty());
    }
    std::cout << "giri " << giri << ": " << rifiutati << " chiusure rifiutate, " << chiusi
              << " chiuse con il piatto arrivato dopo\n";
    QStringList numeri;
    for (int v : std::as_const(vendite))
        numeri << QString::number(v);
    const QString chiuse = numeri.join(QLatin1Char(','));
    const double billed = piatti(QStringLiteral("SELECT COALESCE(SUM(QTAORDINATA), 0) FROM "
                                                "Venditad WHERE PROGRESSIVO IN (%1)")
                                     .arg(chiuse));
    const double aperti = piatti(QStringLiteral("SELECT COALESCE(SUM(d.QTAORDINATA), 0) FROM "
                                                "TempVenditad d, TempVenditat t WHERE "
                                                "d.PROGRESSIVO = t.PROGRESSIVO AND "
                                                "t.FRAZIONAMENTO = 0 AND t.NTAVOLO IN "
                                                "(5, 6, 7, 8)"));
    EXPECT_EQ(billed + aperti, double(inviati)) << "a dish lost or doubled";
    for (int t : tavoli)
        EXPECT_EQ(parcheggiate(t), 0) << t;
}

// A handheld as a program of its own, with the handheld server's import beside it: with
// the venue's folder and the bus as arguments it takes "invia N TEXT MS", answers "VIA" at
// once, imports TEXT after MS ms and then writes "ESITO N <the import's answer>". At start
// "PRONTO".
POS_HELPER_ROLE(mittente)
{
    return TestSupport::runGuarded([&] {
        Programma import(QString(), IMPORTA_COMANDA_HELPER,
            QStringList {"--dir", arguments.value(0)}, arguments.value(1));
        if (import.ready != "PRONTO") {
            TestSupport::say("ERROR " + import.ready);
            return 1;
        }
        TestSupport::say("PRONTO");
        std::string line;
        while (std::getline(std::cin, line)) {
            const QStringList cmd
                = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (cmd.value(0) != QLatin1String("invia"))
                continue;
            TestSupport::say("VIA");
            QThread::msleep(cmd.value(3).toULong());
            const QByteArray esito = import(cmd.value(2).toUtf8());
            TestSupport::say("ESITO " + cmd.value(1).toUtf8() + ' ' + esito);
        }
        return 0;
    });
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
