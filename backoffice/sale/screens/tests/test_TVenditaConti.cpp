/*
 * Drives the sale form from the keyboard through its bill types (single, personalised, divided,
 * step by step) and checks both what the form shows and what the database holds afterwards. The
 * fixture builds a form on a sale module and replaces its closing dialogs with lambdas that answer
 * from fixture members, so a test sets those members before it sends the key that opens the
 * dialog. The usual path is to open an order, enter lines, choose a bill type, press F2 to close a
 * part or F10 to leave, then compare the temporary tables with the final ones. Two tests put the
 * real closing dialog back and let a modal driver answer it.
 */
#include "Dataset.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DatasetTableModel.h"
#include "ModalDriver.h"
#include "ScreenColors.h"
#include "ScriptedPrompter.h"
#include "TChiusuraVendita.h"
#include "TDeskDialogs.h"
#include "TDmModificaTavolo.h"
#include "TDmVendita.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "Table.h"
#include "TempAliases.h"
#include "VenditaFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <QTest>

namespace {

// The bill types worked from the sale form with the keyboard, the dialogs scripted.
class ContiFormTest : public VenditaTest {
protected:
    void SetUpVenue() override
    {
        // Made before any form, because form() hands *numeri to each closing object it builds.
        numeri = std::make_unique<TDmModificaTavolo>(&db());
        // No service surcharge: the amounts below are the lines' own.
        exec("UPDATE Cliente SET PC_MAGG_SERVIZIO = 0 WHERE ID = 1");
    }
    void TearDown() override
    {
        // The closing objects were built on *numeri, so they go first, then numeri, and last the
        // base fixture with the database that numeri was built on.
        chiusure.clear();
        numeri.reset();
        VenditaTest::TearDown();
    }
    // Builds a form ready to close bills with no real dialog. The lambdas capture the fixture and
    // read its members when called, so a test may change an answer after the form exists. The form
    // gets a raw pointer to its closing object, which stays owned by the fixture until TearDown.
    // Without domande the form talks to the fixture's own prompter.
    std::unique_ptr<TFRM_VENDITA> form(TDmVendita &modulo, TDeskPrompter *domande = nullptr)
    {
        TVenditaComanda::Settings s;
        s.cassa = 1;
        // New operation numbers come from the fixture.
        s.nuovoProgressivo = [this] { return nuovoNumero(); };
        auto f = std::make_unique<TFRM_VENDITA>(modulo, s, domande ? *domande : prompter);
        // At most 1024x768, and smaller where the screen has less room.
        f->resize(
            QApplication::primaryScreen()->availableGeometry().size().boundedTo(QSize(1024, 768)));
        // A vector of pointers, not of objects: a test may build a second form, and growing the
        // vector must not move the closing object the first one points to.
        chiusure.push_back(std::make_unique<TChiusuraVendita>(modulo, *numeri, nullptr, nullptr));
        TFRM_VENDITA::Chiusura c;
        c.modulo = chiusure.back().get();
        c.dialogo = [this](const QString &, Dataset &, bool, int) { return sceltaSingola; };
        f->setChiusura(c);
        TVenditaConti::Dialoghi d;
        // The outputs are filled in even when the scripted answer is Rejected, so a test of the
        // refused dialog also shows that the form ignores them.
        d.personalizzato = [this](int &coperti, double &importo) {
            coperti = copertiPers;
            importo = importoPers;
            return rispostaDialogo;
        };
        d.diviso = [this](double, int &n) {
            n = contiDivisi;
            return rispostaDialogo;
        };
        // Notes what the dialog was asked to offer, then answers. A part with both the "last" box
        // and parking is noted as "ultimo?park", one with neither as an empty string. The answer
        // is the next of scelte, or Ok once the list is empty.
        d.chiusuraParte = [this](bool &ultimo, bool mostraUltimo, bool park, Dataset &) {
            parti << QStringLiteral("%1%2")
                         .arg(mostraUltimo ? "ultimo?" : "")
                         .arg(park ? "park" : "");
            // The "next is the last" answer counts only where the box is offered, as it could not
            // be ticked otherwise.
            ultimo = mostraUltimo && prossimoUltimo;
            return scelte.isEmpty() ? int(TFRM_CHIUSURAFRAZ::Ok) : scelte.takeFirst();
        };
        f->conti().setDialoghi(d);
        return f;
    }
    // The form open on table 7 and shown.
    void alTavolo(std::unique_ptr<TFRM_VENDITA> &f)
    {
        // The form goes back through the argument because ASSERT_TRUE returns from the function
        // and so needs a void one. Callers wrap the call in ASSERT_NO_FATAL_FAILURE, or the test
        // would go on with a form that was not shown.
        f = form(dm());
        f->Execute(7, TVenditaComanda::ModoTavolo);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    }
    // Enters a line with Insert, fills the fields straight in the dataset, and posts it with
    // Return. The focus is left in the lines grid. A negative qta makes a reversal line.
    static void riga(TFRM_VENDITA &f, int articolo, double qta = 1)
    {
        f.DBGVendita->setFocus();
        QTest::keyClick(f.DBGVendita, Qt::Key_Insert);
        f.comanda().TB_VENDITAD().setValue("ARTICOLO", articolo);
        f.comanda().TB_VENDITAD().setValue("QTAORDINATA", qta);
        QTest::keyClick(f.DBGVendita, Qt::Key_Return);
    }
    // The bill type chosen in its box with the arrow keys, then the box left with F5.
    static void tipoConto(TFRM_VENDITA &f, int indice)
    {
        // Moves downwards only: indice must not lie above the current row, or the box is left as
        // it stands. F5 is what starts the bill, not the arrow keys.
        f.CBConteggio->setFocus();
        while (f.CBConteggio->currentIndex() < indice)
            QTest::keyClick(f.CBConteggio, Qt::Key_Down);
        QTest::keyClick(f.CBConteggio, Qt::Key_F5);
    }
    // Runs a query that yields one number in column V, with the operation number bound to :P.
    double somma(const char *sql, int p)
    {
        return scalar(QString::fromLatin1(sql), {{"P", p}}).toDouble();
    }

