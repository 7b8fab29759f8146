/*
 * Opens the touch program's windows, mostly on the demo venue, and measures whether they fit the
 * screen of the run. The small helpers collect descriptions of misplaced or undersized controls
 * into lists, and expectFits and expectTouchSized require those lists to be empty, so a failure
 * names the control at fault. Windows that open from a key are reached through ModalDriver: a
 * handler is set first, then the key is clicked, and a flag set in the handler proves that the
 * window came up. Tests that go through the rooms screen call FormCreate, show it and let it
 * settle before they touch a table.
 */
#include "OrderScreenKeys.h"
#include "PasswordCipherKey.h"
#include "ProgramOnDemo.h"
#include "ScreenFit.h"
#include "TComandaTableModel.h"
#include "TDmTouchTables.h"
#include "TWnBtUnione.h"
#include "TWnDatiTavolo.h"
#include "TWnDouble.h"
#include "TWnEsportaComanda.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnOra.h"
#include "TWnPrenotazioni.h"
#include "TWnRicercaTavolo.h"
#include "TWnRistampaComanda.h"
#include "TWnSaleTouch.h"
#include "TWnSearch.h"
#include "TWnSearchArticolo.h"
#include "TWnSearchBadge.h"
#include "TWnSearchData.h"
#include "TWnSearchDataMenu.h"
#include "TWnSpostamentoComanda.h"
#include "TWnTastiera.h"
#include "TWnTouchComanda.h"
#include "TWnUnioneTavoli.h"
#include "TestSupport.h"
#include "TfmContiDivisi.h"
#include "TfmModDescrizione.h"
#include "TfmUtente.h"
#include "TouchFolder.h"
#include "TouchGeometry.h"
#include "TouchTableActions.h"
#include "WidgetDump.h"
#include "WindowFit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

// Every touch form at the screen size this run was given (800x600 and 1024x768, see
// pos_add_screen_test), with the window fitting the program runs with: the window inside
// the screen, every button shown whole inside the window and the screen, and the dialogs
// of the touch screens with touch-sized controls. With POS_SHOTS_DIR set, each form is
// also saved there as a picture.

namespace {

// The program's own window fitting watches every window, as in the touch program.
class ProgramWindowFit : public ::testing::Environment {
public:
    // A filter on the application object receives the events of every widget, so no test has to
    // install it on its own windows. SetUp runs before the first test and needs qApp to exist by
    // then.
    void SetUp() override { qApp->installEventFilter(&m_fit); }
    void TearDown() override { qApp->removeEventFilter(&m_fit); }

private:
    WindowFit m_fit;
};

// Runs during static initialisation, before main starts the tests. GoogleTest takes ownership of
// the environment, so nothing here may delete it; the constant only gives the call a place at
// namespace scope.
const ::testing::Environment *const programWindowFit
    = ::testing::AddGlobalTestEnvironment(new ProgramWindowFit);

QRect available()
{
    // Leaves out the room that panels or docks reserve, so it can be smaller than the screen
    // itself.
    return QGuiApplication::primaryScreen()->availableGeometry();
}

using ScreenFit::describe;
using ScreenFit::screenName;

// The buttons of the window that are shown but not whole: cut by a panel, by the
// window's edge or by the screen's.
QStringList buttonsNotWhole(QWidget *window)
{
    QStringList out;
    // Both rectangles are in global coordinates. QRect::contains accepts shared edges, so a window
    // of exactly the available size passes.
    if (!available().contains(window->geometry()))
        out << QStringLiteral("the window ") + describe(window, window->geometry());
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // findChildren also descends into windows parented to this one; their buttons have another
        // window() and are left out. isVisibleTo skips keys on hidden panels without asking that
        // the window itself be on screen.
        if (b->window() != window || !b->isVisibleTo(window) || b->size().isEmpty())
            continue;
        const QRect r(b->mapTo(window, QPoint()), b->size());
        bool whole = window->rect().contains(r);
        // Each ancestor clips what it holds, so the button must lie inside all of them, compared
        // in the window's coordinates. A key at x 90 and 40 wide ends at 130; in a panel 120 wide
        // at the window's left edge it is cut. The loop stops at the first panel that cuts.
        for (QWidget *p = b->parentWidget(); whole && p && p != window; p = p->parentWidget())
            whole = QRect(p->mapTo(window, QPoint()), p->size()).contains(r);
        // A window can hold the button whole and still hang over the edge of the screen, hence the
        // second test in global coordinates.
        whole = whole && available().contains(QRect(window->mapToGlobal(r.topLeft()), r.size()));
        if (!whole)
            out << describe(b, QRect(window->mapToGlobal(r.topLeft()), r.size()));
    }
    return out;
}

