/*
 * Drives the tables view through real key, mouse and button events against a test database, run
 * once per database engine. The fixture adds two rooms, opens the view on room 90 and reads the
 * grid models, so tiles are compared as packed strings and not as pixels. Each test changes the
 * venue through the view, a change message or plain SQL, then compares tile, occupancy, stored
 * state and table claims. Modal forms block the key that opens them, so their handler is
 * registered with ModalDriver first; questions and errors go to the prompter, whose answers are
 * queued beforehand.
 */
#include "DatasetGrid.h"
#include "DbError.h"
#include "ModalDriver.h"
#include "Session.h"
#include "SystemClock.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TWnRicercaTavolo.h"
#include "TWnSpostamentoComanda.h"
#include "TWnUnioneTavoli.h"
#include "TWnVistaTavoli.h"
#include "Table.h"
#include "TableChange.h"
#include "TableErrors.h"
#include "TempAliases.h"
#include "UtilsStr.h"
#include "VenditaFixture.h"
#include "WelcomePole.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <unistd.h>

namespace {

// Room 90 with six tables 9001..9006 (9002 with an order, the rest free) and room 91 with
// table 9101, beside the demo venue's rooms; the view shown on room 90.
class VistaTavoliFormTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        // Both rooms start as ordinary rooms; the warning tests set FL_SALAERRORI on room 91
        // themselves and then open the view again.
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (90, 'Veranda', 'N')");
        exec("INSERT INTO T_SALA (ID, DESCRIZIONE, FL_SALAERRORI) VALUES (91, 'Giardino', 'N')");
        // Six tables with one occupied give the occupancy figures of the tests: 1 of 6 is 16.67
        // and shows as "16", cut and not rounded, and 2 of 6 shows as "33".
        for (int t = 9001; t <= 9006; ++t)
            exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (:T, 90, 4, :S)",
                {{"T", t}, {"S", t == 9002 ? "C" : "L"}});
        exec("INSERT INTO T_tavolo (ID, ID_SALA, NR_POSTI, FL_STATO) VALUES (9101, 91, 6, 'L')");
        exec("UPDATE Cliente SET FL_COMPATTATAVOLI = 'N' WHERE ID = 1");
        // Built in order of dependence: the claims, then the data module that takes a pointer to
        // them, then the form that takes a reference to the module. The tests ask this same m_lock
        // which tables the view holds.
        m_lock = std::make_unique<TDmModificaTavolo>(&db());
        m_lock->SetPostazione(1);
        m_vista = std::make_unique<TDmVistaTavoli>(&db(), &dm(), m_lock.get());
        apri();
    }
    // The view opened on room 90.
    void apri()
    {
        // The old view goes before the new one is made, so two views never work on the same
        // module. Tests call apri() again after changing a room's flags, to have the view start
        // from the new data.
        m_form.reset();
        TVenditaComanda::Settings s;
        s.cassa = 1;
        // Order numbers come from the fixture's own counter, the one the tests use for the orders
        // they write by hand, so the two cannot collide.
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        m_form = std::make_unique<TWnVistaTavoli>(
            *m_vista, dm(), s, prompter, nullptr, TFRM_VENDITA::Display {});
        // 1024x768, or less in a dimension where the screen is smaller.
        m_form->resize(QApplication::primaryScreen()->size().boundedTo(QSize(1024, 768)));
        m_form->show();
        // The drag test works with cell rectangles, and the visibility checks need a shown window,
        // so the window must be exposed before a test goes on. A failed assertion here leaves
        // apri() but does not by itself end the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
        m_form->SgSale->setCurrentCell(rigaSala(90), 0);
    }
    void TearDown() override
    {
        // Reverse of the order of construction, and before the base class's teardown: each object
        // still points to the next one, and all of them to the fixture's database or data module.
        m_form.reset();
        m_vista.reset();
        m_lock.reset();
        VenditaTest::TearDown();
    }
    int rigaSala(int sala) const
    {
        // The demo venue's rooms are in the same grid, so the row of a room is not fixed and is
        // looked up by the id in field 0. cella() takes the column first, then the row.
        for (int r = 0; r < m_form->GrigliaSale().righe(); ++r)
            if (GetField(m_form->GrigliaSale().cella(0, r), 0, '|').toInt() == sala)
                return r;
        // No such room in the grid.
        return -1;
    }
    QString occupazione(int sala) const
    {
        // Field 2 of the room's cell is the percentage of its tables that are occupied, as text
        // without a sign.
        return GetField(m_form->GrigliaSale().cella(0, rigaSala(sala)), 2, '|');
    }
    QString cella(int tavolo) const
    {
        // The place follows from the number: 9005 gives k = 4, so column 4 of row 0, with 10 tiles
        // to a row as in ColonneTavoli. This holds while room 90 is shown and a table hidden by a
        // filter leaves its tile empty. The cell reads number|seats|joined seats|covers|state|.
        const int k = tavolo - 9001;
        return m_form->Griglia().cella(k % 10, k / 10);
    }
    void grab(const QString &name)
    {
        // The screen size is part of the name, as in vista-tavoli-1024x768.png, so runs on
        // different screens keep separate pictures in the current directory.
        const QSize s = QApplication::primaryScreen()->size();
        const QString file = QDir::current().filePath(
            QStringLiteral("%1-%2x%3.png").arg(name).arg(s.width()).arg(s.height()));
        EXPECT_TRUE(m_form->grab().save(file)) << file.toStdString();
    }

    // The claims of station 1, shared with the view's module. Declared first so that it is also
    // destroyed last of the three.
    std::unique_ptr<TDmModificaTavolo> m_lock;
    std::unique_ptr<TDmVistaTavoli> m_vista;
    std::unique_ptr<TWnVistaTavoli> m_form;
};