    // Shared by the closing objects of every form a test builds.
    std::unique_ptr<TDmModificaTavolo> numeri;
    std::vector<std::unique_ptr<TChiusuraVendita>> chiusure;
    // Answer of the dialog that closes a bill in one go, as opposed to scelte, which serves the
    // bills closed in parts.
    TChiusuraVendita::Esito sceltaSingola = TChiusuraVendita::StampaEChiudi;
    // One answer for both the personalised and the divided dialog.
    int rispostaDialogo = QDialog::Accepted;
    int copertiPers = 4;
    double importoPers = 100;
    int contiDivisi = 3;
    bool prossimoUltimo = false;
    // Answers for successive parts, used up from the front. Empty means Ok.
    QList<int> scelte;
    // What each closing of a part offered, in order. Tests clear it or compare the whole list.
    QStringList parti;
};

// Splits one order in three, leaves after two parts, and takes it up again in a second module and
// form. The amounts of the three parts must add up to the order.
TEST_P(ContiFormTest, DividedBillPartByPartParkedAndResumedEveryCentOnce)
{
    std::unique_ptr<TFRM_VENDITA> f;
    ASSERT_NO_FATAL_FAILURE(alTavolo(f));
    riga(*f, 50, 3); // 21.00
    riga(*f, 70, 1); // 2.50
    riga(*f, 60, 1);
    // The number and the total are read before the split, as the final checks compare the stored
    // parts with them. The total must be above zero, or those sums could match with nothing
    // billed.
    const int p = f->comanda().progressivo();
    const double totale = f->comanda().TB_VENDITAT().value("IMPORTO").toDouble();
    ASSERT_GT(totale, 0);

    tipoConto(*f, TVenditaComanda::Diviso);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->PnComanda->title(), "Comanda divisa n. 1 di 3");
    EXPECT_TRUE(f->BtnAbortConteggio->isVisible());
    EXPECT_EQ(f->BtnAbortConteggio->text(), "&Annulla conto diviso");
    // The shares are worked out from the lines, so the lines cannot change while the divided bill
    // is in force.
    EXPECT_TRUE(f->DBGVendita->isReadOnly());
    EXPECT_FALSE(f->BbAccodaArticoli->isEnabled());
    // Lets pending layout and paint events run before the picture is taken. The screen size in the
    // name keeps pictures from different screens apart.
    QApplication::processEvents();
    const QSize schermo = QApplication::primaryScreen()->size();
    EXPECT_TRUE(f->grab().save(QDir::current().filePath(
        QStringLiteral("vendita-diviso-%1x%2.png").arg(schermo.width()).arg(schermo.height()))));
    // A new divided bill cannot be left open.
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(prompter.errors, QStringList {"Il conto deve essere chiuso!"});
    EXPECT_TRUE(f->isVisible());
    // The prompter keeps its errors until cleared, and the checks below expect none.
    prompter.errors.clear();

    // Part 1 printed, part 2 parked: the form closes with the bill open.
    scelte = {TFRM_CHIUSURAFRAZ::Ok, TFRM_CHIUSURAFRAZ::Ignore};
    // Each F2 takes one answer from scelte: Ok brings up part 2, Ignore parks it.
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_EQ(f->PnComanda->title(), "Comanda divisa n. 2 di 3");
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    // Parking is offered for both parts, but not the "last" box: the number of parts was fixed at
    // three from the start.
    EXPECT_EQ(parti, (QStringList {"park", "park"}));
    EXPECT_FALSE(f->isVisible());
    // Both parts count as printed, the parked one too, which is why the table resumes at part 3
    // and not at part 2.
    EXPECT_EQ(scalar("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P AND "
                     "FRAZIONAMENTO > 0 AND DOCUMENTOSTAMPATO = 'S'",
                  {{"P", p}})
                  .toInt(),
        2);
    int coperti = 0;
    dm().OccupaTavolo(7, coperti);
    f.reset();

