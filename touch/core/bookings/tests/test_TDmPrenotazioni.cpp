/*
 * Runs the bookings module on a test database with a clock held by the fixture, and checks the
 * stored rows, the table states, the repaint calls and the timer's lists. A test first puts its
 * own rows and settings in place, then calls crea(), books with prenota() and moves time on with
 * scatta(). Query results are flattened to text, so one comparison covers a whole row. One test
 * lets the real QTimer fire; the others that load a booking do so without waiting.
 */
#include "OrderTestDb.h"
#include "PrenotazioniDatiTavolo.h"
#include "RecordedMessages.h"
#include "TDmPrenotazioni.h"
#include "UApplication.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The default day, 17 December 2026, is the fixture's today; tests pass another day to step
// outside it.
QDateTime alle(int h, int m, int giorno = 17)
{
    return QDateTime(QDate(2026, 12, giorno), QTime(h, m));
}

// Repaint calls are kept as table:covers:state, so "2:4:R" is table 2 with 4 covers, reserved.
struct RecordingUi : PrenotazioniUi, RecordedMessages {
    QStringList repaint;
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void AggiornaTavolo(int tavolo, int coperti, const QString &stato) override
    {
        repaint << QStringLiteral("%1:%2:%3").arg(tavolo).arg(coperti).arg(stato);
    }
};

// Room 1: tables 1 (2 seats), 2 (4), 3 (6), room 2: table 9 (8 seats); till 1 with its
// sale counter at 41. Counting on, 30 minutes ahead, retry every 15.
class BookingsTest : public ::testing::Test {
protected:
    BookingsTest()
    {
        db.insertTwoRooms();
        // Emptied first, so the row inserted below is the only one and the numbers are
        // predictable: the first booking loaded takes the counter from 41 to 42 and gets operation
        // 142, the second gets 143.
        db.exec(db.cuvo(), QStringLiteral("DELETE FROM TAB_NUMV"));
        db.insert(
            db.cuvo(), QStringLiteral("TAB_NUMV"), {{"CASSA", 1}, {"PROGRESSIVOVENDITA", 41}});
        settings.gestionePrenotazioni = true;
        settings.conteggioAutomatico = true;
        settings.minAnticipo = 30;
        settings.minRipeti = 15;
    }
    // Kept out of the constructor because a test's settings and rows must be there before the
    // module is built; calling it again replaces the module. The lambda reads adesso at each call,
    // so assigning adesso moves the module's clock.
    void crea()
    {
        dm = std::make_unique<TDmPrenotazioni>(
            db.cuvo(), 1, settings, ui, [this] { return adesso; });
    }
    // A booking saved from the window for a table (0: chosen by the module).
    Prenotazione prenota(const QString &nome, int coperti, const QDateTime &quando, int tavolo = 0)
    {
        // The returned copy carries what saving filled in, such as the ID and the chosen table.
        // The check is an EXPECT because gtest's ASSERT macros need a function returning void.
        Prenotazione p = dm->NuovaPrenotazione();
        p.DD_NOME = nome;
        p.NR_COPERTI = coperti;
        p.DT_PRENOTAZIONE = quando;
        p.NR_TAVOLO = tavolo;
        EXPECT_TRUE(dm->SalvaPrenotazione(p, true, OrigineSalvataggio::Nuova));
        return p;
    }
    // Columns are joined by '|' and rows by ';'. NULL becomes "-" and empty text stays empty, so
    // the two can be told apart: "L|||0|-" has an empty booking number and name but a NULL
    // operation.
    QString riga(const QString &sql)
    {
        QSqlQuery q = db.cuvo().exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList c;
            for (int i = 0; i < q.record().count(); ++i)
                c << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
            out << c.join(QLatin1Char('|'));
        }
        return out.join(QLatin1Char(';'));
    }
    // The order to read in the expectations: state, booking number, booking name, covers,
    // operation.
    QString tavolo(int id)
    {
        return riga(
            QStringLiteral("SELECT FL_STATO, NR_PRENOTAZIONE, DD_NOME_PRENOTAZIONE, NR_COPERTI, "
                           "NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = %1")
                .arg(id));
    }
    // The order to read in the expectations: state, table, loaded flag, operation, counted flag.
    QString prenotazione(int id)
    {
        return riga(
            QStringLiteral("SELECT CT_STATO, NR_TAVOLO, FL_CARICATO, NR_OPERAZIONE, FL_CONTEGGIATA "
                           "FROM M_Prenotazioni_T WHERE ID = %1")
                .arg(id));
    }
    // Runs the timer as its tick would at the time now.
    void scatta(const QDateTime &quando)
    {
        // The clock is set before the tick, because arming the next entry reads it.
        adesso = quando;
        dm->PtConteggia().Tick();
    }

    OrderTestDb db;
    PrenotazioniSettings settings;
    RecordingUi ui;
    QDateTime adesso = alle(18, 0);
    std::unique_ptr<TDmPrenotazioni> dm;
};

} // namespace