// The buttons shown lower than a finger (the calendar's own header buttons aside).
QStringList buttonsTooSmall(QWidget *window)
{
    QStringList out;
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        if (b->window() != window || !b->isVisibleTo(window))
            continue;
        // QCalendarWidget gives its header buttons these names. The arrows to the previous and
        // next month end in "month" and are still measured; the month and year buttons end in
        // "button" and are skipped.
        if (b->objectName().startsWith(QLatin1String("qt_calendar_"))
            && !b->objectName().endsWith(QLatin1String("month")))
            continue;
        // Only the height is judged, never the width. The description carries the geometry inside
        // the parent, not the global one that buttonsNotWhole reports.
        if (b->height() < TouchGeometry::MinTouchHeight)
            out << describe(b, b->geometry());
    }
    return out;
}

// The touch keys with a word of their caption wider than the key: the key breaks it
// inside the word ("Prenotazion" / "i ."). Captions may wrap between words.
QStringList captionsBroken(QWidget *window)
{
    QStringList out;
    for (TColor95Button *b : window->findChildren<TColor95Button *>()) {
        if (!b->isVisibleTo(window) || b->text().isEmpty())
            continue;
        // The key draws its caption inside its face, in a font made smaller to fit.
        const int room = b->captionArea().width();
        // Splits at line breaks as well as spaces, so each piece is a word that wrapping at blanks
        // cannot divide further.
        const QStringList words
            = b->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString &word : words) {
            // The width is taken in captionFont(), the font already made smaller, since font()
            // could report words that in fact fit. A word exactly as wide as the room passes, and
            // one broken word is enough to list the key once.
            if (QFontMetrics(b->captionFont()).horizontalAdvance(word) > room) {
                out << describe(b, b->geometry()) + QStringLiteral(": ") + word;
                break;
            }
        }
    }
    return out;
}

// Uses EXPECT throughout, so one call reports every kind of misfit and still saves the picture and
// the dump of a window that failed. Settling comes first because the measurements below read final
// positions and sizes. The shot name labels the messages and, joined with screenName(), the saved
// files.
void expectFits(QWidget *w, const QString &shotName)
{
    EXPECT_TRUE(TestSupport::settle(w));
    EXPECT_TRUE(w->isVisible()) << shotName.toStdString();
    const QStringList cut = buttonsNotWhole(w);
    EXPECT_TRUE(cut.isEmpty()) << shotName.toStdString() << ": "
                               << cut.join(QStringLiteral("; ")).toStdString();
    const QStringList texts = ScreenFit::cutTexts(w);
    EXPECT_TRUE(texts.isEmpty()) << shotName.toStdString() << ": "
                                 << texts.join(QStringLiteral("; ")).toStdString();
    const QStringList broken = captionsBroken(w);
    EXPECT_TRUE(broken.isEmpty()) << shotName.toStdString() << ": "
                                  << broken.join(QStringLiteral("; ")).toStdString();
    const QStringList cells = ScreenFit::cutCells(w);
    EXPECT_TRUE(cells.isEmpty()) << shotName.toStdString() << ": "
                                 << cells.join(QStringLiteral("; ")).toStdString();
    shot(w, QStringLiteral("fit-%1-%2.png").arg(shotName, screenName()));
    WidgetDump::save(w, QStringLiteral("touch-%1-%2.txt").arg(shotName, screenName()));
}

