#include "BusWindow.h"
#include "FakeRoomsData.h"
#include "LocalBus.h"
#include "RoomsLayout.h"
#include "RoomsScreenAccessors.h"
#include "TTiledBitmap.h"
#include "TWnSaleTouch.h"
#include "TableChange.h"
#include "TavoliWatch.h"
#include "TestSupport.h"
#include "TouchButtons.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace RoomsLayout;

namespace {

struct Call {
    int tavolo, documento, tipo;
    bool operator==(const Call &) const = default;
};

// A rooms screen over in-memory rooms, on a bus folder of its own, its messages and
// order openings recorded.
class RoomsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bus.isValid());
        LocalBus::setFolder(bus.path());
    }
    void TearDown() override
    {
        screen.reset();
        LocalBus::setFolder({});
    }
    TWnSaleTouch &apri(QSize size = {1024, 768})
    {
        screen = std::make_unique<TWnSaleTouch>(data, settings);
        screen->OnMessaggio = [this](TouchMessageKind kind, const QString &text) {
            messaggi << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
            return risposta;
        };
        screen->OnApriComanda = [this](int tavolo, int documento, int tipo) {
            aperture.append({tavolo, documento, tipo});
        };
        EXPECT_TRUE(screen->FormCreate());
        // The screen maximises itself: the test's own size instead.
        screen->setWindowState(Qt::WindowNoState);
        screen->resize(size);
        screen->show();
        return *screen;
    }
    QStringList captions() const
    {
        QStringList c;
        for (TTavoloColor95Button *b : screen->BottoniTavolo())
            if (!b->isHidden())
                c << b->text().trimmed();
        return c;
    }

    QTemporaryDir bus;
    FakeRoomsData data;
    RoomsScreenSettings settings;
    std::unique_ptr<TWnSaleTouch> screen;
    QStringList messaggi;
    QList<Call> aperture;
    ModalResult risposta = mrOk;
};

} // namespace

TEST(RoomsLayoutRules, GridCountsButtonsThatEndInsideThePanel)
{
    struct Case {
        int extent, size, count;
    } cases[] = {
        {76, 77, 0}, // 2 + 77 passes the panel
        {79, 77, 1}, // ends exactly on the edge
        {157, 77, 1}, // the second would end at 158
        {158, 77, 2}, {809, 77, 10}, // 10 x 79 = 790, an eleventh ends at 869
        {688, 72, 9}, // 9 x 74 = 666
    };
    for (const Case &c : cases)
        EXPECT_EQ(ContaCelle(c.extent, c.size), c.count) << c.extent << " / " << c.size;
    EXPECT_EQ(CalcolaMisure(false).larghezzaTavolo, 77);
    EXPECT_EQ(CalcolaMisure(true).larghezzaTavolo, 70);
    EXPECT_EQ(CalcolaMisure(true).altezzaTavolo, 64);
    // Rows of `colonne` buttons from (14, 2), 2 pixels apart.
    EXPECT_EQ(PosizioneTavolo(0, 3, 77, 72), QPoint(14, 2));
    EXPECT_EQ(PosizioneTavolo(2, 3, 77, 72), QPoint(14 + 2 * 79, 2));
    EXPECT_EQ(PosizioneTavolo(3, 3, 77, 72), QPoint(14, 2 + 74));
    // Room height: the column shared, at most the maximum; no rooms counts as one.
    EXPECT_EQ(AltezzaSala(300, 5, 80), 58);
    EXPECT_EQ(AltezzaSala(300, 0, 80), 80);
}