TEST_F(BookingsTest, NewBookingsAreNumberedEnteredAndGetATable)
{
    crea();
    const Prenotazione a = prenota(QStringLiteral("ROSSI"), 4, alle(20, 0));
    // Three covers would fit table 2, but ROSSI has it only an hour earlier, so the booking moves
    // on to table 3.
    const Prenotazione b = prenota(QStringLiteral("BIANCHI"), 3, alle(21, 0));
    EXPECT_EQ(a.ID, 1);
    EXPECT_EQ(b.ID, 2);
    EXPECT_EQ(riga(QStringLiteral("SELECT PROGRESSIVO FROM Tab_nump")), QStringLiteral("2"));
    // The first large-enough table; the second, within the window, the next one.
    EXPECT_EQ(prenotazione(a.ID), QStringLiteral("I|2|N|-|N"));
    EXPECT_EQ(prenotazione(b.ID), QStringLiteral("I|3|N|-|N"));
    EXPECT_EQ(riga(QStringLiteral("SELECT NR_TICKET, DD_NOME FROM M_Prenotazioni_T WHERE ID = 1")),
        QStringLiteral("1|ROSSI"));
    // The filters see them.
    EXPECT_EQ(dm->PrenotazioniGiorno(adesso.date(), true).size(), 2);
    EXPECT_EQ(dm->PrenotazioniGiorno(adesso.date(), false, 3).size(), 1);
    // The lower-case "ro" has to find ROSSI, so the name search ignores case; BIANCHI does not
    // contain it.
    const std::optional<QList<BookingListRow>> lista
        = dm->BookingsOfDay(adesso.date(), QStringLiteral("ro"));
    ASSERT_TRUE(lista.has_value());
    ASSERT_EQ(lista->size(), 1);
    EXPECT_EQ(lista->first().tavolo, 2);
    QList<TavoloPrenotazioni> tavoli = dm->TavoliSala(1);
    ASSERT_EQ(tavoli.size(), 3);
    // Index 1 is table 2, which ROSSI holds; index 0 is table 1, too small for either booking and
    // so without one.
    EXPECT_EQ(tavoli.at(1).CLK_PREN, 1);
    EXPECT_EQ(tavoli.at(0).CLK_PREN, 0);

    // A list that cannot be read stays closed and is told: no day without bookings.
    ui.messages.clear();
    // Renaming the table makes the query itself fail. The result must then be nullopt and not an
    // empty list, which would look like a day without bookings.
    db.exec(db.cuvo(), QStringLiteral("ALTER TABLE M_Prenotazioni_T RENAME TO guasta"));
    EXPECT_FALSE(dm->BookingsOfDay(adesso.date(), QStringLiteral("ro")).has_value());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages.at(0).startsWith(
        QStringLiteral("1:L'elenco delle prenotazioni non si è potuto leggere.")))
        << ui.messages.at(0).toStdString();
    db.exec(db.cuvo(), QStringLiteral("ALTER TABLE guasta RENAME TO M_Prenotazioni_T"));
}