// Follows one order from F3 to the way back: the table must be claimed while the sale form is
// open, free of the claim afterwards, and occupied in the tile, the database and the room's figure
// alike.
TEST_P(VistaTavoliFormTest, AnOrderTakenOnAFreeTableLeavesItsTileOccupied)
{
    EXPECT_EQ(cella(9002), "9002|4|||C|");
    EXPECT_EQ(occupazione(90), "16");
    m_form->SgTavoli->setCurrentCell(0, 4);
    ASSERT_EQ(m_form->TavoloSelezionato(), 9005);
    EXPECT_EQ(m_form->EdNrPosti->text(), "4");
    EXPECT_TRUE(m_form->BbConto->isEnabled());
    // Nothing is joined to 9005, so there is no list of joined tables to show.
    EXPECT_FALSE(m_form->BbTavoliUniti->isEnabled());

    bool tenuto = false;
    bool aperto = false;
    // Registered before F3 is pressed, because the key returns only after the sale form has
    // closed. The claim is sampled inside, the one moment when it can be seen.
    ModalDriver::whenShown<TFRM_VENDITA>([&](TFRM_VENDITA *f) {
        aperto = true;
        tenuto = m_lock->TavoloBloccato(9005);
        // Two lines entered as an operator would: Insert opens a line, the article goes straight
        // into the dataset, Return confirms it. The focus is set again for each line.
        for (int articolo : {1, 20}) {
            f->DBGVendita->setFocus();
            QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
            f->comanda().TB_VENDITAD().setValue("ARTICOLO", articolo);
            QTest::keyClick(f->DBGVendita, Qt::Key_Return);
        }
        // F10 leaves the sale form, and with that the F3 key click below returns.
        QTest::keyClick(f->DBGVendita, Qt::Key_F10);
    });
    QTest::keyClick(m_form->SgTavoli, Qt::Key_F3);
    // Without this check a form that never opened would leave tenuto false and blame the claim for
    // it.
    ASSERT_TRUE(aperto);
    EXPECT_TRUE(tenuto) << "the table is claimed while its order is open";
    EXPECT_FALSE(m_lock->TavoloBloccato(9005)) << "and let go after";
    EXPECT_EQ(GetField(cella(9005), 4, '|'), "C");
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "C");
    EXPECT_EQ(occupazione(90), "33");
    EXPECT_EQ(m_form->TavoloSelezionato(), 9005);
    // Lets the pending repaints run, so that the picture shows the new state.
    QApplication::processEvents();
    grab("vista-tavoli");

    // With "Liberi" pressed the table, now occupied, leaves the view.
    m_form->Filtra(1);
    // The tile empties in place: 9006 is still found in column 5, not moved up into column 4.
    EXPECT_EQ(cella(9005), "");
    EXPECT_EQ(GetField(cella(9006), 0, '|'), "9006");
}