    // The program started again: the table resumes at part 3, the last.
    auto dm2 = module(true);
    // dm2 is declared before g, so the form is destroyed before the module it works on.
    auto g = form(*dm2);
    g->Execute(7, TVenditaComanda::ModoTavolo);
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g.get()));
    ASSERT_EQ(g->comanda().progressivo(), p);
    ASSERT_TRUE(g->conti().attivo());
    EXPECT_EQ(g->conti().parte(), 3);
    EXPECT_EQ(g->PnComanda->title(), "Comanda divisa n. 3 di 3");
    // With parts already issued the bill type can no longer be changed.
    EXPECT_FALSE(g->CBConteggio->isEnabled());
    // The lines grid shows each line's share in this part ("Imp. cont."), which add up to
    // the part's amount and are what the part bills.
    QList<double> mostrate;
    double somma3 = 0;
    {
        // The column is looked up by field, so the test does not depend on the order of the
        // columns.
        const int colonna = g->DBGVendita->tableModel()->columnOfField("PREZZOUNITARIOTOTRIC");
        ASSERT_GE(colonna, 0);
        for (int r = 0; r < g->DBGVendita->model()->rowCount(); ++r) {
            // Cells hold text in the user's locale, such as "7,00", so it is read back with the
            // same locale. Text that is no number gives 0.
            const double v
                = QLocale().toDouble(g->DBGVendita->model()->index(r, colonna).data().toString());
            somma3 += v;
            // Lines with no share in this part are left out, because the list is compared with the
            // lines actually billed.
            if (v != 0)
                mostrate << v;
        }
    }
    EXPECT_EQ(g->DBEdLireDaPag->text(), QLocale().toString(somma3, 'f', 2));
    // Drops the notes of parts 1 and 2, so that the check below sees the last part alone.
    parti.clear();
    g->DBEdContanti->setFocus();
    QTest::keyClick(g.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(parti, QStringList {""}) << "the last part: no park";
    EXPECT_FALSE(g->isVisible());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 3);
    QList<double> fatturate;
    {
        QSqlQuery q
            = db().exec(QStringLiteral("SELECT PREZZOUNITARIO FROM Venditad WHERE "
                                       "PROGRESSIVO = :P AND FRAZIONAMENTO = 3 ORDER BY RIGA"),
                {{"P", p}});
        while (q.next())
            fatturate << q.value(0).toDouble();
    }
    // Compared value by value and in line order, with no tolerance: the price stored for each line
    // must be the share the cashier saw.
    EXPECT_EQ(fatturate, mostrate);
    EXPECT_NEAR(
        somma("SELECT SUM(IMPORTO) AS V FROM Venditat WHERE PROGRESSIVO = :P", p), totale, 1e-9);
    // The headers were summed above, here the lines. Both must give the order's total, so a
    // rounding difference may not show up in one and be missing from the other.
    EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                      "PROGRESSIVO = :P",
                    p),
        totale, 1e-9);
    // Once the last part is closed the operation has left the temporary table.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        0);
}

// Starts a personalised bill twice, first refused in its dialog and then accepted and cancelled.
// Both times the stored lines must equal the snapshot taken before.
TEST_P(ContiFormTest, PersonalisedBillCancelledLeavesTheOrderAsItWas)
{
    std::unique_ptr<TFRM_VENDITA> f;
    ASSERT_NO_FATAL_FAILURE(alTavolo(f));
    riga(*f, 50, 2);
    riga(*f, 70, 1);
    f->comanda().TB_VENDITAD().first();
    f->DgVarianti->setFocus();
    // The line the variants belong to stays marked; a payment button shows its focus.
    EXPECT_EQ(f->DBGVendita->selectionBehavior(), QAbstractItemView::SelectRows);
    f->BbBadge->setFocus();
    EXPECT_EQ(f->BbBadge->palette().color(QPalette::Button), FocusedButtonColor());
    // The lines grid marks whole rows only while the variants grid has the focus, and goes back to
    // single cells as soon as the focus moves on.
    EXPECT_EQ(f->DBGVendita->selectionBehavior(), QAbstractItemView::SelectItems);
    f->DgVarianti->setFocus();
    EXPECT_EQ(f->BbBadge->palette().color(QPalette::Button), ButtonColor());
    // A variant on the first line, so that the order to be restored is more than plain lines.
    QTest::keyClick(f->DgVarianti, Qt::Key_Insert);
    f->comanda().TtWVarianti().setValue("ID_VARIANTE", 4);
    QTest::keyClick(f->DgVarianti, Qt::Key_Return);
    const int p = f->comanda().progressivo();
    // Taken after the variant is posted. Taken earlier, the snapshot would differ from the
    // restored order for a reason unrelated to the bill.
    const QStringList prima = righeOperazione(p);
    const QString importo = f->DBEdit1->text();

    // The dialog given up: nothing changes.
    rispostaDialogo = QDialog::Rejected;
    tipoConto(*f, TVenditaComanda::Personalizzato);
    EXPECT_FALSE(f->conti().attivo());
    // The focus stays in the box with the type still chosen, so F5 alone tries again further down.
    EXPECT_TRUE(f->CBConteggio->hasFocus());
    EXPECT_EQ(righeOperazione(p), prima);

    rispostaDialogo = QDialog::Accepted;
    QTest::keyClick(f->CBConteggio, Qt::Key_F5);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->BtnAbortConteggio->text(), "&Annulla conto personal.");
    // The 100 typed in the dialog is shown as the net amount, while the amount to pay stays that
    // of the order.
    EXPECT_EQ(f->DBEdImpNetto->text(), "100,00");
    EXPECT_EQ(f->DBEdLireDaPag->text(), importo);
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 4) << "the standard menu's items";
    // Shows that the stored lines really were replaced. Without this check, finding them equal
    // after the cancel would prove little.
    EXPECT_NE(righeOperazione(p), prima);
    QTest::keyClick(f.get(), Qt::Key_F10);
    EXPECT_EQ(prompter.errors, QStringList {"Il conto deve essere chiuso!"});
    prompter.errors.clear();

    // The cancel button, from the keyboard.
    f->BtnAbortConteggio->setFocus();
    QTest::keyClick(f->BtnAbortConteggio, Qt::Key_Space);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->conti().attivo());
    EXPECT_EQ(f->CBConteggio->currentIndex(), 0);
    EXPECT_TRUE(f->CBConteggio->isVisible());
    EXPECT_EQ(righeOperazione(p), prima);
    // From the menu's four lines back to the two that were entered.
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 2);
    EXPECT_EQ(f->DBEdit1->text(), importo);
}