TEST_F(BookingsTest, AutomaticTableRefusesAFullOrTooSmallRoom)
{
    crea();
    // Five covers pass over table 1 with 2 seats and table 2 with 4, and land on table 3 with 6.
    prenota(QStringLiteral("A"), 5, alle(20, 0));
    EXPECT_EQ(dm->PrenotazioniGiorno(adesso.date(), true).value(0).NR_TAVOLO, 3);
    // Every table with six seats is booked around 21:00.
    Prenotazione p = dm->NuovaPrenotazione();
    p.NR_COPERTI = 6;
    p.DT_PRENOTAZIONE = alle(21, 0);
    EXPECT_FALSE(dm->SalvaPrenotazione(p, true, OrigineSalvataggio::Nuova));
    EXPECT_EQ(ui.messages, QStringList {QStringLiteral("1:Per le 21.00 la sala è al completo")});
    // Past the window (three hours) the table is free again.
    p.DT_PRENOTAZIONE = alle(23, 30);
    // A refused record can be changed and saved again. 23:30 is 210 minutes after the 20:00
    // booking, beyond the 180 of the window, and the table chosen is written back into p.
    EXPECT_TRUE(dm->SalvaPrenotazione(p, true, OrigineSalvataggio::Nuova));
    EXPECT_EQ(p.NR_TAVOLO, 3);
    ui.messages.clear();
    Prenotazione grande = dm->NuovaPrenotazione();
    // Seven covers are more than table 3 seats. Table 9 in room 2 has 8 seats, so the refusal
    // shows that the automatic choice does not go over to the other room.
    grande.NR_COPERTI = 7;
    EXPECT_FALSE(dm->SalvaPrenotazione(grande, true, OrigineSalvataggio::Nuova));
    EXPECT_EQ(
        ui.messages, QStringList {QStringLiteral("1:Non ci sono tavoli con almeno 7 coperti")});
    // Two bookings were accepted and two refused; the refused ones left no row behind.
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM M_Prenotazioni_T")), QStringLiteral("2"));
}

TEST_F(BookingsTest, TimerLoadsTheBookingOntoItsTableAtItsTime)
{
    crea();
    const Prenotazione p = prenota(QStringLiteral("ROSSI"), 4, alle(20, 0), 2);
    TPrenotaTimer &t = dm->PtConteggia();
    EXPECT_EQ(t.Corrente().id, p.ID);
    EXPECT_EQ(t.Interval(), 90 * 60 * 1000); // at 18:00 for 19:30
    scatta(alle(19, 30));
    // Operation 142 stands on the table, on the booking and on the TempVenditat row below; that
    // number ties the three together.
    EXPECT_EQ(tavolo(2), QStringLiteral("R|1|ROSSI|4|142"));
    EXPECT_EQ(prenotazione(p.ID), QStringLiteral("I|2|S|142|N"));
    EXPECT_EQ(
        riga(QStringLiteral("SELECT PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA FROM TempVenditat")),
        QStringLiteral("142|0|2|1"));
    EXPECT_EQ(riga(QStringLiteral("SELECT PROGRESSIVOVENDITA FROM TAB_NUMV WHERE CASSA = 1")),
        QStringLiteral("42"));
    EXPECT_EQ(ui.repaint, QStringList {QStringLiteral("2:4:R")});
    // The only entry was taken off by the tick, so there was nothing left to arm.
    EXPECT_FALSE(t.Enabled());
}