// A table refused to the view says who holds it: the handheld import's archives, or
// another till that has it open; either is asked again or left. A database that fails is
// no refusal: its error reaches the program's error boundary, and nothing is asked.
TEST_P(VistaTavoliFormTest, ARefusedTableSaysWhoHoldsIt)
{
    const QString palmari = QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente "
                                           "occupati\n\rdall'acquisizione automatica dalle penne."
                                           "\n\rRitentare l'accesso?");
    m_form->SgTavoli->setCurrentCell(0, 4);
    ASSERT_EQ(m_form->TavoloSelezionato(), 9005);
    {
        // The handheld import writes the table.
        TDmModificaTavolo importazione(&db());
        ASSERT_TRUE(importazione.BloccaTavolo(TDmModificaTavolo::Lato::Palmari, 9005, -1));
        // One answer for each question: Yes makes the view try again, the table is still held, the
        // same question returns, and No ends it. Hence two equal questions.
        prompter.answers = {true, false};
        m_form->Conto(); // an unexpected sale form fails the test through ModalDriver
        EXPECT_EQ(prompter.questions, QStringList({palmari, palmari}))
            << "asked again after Yes, given up on No";
        // Given back before the next part, so that the refusal there can come from the other
        // till's claim alone.
        ASSERT_TRUE(importazione.SbloccaTavolo(TDmModificaTavolo::Lato::Palmari));
    }
    // Another till has it open.
    exec("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
         "DD_AVVIO_PROCESSO, DT_BLOCCO) VALUES (9005, 'N', 2, :H, :P, :A, :D)",
        {{"H", Session::hostName()}, {"P", qint64(getppid())},
            {"A", Session::processStart(getppid())}, {"D", SystemClock::now()}});
    // The claim row above carries the parent process's id and start time with till number 2, so it
    // describes a running process that is not this one. The earlier questions are dropped because
    // the list grows with each call.
    prompter.questions.clear();
    prompter.answers = {true, false};
    m_form->Conto();
    EXPECT_EQ(
        prompter.questions, QStringList({DomandaTavoloAltraCassa(), DomandaTavoloAltraCassa()}));
    // A refusal leaves both the stored state and the tile as they were.
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "L");
    EXPECT_EQ(cella(9005), "9005|4|||L|");

    // The stations' claims cannot be read.
    exec("DROP TABLE T_BLOCCHI_TAVOLO");
    prompter.questions.clear();
    // If the failure were taken for a refusal, this No would end the asking and the call would
    // return, reaching ADD_FAILURE instead of asking on.
    prompter.answers = {false};
    try {
        m_form->Conto();
        ADD_FAILURE() << "the failure was swallowed";
    } catch (const DbError &e) {
        // The error must name the table it could not read. Case is ignored because the test runs
        // on more than one engine.
        EXPECT_TRUE(e.message().contains(QStringLiteral("T_BLOCCHI_TAVOLO"), Qt::CaseInsensitive))
            << e.message().toStdString();
    }
    EXPECT_TRUE(prompter.questions.isEmpty());
}

// Sends the messages by direct call. The packed value holds the state code, the covers and the
// joined seats in that order: (1, 3, 10) gives the tile state C, 3 covers and 10 seats.
TEST_P(VistaTavoliFormTest, TableChangeMessagesRepaintTilesAndOccupancy)
{
    // Another room's table: only that room's occupancy.
    exec("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 9101");
    m_form->OnTableChange(9101, TableChange::PackTableState(1, 2, 0));
    // Room 91 has a single table, so one order there makes 100. Its tiles are not on show, and
    // those of room 90 must stay untouched.
    EXPECT_EQ(occupazione(91), "100");
    EXPECT_EQ(cella(9002), "9002|4|||C|");

    // The selected table: its data and its commands follow.
    m_form->SgTavoli->setCurrentCell(0, 2);
    m_form->OnTableChange(9003, TableChange::PackTableState(4, 0, 0));
    // Code 4 is the joined state, U in the tile.
    EXPECT_EQ(GetField(cella(9003), 4, '|'), "U");
    EXPECT_FALSE(m_form->BbConto->isEnabled()) << "no bill on a joined table";
    m_form->OnTableChange(9003, TableChange::PackTableState(1, 3, 10));
    EXPECT_EQ(cella(9003), "9003|4|10|3|C|");
    EXPECT_EQ(m_form->EdNrCoperti->text(), "3");
    EXPECT_EQ(m_form->EdNrPostiUnione->text(), "10");
    EXPECT_TRUE(m_form->BbTavoliUniti->isEnabled());
    // Nothing was written to the database for 9003, so the room's figure follows the message: 9002
    // and 9003 are 2 of 6.
    EXPECT_EQ(occupazione(90), "33");

    // lParam 0: free, no covers; with "Liberi" pressed an order empties the tile.
    m_form->OnTableChange(9003, 0);
    // Covers and joined seats that come with a message show as "0", while a tile just loaded from
    // empty columns leaves them blank.
    EXPECT_EQ(cella(9003), "9003|4|0|0|L|");
    m_form->Filtra(1);
    m_form->OnTableChange(9004, TableChange::PackTableState(1, 2, 0));
    EXPECT_EQ(cella(9004), "");
    EXPECT_EQ(GetField(cella(9006), 0, '|'), "9006") << "the others keep their places";
}

// A change that no notice announces (no handheld server, no relay client) still reaches
// the view: its own look at the tables' state finds it within the interval.
TEST_P(VistaTavoliFormTest, ATableChangedWithoutANoticeShowsWithinTheInterval)
{
    ASSERT_EQ(cella(9004), "9004|4|||L|");
    // Written behind the view's back: no OnTableChange call follows, so the tile can change only
    // if the view looks for itself.
    exec("UPDATE T_tavolo SET FL_STATO = 'C', NR_COPERTI = 3 WHERE ID = 9004");
    // qWaitFor keeps the event loop running, which the view's timer needs, and stops as soon as
    // the tile matches. Ten seconds is the upper limit, not the expected time.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return cella(9004) == QLatin1String("9004|4|0|3|C|"); }, 10000))
        << cella(9004).toStdString();
    // Another room's table: its room's occupancy follows.
    exec("UPDATE T_tavolo SET FL_STATO = 'C' WHERE ID = 9101");
    EXPECT_TRUE(QTest::qWaitFor([&] { return occupazione(91) == QLatin1String("100"); }, 10000))
        << occupazione(91).toStdString();
}