// Kept apart from expectFits because some windows, such as the searches and the on-screen
// keyboard, are checked for fit but not for the height of their buttons.
void expectTouchSized(QWidget *w, const QString &name)
{
    const QStringList small = buttonsTooSmall(w);
    EXPECT_TRUE(small.isEmpty()) << name.toStdString() << ": "
                                 << small.join(QStringLiteral("; ")).toStdString();
}

// The window covers the available geometry, also at its own geometry: a display without
// a window manager (a bare X server) honours no maximised state.
void expectCoversScreen(QWidget *w)
{
    EXPECT_EQ(w->geometry(), available());
    const Qt::WindowStates states = w->windowState();
    // Clears the maximised flag alone and keeps the others, which drops the window to its normal
    // geometry; that one must cover the screen too. The saved states are put back afterwards, so
    // the checks that follow see the window as it was.
    w->setWindowState(states & ~Qt::WindowMaximized);
    EXPECT_TRUE(TestSupport::settle(w));
    EXPECT_EQ(w->geometry(), available());
    w->setWindowState(states);
    EXPECT_TRUE(TestSupport::settle(w));
}

// Every group key of the order screen shows its elements: a key panel too narrow for one
// element key shows none.
void expectElementKeysForEveryGroup(TWnTouchComanda *f)
{
    const QList<TMrvdxfColorButton *> groups = f->groupButtons();
    // Without a group the loop would check nothing, and first() further down needs a list that is
    // not empty.
    ASSERT_FALSE(groups.isEmpty());
    for (TMrvdxfColorButton *g : groups) {
        ModalDriver::click(g);
        // The enabled panel is the sign that the group's element keys are ready to be read; the
        // click alone does not promise it.
        EXPECT_TRUE(TestSupport::waitFor([&] { return f->PnItemButtons->isEnabled(); }));
        EXPECT_FALSE(f->elementButtons().isEmpty())
            << g->lines().join(QLatin1Char(' ')).toStdString();
    }
    // Returns to the first group, because checkOrderScreen goes on by clicking the first element
    // key shown.
    ModalDriver::click(groups.first());
    EXPECT_TRUE(TestSupport::waitFor([&] { return f->PnItemButtons->isEnabled(); }));
}

// Opens a free table of the rooms screen and runs `check` on its order screen, then
// leaves it.
void onOrderScreen(ProgramOnDemo &p, const std::function<void(TWnTouchComanda *)> &check)
{
    TTavoloColor95Button *button = p.freeTable();
    ASSERT_NE(button, nullptr);
    bool seen = false;
    // The windows open inside one another: the click on the table brings up the covers pad, and
    // its "OK" brings up the order screen. Each handler is therefore set before the click that
    // opens its window, the inner one while the pad is still up. By the time the click on the
    // table returns, the whole chain has run and seen can be tested.
    ModalDriver::whenShown<TWnNumero>([&](TWnNumero *pad) {
        expectFits(pad, QStringLiteral("covers"));
        expectTouchSized(pad, QStringLiteral("covers"));
        ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
            seen = true;
            // Held until the handler ends, so the order screen is left even when a failed ASSERT
            // makes check return early.
            const auto leave = closeWhenLeft(f);
            EXPECT_TRUE(TestSupport::settle(f));
            check(f);
        });
        ModalDriver::click(pad->Key(QStringLiteral("2")));
        ModalDriver::click(pad->Key(QStringLiteral("OK")));
    });
    ModalDriver::click(button);
    EXPECT_TRUE(seen);
}

// A search opened by a key of the order screen: it fits, and "Annulla" closes it.
template<class Dialog> void expectSearchFits(TColor95Button *key, const QString &name)
{
    // Stops before the click if this layout hides the key, so the failure points at the key and
    // not at a search that never came.
    ASSERT_TRUE(key->isVisible()) << name.toStdString();
    bool seen = false;
    ModalDriver::whenShown<Dialog>([&](Dialog *d) {
        seen = true;
        expectFits(d, name);
        // Closed from within the handler, so the order screen is free again for the next search.
        ModalDriver::click(d->BtnAnnulla());
    });
    ModalDriver::click(key);
    EXPECT_TRUE(seen) << name.toStdString();
}