// Counts part of an order, lets the next part take the rest, and follows the amounts through. The
// order is 3 x 7.00 + 2 x 2.50 = 26.00; part 1 takes 7.00, part 2 the other 19.00.
TEST_P(ContiFormTest, StepByStepWithQuantityCorrectionsAndTheNextIsTheLast)
{
    auto f = form(dm());
    f->CBOp->setFocus();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->CBOp->setFocus();
    // Enter in this box starts an operation without a table.
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    riga(*f, 50, 3); // 3 x 7.00
    riga(*f, 70, 2); // 2 x 2.50
    const int p = f->comanda().progressivo();

    tipoConto(*f, TVenditaComanda::Scalare);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->PnComanda->title(), "Comanda scalare n. 1");
    // Unlike the divided and the single bill, this one leaves the grid open to typing, since the
    // counts are entered there.
    EXPECT_FALSE(f->DBGVendita->isReadOnly());
    EXPECT_TRUE(f->DBGVendita->hasFocus());

    // Five counted of three: corrected to three after the warning, then one.
    Table &d = f->comanda().TB_VENDITAD();
    d.first();
    d.edit();
    // Setting the field is enough to raise the warning: the count is cut to the 3 remaining before
    // the line is posted.
    d.setValue("QTACONTEGGIATA", 5.0);
    EXPECT_EQ(prompter.messages,
        QStringList {"La qtà conteggiata = 5 è \n\rmaggiore di quella rimanente = 3\n\rPremere "
                     "OK per correggere"});
    EXPECT_DOUBLE_EQ(d.value("QTACONTEGGIATA").toDouble(), 3.0);
    // The line is still being edited after the correction, so no second edit() is needed.
    d.setValue("QTACONTEGGIATA", 1.0);
    QTest::keyClick(f->DBGVendita, Qt::Key_Return);
    // One of the three at 7.00 is counted. What remains is 2 x 7.00 + 2 x 2.50 = 19.00.
    EXPECT_EQ(f->DBEdit1->text(), "7,00") << "the part's amount";
    EXPECT_EQ(f->DBEdResLire->text(), "19,00") << "what is left of the order";
    // The article and the price of a counted line stay.
    d.edit();
    // The two refusals differ: the price goes back without an error, while the article also raises
    // one. Hence exactly one error is expected after both.
    d.setValue("PREZZOUNITARIO", 1.0);
    EXPECT_DOUBLE_EQ(d.value("PREZZOUNITARIO").toDouble(), 7.0);
    d.setValue("ARTICOLO", 60);
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 50);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().startsWith("Non è possibile cambiare l'articolo!"));
    prompter.errors.clear();
    // Gives up the edit opened for these two attempts, so that F2 finds the line as it was posted.
    d.cancel();

    // Part 1 printed with "Il prossimo è l'ultimo": part 2 counts the rest at once.
    prossimoUltimo = true;
    f->DBEdContanti->setFocus();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(parti, QStringList {"ultimo?park"});
    EXPECT_EQ(f->PnComanda->title(), "Comanda scalare n. 2");
    EXPECT_EQ(f->DBEdit1->text(), "19,00");
    // With nothing left the field is blank rather than zero.
    EXPECT_EQ(f->DBEdResLire->text(), "");

    // Nothing left: the last part closes the sale.
    f->DBEdContanti->setFocus();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    // prossimoUltimo is still true here, but this part no longer offers the box, so the answer has
    // no effect.
    EXPECT_EQ(parti, (QStringList {"ultimo?park", ""}));
    EXPECT_FALSE(f->comanda().inCorso());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 2);
    // 7.00 + 19.00: the two parts together bill the whole order.
    EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                      "PROGRESSIVO = :P",
                    p),
        26.0, 1e-9);
    EXPECT_EQ(f->PnComanda->title(), "Comanda");
}