TEST_F(BookingsTest, BusyTableIsTriedAgainLaterUntilMidnight)
{
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C', NR_OP_PROGRESSIVO = 77 WHERE ID = 2"));
    crea();
    const Prenotazione p = prenota(QStringLiteral("ROSSI"), 4, alle(20, 50), 2);
    // 20:50 less the 30 minutes ahead is 20:20, the moment the entry falls due. Table 2 is in
    // state 'C', so the booking cannot be loaded.
    scatta(alle(20, 20));
    TPrenotaTimer &t = dm->PtConteggia();
    // 20:50 + 15 = 21:05, taken up at 20:35.
    EXPECT_EQ(t.Ora(), QStringList {QStringLiteral("21.05.00")});
    EXPECT_EQ(t.Interval(), 15 * 60 * 1000);
    // The order already on the table keeps its number 77, and the booking stays not loaded and
    // without an operation.
    EXPECT_EQ(tavolo(2), QStringLiteral("C|-|-|-|77"));
    EXPECT_EQ(prenotazione(p.ID), QStringLiteral("I|2|N|-|N"));

    db.exec(db.cuvo(),
        QStringLiteral(
            "UPDATE T_tavolo SET FL_STATO = 'L', NR_OP_PROGRESSIVO = NULL WHERE ID = 2"));
    scatta(alle(20, 35));
    // The operation is still 142, so the failed attempt at 20:20 used up no sale number.
    EXPECT_EQ(prenotazione(p.ID), QStringLiteral("I|2|S|142|N"));

    // A retry that would pass midnight is dropped: the day's list ends there.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'T' WHERE ID = 3"));
    const Prenotazione tardi = prenota(QStringLiteral("VERDI"), 2, alle(23, 50), 3);
    // 23:50 plus 15 minutes is 00:05. The timer knows only the time of day: "00.05.00" would sort
    // to the front and count as long past, so it would be tried again after the default interval.
    scatta(alle(23, 20));
    EXPECT_TRUE(t.Id().isEmpty());
    EXPECT_EQ(prenotazione(tardi.ID), QStringLiteral("I|3|N|-|N"));
}

TEST_F(BookingsTest, RealTimerLoadsADueBookingAtStart)
{
    // The booking is for 18:10, so it was due at 17:40 and is already late at 18:00. A late entry
    // gets the default interval, here 10 ms, which keeps the wait for the real timer short.
    settings.defaultIntervall = 10;
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 5}, {"CT_STATO", "I"}, {"DD_NOME", "NERI"}, {"NR_COPERTI", 2},
            {"DT_PRENOTAZIONE", alle(18, 10)}, {"NR_TAVOLO", 1}, {"FL_CARICATO", "N"},
            {"FL_CONTEGGIATA", "N"}});
    // Another day's and a cancelled booking never load.
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 6}, {"CT_STATO", "I"}, {"DT_PRENOTAZIONE", alle(18, 10, 18)}, {"NR_TAVOLO", 3},
            {"FL_CARICATO", "N"}, {"FL_CONTEGGIATA", "N"}});
    db.insert(db.cuvo(), QStringLiteral("M_Prenotazioni_T"),
        {{"ID", 7}, {"CT_STATO", "A"}, {"DT_PRENOTAZIONE", alle(18, 10)}, {"NR_TAVOLO", 9},
            {"FL_CARICATO", "N"}, {"FL_CONTEGGIATA", "N"}});
    crea();
    // The module filled the timer from the stored rows when it was built, which is why the rows
    // are inserted before crea().
    EXPECT_EQ(dm->PtConteggia().Id(), QStringList {QStringLiteral("5")});
    // qWaitFor keeps the event loop running, without which the QTimer could not fire, and returns
    // as soon as the condition holds or after 10 seconds.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return prenotazione(5) == QStringLiteral("I|1|S|142|N"); }, 10000))
        << prenotazione(5).toStdString();
    EXPECT_EQ(tavolo(1), QStringLiteral("R|5|NERI|2|142"));
    EXPECT_EQ(tavolo(3).left(1), QStringLiteral("L"));
    EXPECT_EQ(tavolo(9).left(1), QStringLiteral("L"));
}

TEST_F(BookingsTest, NoTimerForAnotherDayOrWithCountingOff)
{
    crea();
    // This changes the day the module shows, while the clock stays on the 17th. The timer follows
    // the clock's day, so a booking for the 18th must not enter it.
    dm->SetGiorno(QDate(2026, 12, 18));
    prenota(QStringLiteral("DOMANI"), 2, alle(20, 0, 18), 1);
    EXPECT_TRUE(dm->PtConteggia().Id().isEmpty());
    // Another day shows every table free.
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 1"));
    EXPECT_EQ(dm->TavoliSala(1).at(0).CLK_STATOATTUALE, QStringLiteral("L"));
    dm->SetGiorno(adesso.date());
    // Back on the clock's day the stored state 'C' shows again; the 'L' before was only the view
    // of the other day.
    EXPECT_EQ(dm->TavoliSala(1).at(0).CLK_STATOATTUALE, QStringLiteral("C"));

    // The module is built again for the changed setting. The booking is for today this time, so
    // only the setting can keep it out of the timer.
    settings.conteggioAutomatico = false;
    crea();
    prenota(QStringLiteral("OGGI"), 2, alle(20, 0), 2);
    EXPECT_TRUE(dm->PtConteggia().Id().isEmpty());
    EXPECT_FALSE(dm->PtConteggia().Enabled());
}