// Runs the reset twice over the same order, first with another station's claim in place and then
// without it, so the claim is the one difference between being held back and going through.
TEST_P(VistaTavoliFormTest, TheRoomsResetWaitsForTheStationsAndEmptiesEveryOrder)
{
    const int numero = nuovoNumero();
    ordine(numero, 9002, {{50, 1, 3.5}});
    // Ties the table to its order; the order's line alone does not tell the table which number is
    // its own.
    exec("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P WHERE ID = 9002", {{"P", numero}});

    // A touch station works on a table: the reset waits, and No leaves everything.
    exec("INSERT INTO T_BLOCCHI_TAVOLO (ID_TAVOLO, FL_SECONDO, NR_CASSA, DD_HOST, NR_PID, "
         "DD_AVVIO_PROCESSO, DT_BLOCCO) VALUES (9004, 'N', 2, :H, :P, :A, :D)",
        {{"H", Session::hostName()}, {"P", qint64(getppid())},
            {"A", Session::processStart(getppid())}, {"D", SystemClock::now()}});
    // Two Yes for the two confirmations, then No to the question that the claimed table brings up.
    prompter.answers = {true, true, false};
    m_form->RipristinaSale();
    // An assertion, because the checks below index into the list.
    ASSERT_EQ(prompter.questions.size(), 3);
    EXPECT_EQ(prompter.questions[1],
        "Confermi il ripristino delle sale?\n\rSono presenti comande "
        "aperte che verranno eliminate.");
    EXPECT_TRUE(prompter.questions[2].startsWith("ATTENZIONE!!! Gli archivi"));
    EXPECT_EQ(m_vista->GetStatoTavolo(9002), "C");
    // Looks at the order line itself, since the table's state alone would not show that the order
    // was kept.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", numero}})
            .toInt(),
        1);

    exec("DELETE FROM T_BLOCCHI_TAVOLO");
    prompter.questions.clear();
    prompter.answers = {true, true};
    m_form->RipristinaSale();
    // With the claim gone there is no third question, so two answers are enough.
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(prompter.informations.value(0), "Ripristino sale effettuato con successo");
    EXPECT_EQ(m_vista->GetStatoTavolo(9002), "L");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", numero}})
            .toInt(),
        0);
    // Covers the whole room: a single occupied table would still show "16".
    EXPECT_EQ(occupazione(90), "0");
}

// The warning is tied to the room passing from empty to occupied, not to each change in it. The
// sequence C, T, L, C must therefore warn at the first and at the last step.
TEST_P(VistaTavoliFormTest, TheErrorRoomWarnsOnceWhileItHoldsOrders)
{
    exec("UPDATE T_SALA SET FL_SALAERRORI = 'S' WHERE ID = 91");
    apri();
    EXPECT_EQ(m_form->Avviso(), nullptr) << "the room is empty";
    // Writes the state and then announces it, so the message and the database agree whichever of
    // them the view goes by. The letter and the code must match: C is 1, T is 3, L is 0.
    auto cambia = [&](const char *stato, int codice) {
        exec("UPDATE T_tavolo SET FL_STATO = :S WHERE ID = 9101", {{"S", stato}});
        m_form->OnTableChange(9101, TableChange::PackTableState(codice, 0, 0));
    };
    cambia("C", 1);
    ASSERT_NE(m_form->Avviso(), nullptr);
    // Guarded pointer: it turns null if the box is deleted, where a plain one would dangle.
    QPointer<QMessageBox> primo = m_form->Avviso();
    EXPECT_TRUE(primo->isVisible());
    EXPECT_TRUE(primo->text().contains("Comande presenti in sala errori!"));
    primo->close();
    QApplication::processEvents();
    // The room is still occupied, in another state, and its warning has already been given.
    cambia("T", 3);
    EXPECT_EQ(m_form->Avviso(), nullptr) << "shown once until the room is seen empty";
    // Seeing the room empty is what arms the warning again.
    cambia("L", 0);
    cambia("C", 1);
    ASSERT_NE(m_form->Avviso(), nullptr) << "warned again after the room emptied";
    EXPECT_TRUE(m_form->Avviso()->isVisible());
}