// The edits of the totals and payments are aqua only while they have the focus: once a
// step-by-step bill is closed from "Sconto %", no edit of the form stays aqua.
TEST_P(ContiFormTest, NoEditStaysAquaOnceAStepByStepBillCloses)
{
    auto f = form(dm());
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    // A widget has the focus only in the active window, and the colour depends on the focus, so
    // the test waits for activation and not just for exposure.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    riga(*f, 50, 3);
    tipoConto(*f, TVenditaComanda::Scalare);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    const QColor aqua(0, 255, 255);
    // Names the edits that are aqua without having the focus. An empty list is the expected
    // result, and a failure shows which edit kept the colour.
    const auto acquamarina = [&] {
        QStringList a;
        for (QLineEdit *e : f->findChildren<QLineEdit *>())
            if (e->palette().color(QPalette::Base) == aqua && !e->hasFocus())
                a << e->objectName();
        return a;
    };
    // Each part closed in the real closing dialog, with Enter; the next is the last.
    TVenditaConti::Dialoghi dialoghi;
    // Replaces the scripted answers set by form(): here the real dialog must open, because it
    // takes the focus away from the form and gives it back.
    dialoghi.chiusuraParte = [&](bool &ultimo, bool mostraUltimo, bool park, Dataset &t) {
        return TFRM_CHIUSURAFRAZ::ShowChiusuraFraz(ultimo, mostraUltimo, park, t, {}, f.get());
    };
    f->conti().setDialoghi(dialoghi);
    ModalDriver::EveryModal conferma([](QWidget *w) {
        // Other windows are reported as not handled, so only the closing dialog is answered here.
        auto *d = qobject_cast<TFRM_CHIUSURAFRAZ *>(w);
        if (!d)
            return false;
        // The box is ticked where it is offered, on the first part. That makes the second part the
        // last, so the loop below runs exactly twice.
        if (d->CBUltimaOp->isVisible())
            d->CBUltimaOp->setChecked(true);
        QTest::keyClick(d, Qt::Key_Return);
        return true;
    });
    Table &d = f->comanda().TB_VENDITAD();
    d.first();
    d.edit();
    // One of three counted: part 1 bills one, part 2 the remaining two.
    d.setValue("QTACONTEGGIATA", 1.0);
    QTest::keyClick(f->DBGVendita, Qt::Key_Return);
    for (int parte = 1; parte <= 2; ++parte) {
        // The dialog of the previous part took the activation, so it is asked for again before the
        // focus is set.
        f->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->DBEdScPerc->setFocus();
        EXPECT_EQ(f->DBEdScPerc->palette().color(QPalette::Base), aqua);
        QTest::keyClick(f->DBEdScPerc, Qt::Key_F2);
        // Focus changes and repaints may still be queued when the key has been handled.
        QApplication::processEvents();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
        EXPECT_EQ(acquamarina(), QStringList()) << "after part " << parte;
    }
    EXPECT_FALSE(f->comanda().inCorso());
    EXPECT_EQ(acquamarina(), QStringList());
}

// The messages of the sale shown as the program shows them, in message boxes, and kept.
class RiquadriPrompter : public ScriptedPrompter {
public:
    // The text is recorded before the box opens, so it is already in the list while the box waits
    // for its answer.
    void showError(const QString &t) override
    {
        ScriptedPrompter::showError(t);
        TDeskDialogs().showError(t);
    }
    void showMessage(const QString &t) override
    {
        ScriptedPrompter::showMessage(t);
        TDeskDialogs().showMessage(t);
    }
};

// The field of the grid's current cell.
QString campoCorrente(const DatasetGrid &g)
{
    // Empty when the grid has no current cell or the cell lies beyond the known columns.
    const QModelIndex i = g.currentIndex();
    const QList<DatasetColumn> colonne = g.tableModel()->columns();
    return i.isValid() && i.column() < colonne.size() ? colonne.at(i.column()).field : QString();
}

// Whether the window's focus (what takes the keys once it is active again) is in the grid.
bool nellaGriglia(const DatasetGrid &g)
{
    // Unlike hasFocus(), the window's focusWidget() is kept while the window is inactive. An open
    // cell editor is a descendant of the grid, so it counts as well.
    const QWidget *w = g.window()->focusWidget();
    return w && (w == &g || g.isAncestorOf(w));
}

