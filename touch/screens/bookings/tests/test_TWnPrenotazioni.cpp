/*
 * Drives the bookings window through its public actions against a test database, with lambdas in
 * place of the touch dialogs and a fixed clock. Each test scripts the answers, calls the actions
 * as the keys would, then checks the fields, the grid and the rows stored by the bookings module.
 * Messages arrive in two places: the module's in ui.messages, the window's in the fixture's
 * messages, both as the kind's number, a colon and the text.
 */
#include "OrderTestDb.h"
#include "RecordedMessages.h"
#include "SqlHelpers.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TWnPrenotazioni.h"
#include "TouchButtons.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the module's user interface: messages are recorded and table updates ignored, so
// no dialog waits for a tap.
struct NoUi : PrenotazioniUi, RecordedMessages {
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return record(kind, text);
    }
    void AggiornaTavolo(int, int, const QString &) override { }
};

// Rooms 1 "Sala" (tables 1, 2 "B2", 3) and 2 "Veranda" (table 9); counting on; now is
// today at 18:00.
class BookingsWindowTest : public ::testing::Test {
protected:
    BookingsWindowTest()
    {
        db.insertTwoRooms();
        // Done before the window is built, since the window asks just once, in its constructor,
        // whether tables go by name.
        db.exec(
            db.cuvo(), QStringLiteral("UPDATE T_tavolo SET ID_ALTERNATIVO = 'B2' WHERE ID = 2"));
        settings.gestionePrenotazioni = true;
        settings.conteggioAutomatico = true;
        // The clock is a lambda reading adesso at each call, so the module's time does not run on
        // during a test.
        dm = std::make_unique<TDmPrenotazioni>(
            db.cuvo(), 1, settings, ui, [this] { return adesso; });
        w = std::make_unique<TWnPrenotazioni>(*dm);
        // risposta is read when the question is asked, so a test can change the answer between two
        // actions.
        w->messaggio = [this](TouchMessageKind kind, const QString &text) {
            messages << QString::number(int(kind)) + QLatin1Char(':') + text;
            return risposta;
        };
    }
    // Answers for successive keyboard openings, in order. The queue is shared by pointer, so it
    // advances even though the lambda is const. It must hold one text per opening, because
    // takeFirst needs a nonempty list.
    void testi(const QStringList &valori)
    {
        auto coda = std::make_shared<QStringList>(valori);
        w->chiediTesto = [coda](QString &text, const QString &, const QString &) {
            text = coda->takeFirst();
            return mrOk;
        };
    }
    void numero(int n)
    {
        w->chiediNumero = [n](int &value, const QString &, const QString &) {
            value = n;
            return mrOk;
        };
    }
    // Sets the time alone and leaves the date it was given, as the window expects.
    void ora(int h, int m)
    {
        w->chiediOra = [h, m](QDateTime &t) {
            t.setTime(QTime(h, m));
            return mrOk;
        };
    }
    // First value of the query as text; an invalid result becomes an empty string.
    QString campo(const QString &sql)
    {
        const QVariant q = SqlHelpers::primo(db.cuvo(), sql);
        return q.isValid() ? q.toString() : QString();
    }

    // The order matters: members are destroyed from last to first, so the window goes before the
    // module it refers to, and the module before the database, settings and ui.
    OrderTestDb db;
    PrenotazioniSettings settings;
    NoUi ui;
    QDateTime adesso = QDateTime(SystemClock::today(), QTime(18, 0));
    std::unique_ptr<TDmPrenotazioni> dm;
    std::unique_ptr<TWnPrenotazioni> w;
    QStringList messages;
    ModalResult risposta = mrOk;
};

} // namespace

