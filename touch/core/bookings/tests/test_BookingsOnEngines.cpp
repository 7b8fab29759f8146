// The bookings and the reprint selection on the demo venue, on SQLite and on
// PostgreSQL: the same statements on both engines.
#include "Database.h"
#include "DemoVenue.h"
#include "DemoVenueEngine.h"
#include "RecordedMessages.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TDmPrenotazioni.h"
#include "TDmRistampaComanda.h"
#include "TempAliases.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One object stands in for the bookings window, the reprint window and the reprint output. Only
// messages are kept; the other calls do nothing, so the test can end by checking that no message
// was given on either path.
struct Messages : PrenotazioniUi, RistampaUi, RistampaOutput, RecordedMessages {
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void AggiornaTavolo(int, int, const QString &) override { }
    void Beep() override { }
    void ShowTotals(const QString &, const QString &) override { }
    void PrintPageReceipt(const QString &, int, int) override { }
    void PrintSerialDocument(int, int, const RistampaPunti &, bool) override { }
    bool Printing() const override { return false; }
};

// Each test runs once per engine parameter, on a demo venue created afresh in its own temporary
// directory.
class BookingsOnEngines : public ::testing::TestWithParam<DriverKind> {
protected:
    void SetUp() override
    {
        POS_SKIP_WITHOUT_ENGINE(GetParam());
        ASSERT_TRUE(m_dir.isValid());
        DemoVenue venue(m_dir.path());
        // The engine is chosen before create(), and the session gets the resulting configuration
        // file before the database is opened by its alias. The handle stays in m_pg so that it
        // outlives the connection made below.
        m_pg = TestSupport::useVenueEngine(venue, GetParam(), QStringLiteral("prenotazioni"));
        venue.create();
        TestSupport::session().setConfigFileName(venue.engineConfigFile());
        m_db = std::make_unique<Database>(TestSupport::session());
        m_db->open(QStringLiteral("CUVOMATEURO"));
    }
    void TearDown() override
    {
        // The connection goes first, then the temporary database it may be using.
        m_db.reset();
        m_pg.reset();
    }
    QString valore(const QString &sql)
    {
        // Trimmed so that blank padding in a text column does not upset the comparisons with 'L'
        // and 'R'.
        return SqlHelpers::primo(*m_db, sql).toString().trimmed();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::TempPgDatabase> m_pg;
    std::unique_ptr<Database> m_db;
};

} // namespace

TEST_P(BookingsOnEngines, ABookingIsLoadedCancelledAndASaleFoundForReprint)
{
    // With no free table MIN gives NULL, which toInt() turns into 0; the assertion below stops the
    // test there.
    const int tavolo
        = valore(QStringLiteral("SELECT MIN(ID) FROM T_tavolo WHERE FL_STATO = 'L'")).toInt();
    ASSERT_GT(tavolo, 0);
    // The module's clock stands still at 18:00 today, so the booking made below, 1800 seconds
    // later, is for 18:30 on the same day.
    const QDateTime adesso(SystemClock::today(), QTime(18, 0));
    PrenotazioniSettings settings;
    settings.gestionePrenotazioni = true;
    settings.conteggioAutomatico = true;
    Messages ui;
    TDmPrenotazioni dm(*m_db, 1, settings, ui, [adesso] { return adesso; });

    Prenotazione p = dm.NuovaPrenotazione(tavolo);
    p.DD_NOME = QStringLiteral("ROSSI");
    p.NR_COPERTI = 2;
    p.DT_PRENOTAZIONE = adesso.addSecs(1800);
    ASSERT_TRUE(dm.SalvaPrenotazione(p, true, OrigineSalvataggio::Nuova));
    ASSERT_EQ(dm.PrenotazioniGiorno(adesso.date(), true).size(), 1);
    ASSERT_EQ(dm.BookingsOfDay(adesso.date(), QStringLiteral("RO")).value().size(), 1);
    // The tick is called by hand instead of waiting for the QTimer. The booking just saved is the
    // day's only one, so it is the entry loaded, and its table goes from 'L' to 'R'.
    dm.PtConteggia().Tick();
    EXPECT_EQ(valore(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = %1").arg(tavolo)),
        QStringLiteral("R"));
    // Loading writes the operation number on the booking. A column still NULL would read as 0, and
    // the number is needed after the cancellation to look for its TempVenditat row.
    const int operazione = valore(
        QStringLiteral("SELECT NR_OPERAZIONE FROM M_Prenotazioni_T WHERE ID = %1").arg(p.ID))
                               .toInt();
    EXPECT_GT(operazione, 0);
    dm.AnnullaPrenotazione(p.ID);
    EXPECT_EQ(valore(QStringLiteral("SELECT FL_STATO FROM T_tavolo WHERE ID = %1").arg(tavolo)),
        QStringLiteral("L"));
    EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM TempVenditat WHERE PROGRESSIVO = %1")
                         .arg(operazione)),
        QStringLiteral("0"));
    EXPECT_EQ(dm.TavoliSala(dm.SalaTavolo(tavolo)).isEmpty(), false);

    // A closed sale put in directly. The date is bound as a QDateTime and not written as text, so
    // each driver does its own conversion and the check below compares the value after the round
    // trip.
    m_db->exec(
        QStringLiteral("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, OPERATORE, "
                       "DATAINSERIMENTO, "
                       "IMPORTONETTO, DOCUMENTOSTAMPATO) VALUES (987001, 1, :T, 1, :D, 12, 'S')"),
        {{QStringLiteral("T"), tavolo}, {QStringLiteral("D"), adesso}});
    RistampaSettings rs;
    TDmRistampaComanda reprint(*m_db, rs, ui, ui);
    // Both ends of the period are the same date and the sale is at 18:00, so the last day has to
    // count in full for the row to be found.
    ASSERT_TRUE(reprint.Seleziona(0, tavolo, adesso.date(), adesso.date(), 3, 0));
    EXPECT_EQ(reprint.MmTtRistampaDoc().value(0).PROGRESSIVO, 987001);
    EXPECT_EQ(reprint.MmTtRistampaDoc().value(0).DATAINSERIMENTO, adesso);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(QLatin1Char('\n')).toStdString();
}

POS_INSTANTIATE_ON_ENGINES(BookingsOnEngines);