// The steps build on each other: the group check leaves the first group open, its first element
// key then gives the order a line, and both the width check and the export choice use that line.
// The flag small must agree with the layout set in the venue, as it decides which search classes
// are expected.
void checkOrderScreen(TWnTouchComanda *f, bool small)
{
    expectCoversScreen(f);
    expectFits(f, small ? QStringLiteral("order-800layout") : QStringLiteral("order"));
    expectElementKeysForEveryGroup(f);

    // "Esp. tutto" on an order with a line: the export choice, touch-sized.
    ModalDriver::click(f->elementButtons().first());
    // The line list shows the first 16 characters of a dish beside its numbers.
    {
        // The line just added is the last row of the model.
        const QModelIndex line = f->GdComanda->model()->index(
            f->GdComanda->model()->rowCount() - 1, TComandaTableModel::Descrizione);
        const QString dish = line.data().toString();
        // left(16) of a shorter name would measure fewer characters and make the width check
        // weaker than it claims.
        ASSERT_GE(dish.size(), 16) << dish.toStdString();
        const QRect cell = f->GdComanda->visualRect(line);
        EXPECT_GE(cell.width(), f->GdComanda->fontMetrics().horizontalAdvance(dish.left(16)))
            << dish.toStdString() << " in " << cell.width() << " pixels";
    }
    bool choice = false;
    ModalDriver::whenShown<TWnEsportaComanda>([&](TWnEsportaComanda *d) {
        choice = true;
        expectFits(d, QStringLiteral("export-choice"));
        expectTouchSized(d, QStringLiteral("export-choice"));
        EXPECT_GE(d->RbExportAll()->height(), TouchGeometry::MinTouchHeight);
        EXPECT_EQ(d->RbExportAll()->text(), QStringLiteral("Esporta tutta la comanda"));
        EXPECT_EQ(d->RbExportPart()->text(), QStringLiteral("Esporta gli articoli non esportati"));
        ModalDriver::click(d->BtnAnnulla());
    });
    ModalDriver::click(f->HemisphereButton10);
    EXPECT_TRUE(choice);

    // whenShown waits for one dialog class, so a key that opens the other layout's search leaves
    // seen false and fails.
    if (small) {
        // The small layout's waiter key and article search.
        expectSearchFits<TWnSearch800>(f->BtnCameriere, QStringLiteral("search-waiter-800"));
        expectSearchFits<TWnSearch800>(f->BtnListino, QStringLiteral("search-pricelist-800"));
        expectSearchFits<TWnSearchArticolo800>(
            f->BtnCercaArticolo, QStringLiteral("search-article-800"));
    } else {
        expectSearchFits<TWnSearch>(f->BtnCameriere, QStringLiteral("search-waiter"));
        expectSearchFits<TWnSearch>(f->BtnListino, QStringLiteral("search-pricelist"));
        expectSearchFits<TWnSearchArticolo>(f->BtnCercaArticolo, QStringLiteral("search-article"));
    }
}

} // namespace

TEST(TouchScreenFit, RoomsScreenCoversTheScreenWithEveryButtonWhole)
{
    ProgramOnDemo p;
    TWnSaleTouch &w = p.screen();
    ASSERT_TRUE(w.FormCreate());
    w.show();
    EXPECT_TRUE(TestSupport::settle(&w));
    expectCoversScreen(&w);
    expectFits(&w, QStringLiteral("rooms"));
    // The filter captions are shown whole.
    for (TColor95Button *b : {w.BtnTutti(), w.BtnLiberi(), w.BtnComanda(), w.BtnFine(),
             w.BtnRiservati(), w.BtnComandaFine(), w.BtnPark()}) {
        // Keys that the venue does not show are passed over.
        if (!b->isVisible())
            continue;
        // The captions carry their own line breaks, so each line is measured alone, with 4 pixels
        // kept free: a key 100 wide takes lines of up to 96.
        for (const QString &line : b->text().split(QLatin1Char('\n')))
            EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(line.trimmed()), b->width() - 4)
                << line.toStdString();
    }
    w.hide();
}