TEST_F(BookingsTest, CancellingALoadedBookingFreesItsReservedTable)
{
    crea();
    const Prenotazione p = prenota(QStringLiteral("ROSSI"), 4, alle(20, 0), 2);
    const Prenotazione q = prenota(QStringLiteral("BIANCHI"), 2, alle(21, 0), 1);
    scatta(alle(19, 30));
    ASSERT_EQ(tavolo(2).left(1), QStringLiteral("R"));
    ui.repaint.clear();
    dm->AnnullaPrenotazione(p.ID);
    // The cancelled booking keeps its loaded flag and operation number; only its state changes to
    // 'A'.
    EXPECT_EQ(prenotazione(p.ID), QStringLiteral("A|2|S|142|N"));
    // Freeing the table empties the booking number and name, sets the covers to 0 and the
    // operation to NULL.
    EXPECT_EQ(tavolo(2), QStringLiteral("L|||0|-"));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TempVenditat")), QStringLiteral("0"));
    EXPECT_EQ(ui.repaint, QStringList {QStringLiteral("2:0:L")});

    // Cancelled before loading: it leaves the timer.
    EXPECT_EQ(dm->PtConteggia().Id(), QStringList {QString::number(q.ID)});
    dm->AnnullaPrenotazione(q.ID);
    EXPECT_TRUE(dm->PtConteggia().Id().isEmpty());

    // An order taken on the reserved table meanwhile stays.
    const Prenotazione r = prenota(QStringLiteral("VERDI"), 4, alle(22, 0), 2);
    // The 21:00 booking was cancelled above, so the 22:00 one is first in the list and due at
    // 21:30. It is booking 3 but only the second one loaded, hence operation 143.
    scatta(alle(21, 30));
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 2"));
    // The table is no longer 'R' but 'C', so cancelling must leave both its row and the
    // TempVenditat row as they are.
    dm->AnnullaPrenotazione(r.ID);
    EXPECT_EQ(tavolo(2), QStringLiteral("C|3|VERDI|4|143"));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TempVenditat")), QStringLiteral("1"));
}

TEST_F(BookingsTest, EditingALoadedBookingUnloadsItButKeepsAnotherOrder)
{
    crea();
    Prenotazione p = prenota(QStringLiteral("ROSSI"), 4, alle(20, 0), 2);
    scatta(alle(19, 30));
    ASSERT_EQ(prenotazione(p.ID), QStringLiteral("I|2|S|142|N"));

    // Moved to table 3, which holds another order: table 2 is freed, table 3 keeps
    // its order, and the booking goes back into the timer.
    db.exec(db.cuvo(),
        QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C', NR_OP_PROGRESSIVO = 88, "
                       "NR_COPERTI = 5 WHERE ID = 3"));
    // Read again because the tick changed the row: p still holds the booking as it was before
    // loading, without the flag and operation that tell the module to unload it.
    p = *dm->LeggiPrenotazione(p.ID);
    p.NR_TAVOLO = 3;
    p.DT_PRENOTAZIONE = alle(20, 30);
    ui.repaint.clear();
    ASSERT_TRUE(dm->SalvaPrenotazione(p, false, OrigineSalvataggio::Tavolo));
    EXPECT_EQ(prenotazione(p.ID), QStringLiteral("I|3|N|-|N"));
    EXPECT_EQ(tavolo(2), QStringLiteral("L|||0|-"));
    // Table 3 keeps operation 88 and its 5 covers, and only table 2 is repainted.
    EXPECT_EQ(tavolo(3), QStringLiteral("C|-|-|5|88"));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*) FROM TempVenditat")), QStringLiteral("0"));
    EXPECT_EQ(ui.repaint, QStringList {QStringLiteral("2:0:L")});
    // The new time is due at 20:00 and the clock is at 19:30, so the booking waits in the timer
    // and is not loaded at once.
    EXPECT_EQ(dm->PtConteggia().Ora(), QStringList {QStringLiteral("20.30.00")});

    // An edit of an entered booking moves its timer entry.
    p = *dm->LeggiPrenotazione(p.ID);
    p.DT_PRENOTAZIONE = alle(21, 0);
    ASSERT_TRUE(dm->SalvaPrenotazione(p, false, OrigineSalvataggio::Tavolo));
    // A single entry means the old one for 20:30 was removed and not left beside the new one.
    EXPECT_EQ(dm->PtConteggia().Ora(), QStringList {QStringLiteral("21.00.00")});
}