// The warning plays the venue's sound file every that many seconds while it is open, and
// stops with it; without the file or without the seconds it is silent.
TEST_P(VistaTavoliFormTest, TheErrorRoomWarningPlaysItsSoundWhileOpen)
{
    exec("UPDATE T_SALA SET FL_SALAERRORI = 'S' WHERE ID = 91");
    QTemporaryDir dir;
    const QString suono = dir.filePath("errori.wav");
    {
        QFile f(suono);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file only has to exist; the function given to the view records the name and plays
        // nothing.
        f.write("RIFF");
    }
    apri();
    QStringList suonati;
    auto cambia = [&](const char *stato, int codice) {
        exec("UPDATE T_tavolo SET FL_STATO = :S WHERE ID = 9101", {{"S", stato}});
        m_form->OnTableChange(9101, TableChange::PackTableState(codice, 0, 0));
    };
    // One case that plays and three silent ones, each lacking a single thing: the file on disk,
    // the seconds, the file name.
    const struct {
        QString file;
        int secondi;
        bool suona;
    } casi[] = {{suono, 1, true}, {dir.filePath("manca.wav"), 1, false}, {suono, 0, false},
        {QString(), 1, false}};
    for (const auto &c : casi) {
        suonati.clear();
        // Set while no warning is open, so the next one starts with this case's values. The
        // function writes to a local list, so each case closes its warning before the list goes
        // away.
        m_form->setSuonoErrori({c.file, c.secondi, [&](const QString &f) { suonati << f; }});
        cambia("C", 1);
        ASSERT_NE(m_form->Avviso(), nullptr);
        if (c.suona) {
            // Two plays, not one, show that the sound repeats.
            ASSERT_TRUE(QTest::qWaitFor([&] { return suonati.size() == 2; }, 5000))
                << suonati.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(suonati, (QStringList {suono, suono}));
        } else {
            // Longer than the one-second interval of the cases, so a timer running by mistake
            // would have played by now.
            QTest::qWait(1300);
            EXPECT_TRUE(suonati.isEmpty()) << c.file.toStdString() << " " << c.secondi;
        }
        m_form->Avviso()->close();
        QApplication::processEvents();
        // The count at closing; it must be the same after more than one further interval.
        const qsizetype finora = suonati.size();
        QTest::qWait(1300);
        EXPECT_EQ(suonati.size(), finora) << "silent once closed";
        // Empties the room, without which the next case's order would bring no warning.
        cambia("L", 0);
    }
}

TEST_P(VistaTavoliFormTest, ThePoleDisplayWelcomesAtOpeningAndIsClearedAtClosing)
{
    WelcomePole pole;
    ASSERT_TRUE(pole.load());
    // The fixture's view has no pole display, so it is replaced by one that is given the display
    // and its port.
    m_form.reset();
    TVenditaComanda::Settings s;
    s.cassa = 1;
    s.nuovoProgressivo = [this] { return nuovoNumero(); };
    m_form = std::make_unique<TWnVistaTavoli>(*m_vista, dm(), s, prompter, nullptr,
        TFRM_VENDITA::Display {&pole.display, &pole.port, false});
    // Read before show(): the welcome lines are sent while the view is being constructed.
    EXPECT_TRUE(pole.port.all().contains("Buon appetito")) << pole.port.all().toStdString();
    // Leaves just what closing writes, which the last check compares whole and not by a part of
    // it.
    pole.port.writes.clear();
    m_form->show();
    m_form->reject();
    EXPECT_EQ(pole.port.all(), pole.display.settings().EscClear) << "cleared, nothing else";
}

// Three searches in a row: a number completed from the digit typed, a name in another room behind
// a filter, and a name that does not exist. The last starts from where the second one ended.
TEST_P(VistaTavoliFormTest, ADigitOpensTheSearchThatFindsTheTableInItsRoom)
{
    exec("UPDATE T_tavolo SET ID_ALTERNATIVO = 'b1' WHERE ID = 9101");
    QString iniziale;
    ModalDriver::whenShown<TWnRicercaTavolo>([&](TWnRicercaTavolo *d) {
        // Read before typing. The keys then go after the digit already there: "9" and "004" make
        // 9004.
        iniziale = d->EdNrTavolo->text();
        QTest::keyClicks(d->EdNrTavolo, "004");
        d->accept();
    });
    QTest::keyClick(m_form->SgTavoli, Qt::Key_9);
    EXPECT_EQ(iniziale, "9") << "the digit already typed";
    EXPECT_EQ(m_form->TavoloSelezionato(), 9004);

    // By name, in another room, with a filter the table does not pass.
    m_form->Filtra(2);
    ModalDriver::whenShown<TWnRicercaTavolo>([](TWnRicercaTavolo *d) {
        d->EdNrTavolo->setText("B1");
        d->accept();
    });
    m_form->CercaTavolo("");
    EXPECT_EQ(m_form->TavoloSelezionato(), 9101);
    EXPECT_TRUE(m_form->BsTutti->isChecked());

    ModalDriver::whenShown<TWnRicercaTavolo>([](TWnRicercaTavolo *d) {
        d->EdNrTavolo->setText("ZZ");
        d->accept();
    });
    m_form->CercaTavolo("");
    EXPECT_EQ(prompter.errors.value(0), "Tavolo nr. ZZ inesistente!");
    EXPECT_EQ(m_form->TavoloSelezionato(), 9101) << "nothing moved";
}