TEST(TouchScreenFit, OrderScreenOfATableAndItsDialogsFit)
{
    ProgramOnDemo p;
    ASSERT_TRUE(p.screen().FormCreate());
    p.screen().show();
    EXPECT_TRUE(TestSupport::settle(&p.screen()));
    onOrderScreen(p, [](TWnTouchComanda *f) { checkOrderScreen(f, false); });
    p.screen().hide();
}

TEST(TouchScreenFit, OrderScreenOfTheSmallLayoutAndItsDialogsFit)
{
    // The setting is written by the constructor's callback, before FormCreate builds the screen.
    // The layout expected follows this setting and not the size of the run's screen, so the order
    // screen check is told true here at every size.
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(
            QStringLiteral("Generale"), QStringLiteral("Risoluzione800x600"), QStringLiteral("1"));
    });
    ASSERT_TRUE(p.screen().FormCreate());
    p.screen().show();
    EXPECT_TRUE(TestSupport::settle(&p.screen()));
    expectFits(&p.screen(), QStringLiteral("rooms-800layout"));
    onOrderScreen(p, [](TWnTouchComanda *f) { checkOrderScreen(f, true); });
    p.screen().hide();
}

// The counter sale's order screen as the main form, started where no window manager
// maximises it, covers the screen's available geometry.
TEST(TouchScreenFit, OrderScreenAsMainFormCoversTheScreen)
{
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Generale"), QStringLiteral("Gestione Sale"), QStringLiteral("0"));
    });
    bool seen = false;
    // Set before the call that opens the screen, as no key is clicked here. The handler has to end
    // the screen itself with done(0), so that EseguiComandaPrincipale can return.
    ModalDriver::whenShown<TWnTouchComanda>([&](TWnTouchComanda *f) {
        seen = true;
        EXPECT_TRUE(TestSupport::settle(f));
        expectCoversScreen(f);
        expectFits(f, QStringLiteral("order-main"));
        expectElementKeysForEveryGroup(f);
        f->done(0);
    });
    p.modules->EseguiComandaPrincipale();
    EXPECT_TRUE(seen);
}

// The touch dialogs that need no venue, each shown on its own.
TEST(TouchScreenFit, TouchDialogsFitAndPickersAreTouchSized)
{
    TouchFolder folder;
    // Each case holds a function and not a window, so a dialog is built only when its turn comes
    // and is destroyed before the next. The caller owns what make returns. With picker set, the
    // heights of the buttons are checked as well as the fit.
    struct Case {
        QString name;
        std::function<QWidget *()> make;
        bool picker;
    };
    const QList<Case> cases {
        {"message",
            [] {
                auto *d = new TWnMessageDlg;
                d->SetKind(TouchMessageKind::Conferma);
                d->SetMessage(QStringLiteral("Confermare l'uscita?"));
                return d;
            },
            true},
        {"numero", [] { return new TWnNumero; }, true},
        {"double", [] { return new TWnDouble; }, true},
        {"ora", [] { return new TWnOra; }, true},
        {"data", [] { return new TWnSearchData; }, true},
        {"dati-tavolo", [] { return new TWnDatiTavolo(nullptr); }, true},
        {"export-choice", [] { return new TWnEsportaComanda; }, true},
        {"tastiera", [] { return new TWnTastiera; }, false},
        {"login", [] { return new TfmUtente(nullptr, PasswordCipherKey({})); }, false},
        {"descrizione", [] { return new TfmModDescrizione; }, false},
        {"search", [] { return new TWnSearch; }, false},
        {"search800", [] { return new TWnSearch800; }, false},
        {"search-badge", [] { return new TWnSearchBadge; }, false},
        {"search-badge800", [] { return new TWnSearchBadge800; }, false},
    };
    for (const Case &c : cases) {
        // Adds the case's name to every failure inside the loop, including those of helpers whose
        // own message does not carry it.
        SCOPED_TRACE(c.name.toStdString());
        std::unique_ptr<QWidget> d(c.make());
        d->show();
        expectFits(d.get(), c.name);
        if (c.picker)
            expectTouchSized(d.get(), c.name);
    }
}

