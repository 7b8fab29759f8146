// The sale form, the tables view and every dialog they open, at the screen sizes of a till
// and of the VNC default: each window inside the screen without scrolling and every button
// reachable. With POS_SHOTS_DIR set, each window is saved there as PNG.
#include "Database.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "DeskSaleDocuments.h"
#include "ModalDriver.h"
#include "ScreenFit.h"
#include "TDmBadge.h"
#include "TDmInserimentoArticoli.h"
#include "TDmModificaTavolo.h"
#include "TDmRistampaDocumento.h"
#include "TDmVendita.h"
#include "TDmVistaTavoli.h"
#include "TFRM_ARTICM.h"
#include "TFRM_BADGE.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "TWnInserimentoArticoli.h"
#include "TWnIntestaDocumento.h"
#include "TWnRicercaBadge.h"
#include "TWnRicercaTavolo.h"
#include "TWnRichiamaOp.h"
#include "TWnRistampaDocumento.h"
#include "TWnSpostamentoComanda.h"
#include "TWnTicketSelf.h"
#include "TWnUnioneTavoli.h"
#include "TWnVistaTavoli.h"
#include "Table.h"
#include "TempAliases.h"
#include "TestSupport.h"
#include "VenditaFixture.h"
#include "WidgetDump.h"
#include "WindowFit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <functional>

namespace {

// Holds the data modules the windows work on, so that a window can be built from finestre() with
// nothing else prepared. They are made afresh for each test.
class VenditaScreenFitTest : public VenditaTest {
protected:
    // The order follows the dependencies: m_vista is given m_lock, and m_ristampa is given
    // m_documenti, so the lock and the documents come first.
    void SetUpVenue() override
    {
        // A filter on the application sees the events of all its widgets, so it must be in place
        // before the first window is shown.
        qApp->installEventFilter(&m_fit);
        m_testata = std::make_unique<Table>(&db(), "TempVenditat");
        m_testata->open();
        // The header row is appended and left unposted: the closing, badge and ticket windows just
        // need a current record to read from.
        m_testata->append();
        m_testata->setValue("CLIENTEBADGE", 0);
        m_lock = std::make_unique<TDmModificaTavolo>(&db());
        m_lock->SetPostazione(1);
        m_vista = std::make_unique<TDmVistaTavoli>(&db(), &dm(), m_lock.get());
        m_badge = std::make_unique<TDmBadge>(db());
        m_articoli = std::make_unique<TDmInserimentoArticoli>(&db());
        m_documenti = std::make_unique<desk::DeskSaleDocuments>(db());
        m_ristampa = std::make_unique<desk::TDmRistampaComanda>(db(), *m_documenti, prompter);
        m_comanda = std::make_unique<TVenditaComanda>(dm(), impostazioni(), &prompter);
    }
    // Runs backwards through SetUpVenue(), so a module goes before the one it was given. The base
    // class comes last because the modules were built on its database.
    void TearDown() override
    {
        qApp->removeEventFilter(&m_fit);
        m_comanda.reset();
        m_ristampa.reset();
        m_documenti.reset();
        m_articoli.reset();
        m_badge.reset();
        m_vista.reset();
        m_lock.reset();
        m_testata.reset();
        VenditaTest::TearDown();
    }
    // Shared by the sale forms, the tables view and m_comanda, so they run with the same till and
    // draw their numbers from the same source.
    TVenditaComanda::Settings impostazioni()
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        return s;
    }
    // Shown as the program shows it, at the size the window gives itself.
    void expectWhole(QWidget *w, const QString &name)
    {
        w->show();
        // A failed ASSERT leaves this function alone; the loop in the test goes on to the next
        // window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << name.toStdString();
        // The measurements below hold only once the window has stopped changing size, so it is
        // left to settle first.
        EXPECT_TRUE(TestSupport::settle(w)) << name.toStdString();
        const QString at = ScreenFit::screenName();
        // A null result means the window was not put inside a scroll area to make it fit.
        EXPECT_EQ(WindowFit::scrollAreaOf(w), nullptr)
            << name.toStdString() << " needs scrolling at " << at.toStdString();
        const QStringList cut = ScreenFit::unreachable(w);
        EXPECT_TRUE(cut.isEmpty()) << name.toStdString() << " at " << at.toStdString() << ": "
                                   << cut.join(QStringLiteral("; ")).toStdString();
        // Nothing squeezed under the least size its layout needs: a squeezed row draws its
        // buttons over each other.
        if (QLayout *l = w->layout()) {
            // activate() makes the layout work out pending changes, so the least size is the
            // current one. Width and height are both tested: a window of 1024x768 that needs
            // 1030x700 fails on its width alone.
            l->activate();
            const QSize least = l->totalMinimumSize();
            EXPECT_TRUE(least.width() <= w->width() && least.height() <= w->height())
                << name.toStdString() << " at " << at.toStdString() << " needs " << least.width()
                << "x" << least.height() << ", has " << w->width() << "x" << w->height();
        }
        // Both the window and the screen are part of the file name, so runs at different screen
        // sizes do not overwrite each other. A failed EXPECT above does not prevent the picture,
        // which then shows what went wrong.
        ScreenFit::shot(w, QStringLiteral("vendita-%1-%2.png").arg(name, at));
        WidgetDump::save(w, QStringLiteral("vendita-%1-%2.txt").arg(name, at));
    }