// The table dialogs as a cashier types into them: the search keeps its digit when Tab
// comes back to it (the next digit goes after it); Enter confirms the search and the join
// from their edits; Enter in the move's table number moves nothing and leaves it open.
TEST_P(VistaTavoliFormTest, TheTableDialogsTakeWhatIsTypedAndConfirmWithEnter)
{
    {
        TWnRicercaTavolo d;
        d.EdNrTavolo->setText("9");
        d.show();
        // Keyboard focus needs an active window, not just a visible one.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(d.EdNrTavolo->hasFocus());
        QTest::keyClick(d.EdNrTavolo, Qt::Key_Tab);
        ASSERT_FALSE(d.EdNrTavolo->hasFocus());
        // A line edit entered by Tab normally selects its whole text, and the next key would
        // replace it: the result would be "004". The dialog has to keep the 9 for the number to
        // come out as 9004.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        ASSERT_TRUE(d.EdNrTavolo->hasFocus());
        QTest::keyClicks(d.EdNrTavolo, "004");
        EXPECT_EQ(d.EdNrTavolo->text(), "9004");
        QTest::keyClick(d.EdNrTavolo, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
    m_form->SgTavoli->setCurrentCell(0, 3);
    ASSERT_EQ(m_form->TavoloSelezionato(), 9004);

    ModalDriver::whenShown<desk::TWnUnioneTavoli>([](desk::TWnUnioneTavoli *d) {
        // The letter o is dropped and the digits around it stay, leaving 9002.
        QTest::keyClicks(d->EdNrTavDestinazione, "9o002");
        EXPECT_EQ(d->EdNrTavDestinazione->text(), "9002") << "digits only";
        QTest::keyClick(d->EdNrTavDestinazione, Qt::Key_Return);
    });
    QTest::keyClick(m_form->SgTavoli, Qt::Key_F4);
    EXPECT_EQ(m_vista->GetTavoloUnione(9004), 9002);

    // Shown without being run as a modal dialog, so the test can type into it directly and look at
    // it while it is still open.
    desk::TWnSpostamentoComanda d(*m_vista, prompter, 9002);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.EdNrTavDestinazione->setFocus();
    QTest::keyClicks(d.EdNrTavDestinazione, "9006");
    QTest::keyClick(d.EdNrTavDestinazione, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Risultato(), desk::TWnSpostamentoComanda::Aperto);
    EXPECT_EQ(m_vista->GetStatoTavolo(9006), "L");
}

// F9 reprints the documents of the selected table through the caller's dialog; without one
// the command is not offered.
TEST_P(VistaTavoliFormTest, F9OpensTheReprintOfTheSelectedTable)
{
    // The button is hidden, not just disabled, until setRistampa gives it a function.
    EXPECT_FALSE(m_form->BbRistampa->isVisible());
    QList<int> ristampati;
    m_form->setRistampa([&](int tavolo) { ristampati << tavolo; });
    EXPECT_TRUE(m_form->BbRistampa->isVisible());
    m_form->SgTavoli->setCurrentCell(0, 4);
    ASSERT_EQ(m_form->TavoloSelezionato(), 9005);
    // Sent to the form and not to the tables grid, so the key must work from there too; the click
    // then takes the same way, giving 9005 twice.
    QTest::keyClick(m_form.get(), Qt::Key_F9);
    m_form->BbRistampa->click();
    EXPECT_EQ(ristampati, (QList<int> {9005, 9005}));
}

// F4 and Ctrl and drag join free tables onto 9002's order, F7 takes one out, F6 moves
// the whole order to a free table through the move dialog, F5 splits what is left.
TEST_P(VistaTavoliFormTest, TheTableCommandsJoinMoveAndSplitFromTheKeys)
{
    const int numero = nuovoNumero();
    ordine(numero, 9002, {{9710, 1, 3.5}});
    exec("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = 0 WHERE ID = 9002",
        {{"P", numero}});
    // Selects a table of the first row by its number and presses the key in the grid, as the
    // commands act on the selected table.
    auto premi = [&](int tavolo, Qt::Key tasto) {
        m_form->SgTavoli->setCurrentCell(0, tavolo - 9001);
        QTest::keyClick(m_form->SgTavoli, tasto);
    };

    m_form->SgTavoli->setCurrentCell(0, 2);
    EXPECT_TRUE(m_form->BbUnione->isEnabled());
    EXPECT_FALSE(m_form->BbSpostamento->isEnabled()) << "a free table has no order to move";
    ModalDriver::whenShown<desk::TWnUnioneTavoli>([](desk::TWnUnioneTavoli *d) {
        d->EdNrTavDestinazione->setText("9002");
        d->accept();
    });
    premi(9003, Qt::Key_F4);
    EXPECT_EQ(GetField(cella(9003), 4, '|'), "U");
    // The seats of the whole join: 4 of 9002 and 4 of 9003. A third table brings it to 12.
    EXPECT_EQ(m_vista->GetNrPostiUnione(9002), 8);
    // The selection moves to the table joined to, which has the order.
    EXPECT_EQ(m_form->TavoloSelezionato(), 9002);

    // Ctrl and drag: the table pressed first onto the table released on.
    auto trascina = [&](int da, int a) {
        const QRect rda
            = m_form->SgTavoli->visualRect(m_form->SgTavoli->model()->index(0, da - 9001));
        const QRect ra
            = m_form->SgTavoli->visualRect(m_form->SgTavoli->model()->index(0, a - 9001));
        // The plain click marks the source table; the press and release with Ctrl on another tile
        // then make the join. Without the click first, the view would have no source for it.
        QTest::mouseClick(m_form->SgTavoli->viewport(), Qt::LeftButton, {}, rda.center());
        QTest::mousePress(
            m_form->SgTavoli->viewport(), Qt::LeftButton, Qt::ControlModifier, ra.center());
        QTest::mouseRelease(
            m_form->SgTavoli->viewport(), Qt::LeftButton, Qt::ControlModifier, ra.center());
    };
    trascina(9004, 9002);
    EXPECT_EQ(m_vista->GetTavoloUnione(9004), 9002);
    EXPECT_EQ(m_vista->GetNrPostiUnione(9002), 12);
    trascina(9003, 9005);
    // A table already joined cannot be joined again elsewhere; the refusal names the table it
    // belongs to.
    EXPECT_EQ(prompter.errors.value(0),
        "Impossibile effettuare l'unione\n\rIl tavolo 9003 è unito al tavolo 9002");
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "L");
    // F4 refused by the join's check: the operator is told why.
    ModalDriver::whenShown<desk::TWnUnioneTavoli>([](desk::TWnUnioneTavoli *d) {
        d->EdNrTavDestinazione->setText("9005");
        d->accept();
    });
    premi(9002, Qt::Key_F4);
    EXPECT_EQ(prompter.errors.value(1),
        "Impossibile effettuare l'unione\n\rIl tavolo 9002 ha una comanda aperta e il tavolo "
        "9005 è libero");
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "L");
    EXPECT_FALSE(m_lock->TavoloBloccato(9002)) << "the claim is given back";

    // No answers are queued in this test, so the prompter's default reply confirms the question.
    // The seats of the join drop from 12 back to 8 as 9004 leaves it.
    premi(9004, Qt::Key_F7);
    EXPECT_TRUE(prompter.questions.last().endsWith("Confermi il ripristino del tavolo?"));
    EXPECT_EQ(m_vista->GetStatoTavolo(9004), "L");
    EXPECT_EQ(m_vista->GetNrPostiUnione(9002), 8);
    EXPECT_FALSE(m_lock->TavoloBloccato(9004)) << "the claim is given back";

    ModalDriver::whenShown<desk::TWnSpostamentoComanda>([](desk::TWnSpostamentoComanda *d) {
        EXPECT_EQ(d->SgComanda->rowCount(), 1);
        d->EdNrTavDestinazione->setText("9005");
        d->BbSpostaTutto->click();
    });
    premi(9002, Qt::Key_F6);
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "C");
    // The order has gone but 9003 is still joined to 9002, which is what F5 splits below.
    EXPECT_EQ(m_vista->GetStatoTavolo(9002), "L");
    EXPECT_EQ(GetField(cella(9005), 4, '|'), "C");
    EXPECT_EQ(GetField(cella(9002), 4, '|'), "L");
    // The order keeps its number: it is handed over to 9005, not written again as a new one.
    EXPECT_EQ(
        scalar("SELECT NR_OP_PROGRESSIVO AS V FROM T_tavolo WHERE ID = 9005").toInt(), numero);

    premi(9002, Qt::Key_F5);
    EXPECT_EQ(prompter.questions.last(), "Confermi la divisione dei tavoli?");
    EXPECT_EQ(m_vista->GetStatoTavolo(9003), "L");
    EXPECT_EQ(m_vista->GetNrPostiUnione(9002), 0);
    EXPECT_EQ(GetField(cella(9003), 4, '|'), "L");
    // Checked once at the end, over all the commands before it, refused ones included.
    EXPECT_TRUE(m_lock->TavoliBloccati().isEmpty());
}