TEST_F(BookingsWindowTest, EntersABookingWithTheKeypads)
{
    EXPECT_EQ(w->RoomButtons().size(), 2);
    EXPECT_EQ(w->GrTavoli()->rowCount(), 3);
    EXPECT_EQ(w->LbGiorno()->text(), adesso.date().toString(QStringLiteral("dd/MM/yyyy")));
    // isVisibleTo rather than isVisible: the window is not shown in this test, so isVisible would
    // be false for every key.
    EXPECT_FALSE(w->Button(QStringLiteral("Conferma"))->isVisibleTo(w.get()));

    w->Inserisci();
    EXPECT_TRUE(w->Button(QStringLiteral("Conferma"))->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Button(QStringLiteral("Inserisci"))->isVisibleTo(w.get()));
    testi({QStringLiteral("rossi"), QStringLiteral("0461 123")});
    w->Nome();
    w->Telefono();
    numero(4);
    w->Coperti();
    ora(20, 30);
    w->CambiaOra();
    EXPECT_EQ(w->EtNome()->text(), QStringLiteral("ROSSI"));
    EXPECT_EQ(w->EtOra()->text(), QStringLiteral("20.30"));
    ASSERT_TRUE(w->Conferma());
    EXPECT_FALSE(w->InModifica());
    // The module chose table "B2", and the grid shows it with its booking.
    EXPECT_EQ(w->Tavolo(), 2);
    EXPECT_EQ(w->EtTavolo()->text(), QStringLiteral("B2"));
    // Row 1 is table 2, column 3 the number of bookings.
    EXPECT_EQ(w->GrTavoli()->item(1, 3)->text(), QStringLiteral("1"));
    EXPECT_EQ(campo(QStringLiteral(
                  "SELECT DD_NOME || '|' || NR_TELEFONO || '|' || NR_COPERTI || '|' || FL_CARICATO "
                  "|| '|' || FL_CONTEGGIATA FROM M_Prenotazioni_T")),
        QStringLiteral("ROSSI|0461 123|4|N|N"));
    // The dialog gave hours and minutes; the seconds are stored as zero.
    EXPECT_EQ(dm->PtConteggia().Ora(), QStringList {QStringLiteral("20.30.00")});
}

TEST_F(BookingsWindowTest, AFullRoomKeepsTheBookingInEditing)
{
    w->Inserisci();
    numero(12);
    w->Coperti();
    EXPECT_FALSE(w->Conferma());
    // This refusal comes from the module, hence ui.messages and not the window's own list.
    EXPECT_EQ(
        ui.messages, QStringList {QStringLiteral("1:Non ci sono tavoli con almeno 12 coperti")});
    EXPECT_TRUE(w->Inserimento());
    EXPECT_EQ(w->EtCoperti()->text(), QStringLiteral("12"));
    // The table chosen by touch: accepted.
    w->GrTavoli()->setCurrentCell(2, 0);
    w->DoppioToccoTavolo();
    ASSERT_TRUE(w->Conferma());
    EXPECT_EQ(campo(QStringLiteral("SELECT NR_TAVOLO FROM M_Prenotazioni_T")), QStringLiteral("3"));
}

TEST_F(BookingsWindowTest, ChangesAndCancelsABooking)
{
    // Saved directly through the module, on a table of room 2, while the window shows room 1; the
    // search then has to change room.
    dm->SalvaPrenotazioneTavolo(
        -1, QStringLiteral("BIANCHI"), 9, QDateTime(adesso.date(), QTime(21, 0)));
    // "Tavoli ... " goes to table 9 in its room.
    testi({QStringLiteral("9")});
    w->CercaTavolo();
    EXPECT_EQ(w->Sala(), 2);
    EXPECT_EQ(w->Tavolo(), 9);
    EXPECT_EQ(w->EtNome()->text(), QStringLiteral("BIANCHI"));

    w->Modifica();
    ASSERT_TRUE(w->InModifica());
    EXPECT_FALSE(w->GrTavoli()->isEnabled());
    testi({QStringLiteral("B2")});
    w->CambiaTavolo();
    // An unknown name gives the message and leaves the record on "B2", which is why Conferma later
    // ends on table 2 in room 1.
    testi({QStringLiteral("Z7")});
    w->CambiaTavolo();
    EXPECT_EQ(messages, QStringList {QStringLiteral("1:Attenzione!! tavolo inesistente")});
    ASSERT_TRUE(w->Conferma());
    EXPECT_EQ(w->Sala(), 1);
    EXPECT_EQ(w->Tavolo(), 2);
    EXPECT_TRUE(w->GrTavoli()->isEnabled());

    messages.clear();
    risposta = mrNo;
    w->Cancella();
    EXPECT_EQ(campo(QStringLiteral("SELECT CT_STATO FROM M_Prenotazioni_T")), QStringLiteral("I"));
    risposta = mrOk;
    w->Cancella();
    // Index 1 because the refused attempt had already recorded the same question at index 0.
    EXPECT_EQ(messages.value(1), QStringLiteral("3:Sicuro di voler annullare la prenotazione?"));
    EXPECT_EQ(campo(QStringLiteral("SELECT CT_STATO FROM M_Prenotazioni_T")), QStringLiteral("A"));
    EXPECT_TRUE(w->EtNome()->text().isEmpty());
}