    // The sale form, the tables view and every dialog they open, each made anew by its
    // function.
    struct Finestra {
        // Points at a string literal, so it stays valid after the list is gone. It labels failures
        // and, in the fit test, the saved files.
        const char *nome;
        // Each call makes a new window, and the caller takes ownership of it.
        std::function<QWidget *()> apri;
    };
    // Building the list creates no window; that happens when apri is called. The functions reach
    // the modules through the fixture, so they may run only between SetUpVenue() and TearDown().
    QList<Finestra> finestre()
    {
        // The badge window's searches are replaced by answers that open nothing: 0 for the search,
        // and the given text back for the menu. The struct is captured by value because this local
        // is gone by the time the window is made.
        TFRM_BADGE::Contesto badge;
        badge.dm = &dm();
        badge.badge = m_badge.get();
        badge.prompter = &prompter;
        badge.ricerca = [](QWidget *) { return 0; };
        badge.ricercaMenu = [](const QString &m) { return m; };
        return {
            {"TFRM_VENDITA",
                [this] {
                    // No parent is given here, so nothing but the caller's pointer deletes the
                    // form.
                    auto *f = new TFRM_VENDITA(dm(), impostazioni(), prompter, nullptr);
                    f->Execute(0, TVenditaComanda::ModoBanco);
                    return f;
                }},
            // At a table, with the operation under way: the table panel and the abort button.
            {"TFRM_VENDITA-tavolo",
                [this] {
                    // Execute() runs before the form is shown, so the form is measured with the
                    // panel of table 7 already in place.
                    auto *f = new TFRM_VENDITA(dm(), impostazioni(), prompter, nullptr);
                    f->Execute(7, TVenditaComanda::ModoTavolo);
                    return f;
                }},
            {"TFRM_CHIUSURASINGOLA",
                [this] {
                    // The lambda takes the place of a search window and answers 0, so this dialog
                    // can be built and measured alone.
                    return new TFRM_CHIUSURASINGOLA(
                        "FA", *m_testata, true, 1, dm(), [](QWidget *) { return 0; });
                }},
            {"TFRM_CHIUSURAFRAZ",
                [this] {
                    return new TFRM_CHIUSURAFRAZ(
                        true, true, *m_testata, [](int &, QWidget *) { return false; });
                }},
            {"TFRM_CONTOPERS", [this] { return new TFRM_CONTOPERS(prompter); }},
            {"TFRM_CONTODIV", [this] { return new TFRM_CONTODIV(prompter, 1025); }},
            {"TFRM_BADGE", [this, badge] { return new TFRM_BADGE(badge, "", true, *m_testata); }},
            {"TWnRicercaBadge", [this] { return new TWnRicercaBadge(db(), false); }},
            {"TWnTicketSelf",
                [this] { return new TWnTicketSelf(db(), *m_testata, true, &prompter); }},
            {"TWnIntestaDocumento",
                [this] { return new TWnIntestaDocumento(dm(), [](QWidget *) { return 0; }); }},
            {"TWnRichiamaOp", [this] { return new TWnRichiamaOp(dm(), nullptr, prompter, 1); }},
            {"TFRM_ARTICM", [this] { return new TFRM_ARTICM(*m_comanda, "PIZ"); }},
            {"TWnInserimentoArticoli",
                [this] {
                    // The callback that would receive the chosen article does nothing, as this
                    // window is opened just to be looked at and typed in.
                    return new TWnInserimentoArticoli(
                        *m_articoli, [](int, const QString &, double, double) {}, prompter);
                }},
            {"TWnVistaTavoli",
                [this] {
                    return new TWnVistaTavoli(*m_vista, dm(), impostazioni(), prompter, nullptr,
                        TFRM_VENDITA::Display {});
                }},
            {"TWnUnioneTavoli", [] { return new desk::TWnUnioneTavoli(9002); }},
            {"TWnSpostamentoComanda",
                [this] { return new desk::TWnSpostamentoComanda(*m_vista, prompter, 9002); }},
            {"TWnRicercaTavolo", [] { return new TWnRicercaTavolo(); }},
            {"TWnRistampaDocumento",
                [this] { return new desk::TWnRistampaComanda(*m_ristampa, prompter); }},
        };
    }

