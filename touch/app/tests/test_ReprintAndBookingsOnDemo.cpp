/*
 * Drives the reprint and bookings windows from the rooms screen on the demo venue, then checks the
 * printed bytes, the database and the table's button. Each test builds its own ProgramOnDemo and
 * shows the screen before touching it. The handler of a modal window is armed before the click
 * that opens it, and the checks after that click rely on the handler having run. Printing and the
 * loading of a booking can end later, so the tests wait for them with the event loop running.
 */
#include "GoldenBytes.h"
#include "ProgramOnDemo.h"
#include "PseudoTerminal.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TDmPrenotazioni.h"
#include "TDmRistampaComanda.h"
#include "TWnPrenotazioni.h"
#include "TWnRistampaComanda.h"
#include "TempAliases.h"
#include "TestSupport.h"

#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// A printed receipt of a demo table, reprinted from the rooms screen's "Ristampa" mode
// on the document printer (a pseudo-terminal here), paced by the printer's timer or a
// page at a time.
class ReprintOnDemo : public ::testing::TestWithParam<bool> { };

// Writes a receipt straight into the sale tables, reprints it through the screen's buttons and
// reads the paper from the other end of the pseudo-terminal. Both ways of sending must pass the
// same checks.
TEST_P(ReprintOnDemo, AReceiptIsReprintedFromTheRoomsScreen)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    const bool conTimer = GetParam();
    // This runs before the modules are created, and the INI files are read again after it, so the
    // modules start with this port and timer setting.
    ProgramOnDemo p([&pty, conTimer](SaleTestVenue &v) {
        v.setBackOffice(QStringLiteral("Stampe documenti vendita"),
            QStringLiteral("PortaStampante"), pty.slavePath());
        v.setBackOffice(QStringLiteral("Stampe documenti vendita"),
            QStringLiteral("StampaConTimer"), conTimer ? QStringLiteral("1") : QStringLiteral("0"));
        // A quick printer: a line every millisecond.
        Database db {TestSupport::session()};
        // The program's own databases do not exist yet at this point, so the change goes through a
        // connection of its own.
        db.open(QStringLiteral("CUVOMATEURO"));
        db.exec(QStringLiteral("UPDATE Stampanti SET NR_INTERVALLO_TIMER = 1"));
    });
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(p.showScreen());
    TTavoloColor95Button *button = p.freeTable();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;
    const QDateTime adesso = SystemClock::now();
    // The amounts of 14 match the one line added below, 2 x 7. The number 987654 ties head and
    // line together and is looked for on the paper later.
    p.cuvo().exec(
        QStringLiteral(
            "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, OPERATORE, "
            "DATAINSERIMENTO, DATAEMISSIONEDOC, TIPODOCUMENTO, TIPOCONTO, IMPORTO, IMPORTONETTO, "
            "IMPCONTANTI, DOCUMENTOSTAMPATO) VALUES (987654, 1, :T, 1, 0, :D, :D, 'RI', 'NO', "
            "14, 14, 14, 'S')"),
        {{QStringLiteral("T"), tavolo}, {QStringLiteral("D"), adesso}});
    // A line of the demo's first article, as it prints.
    QSqlQuery a
        = p.cuvo().exec(QStringLiteral("SELECT ID, DESCRIZIONEBREVE FROM Tab_arti WHERE ID > 0 AND "
                                       "DESCRIZIONEBREVE IS NOT NULL ORDER BY ID"));
    // The article needs a short description, since that is the text searched for in the print; it
    // is turned into Latin-1 bytes to compare with the printer's output.
    ASSERT_TRUE(a.next());
    const int articolo = a.value(QStringLiteral("ID")).toInt();
    const QByteArray descrizione
        = a.value(QStringLiteral("DESCRIZIONEBREVE")).toString().trimmed().toLatin1();
    // The line's own text, 'riga', differs from the article's short description, so the later
    // check shows that the article's text is what gets printed.
    p.cuvo().exec(
        QStringLiteral(
            "INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
            "PREZZOUNITARIO, DESCRIZIONE) VALUES (987654, 1, 1, :A, 2, 7, 'riga')"),
        {{QStringLiteral("A"), articolo}});

    ASSERT_TRUE(w.BtnRistampa()->isVisible());
    ModalDriver::click(w.BtnRistampa());
    // Mode 8 makes the next touch on a table open the reprint window; after the window closes the
    // mode is expected back at 0.
    EXPECT_EQ(w.Modo(), 8);
    // Starts at -1 so that a handler that never ran cannot be taken for an empty list.
    int righe = -1;
    ModalDriver::whenShown<TWnRistampaComanda>([&](TWnRistampaComanda *r) {
        ModalDriver::click(r->Button(QStringLiteral("Seleziona")));
        righe = r->GdSelection()->rowCount();
        ModalDriver::click(r->Button(QStringLiteral("Stampa")));
        ModalDriver::click(r->Button(QStringLiteral("Uscita")));
    });
    ModalDriver::click(w.BottoneTavolo(tavolo));
    EXPECT_EQ(righe, 1);
    EXPECT_EQ(w.Modo(), 0);
    // Closing the window does not mean that the print has ended. The wait keeps the event loop
    // running, which the printer's timer needs, for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.modules->reprint().StampaInCorso(); }, 10000));
    const QByteArray stampato = pty.readUntil(100000, 1000);
    EXPECT_TRUE(stampato.contains("RICEVUTA")) << stampato.constData();
    EXPECT_TRUE(stampato.toUpper().contains(descrizione.toUpper()));
    EXPECT_TRUE(stampato.contains("987654")) << stampato.constData();
    // Boxes are noted as kind number and text, so this fails when one of kind 1 came up, and shows
    // every noted message.
    EXPECT_TRUE(p.messages.filter(QStringLiteral("1: ")).isEmpty())
        << p.messages.join('\n').toStdString();
    w.hide();
}