TEST_F(BookingsWindowTest, ALoadedBookingWhoseTableHoldsAnOrderCannotBeChanged)
{
    dm->SalvaPrenotazioneTavolo(
        -1, QStringLiteral("VERDI"), 1, QDateTime(adesso.date(), QTime(18, 10)));
    // The booking is ten minutes after the fixture's 18:00, and this tick marks it with "S", the
    // precondition for the refusal tested below.
    dm->PtConteggia().Tick();
    ASSERT_EQ(
        campo(QStringLiteral("SELECT FL_CARICATO FROM M_Prenotazioni_T")), QStringLiteral("S"));
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 1"));
    // Row 0 is already current, so selecting it again would fire no signal. Going to row 1 and
    // back makes the window read the booking again, now with FL_CARICATO "S".
    w->GrTavoli()->setCurrentCell(1, 0);
    w->GrTavoli()->setCurrentCell(0, 0);
    ASSERT_EQ(w->EtNome()->text(), QStringLiteral("VERDI"));
    w->Modifica();
    EXPECT_FALSE(w->InModifica());
    w->Cancella();
    // The refusal comes before the question, so nothing was asked.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(campo(QStringLiteral("SELECT CT_STATO FROM M_Prenotazioni_T")), QStringLiteral("I"));
}

TEST_F(BookingsWindowTest, AnotherDayShowsFreeTablesAndStaysOutOfTheTimer)
{
    db.exec(db.cuvo(), QStringLiteral("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 3"));
    // The state was changed by SQL behind the module's back; choosing the room again rereads the
    // grid.
    w->SelezionaSala(1);
    EXPECT_EQ(w->GrTavoli()->item(2, 2)->text(), QStringLiteral("C"));
    const QDate domani = adesso.date().addDays(1);
    w->chiediData = [domani](QDate &d) {
        d = domani;
        return mrOk;
    };
    w->CambiaData();
    // The same table, "C" today, shows "L" tomorrow.
    EXPECT_EQ(w->GrTavoli()->item(2, 2)->text(), QStringLiteral("L"));
    w->Inserisci();
    w->GrTavoli()->setCurrentCell(0, 0);
    w->DoppioToccoTavolo();
    ASSERT_TRUE(w->Conferma());
    EXPECT_TRUE(dm->PtConteggia().Id().isEmpty());
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM M_Prenotazioni_T")), QStringLiteral("1"));
    EXPECT_EQ(
        QDateTime::fromString(campo(QStringLiteral("SELECT DT_PRENOTAZIONE FROM M_Prenotazioni_T")),
            Qt::ISODateWithMs)
            .date(),
        domani);

    // The booking search finds it on that day.
    w->cercaPrenotazione = [](QString &id, const QDate &) {
        id = QStringLiteral("1");
        return mrOk;
    };
    // Moves to table 3 first, so that ending on table 1 proves the search moved the grid.
    w->GrTavoli()->setCurrentCell(2, 0);
    w->CercaPrenotazione();
    EXPECT_EQ(w->Tavolo(), 1);
    EXPECT_EQ(w->PrenotazioneMostrata()->ID, 1);
}

TEST_F(BookingsWindowTest, ExitAsksToSaveTheBookingBeingEdited)
{
    w->Inserisci();
    w->GrTavoli()->setCurrentCell(0, 0);
    w->DoppioToccoTavolo();
    // risposta is mrOk by default, so the exit saves; the result is still mrCancel.
    w->Uscita();
    EXPECT_EQ(messages, QStringList {QStringLiteral("3:Vuoi salvare l'ultima modifica?")});
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM M_Prenotazioni_T")), QStringLiteral("1"));
    EXPECT_EQ(w->result(), mrCancel);
}

TEST_F(BookingsWindowTest, FitsTheSmallestScreenWithTouchSizedButtons)
{
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Switches to editing while the window is visible, when the keys are swapped in the live
    // layout and the window could grow.
    w->Inserisci();
    EXPECT_LE(w->width(), 870);
    EXPECT_LE(w->height(), 600);
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
        // Hidden keys take no part in the layout, so their position and size prove nothing.
        if (!b->isVisible())
            continue;
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_GE(b->height(), 48);
        // The key's corner is mapped to window coordinates, since the room keys sit in an area of
        // their own.
        EXPECT_TRUE(w->rect().contains(QRect(b->mapTo(w.get(), QPoint(0, 0)), b->size())));
    }
}