// A step-by-step bill counted as a cashier does it, in real message boxes answered with
// Enter: digits and Enter in the "QC" cells, the over-count warning, a part closed and
// the next line's "QC" cell clicked.
TEST_P(ContiFormTest, StepByStepCountedWithDigitsAndEnterInTheGrid)
{
    // Declared before the form, which keeps using it, so it is destroyed after it.
    RiquadriPrompter domande;
    // The closing dialog is answered on its BitBtn1, whichever of its widgets has the focus.
    // Message boxes get Enter, which takes their default button.
    ModalDriver::EveryModal invio([](QWidget *w) {
        if (auto *chiusura = qobject_cast<TFRM_CHIUSURAFRAZ *>(w))
            QTest::keyClick(chiusura->BitBtn1, Qt::Key_Space);
        else
            QTest::keyClick(w, Qt::Key_Return);
        return true;
    });
    auto f = form(dm(), &domande);
    // The part closes through its own dialog, answered with Enter ("&Stampa e Prosegui").
    TVenditaConti::Dialoghi dialoghi;
    dialoghi.chiusuraParte = [&f](bool &ultimo, bool mostraUltimo, bool park, Dataset &t) {
        return TFRM_CHIUSURAFRAZ::ShowChiusuraFraz(ultimo, mostraUltimo, park, t, {}, f.get());
    };
    f->conti().setDialoghi(dialoghi);
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->activateWindow();
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    riga(*f, 50, 3); // 3 x 7.00
    riga(*f, 70, 2); // 2 x 2.50, with a variant
    // Goes on the current line, the second one just entered, and raises its price from 2.50 to
    // 4.50.
    f->comanda().NuovaVariante(1);
    f->comanda().PostVariante();
    tipoConto(*f, TVenditaComanda::Scalare);
    ASSERT_TRUE(f->conti().attivo()) << domande.errors.join("; ").toStdString();
    DatasetGrid *g = f->DBGVendita;
    Table &d = f->comanda().TB_VENDITAD();
    ASSERT_TRUE(nellaGriglia(*g));
    // The bill starts with the cursor on the count, so the digits sent below need no navigation
    // first.
    ASSERT_EQ(campoCorrente(*g), "QTACONTEGGIATA");
    // Keys go where the window's focus is, as they would once a message box has closed.
    auto digita = [&](const char *cifre) {
        f->activateWindow();
        // The focus widget is asked for again before Enter, because the first digit may open a
        // cell editor that takes the focus. Enter sent to the earlier widget would miss it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->focusWidget() != nullptr; }, 10000));
        QTest::keyClicks(f->focusWidget(), cifre);
        QTest::keyClick(f->focusWidget(), Qt::Key_Return);
    };

    // 3 counted of 3... then 5: the warning, and the focus back on the count.
    d.first();
    digita("5");
    ASSERT_EQ(domande.messages.size(), 1);
    EXPECT_TRUE(domande.messages.first().startsWith("La qtà conteggiata = 5"));
    // The focus may return some time after the box has closed, so the check waits for it. If it
    // fails, the class of the widget that has the focus is printed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->focusWidget() == g; }, 10000))
        << (f->focusWidget() ? f->focusWidget()->metaObject()->className() : "none");
    EXPECT_EQ(campoCorrente(*g), "QTACONTEGGIATA");
    EXPECT_DOUBLE_EQ(d.value("QTACONTEGGIATA").toDouble(), 3.0);
    // The cashier types the right count and Enter: the bill goes on.
    digita("1");
    ASSERT_TRUE(f->conti().attivo()) << "Enter cancelled the bill";
    // Posts the line if it is still being edited, so that the value read next is the stored one.
    PostIfEditing(d);
    d.first();
    EXPECT_DOUBLE_EQ(d.value("QTACONTEGGIATA").toDouble(), 1.0);
    EXPECT_EQ(f->DBEdit1->text(), "7,00");
    EXPECT_TRUE(domande.errors.isEmpty()) << domande.errors.join("; ").toStdString();

    // Part 1 closed with F2 from the grid; the first click on the second line's "QC" cell
    // counts that line.
    ASSERT_TRUE(nellaGriglia(*g));
    QTest::keyClick(f->focusWidget(), Qt::Key_F2);
    ASSERT_TRUE(domande.errors.isEmpty()) << domande.errors.join("; ").toStdString();
    ASSERT_EQ(f->PnComanda->title(), "Comanda scalare n. 2");
    // The next part starts on the first line's count: digits typed at once count it.
    ASSERT_TRUE(nellaGriglia(*g));
    EXPECT_EQ(g->currentIndex().row(), 0);
    EXPECT_EQ(campoCorrente(*g), "QTACONTEGGIATA");
    // Found by field name; the position in the column list is also the column of the model.
    int qc = -1;
    const QList<DatasetColumn> colonne = g->tableModel()->columns();
    for (qsizetype i = 0; i < colonne.size(); ++i)
        if (colonne.at(i).field == QLatin1String("QTACONTEGGIATA"))
            qc = int(i);
    ASSERT_GE(qc, 0);
    const QModelIndex cella = g->model()->index(1, qc);
    // Without a window manager the form is not active again when the dialog has closed:
    // the click reaches it first, the activation after.
    QWidget altra;
    // A second window takes the activation, which reproduces the state described above on any
    // platform.
    altra.show();
    altra.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &altra; }, 10000));
    // Item views receive the mouse on their viewport, and visualRect() is given in the viewport's
    // coordinates.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(cella).center());
    altra.hide();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.get(); }, 10000));
    // The late activation must not move the cursor back to the first line, or the 2 typed next
    // would count the wrong article.
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(campoCorrente(*g), "QTACONTEGGIATA");
    digita("2");
    EXPECT_TRUE(domande.errors.isEmpty()) << domande.errors.join("; ").toStdString();
    PostIfEditing(d);
    // Record numbers start at 1, so this is the grid's row 1.
    d.setRecNo(2);
    EXPECT_EQ(d.value("ARTICOLO").toInt(), 70);
    EXPECT_DOUBLE_EQ(d.value("QTACONTEGGIATA").toDouble(), 2.0);
    EXPECT_EQ(f->DBEdit1->text(), "9,00") << "2 x (2,50 + the variant's 2,00)";
}