INSTANTIATE_TEST_SUITE_P(
    Sending, ReprintOnDemo, ::testing::Bool(), [](const ::testing::TestParamInfo<bool> &info) {
        // The names become part of the test's name, where googletest takes only letters, digits
        // and underscores.
        return info.param ? std::string("Timer") : std::string("PageAtATime");
    });

// The reprint of a receipt on the demo venue's own documents printer, a file of its
// stampe/ folder, with the demo's layout: the document as it was, byte for byte.
TEST(TouchProgramOnDemo, AReprintGoesToTheDemoPrinterAsTheReceiptWas)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(p.showScreen());
    // A fixed table, not the first free one, because the expected file holds the print of table
    // 10.
    const int tavolo = 10;
    ASSERT_NE(w.BottoneTavolo(tavolo), nullptr);
    // The total of 19 is 2 x 7 plus 2 x 2.5 from the lines below, and 20 in IMPCONTANTI is one
    // more than that.
    p.cuvo().exec(
        QStringLiteral(
            "INSERT INTO Venditat (PROGRESSIVO, FRAZIONAMENTO, NTAVOLO, CASSA, OPERATORE, "
            "DATAINSERIMENTO, DATAEMISSIONEDOC, TIPODOCUMENTO, TIPOCONTO, IMPORTO, IMPORTONETTO, "
            "IMPCONTANTI, DOCUMENTOSTAMPATO, NUMERORICEVUTA) VALUES (987654, 1, :T, 1, 2, :D, :D, "
            "'RI', 'NO', 19, 19, 20, 'S', 7)"),
        {{QStringLiteral("T"), tavolo}, {QStringLiteral("D"), SystemClock::now()}});
    // Two Margheritas and a water.
    p.cuvo().exec(QStringLiteral(
        "INSERT INTO Venditad (PROGRESSIVO, FRAZIONAMENTO, RIGA, ARTICOLO, QTAORDINATA, "
        "PREZZOUNITARIO, DESCRIZIONE, IVA) VALUES (987654, 1, 1, 50, 2, 7, 'Margherita', 10), "
        "(987654, 1, 2, 70, 2, 2.5, 'Acqua', 10)"));

    ModalDriver::click(w.BtnRistampa());
    ModalDriver::whenShown<TWnRistampaComanda>([&](TWnRistampaComanda *r) {
        ModalDriver::click(r->Button(QStringLiteral("Seleziona")));
        EXPECT_EQ(r->GdSelection()->rowCount(), 1);
        ModalDriver::click(r->Button(QStringLiteral("Stampa")));
        ModalDriver::click(r->Button(QStringLiteral("Uscita")));
    });
    ModalDriver::click(w.BottoneTavolo(tavolo));
    // The printer's file is read only once the print has ended; earlier it could hold half a
    // document.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.modules->reprint().StampaInCorso(); }, 20000));
    EXPECT_TRUE(p.messages.filter(QStringLiteral("1: ")).isEmpty())
        << p.messages.join('\n').toStdString();
    // The receipt is dated with the current time, so dates are masked before the comparison and
    // the other bytes must match.
    TestSupport::expectGolden(QStringLiteral(TOUCH_GOLDEN "/ristampa_tavolo10.prn"),
        TestSupport::maskDates(
            TestSupport::readFile(p.venue.file(QStringLiteral("stampe/documenti.txt")))));
    w.hide();
}