    // Lives as long as the fixture, since the application refers to it from SetUpVenue() until
    // TearDown() removes it.
    WindowFit m_fit;
    // These are pointers because they can be built only when SetUpVenue() has the database at
    // hand, and because TearDown() must choose the order in which they go.
    std::unique_ptr<Table> m_testata;
    std::unique_ptr<TDmModificaTavolo> m_lock;
    std::unique_ptr<TDmVistaTavoli> m_vista;
    std::unique_ptr<TDmBadge> m_badge;
    std::unique_ptr<TDmInserimentoArticoli> m_articoli;
    std::unique_ptr<desk::DeskSaleDocuments> m_documenti;
    std::unique_ptr<desk::TDmRistampaComanda> m_ristampa;
    // An operation without a sale form around it, for the article window, which works on a
    // TVenditaComanda passed by reference.
    std::unique_ptr<TVenditaComanda> m_comanda;
};

TEST_P(VenditaScreenFitTest, EveryWindowOfTheSaleFitsTheScreen)
{
    for (const Finestra &f : finestre()) {
        std::unique_ptr<QWidget> w(f.apri());
        // The unique_ptr owns the window. With this attribute set, close() would delete it too and
        // the pointer would then delete it a second time.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        expectWhole(w.get(), QString::fromLatin1(f.nome));
        w->close();
    }
}