// F2 and Ctrl+F2 both ask for confirmation when more is reversed than was ordered, and the answer
// decides whether a document may follow.
TEST_P(ContiFormTest, TheReversalCheckRunsBeforeTheDocument)
{
    auto f = form(dm());
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    riga(*f, 50, 1);
    // One ordered and two reversed leave -1 of the article, which is what the question is about.
    riga(*f, 50, -2);
    const int p = f->comanda().progressivo();
    // From the header the check runs, but no document follows.
    f->FIELD_DECOD1->setFocus();
    // What F2 does depends on the section holding the focus, so the test makes sure of it first.
    ASSERT_EQ(f->sezione(), TFRM_VENDITA::SezTestata);
    // The answer has to be queued before the key, because the question is asked while the key is
    // being handled.
    prompter.answers = {true};
    QTest::keyClick(f.get(), Qt::Key_F2);
    ASSERT_EQ(prompter.questions.size(), 1);
    EXPECT_TRUE(prompter.questions.first().endsWith("Si desidera proseguire ugualmente?"));
    EXPECT_TRUE(f->comanda().inCorso());
    // No stops the document; the reversal line is the current one.
    f->DBGVendita->setFocus();
    // Moves to the first line on purpose: finding -2 as the current quantity afterwards shows that
    // the check itself moved to the reversal line.
    f->comanda().TB_VENDITAD().first();
    prompter.answers = {false};
    QTest::keyClick(f.get(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_DOUBLE_EQ(f->comanda().TB_VENDITAD().value("QTAORDINATA").toDouble(), -2.0);
    EXPECT_TRUE(f->comanda().inCorso());
    // No header has reached the final table after either attempt.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM Venditat WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(), 0);
}

// Leaving with F10 first has to store the line being edited. If that fails, the form stays open
// with the entry in it.
TEST_P(ContiFormTest, F10KeepsTheFormOpenWhenTheOrderCannotBeStored)
{
    std::unique_ptr<TFRM_VENDITA> f;
    ASSERT_NO_FATAL_FAILURE(alTavolo(f));
    riga(*f, 50);
    Table &d = f->comanda().TB_VENDITAD();
    d.edit();
    // Left unposted, so the key is what triggers the check on the article.
    d.setValue("ARTICOLO", 99999);
    QTest::keyClick(f->DBGVendita, Qt::Key_F10);
    EXPECT_EQ(prompter.errors, QStringList {"Articolo 99999 non presente in anagrafica!"});
    EXPECT_TRUE(f->isVisible()) << "the entry is not lost";
    prompter.errors.clear();
    // No edit() here: the refused line is still being edited and can be corrected in place.
    d.setValue("ARTICOLO", 70);
    QTest::keyClick(f->DBGVendita, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->isVisible());
    // Read from the database, not from the form, to show that the corrected line was stored on
    // leaving.
    EXPECT_EQ(scalar("SELECT ARTICOLO AS V FROM TempVenditad WHERE PROGRESSIVO = :P",
                  {{"P", f->comanda().progressivo()}})
                  .toInt(),
        70);
}

// Starts the single bill by leaving the box with Tab, then closes it with one F2.
TEST_P(ContiFormTest, SingleBillFromTheBoxClosesWithItsCounting)
{
    exec("UPDATE Cliente SET ARTICOLOVINOSPEC = 60 WHERE ID = 1");
    auto f = form(dm());
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    f->CBOp->setFocus();
    QTest::keyClick(f->CBOp, Qt::Key_Return);
    riga(*f, 50, 3); // 21.00: counted at 15 (70 % is 14.70)
    riga(*f, 70, 1); // 2.50
    const int p = f->comanda().progressivo();
    // Leaving the box with Tab as well as with F5.
    f->CBConteggio->setFocus();
    // One step down from the normal bill is the single one.
    QTest::keyClick(f->CBConteggio, Qt::Key_Down);
    QTest::keyClick(f->CBConteggio, Qt::Key_Tab);
    ASSERT_TRUE(f->conti().attivo()) << prompter.errors.join("; ").toStdString();
    EXPECT_EQ(f->BtnAbortConteggio->text(), "&Annulla conto unico");
    EXPECT_TRUE(f->DBGVendita->isReadOnly());
    // Two ordered lines and one added by the counting, which brings the bill back to the order's
    // amount.
    EXPECT_EQ(f->comanda().TB_VENDITAD().recordCount(), 3) << "the balancing line";
    EXPECT_GE(f->DBGVendita->tableModel()->columnOfField("QTACONTEGGIATA"), 0);
    // columnOfField gives -1 for a field the grid does not show. The single bill has a counted
    // quantity, but no remaining one, since no further part follows.
    EXPECT_EQ(f->DBGVendita->tableModel()->columnOfField("QTARIMANENTE"), -1);

    sceltaSingola = TChiusuraVendita::StampaEChiudi;
    f->DBEdContanti->setFocus();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->comanda().inCorso());
    // The amount is that of the order, 21.00 + 2.50, although the quantities billed are the
    // counted ones: they add up to 3, while 3 + 1 = 4 were ordered.
    EXPECT_NEAR(somma("SELECT SUM(QTAORDINATA * PREZZOUNITARIO) AS V FROM Venditad WHERE "
                      "PROGRESSIVO = :P",
                    p),
        23.5, 1e-9);
    EXPECT_NEAR(
        somma("SELECT SUM(QTAORDINATA) AS V FROM Venditad WHERE PROGRESSIVO = :P", p), 3.0, 1e-9);
    // The form is ready for the next sale, with the normal type chosen and the grid open to
    // typing.
    EXPECT_EQ(f->CBConteggio->currentIndex(), 0);
    EXPECT_FALSE(f->DBGVendita->isReadOnly());
}

// Parking a personalised bill makes it final: the form lets go of it, and what stays in the
// temporary tables is the bill, not the order it came from.
TEST_P(ContiFormTest, AParkedPersonalisedBillIsNoLongerUndone)
{
    std::unique_ptr<TFRM_VENDITA> f;
    ASSERT_NO_FATAL_FAILURE(alTavolo(f));
    riga(*f, 50, 2);
    const int p = f->comanda().progressivo();
    tipoConto(*f, TVenditaComanda::Personalizzato);
    ASSERT_TRUE(f->conti().attivo());
    // Set before F2, as the scripted dialog reads it when it opens.
    sceltaSingola = TChiusuraVendita::Parcheggia;
    f->DBEdContanti->setFocus();
    QTest::keyClick(f.get(), Qt::Key_F2);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
    EXPECT_FALSE(f->conti().attivo());
    EXPECT_FALSE(f->BtnAbortConteggio->isVisible());
    EXPECT_FALSE(f->isVisible());
    // The bill type stays on the parked header, and the lines are the menu's four, not the one
    // that was entered.
    EXPECT_EQ(scalar("SELECT TIPOCONTO AS V FROM TempVenditat WHERE PROGRESSIVO = :P", {{"P", p}})
                  .toString(),
        "PE");
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM TempVenditad WHERE PROGRESSIVO = :P", {{"P", p}}).toInt(),
        4);
}