// F10 on a free table: its last normal bill becomes its order, under the claim of the
// table, and opens in the sale form; the tile shows the table occupied after.
TEST_P(VistaTavoliFormTest, RepeatOpensTheLastBillAsTheTablesOrder)
{
    // The same till number as in the bill inserted below.
    m_vista->SetCassa(1);
    exec("INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, TIPOCONTO, IMPORTO, "
         "IMPORTONETTO) VALUES (97001, 1, 9006, 1, 'NO', 7, 7)");
    exec("INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
         "PREZZOUNITARIO, DESCRIZIONE, IVA) VALUES (97001, 1, 1, 20, 2, 3.5, 'pasta', 10)");
    m_form->SgTavoli->setCurrentCell(0, 5);
    ASSERT_TRUE(m_form->BbRipeti->isEnabled());
    // -1 cannot be a row count, so it tells a form that never opened from an empty order.
    int righe = -1;
    bool tenuto = false;
    ModalDriver::whenShown<TFRM_VENDITA>([&](TFRM_VENDITA *f) {
        tenuto = m_lock->TavoloBloccato(9006);
        righe = f->comanda().TB_VENDITAD().recordCount();
        QTest::keyClick(f->DBGVendita, Qt::Key_F10);
    });
    QTest::keyClick(m_form->SgTavoli, Qt::Key_F10);
    EXPECT_EQ(prompter.questions.value(0), "Confermi la ripetizione dell'ultima comanda?");
    // The bill's single line, 2 at 3.5 for a total of 7, has become the one line of the order.
    EXPECT_EQ(righe, 1);
    EXPECT_TRUE(tenuto);
    EXPECT_EQ(m_vista->GetStatoTavolo(9006), "C");
    EXPECT_EQ(GetField(cella(9006), 4, '|'), "C");
    EXPECT_TRUE(m_lock->TavoliBloccati().isEmpty());

    // A table without such a bill is told so and keeps its state.
    m_form->SgTavoli->setCurrentCell(0, 3);
    QTest::keyClick(m_form->SgTavoli, Qt::Key_F10);
    // The refusal is a message and not an error, and no sale form opens; ModalDriver has none to
    // expect here.
    EXPECT_EQ(prompter.messages.value(0), "Ultimo conto senza frazionamenti inesistente");
    EXPECT_EQ(m_vista->GetStatoTavolo(9004), "L");
}