// A booking of a free demo table made in the bookings window's module is loaded onto the
// table by the timer, and the rooms screen shows the table reserved.
TEST(TouchProgramOnDemo, ABookingLoadsOntoItsTableOnTheRoomsScreen)
{
    // The bookings keys have to be there before the modules and the screen are built; the button
    // checked below is expected to show with them.
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Prenotazioni"), QStringLiteral("GestionePrenotazioni"),
            QStringLiteral("1"));
        v.setSale(QStringLiteral("Prenotazioni"), QStringLiteral("ConteggioAutomatico"),
            QStringLiteral("1"));
        v.setSale(QStringLiteral("Prenotazioni"), QStringLiteral("DefaultIntervall"),
            QStringLiteral("50"));
    });
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(p.showScreen());
    ASSERT_TRUE(w.BtnGesPrenotazioni()->isVisible());
    TTavoloColor95Button *button = p.freeTable();
    ASSERT_NE(button, nullptr);
    const int tavolo = button->idTavolo;

    // The window lists the rooms of the venue; a booking entered for now on the table.
    int tavoli = 0;
    // The window's prompts are replaced by functions that answer at once, each set just before the
    // step that asks.
    ModalDriver::whenShown<TWnPrenotazioni>([&](TWnPrenotazioni *b) {
        tavoli = b->GrTavoli()->rowCount();
        b->Inserisci();
        b->chiediTesto = [](QString &text, const QString &, const QString &) {
            text = QStringLiteral("ROSSI");
            return mrOk;
        };
        b->Nome();
        b->chiediNumero = [](int &n, const QString &, const QString &) {
            n = 3;
            return mrOk;
        };
        b->Coperti();
        b->chiediOra = [](QDateTime &t) {
            t = SystemClock::now();
            return mrOk;
        };
        b->CambiaOra();
        // The text prompt answered the name before and now has to answer the table. Text and
        // number prompts both give the same table, so it does not matter which one is used.
        b->chiediTesto = [tavolo](QString &text, const QString &, const QString &) {
            text = QString::number(tavolo);
            return mrOk;
        };
        b->chiediNumero = [tavolo](int &n, const QString &, const QString &) {
            n = tavolo;
            return mrOk;
        };
        b->CambiaTavolo();
        EXPECT_TRUE(b->Conferma());
        ModalDriver::click(b->Button(QStringLiteral("Uscita")));
    });
    ModalDriver::click(w.BtnGesPrenotazioni());
    EXPECT_GT(tavoli, 0);

    // The table was picked in state "L" and turns to "R" only when the timer has loaded the
    // booking, so the button is polled for up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return w.BottoneTavolo(tavolo)->flStato == QStringLiteral("R"); }, 10000))
        << w.BottoneTavolo(tavolo)->flStato.toStdString();
    // State, name and covers are joined into one text, so a single read checks all three; a null
    // in one of them would make the whole result null and fail.
    EXPECT_EQ(
        scalar(p.cuvo(),
            QStringLiteral("SELECT FL_STATO || '|' || DD_NOME_PRENOTAZIONE || '|' || NR_COPERTI "
                           "FROM T_tavolo WHERE ID = %1")
                .arg(tavolo))
            .toString(),
        QStringLiteral("R|ROSSI|3"));
    // The booking must be marked as loaded too, not just the table as reserved.
    EXPECT_EQ(scalar(p.cuvo(),
                  QStringLiteral("SELECT FL_CARICATO FROM M_Prenotazioni_T WHERE NR_TAVOLO = %1")
                      .arg(tavolo))
                  .toString(),
        QStringLiteral("S"));
    w.hide();
}