TEST(TouchScreenFit, ReprintAndBookingsWindowsFit)
{
    // Bookings are switched on before the program's modules are built on the venue.
    ProgramOnDemo p([](SaleTestVenue &v) {
        v.setSale(QStringLiteral("Prenotazioni"), QStringLiteral("GestionePrenotazioni"),
            QStringLiteral("1"));
    });
    // The demo's sales printed, as the reprint lists only printed documents.
    p.cuvo().exec(QStringLiteral("UPDATE Venditat SET DOCUMENTOSTAMPATO = 'S'"));
    {
        // The inner block destroys the reprint window before the bookings window is made.
        TWnRistampaComanda r(p.modules->reprint());
        r.show();
        expectFits(&r, QStringLiteral("reprint"));
        expectTouchSized(&r, QStringLiteral("reprint"));
        // The demo's last operations selected, of any day: every column reads whole.
        for (const char *data : {"EtDataDal", "EtDataAl"})
            if (auto *e = r.findChild<QLineEdit *>(QLatin1String(data)))
                e->clear();
        auto *seleziona = r.findChild<QAbstractButton *>(QStringLiteral("BtnSeleziona"));
        ASSERT_NE(seleziona, nullptr);
        ModalDriver::click(seleziona);
        auto *lista = r.findChild<QTableView *>(QStringLiteral("GdSelection"));
        ASSERT_NE(lista, nullptr);
        // An empty grid would pass the fit check that follows without proving anything about its
        // columns.
        ASSERT_GT(lista->model()->rowCount(), 0) << p.messages.join('\n').toStdString();
        expectFits(&r, QStringLiteral("reprint-selected"));
    }
    TWnPrenotazioni b(p.modules->bookings());
    b.show();
    expectFits(&b, QStringLiteral("bookings"));
    const QStringList broken = captionsBroken(&b);
    EXPECT_TRUE(broken.isEmpty()) << broken.join(QStringLiteral("; ")).toStdString();
    expectTouchSized(&b, QStringLiteral("bookings"));
    // Editing is first entered and dropped again with Annulla, only to measure that state; the
    // booking that is kept starts with the second Inserisci.
    b.Inserisci();
    expectFits(&b, QStringLiteral("bookings-editing"));
    expectTouchSized(&b, QStringLiteral("bookings-editing"));
    b.Annulla();

    // A booking entered and confirmed, then its table touched: the window keeps its size
    // and "Uscita" stays in reach.
    const QSize size = b.size();
    // The window asks for texts and numbers through these two functions. Replaced, they answer at
    // once with mrOk, so Nome, Telefono and Coperti open no keyboard or pad that would need
    // driving. The name is long on purpose, to strain the layout.
    b.chiediTesto = [](QString &text, const QString &, const QString &) {
        text = QStringLiteral("Famiglia Bertolucci Santamaria");
        return mrOk;
    };
    b.chiediNumero = [](int &value, const QString &, const QString &) {
        value = 4;
        return mrOk;
    };
    b.Inserisci();
    b.Nome();
    b.Telefono();
    b.Coperti();
    expectFits(&b, QStringLiteral("bookings-typed"));
    ASSERT_TRUE(b.Conferma());
    expectFits(&b, QStringLiteral("bookings-confirmed"));
    EXPECT_EQ(b.size(), size);
    // The row current after Conferma is taken as the booked table.
    const int booked = b.GrTavoli()->currentRow();
    ASSERT_GE(booked, 0);
    // Selecting the row that is already current would change nothing, so the selection moves away
    // first: to row 1 when the booked row is 0, otherwise to row 0.
    b.GrTavoli()->selectRow(booked == 0 ? 1 : 0);
    b.GrTavoli()->selectRow(booked);
    // visualRect gives viewport coordinates, so the click is sent to the viewport and not to the
    // table around it.
    QTest::mouseClick(b.GrTavoli()->viewport(), Qt::LeftButton, {},
        b.GrTavoli()->visualRect(b.GrTavoli()->model()->index(booked, 0)).center());
    expectFits(&b, QStringLiteral("bookings-booked-table"));
    EXPECT_EQ(b.size(), size);
    auto *uscita = b.Button(QStringLiteral("Uscita"));
    ASSERT_NE(uscita, nullptr);
    ModalDriver::click(uscita);
    EXPECT_FALSE(b.isVisible());
}