// The move dialog refuses a quantity above the order's, a transaction no line carries and
// a move without quantities, each with its message, moving nothing.
TEST_P(VistaTavoliFormTest, TheMoveDialogRefusesWhatItCannotMove)
{
    const int numero = nuovoNumero();
    ordine(numero, 9002, {{20, 3, 3.5}, {1, 1, 2.0}});
    // Gives each line its own transaction number, so that 7 in the cases below belongs to none of
    // them.
    exec("UPDATE TempVenditad SET NR_TRANSAZIONE = RIGA WHERE PROGRESSIVO = :P", {{"P", numero}});
    exec("UPDATE T_tavolo SET NR_OP_PROGRESSIVO = :P, NR_OP_FRAZIONAMENTO = 0 WHERE ID = 9002",
        {{"P", numero}});
    // Each case breaks one rule: 4 is more than the 3 ordered, transaction 7 does not exist, no
    // quantity is given, table 424242 is not in the venue.
    const struct {
        const char *quantita, *destinazione, *transazione, *messaggio;
    } casi[] = {
        {"4", "9005", "",
            "L'articolo \"20  \"\n\rha una q.tà da spostare = 4\n\rmaggiore della "
            "q.tà comanda = 3"},
        {"1", "9005", "7", "Impossibile effettuare lo spostamento\n\rTransazione nr. 7 errata"},
        {"", "9005", "",
            "Impossibile effettuare lo spostamento\n\rOccorre inserire le qtà da "
            "spostare!"},
        {"1", "424242", "", "Tavolo destinazione nr. 424242 inesistente o non presente in sala!"},
    };
    for (const auto &c : casi) {
        prompter.errors.clear();
        // A new dialog for each case, so no text of the previous one is left in its edits.
        desk::TWnSpostamentoComanda d(*m_vista, prompter, 9002);
        ASSERT_EQ(d.SgComanda->rowCount(), 2);
        // Column 5 takes the quantity to move; row 0 is article 20, ordered 3 times.
        d.SgComanda->item(0, 5)->setText(QString::fromUtf8(c.quantita));
        d.EdNrTavDestinazione->setText(c.destinazione);
        d.EdNrTransazione->setText(c.transazione);
        d.Ok();
        EXPECT_EQ(prompter.errors.value(0), QString::fromUtf8(c.messaggio)) << c.messaggio;
        // Still open after the refusal, so the operator can correct the entry.
        EXPECT_EQ(d.Risultato(), desk::TWnSpostamentoComanda::Aperto);
    }
    EXPECT_EQ(m_vista->GetStatoTavolo(9005), "L");
    // 3 and 1 as ordered: no quantity has left the order in any of the four cases.
    EXPECT_EQ(scalar("SELECT SUM(QTAORDINATA) AS V FROM TempVenditad WHERE PROGRESSIVO = :P",
                  {{"P", numero}})
                  .toDouble(),
        4.0);
}

POS_INSTANTIATE_ON_ENGINES(VistaTavoliFormTest);

} // namespace