TEST(RoomsLayoutRules, StateFilter)
{
    struct Case {
        TableState stato;
        const char *park;
        TableState filtro;
        bool vistaPark;
        bool passa;
    } cases[] = {
        {TableState::Unito, "N", FiltroTutti, false, true},
        {TableState::Libero, "N", TableState::Libero, false, true},
        {TableState::Comanda, "N", TableState::Libero, false, false},
        {TableState::Riservato, "N", TableState::Riservato, false, true},
        {TableState::Comanda, "N", FiltroComandaFine, false, true},
        {TableState::Fine, "N", FiltroComandaFine, false, true},
        {TableState::Riservato, "S", FiltroComandaFine, false, false},
        {TableState::Comanda, "N", FiltroComandaFine, true,
            false}, // parked view: only parked tables
        {TableState::Fine, "S", FiltroComandaFine, true, true},
        {TableState::Libero, "S", FiltroComandaFine, true, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PassaFiltro(c.stato, QString::fromLatin1(c.park), c.filtro, c.vistaPark), c.passa)
            << int(c.stato) << c.park << " filter " << int(c.filtro) << " parked view "
            << c.vistaPark;

    // A repainted table ignores its parked mark: hidden in the parked view.
    EXPECT_TRUE(VisibileDopoAggiornamento("C", FiltroComandaFine, false));
    EXPECT_FALSE(VisibileDopoAggiornamento("C", FiltroComandaFine, true));
    EXPECT_TRUE(VisibileDopoAggiornamento("R", TableState::Riservato, true));
    EXPECT_FALSE(VisibileDopoAggiornamento("L", TableState::Comanda, false));
    // Going to a table chooses "Tutti" only when the filter hides it.
    EXPECT_FALSE(FiltroNascondeTavolo("C", "N", TableState::Comanda, false));
    EXPECT_TRUE(FiltroNascondeTavolo("L", "N", TableState::Comanda, false));
    EXPECT_TRUE(FiltroNascondeTavolo("T", "N", FiltroComandaFine, true));
    EXPECT_FALSE(FiltroNascondeTavolo("T", "S", FiltroComandaFine, true));
    EXPECT_FALSE(FiltroNascondeTavolo("U", "N", FiltroTutti, false));
}

TEST(RoomsLayoutRules, OccupancyHeadAndCoversTexts)
{
    EXPECT_EQ(TestoOccupazione(3, 10), "  30%");
    EXPECT_EQ(TestoOccupazione(1, 3), "  33%"); // whole division
    EXPECT_EQ(TestoOccupazione(0, 0), "  0%"); // a room without tables
    struct Case {
        QVariant kind;
        const char *booking;
        const char *built;
        const char *repainted;
    } cases[] = {
        {1, "Rossi", "Scontrino", "Rossi"},
        {2, "", "Ricevuta", "Ricevuta"},
        {3, "", "Fattura", "Fattura"},
        {4, "", "C Prova", "C Prova"},
        {QVariant(), "Bianchi", "Bianchi", "Bianchi"},
        {7, "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TestaTavolo(c.kind, QString::fromUtf8(c.booking)), QString::fromUtf8(c.built));
        EXPECT_EQ(TestaTavoloAggiornato(c.kind, QString::fromUtf8(c.booking)),
            QString::fromUtf8(c.repainted));
    }
    EXPECT_EQ(TestoCoperti(0, 4, 0), "4");
    EXPECT_EQ(TestoCoperti(3, 4, 0), "3/4");
    EXPECT_EQ(TestoCoperti(3, 4, 10), "3/10");
    EXPECT_EQ(CaptionTavolo(7, ""), "7\n");
    EXPECT_EQ(CaptionTavolo(7, "12B"), "12B\n");
}

TEST(RoomsScreenAccessors, WithoutARoomsScreen)
{
    EXPECT_FALSE(IsMenuGiornoAttivo(nullptr));
    EXPECT_FALSE(GetDataMenuGiorno(nullptr).isValid());
    SetListinoCorrente(nullptr, 3);
    EXPECT_EQ(GetListinoCorrente(nullptr), 0);
}

TEST_F(RoomsScreenTest, AccessorsReadTheScreenWhileItExists)
{
    apri();
    // As the order screen's wiring holds it: a guarded pointer.
    const QPointer<TWnSaleTouch> s(screen.get());
    SetListinoCorrente(s.data(), 3);
    EXPECT_EQ(GetListinoCorrente(s.data()), 3);
    EXPECT_EQ(screen->ListinoCorrente(), 3);
    EXPECT_FALSE(IsMenuGiornoAttivo(s.data())); // no menu of the day: nothing asked
    EXPECT_TRUE(messaggi.isEmpty());
    screen.reset();
    EXPECT_EQ(GetListinoCorrente(s.data()), 0);
}

TEST_F(RoomsScreenTest, RoomButtonsShowOccupancyAndColour)
{
    data.aggiungiSala(1, "Sala interna", 8, 1);
    data.aggiungiSala(2, "Errori", 2, 90, "S");
    data.tavolo(1).flStato = "C";
    data.tavolo(2).flStato = "T";
    data.tavolo(3).flTipoConto = 1;
    data.tavolo(90).flStato = "C";
    apri();
    ASSERT_EQ(screen->BottoniSala().size(), 2);
    TSaladxfColorButton *interna = screen->BottoneSala(1);
    EXPECT_EQ(interna->lines(), QStringList({"Sala interna", "  25%"}));
    EXPECT_EQ(interna->color(), QColor(255, 0, 0)); // a table with a document kind
    EXPECT_EQ(screen->BottoneSala(2)->color(), QColor(255, 0, 0)); // errors room with an order
    EXPECT_TRUE(interna->isDown());
    EXPECT_EQ(screen->SalaCorrente(), 1);
    // The errors room's warning, once, after the screen shows.
    QCoreApplication::processEvents();
    EXPECT_EQ(messaggi, QStringList({"4: ATTENZIONE!!!\n\rComande presenti in sala errori"}));
    // Head and covers labels of a built page.
    TTavoloColor95Button *t3 = screen->BottoneTavolo(3);
    EXPECT_EQ(t3->lbTesta->text(), "Scontrino");
    EXPECT_EQ(t3->lbCoperti->text(), "4");
    EXPECT_EQ(t3->lbCoperti->objectName(), "LbTav3");
    // Each table button's hint reads the table's order through the screen's data.
    ASSERT_TRUE(t3->hintText);
    QString hint = "Tavolo 3\r\n";
    t3->hintText(t3->idTavolo, "3", hint);
    EXPECT_EQ(hint, "Tavolo 3\r\nOrdine 3 (3)");
}

TEST_F(RoomsScreenTest, PagesReachEveryTableAndGoingToATableOpensItsPage)
{
    data.aggiungiSala(1, "Sala", 120, 1);
    data.aggiungiSala(2, "Veranda", 3, 201);
    TWnSaleTouch &w = apri({800, 600});
    const int perPagina = w.TavoliPerPagina();
    ASSERT_GT(perPagina, 0);
    ASSERT_LT(perPagina, 120);
    EXPECT_EQ(w.Pagine(), (120 + perPagina - 1) / perPagina);
    EXPECT_EQ(w.BottoniTavolo().size(), perPagina);
    EXPECT_TRUE(w.BtnPaginaSucc()->isVisible());
    EXPECT_FALSE(w.BtnPaginaPrec()->isEnabled());
    // Every button inside the table panel.
    for (TTavoloColor95Button *b : w.BottoniTavolo())
        EXPECT_TRUE(w.PnlTavoli()->rect().contains(b->geometry().bottomRight()))
            << b->objectName().toStdString();

    w.BtnPaginaSucc()->click();
    EXPECT_EQ(w.Pagina(), 2);
    EXPECT_NE(w.BottoneTavolo(perPagina + 1), nullptr);
    EXPECT_EQ(w.BottoneTavolo(perPagina + 1)->pos(), QPoint(14, 2)); // page 2 starts top left

    // From another room, to the last table: its room, its page, then the touch.
    w.SalaClick(w.BottoneSala(2));
    EXPECT_FALSE(w.BtnPaginaSucc()->isVisible());
    w.VaiATavolo(120);
    EXPECT_EQ(w.SalaCorrente(), 1);
    EXPECT_EQ(w.Pagina(), w.Pagine());
    ASSERT_NE(w.BottoneTavolo(120), nullptr);
    EXPECT_EQ(aperture, QList<Call>({{120, 0, 1}}));
}

TEST_F(RoomsScreenTest, FilterPacksCompactedTablesOrHidesThemInPlace)
{
    data.aggiungiSala(1, "Sala", 6, 1);
    data.tavolo(2).flStato = "C";
    data.tavolo(5).flStato = "T";
    data.tavolo(5).flParcheggiato = "S";
    data.tavolo(5).flTipoConto = 2;

    for (bool compatta : {false, true}) {
        SCOPED_TRACE(compatta);
        data.compatta = compatta;
        TWnSaleTouch &w = apri();
        const QPoint posto5 = w.BottoneTavolo(5)->pos();
        w.BtnComandaFine()->click();
        EXPECT_EQ(captions(), QStringList({"2", "5"}));
        if (compatta) {
            EXPECT_EQ(w.BottoneTavolo(1), nullptr);
            EXPECT_EQ(w.BottoneTavolo(2)->pos(), QPoint(14, 2));
            EXPECT_EQ(w.BottoneTavolo(5)->pos(), QPoint(14 + 79, 2));
        } else {
            // Gaps stay, and the hidden tables' labels go with them.
            EXPECT_EQ(w.BottoneTavolo(5)->pos(), posto5);
            EXPECT_TRUE(w.BottoneTavolo(1)->isHidden());
            EXPECT_TRUE(w.BottoneTavolo(1)->lbCoperti->isHidden());
        }
        w.BtnPark()->click();
        EXPECT_TRUE(w.VistaParcheggiati());
        EXPECT_EQ(captions(), QStringList({"5"}));
        EXPECT_FALSE(w.BottoneTavolo(5)->lbParcheggiato->isHidden());
        EXPECT_EQ(w.BottoneTavolo(5)->lbParcheggiato->text(), "P");
        w.BtnTutti()->click();
        EXPECT_FALSE(w.VistaParcheggiati());
        EXPECT_EQ(captions().size(), 6);
    }
}

TEST_F(RoomsScreenTest, TableChangeUnpacksStateCoversAndJoinedSeats)
{
    data.aggiungiSala(1, "Sala", 4, 1);
    data.aggiungiSala(2, "Veranda", 2, 21);
    TWnSaleTouch &w = apri();
    struct Case {
        int tavolo;
        qint64 lParam;
        const char *stato;
        const char *coperti;
    } cases[] = {
        {1, TableChange::PackTableState(1, 3, 0), "C", "3/4"},
        {2, TableChange::PackTableState(3, 2, 12), "T", "2/4"}, // joined seats come from the row
        {3, TableChange::PackTableState(2, 0, 0), "R", "4"},
        {1, 0, "L", "4"}, // a missing table row repaints the table as free
    };
    for (const Case &c : cases) {
        w.OnTableChange(c.tavolo, c.lParam);
        TTavoloColor95Button *b = w.BottoneTavolo(c.tavolo);
        EXPECT_EQ(b->flStato, c.stato) << c.tavolo;
        EXPECT_EQ(b->lbCoperti->text(), c.coperti) << c.tavolo;
    }
    // Another room's table: only that room's caption and colour.
    data.tavolo(21).flStato = "C";
    w.OnTableChange(21, TableChange::PackTableState(1, 2, 0));
    EXPECT_EQ(w.BottoneSala(2)->lines().at(1), "  50%");
    EXPECT_EQ(w.BottoneTavolo(21), nullptr);
    EXPECT_EQ(w.SalaCorrente(), 1);
}

TEST_F(RoomsScreenTest, EveryRepaintOfAnErrorsRoomTableIntoAnOrderWarnsAgain)
{
    data.aggiungiSala(1, "Errori", 3, 1, "S");
    TWnSaleTouch &w = apri();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messaggi.isEmpty());
    EXPECT_EQ(w.BottoneSala(1)->color(), QColor(0, 0, 255));
    data.tavolo(1).flStato = "C";
    w.AggiornaTavolo(1, 2, "C");
    w.AggiornaTavolo(1, 2, "T");
    EXPECT_EQ(messaggi.size(), 2);
    EXPECT_EQ(w.BottoneSala(1)->color(), QColor(255, 0, 0));
    data.tavolo(1).flStato = "L";
    w.AggiornaTavolo(1, 0, "L");
    EXPECT_EQ(messaggi.size(), 2);
    EXPECT_EQ(w.BottoneSala(1)->color(), QColor(0, 0, 255));
}

TEST_F(RoomsScreenTest, ATableChangePostedByAnotherProgramRepaintsTheButton)
{
    data.aggiungiSala(1, "Sala", 4, 1);
    TWnSaleTouch &w = apri();
    ASSERT_NE(w.Bus(), nullptr);
    ASSERT_TRUE(w.Bus()->isRegistered());
    // The tables hold what the other program wrote; the screen's own read of them is
    // stopped, so only the notice can repaint the table (and the read, finding the old
    // state, cannot paint it back before the test looks).
    ASSERT_NE(w.Watch(), nullptr);
    w.Watch()->Ferma();
    data.tavolo(3).flStato = "C";
    data.tavolo(3).nrCoperti = 5;

    QProcess poster;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("POS_BUS_DIR", bus.path());
    poster.setProcessEnvironment(env);
    poster.start(QStringLiteral(ROOMS_TEST_POSTER), {"3", "1", "5", "0"});
    ASSERT_TRUE(poster.waitForFinished(15000));
    ASSERT_EQ(poster.exitCode(), 0) << poster.readAllStandardError().constData();
    EXPECT_EQ(poster.readAllStandardOutput().trimmed(),
        QByteArray("POSTED ") + QByteArray::number(w.MsgTavoli()));

    TTavoloColor95Button *b = w.BottoneTavolo(3);
    ASSERT_TRUE(TestSupport::waitFor([&] { return b->flStato == "C"; })) << "not repainted";
    EXPECT_EQ(b->nrCoperti, 5);
    EXPECT_EQ(b->lbCoperti->text(), "5/4");
    EXPECT_EQ(b->glyph().toImage(), TMdWnSaleTouch::PictureStato(TableState::Comanda).toImage());
}

// No notice at all (no server, no relay client): the screen's own read of the tables'
// state repaints a table another station changed within one interval, once.
TEST_F(RoomsScreenTest, ATableChangedWithoutANoticeShowsWithinTheInterval)
{
    data.aggiungiSala(1, "Sala", 4, 1);
    TWnSaleTouch &w = apri();
    ASSERT_NE(w.Watch(), nullptr);
    EXPECT_TRUE(w.Watch()->Attivo());
    // Read more often than the program does, so the test does not wait for its interval.
    w.Watch()->Avvia(100);
    int cambi = 0;
    w.OnTavoliCambiati = [&] { ++cambi; };
    data.tavolo(2).flStato = "C";
    data.tavolo(2).nrCoperti = 3;
    TTavoloColor95Button *b = w.BottoneTavolo(2);
    EXPECT_TRUE(TestSupport::waitFor([&] { return b->flStato == "C"; }, 10000))
        << "not repainted by the map's own read";
    EXPECT_EQ(b->lbCoperti->text(), "3/4");
    int letture = data.letture;
    EXPECT_TRUE(TestSupport::waitFor([&] { return data.letture > letture; }, 10000));
    EXPECT_EQ(cambi, 1) << "an unchanged table is repainted again";

    // A change a notice told (an errors room would warn for every repaint) is not
    // repainted again by the next read.
    data.tavolo(3).flStato = "C";
    data.tavolo(3).nrCoperti = 2;
    w.OnTableChange(3, TableChange::PackTableState(1, 2, 0));
    EXPECT_EQ(cambi, 2);
    letture = data.letture;
    EXPECT_TRUE(TestSupport::waitFor([&] { return data.letture > letture; }, 10000));
    EXPECT_EQ(cambi, 2) << "a table a notice repainted is repainted again by the read";
}

TEST_F(RoomsScreenTest, ClickModesOfferOnlyWiredActions)
{
    data.aggiungiSala(1, "Sala", 3, 1);
    data.aggiungiSala(9, "Asporto", 2, 91);
    data.tavolo(2).flStato = "U";
    data.tavolo(2).idTavoloUnione = 1;
    settings.documentoInSala = true;
    settings.tipoDocumento = 2;
    settings.idSalaAsporto = 9;
    TWnSaleTouch &w = apri();
    EXPECT_EQ(w.BtnContiDivisi()->text(), "Fatture");
    EXPECT_TRUE(w.BtnContiDivisi()->isVisible());
    EXPECT_EQ(w.Modo(), 0);

    w.BottoneTavolo(1)->click(); // mode 0
    w.BtnContiDivisi()->click(); // mode 10: the document kind of the button
    EXPECT_EQ(w.Modo(), 10);
    w.BottoneTavolo(3)->click();
    EXPECT_EQ(w.Modo(), 10); // stays
    w.BtnAsporto()->click();
    w.BottoneTavolo(1)->click();
    EXPECT_EQ(w.Modo(), 0); // back to "Conto" after the takeaway
    EXPECT_TRUE(w.BtnContoNorm()->isDown());
    w.BottoneTavolo(2)->click(); // joined: refused
    w.SalaClick(w.BottoneSala(9));
    w.BottoneTavolo(91)->click(); // the takeaway room in mode 0
    EXPECT_EQ(aperture, QList<Call>({{1, 0, 1}, {3, 2, 1}, {1, 0, 2}, {91, 0, 2}}));
    EXPECT_EQ(messaggi,
        QStringList({"1: Impossibile effettuare l'operazione\n\rIl tavolo 2 è unito al tavolo 1"}));

    // Without the order screen wired only "Conto" stays.
    screen->OnApriComanda = nullptr;
    screen->hide();
    screen->show();
    EXPECT_FALSE(w.BtnAsporto()->isVisible());
    EXPECT_FALSE(w.BtnContiDivisi()->isVisible());
    EXPECT_TRUE(w.BtnContoNorm()->isVisible());
}

TEST_F(RoomsScreenTest, PulisciSaleAsksTwiceThenRebuildsFree)
{
    data.aggiungiSala(1, "Sala", 3, 1);
    data.tavolo(1).flStato = "C";
    settings.pulisciSale = true;
    TWnSaleTouch &w = apri();
    EXPECT_TRUE(w.BtnPulisciSale()->isVisible());
    risposta = mrNo;
    w.BtnPulisciSale()->click();
    EXPECT_EQ(data.pulizie, 0);
    risposta = mrOk;
    messaggi.clear();
    w.BtnPulisciSale()->click();
    EXPECT_EQ(data.pulizie, 1);
    ASSERT_EQ(messaggi.size(), 3);
    EXPECT_TRUE(messaggi[1].endsWith("Sono presenti comande aperte che verranno eliminate."));
    EXPECT_EQ(messaggi[2], "2: Ripristino sale effettuato con successo");
    EXPECT_EQ(w.BottoneTavolo(1)->flStato, "L");
    EXPECT_EQ(w.BottoneSala(1)->lines().at(1), "  0%");
}

TEST_F(RoomsScreenTest, ClosingWhilePrintingAsks)
{
    data.aggiungiSala(1, "Sala", 1, 1);
    TWnSaleTouch &w = apri();
    data.stampa = true;
    w.OnMessaggio = [this](TouchMessageKind kind, const QString &text) {
        messaggi << QStringLiteral("%1: %2").arg(int(kind)).arg(text);
        return text.contains("Stampa in corso") ? mrNo : mrOk;
    };
    w.BtnUscita()->click();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(messaggi,
        QStringList({"3: Confermare l'uscita?",
            "3: ATTENZIONE! Stampa in corso. Uscire senza terminare la stampa?"}));
    data.stampa = false;
    w.BtnUscita()->click();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(RoomsScreenTest, ReprintModeBookingSearchAndTableChangesReachTheirActions)
{
    data.aggiungiSala(1, "Sala", 3, 1);
    data.aggiungiSala(2, "Veranda", 2, 21);
    TWnSaleTouch &w = apri();
    EXPECT_FALSE(w.BtnRistampa()->isVisible());

    QList<int> ristampe;
    screen->OnRistampa = [&](int tavolo) { ristampe << tavolo; };
    int ricerche = 0;
    screen->OnRicercaPrenotazione = [&] { return ++ricerche == 1 ? 21 : 0; };
    int cambi = 0;
    screen->OnTavoliCambiati = [&] { ++cambi; };
    screen->hide();
    screen->show();
    ASSERT_TRUE(w.BtnRistampa()->isVisible());

    // "Ristampa": one table touched, then back to "Conto".
    w.BtnRistampa()->click();
    EXPECT_EQ(w.Modo(), 8);
    EXPECT_TRUE(w.BtnRistampa()->isDown());
    w.BottoneTavolo(2)->click();
    EXPECT_EQ(ristampe, QList<int>({2}));
    EXPECT_EQ(w.Modo(), 0);
    EXPECT_TRUE(w.BtnContoNorm()->isDown());
    EXPECT_TRUE(aperture.isEmpty());

    // A double touch on the room column: the booking search goes to its table (in reprint
    // mode here, so the touch is seen); no choice goes nowhere.
    w.BtnRistampa()->click();
    QTest::mouseDClick(w.PnlSale(), Qt::LeftButton, {}, QPoint(2, w.PnlSale()->height() * 3 / 5));
    EXPECT_EQ(ricerche, 1);
    EXPECT_EQ(w.SalaCorrente(), 2);
    EXPECT_EQ(ristampe, QList<int>({2, 21}));
    QTest::mouseDClick(w.PnlSale(), Qt::LeftButton, {}, QPoint(2, w.PnlSale()->height() * 3 / 5));
    EXPECT_EQ(ricerche, 2);
    EXPECT_EQ(ristampe.size(), 2);

    w.OnTableChange(1, TableChange::PackTableState(1, 2, 0));
    EXPECT_EQ(cambi, 1);
}