TEST(TouchScreenFit, TableDialogsFitAndAreTouchSized)
{
    ProgramOnDemo p;
    // The factories below capture this reference and p, so both must live as long as the list of
    // cases.
    TouchTableActions &a = *p.modules->tableActions();
    struct Case {
        QString name;
        std::function<QWidget *()> make;
    };
    QList<Case> cases {
        {"ricerca-tavolo", [] { return new TWnRicercaTavolo; }},
        {"unione-tavoli", [] { return new TWnUnioneTavoli; }},
        {"bt-unione", [] { return new TWnBtUnione(3); }},
        {"data-menu",
            [] {
                // The two functions stand in for the program's answers: every date is accepted and
                // every message is confirmed.
                return new TWnSearchDataMenu([](const QDate &) { return true; },
                    [](TouchMessageKind, const QString &) { return mrOk; });
            }},
        {"spostamento800",
            [&] {
                // Prepara is given the table before the window is shown, so the measurements see
                // the dialog already filled.
                auto *d = new TWnSpostamentoComanda800(
                    p.modules->rooms(), p.modules->tables(), p.modules->tableLock(), a.prompts());
                d->Prepara(1);
                return d;
            }},
    };
    // The normal layout of the move dialog is for screens larger than 800 x 600.
    if (available().width() >= 1024)
        cases.append({"spostamento", [&] {
                          auto *d = new TWnSpostamentoComanda(p.modules->rooms(),
                              p.modules->tables(), p.modules->tableLock(), a.prompts());
                          d->Prepara(1);
                          return d;
                      }});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        std::unique_ptr<QWidget> d(c.make());
        d->show();
        expectFits(d.get(), c.name);
        expectTouchSized(d.get(), c.name);
    }
}

// A table's order of the demo's longest dishes, one of each group, then moved and split:
// the lines read whole in the grids of both windows.
TEST(TouchScreenFit, MoveAndSplitOfAnOrderOfLongDishesFit)
{
    ProgramOnDemo p;
    ASSERT_TRUE(p.screen().FormCreate());
    p.screen().show();
    EXPECT_TRUE(TestSupport::settle(&p.screen()));
    TTavoloColor95Button *table = p.freeTable();
    ASSERT_NE(table, nullptr);
    // The id is kept because the table's button is looked up again by idTavolo for the split.
    // onOrderScreen asks freeTable for itself; nothing is ordered in between, so the test counts
    // on getting the same table.
    const int tavolo = table->idTavolo;
    onOrderScreen(p, [](TWnTouchComanda *f) {
        for (TMrvdxfColorButton *g : f->groupButtons()) {
            ModalDriver::click(g);
            ASSERT_TRUE(TestSupport::waitFor([&] { return f->PnItemButtons->isEnabled(); }));
            // Stays null for a group without elements, which then adds no line. The comparison is
            // strict, so with captions of 12, 20 and 20 characters the first of the two long ones
            // is taken.
            TMrvColor95Button *longest = nullptr;
            for (TMrvColor95Button *e : f->elementButtons())
                if (!longest || e->text().size() > longest->text().size())
                    longest = e;
            if (longest)
                ModalDriver::click(longest);
        }
        expectFits(f, QStringLiteral("order-long-dishes"));
        ModalDriver::click(f->HemisphereButton1);
    });
    TouchTableActions &a = *p.modules->tableActions();
    {
        std::unique_ptr<QWidget> d;
        // The same limit as in the dialogs test decides which move window is used, here only one
        // of the two. Prepara needs the concrete class, while the checks below need just a
        // QWidget.
        if (available().width() >= 1024) {
            auto *m = new TWnSpostamentoComanda(
                p.modules->rooms(), p.modules->tables(), p.modules->tableLock(), a.prompts());
            m->Prepara(tavolo);
            d.reset(m);
        } else {
            auto *m = new TWnSpostamentoComanda800(
                p.modules->rooms(), p.modules->tables(), p.modules->tableLock(), a.prompts());
            m->Prepara(tavolo);
            d.reset(m);
        }
        d->show();
        // value(0) gives null when no grid is found, where first() would need a list that is not
        // empty; the ASSERT can then report it.
        auto *righe = d->findChildren<QTableView *>().value(0);
        ASSERT_NE(righe, nullptr);
        EXPECT_GT(righe->model()->rowCount(), 3);
        expectFits(d.get(), QStringLiteral("move-long-dishes"));
    }
    bool split = false;
    // The split takes two touches, first its key and then the table, so the handler is set before
    // both.
    ModalDriver::whenShown<TfmContiDivisi>([&](TfmContiDivisi *f) {
        split = true;
        expectFits(f, QStringLiteral("split-long-dishes"));
        ModalDriver::click(f->BtnAnnulla());
    });
    ModalDriver::click(p.screen().BtnContiDivisi());
    for (TTavoloColor95Button *b : p.screen().BottoniTavolo())
        if (b->idTavolo == tavolo)
            ModalDriver::click(b);
    EXPECT_TRUE(split) << p.messages.join('\n').toStdString();
    p.screen().hide();
}