TEST_F(BookingsTest, TableDataDialogBookingIsTakenUpAtTheNextTick)
{
    crea();
    // The -1 stands for a new booking; the second call passes the existing ID and changes that
    // row, so the count stays at 1.
    dm->SalvaPrenotazioneTavolo(-1, QStringLiteral("GIALLI"), 1, alle(21, 0));
    const QList<Prenotazione> giorno = dm->PrenotazioniGiorno(adesso.date(), true);
    ASSERT_EQ(giorno.size(), 1);
    EXPECT_EQ(giorno.first().NR_TAVOLO, 1);
    // The entry carries the clock's 18:00 and not the booking's 21:00. Less 30 minutes it is
    // already past, so it gets the default interval.
    EXPECT_EQ(dm->PtConteggia().Ora(), QStringList {QStringLiteral("18.00.00")});
    dm->SalvaPrenotazioneTavolo(giorno.first().ID, QStringLiteral("GIALLI 2"), 1, alle(21, 30));
    EXPECT_EQ(riga(QStringLiteral("SELECT COUNT(*), MAX(DD_NOME) FROM M_Prenotazioni_T")),
        QStringLiteral("1|GIALLI 2"));
}

TEST_F(BookingsTest, TableDataDialogReadsTheTableAndItsOrdersBookings)
{
    crea();
    ProgramIni ini;
    PrenotazioniDatiTavolo dati(ini, db.cuvo(), *dm);
    db.exec(db.cuvo(),
        QStringLiteral(
            "UPDATE T_tavolo SET ID_ALTERNATIVO = 'B2', DESCRIZIONE = 'Finestra' WHERE ID = 2"));
    db.insert(
        db.cuvo(), QStringLiteral("MenuT"), {{"ID", "M1"}, {"DESCRIZIONE", "Menu degustazione"}});
    EXPECT_FALSE(dati.Tavolo(77).has_value());

    // Saved from the dialog for now: loaded at once.
    dati.SalvaPrenotazioneTavolo(-1, QStringLiteral("NERI"), 2, alle(21, 0));
    // There is no scatta() in between, so the table is already reserved when the call returns. The
    // covers are 0 because the call passes none.
    EXPECT_EQ(tavolo(2), QStringLiteral("R|1|NERI|0|142"));
    // The service holds the ID of the MenuT row inserted above; the dialog has to show that row's
    // description instead of the ID.
    db.exec(db.cuvo(), QStringLiteral("UPDATE M_Prenotazioni_T SET CT_SERVIZIO = 'M1'"));
    const std::optional<DatiTavolo> t = dati.Tavolo(2);
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->idAlternativo, QStringLiteral("B2"));
    EXPECT_EQ(t->nrOpProgressivo, QStringLiteral("142"));
    EXPECT_EQ(t->nrPrenotazione, QStringLiteral("1"));
    EXPECT_EQ(t->descrizione, QStringLiteral("Finestra"));
    const QList<PrenotazioneTavolo> p = dati.PrenotazioniOperazione(142);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p.first().nome, QStringLiteral("NERI"));
    EXPECT_EQ(p.first().dataOra, alle(21, 0));
    EXPECT_EQ(p.first().servizio, QStringLiteral("Menu degustazione"));
}