// Enter typed in every edit and box of the form, with each bill type in force: the field
// takes its value and nothing else happens, no cancel button fires, no dialog opens, the
// bill and its lines stay as they were.
TEST_P(ContiFormTest, EnterInEveryFieldNeverCancelsOrOpensAnything)
{
    exec("UPDATE Cliente SET ARTICOLOVINOSPEC = 60 WHERE ID = 1");
    // The five types run on the same table one after the other, so each turn has to clear its
    // operation at the end.
    for (const int tipo : {TVenditaComanda::Normale, TVenditaComanda::Unico,
             TVenditaComanda::Personalizzato, TVenditaComanda::Diviso, TVenditaComanda::Scalare}) {
        // Adds the bill type to the failure messages, which would otherwise look alike in every
        // turn.
        SCOPED_TRACE(tipo);
        std::unique_ptr<TFRM_VENDITA> f;
        ASSERT_NO_FATAL_FAILURE(alTavolo(f));
        f->activateWindow();
        riga(*f, 50, 3);
        riga(*f, 70, 1);
        if (tipo != TVenditaComanda::Normale)
            tipoConto(*f, tipo);
        ASSERT_EQ(f->conti().attivo(), tipo != TVenditaComanda::Normale)
            << prompter.errors.join("; ").toStdString();
        const int p = f->comanda().progressivo();
        const QStringList prima = righeOperazione(p);
        QStringList premuti;
        // Connected after the bill has started, so the presses noted are those caused by Enter in
        // the fields.
        for (QPushButton *b : f->findChildren<QPushButton *>())
            QObject::connect(
                b, &QPushButton::clicked, f.get(), [&premuti, b] { premuti << b->objectName(); });
        QStringList aperte;
        // An unexpected dialog is noted and closed at once. Left open, it would block the test
        // instead of failing it.
        ModalDriver::EveryModal finestre([&aperte](QWidget *w) {
            aperte << QString::fromLatin1(w->metaObject()->className());
            w->close();
            return true;
        });
        QStringList provati;
        for (QWidget *w : f->findChildren<QWidget *>()) {
            const bool campo = qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w);
            // Enter in the document box issues the document: that is what it is for.
            if (!campo || w == f->CBDocumento || !w->isVisible() || !w->isEnabled()
                || !(w->focusPolicy() & Qt::TabFocus))
                continue;
            // Return is the main key and Enter the one on the number pad. Qt gives them different
            // codes, so both are tried.
            w->setFocus();
            QTest::keyClick(w, Qt::Key_Return);
            QTest::keyClick(w, Qt::Key_Enter);
            provati << w->objectName();
        }
        // Guards against a loop that tried almost nothing: with no fields found, the checks below
        // would pass for no reason. Fewer fields are required while a bill is in force.
        EXPECT_GE(provati.size(), tipo == TVenditaComanda::Normale ? 8 : 5)
            << provati.join(',').toStdString();
        EXPECT_TRUE(premuti.isEmpty()) << premuti.join(',').toStdString();
        EXPECT_TRUE(aperte.isEmpty()) << aperte.join(',').toStdString();
        EXPECT_TRUE(f->comanda().inCorso());
        EXPECT_EQ(f->conti().attivo(), tipo != TVenditaComanda::Normale);
        EXPECT_EQ(f->BtnAbortConteggio->isVisible(), tipo != TVenditaComanda::Normale);
        // Joined into one text, so that a failure prints the differing lines.
        EXPECT_EQ(righeOperazione(p).join('\n').toStdString(), prima.join('\n').toStdString());
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("; ").toStdString();
        // The bill is cancelled before the operation, in that order, so that the next turn can
        // open table 7 afresh. The click comes after the check on premuti and does not disturb it.
        if (tipo != TVenditaComanda::Normale)
            f->BtnAbortConteggio->click();
        f->AnnullaOperazione(false, false);
    }
}

// Runs the tests above on the engines the macro names. A TEST_P without an instantiation does not
// run.
POS_INSTANTIATE_ON_ENGINES(ContiFormTest);

} // namespace