// A step-by-step bill under way shows the lines with ten columns: at the till's screen
// every heading reads whole and in view, also with the cell of the counted quantity
// current, as the cashier counts the part.
TEST_P(VenditaScreenFitTest, TheStepByStepBillShowsEveryHeadingOfItsLinesWhole)
{
    auto f = std::make_unique<TFRM_VENDITA>(dm(), impostazioni(), prompter, nullptr);
    f->Execute(0, TVenditaComanda::ModoBanco);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    // Return in CBOp begins the operation, after which the grid accepts lines.
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    // Quantities above one leave part of a line to count: three of article 50 and two of article
    // 70.
    for (const auto &[articolo, qta] : {std::pair {50, 3.0}, std::pair {70, 2.0}}) {
        f->DBGVendita->setFocus();
        QTest::keyClick(f->DBGVendita, Qt::Key_Insert);
        f->comanda().TB_VENDITAD().setValue("ARTICOLO", articolo);
        f->comanda().TB_VENDITAD().setValue("QTAORDINATA", qta);
        QTest::keyClick(f->DBGVendita, Qt::Key_Return);
    }
    f->CBConteggio->setFocus();
    // The mode is reached with the Down key, as at the till, so the box's own key handling takes
    // part. The loop stops as soon as the index is at Scalare.
    while (f->CBConteggio->currentIndex() < TVenditaComanda::Scalare)
        QTest::keyClick(f->CBConteggio, Qt::Key_Down);
    QTest::keyClick(f->CBConteggio, Qt::Key_F5);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    // The bill changes the columns of the grid, so the widths are measured after the form has
    // settled.
    EXPECT_TRUE(TestSupport::settle(f.get()));

    DatasetGrid *g = f->DBGVendita;
    QHeaderView *h = g->header();
    // The column is found by its field name, so the test does not depend on the order of the
    // columns. The check after it rules out a field the grid does not show.
    const int qc = g->tableModel()->columnOfField(QStringLiteral("QTACONTEGGIATA"));
    ASSERT_GE(qc, 0);
    // Two passes over the same headings: first with the grid as the bill left it, then with the
    // counted quantity current, since moving to a cell can scroll the grid sideways.
    for (const bool contando : {false, true}) {
        if (contando) {
            g->setFocus();
            g->setCurrentIndex(g->model()->index(0, qc));
            QApplication::processEvents();
        }
        QStringList tagliati;
        for (int c = 0; c < h->count(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString titolo = g->model()->headerData(c, Qt::Horizontal).toString();
            // The position is relative to the visible part, so a column scrolled off to the left
            // has a negative x.
            const int x = h->sectionViewportPosition(c);
            // A heading fails if its section is narrower than the title needs, or if it sticks out
            // on either side. In a viewport 1000 wide, a section at 950 that is 80 wide ends at
            // 1030 and is reported.
            if (h->sectionSize(c) < HeaderTitleWidth(h, c) || x < 0
                || x + h->sectionSize(c) > h->viewport()->width())
                tagliati << titolo;
        }
        EXPECT_TRUE(tagliati.isEmpty())
            << (contando ? "counting: " : "") << tagliati.join(", ").toStdString() << " at "
            << ScreenFit::screenName().toStdString();
    }
    const QStringList cut = ScreenFit::cutTexts(f.get());
    EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
    ScreenFit::shot(f.get(), QStringLiteral("vendita-scalare-%1.png").arg(ScreenFit::screenName()));
    // Two yes answers are queued ahead because the form is closed with the bill still under way.
    prompter.answers = {true, true};
    f->close();
}

// Whether a button gives up, leaves or closes what it is on.
bool annulla(const QAbstractButton *b)
{
    // The mnemonic mark is dropped first, so "&Annulla" is compared as "Annulla".
    const QString t = b->text().remove(QLatin1Char('&')).trimmed();
    // Matching the start of the text lets a caption go on after the word, for example with a key
    // name. The comparison is case sensitive.
    for (const char *parola : {"Annulla", "Esci", "Uscita", "Chiudi", "Rettifica", "Cambia"})
        if (t.startsWith(QLatin1String(parola)))
            return true;
    return false;
}

// Enter in any edit or box of the sale's windows confirms the field, or the dialog: it never
// presses a cancel, exit or close button and never gives the window up.
TEST_P(VenditaScreenFitTest, EnterInTheSaleWindowsNeverCancelsOrCloses)
{
    // Enter may open a further dialog, which would hold up the key press for good. For as long as
    // this object lives, such a dialog is closed at once.
    ModalDriver::EveryModal altre([](QWidget *w) {
        w->close();
        return true;
    });
    for (const Finestra &f : finestre()) {
        SCOPED_TRACE(f.nome);
        std::unique_ptr<QWidget> w;
        QStringList annullati;
        // Made anew when Enter has confirmed it.
        const auto apri = [&] {
            // The new window is built before reset() deletes the one it replaces, and pointers to
            // the old window's fields are invalid from then on.
            w.reset(f.apri());
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            // The window is the context of these connections, so they vanish with it and a remade
            // window starts with its own.
            for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
                if (annulla(b))
                    QObject::connect(b, &QAbstractButton::clicked, w.get(),
                        [&annullati, b] { annullati << b->text(); });
            // A dialog can also be given up without any button, so its rejection is recorded
            // beside the clicks.
            if (auto *d = qobject_cast<QDialog *>(w.get()))
                QObject::connect(d, &QDialog::rejected, d, [&annullati] { annullati << "reject"; });
            w->show();
            return QTest::qWaitForWindowExposed(w.get());
        };
        ASSERT_TRUE(apri());
        int campi = 0;
        // The fields are gathered again at each turn, because Enter can show, hide or enable some
        // of them and the window may have been remade. The position carries the walk forward: if
        // Enter on field 2 closes the dialog, the new one goes on at field 3.
        for (int i = 0;; ++i) {
            QList<QWidget *> tutti;
            // Restricted to what a cashier can reach with Tab: visible, enabled and accepting
            // focus that way.
            for (QWidget *c : w->findChildren<QWidget *>())
                if ((qobject_cast<QLineEdit *>(c) || qobject_cast<QComboBox *>(c)
                        || qobject_cast<QAbstractSpinBox *>(c))
                    && c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus))
                    tutti << c;
            if (i >= tutti.size())
                break;
            QWidget *c = tutti.at(i);
            // Read before the key press, since the field might not survive it.
            const QString nome = c->objectName();
            c->setFocus();
            QTest::keyClick(c, Qt::Key_Return);
            ++campi;
            EXPECT_TRUE(annullati.isEmpty())
                << nome.toStdString() << ": " << annullati.join(',').toStdString();
            // Emptied so that a failure is charged to one field and not to those after it.
            annullati.clear();
            // A confirmed dialog has hidden itself, which is allowed. The remaining fields need a
            // visible window, so it is made again.
            if (!w->isVisible()) {
                ASSERT_TRUE(apri());
            }
        }
        // Closing a visible dialog rejects it and adds to annullati, but the checks are over by
        // then and the next window starts with an empty list.
        w->close();
    }
}

POS_INSTANTIATE_ON_ENGINES(VenditaScreenFitTest);

} // namespace