// The demo's variants from "Ricerca" -> "Variante" as a waiter reaches them: all eight
// listed, and one chosen with an operator becomes its own variant line.
TEST(TouchScreenFit, TheDemosVariantsAreReachedFromTheSearch)
{
    ProgramOnDemo p;
    ASSERT_TRUE(p.screen().FormCreate());
    p.screen().show();
    EXPECT_TRUE(TestSupport::settle(&p.screen()));
    onOrderScreen(p, [](TWnTouchComanda *f) {
        ModalDriver::click(f->elementButtons().first());
        // Counted after the dish went in, so this number is also the index of the variant's line:
        // with 1 row before, the new line has index 1 and the count becomes 2.
        const int before = f->model->rowCount();
        QStringList codici;
        bool seen = false;
        ModalDriver::whenShown<TWnSearchArticolo>([&](TWnSearchArticolo *d) {
            seen = true;
            ModalDriver::click(d->BtnVariante());
            // A failed ASSERT returns from this handler only, not from the test; the checks after
            // the click still run.
            ASSERT_TRUE(d->PanelOperatori()->isVisible());
            for (int r = 0; r < d->dxGdTop()->model()->rowCount(); ++r)
                codici << d->dxGdTop()->model()->index(r, 0).data().toString();
            // Steps through the list until the variant with id 2 is selected. The limit of 8
            // clicks, one for each variant expected, ends the loop when 2 is not there, and the
            // ASSERT after it reports that.
            for (int i = 0; i < 8 && d->EtIdSelected()->text() != QLatin1String("2"); ++i)
                ModalDriver::click(d->BtnSuccessivo());
            ASSERT_EQ(d->EtIdSelected()->text(), QStringLiteral("2"));
            ASSERT_EQ(d->BtnOperatore(1)->text(), QStringLiteral("SENZA"));
            // Choosing the operator also ends the search, so no "Annulla" is clicked here.
            ModalDriver::click(d->BtnOperatore(1));
        });
        ModalDriver::click(f->BtnCercaArticolo);
        ASSERT_TRUE(seen);
        // Sorting makes the comparison independent of the order in the list. As text, single
        // digits sort the same way as numbers.
        codici.sort();
        EXPECT_EQ(codici, (QStringList {"1", "2", "3", "4", "5", "6", "7", "8"}));
        ASSERT_EQ(f->model->rowCount(), before + 1);
        const QString riga
            = f->model->index(before, TComandaTableModel::Descrizione).data().toString();
        EXPECT_TRUE(riga.contains(QStringLiteral("cipolla"), Qt::CaseInsensitive))
            << riga.toStdString();
        EXPECT_TRUE(riga.contains(QStringLiteral("senza"), Qt::CaseInsensitive))
            << riga.toStdString();
        // Dots would mean that the line's text had been shortened.
        EXPECT_FALSE(riga.contains(QStringLiteral("..."))) << riga.toStdString();
    });
}
