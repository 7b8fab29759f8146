/*
 * Drives the customer, badge, supplier and search windows the way an operator does, by clicks and
 * key strokes, and then checks both the widgets and the rows left in the database. The fixture
 * reseeds one customer and one meal-ticket company before each test, and the windows are given a
 * scripted prompter that records questions and errors instead of showing them. Where a click or
 * call opens a modal dialog, the handler that will operate it is registered first, because the
 * call does not return until the dialog has closed. Expected balances all start from the seeded
 * 30.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "DatasetNavigator.h"
#include "DeskLookups.h"
#include "ModalDriver.h"
#include "TDataForm.h"
#include "TDmFClienti.h"
#include "TDmReadForni.h"
#include "TFRM_BADGECLIENTI.h"
#include "TFRM_CLIENTI.h"
#include "TFRM_FORNITORI.h"
#include "TFRM_READFORNI.h"
#include "TFRM_READTAB.h"
#include "TPicMultiListBox.h"
#include "TWnTicketSelf.h"
#include "TWyndxDBGrid.h"
#include "Table.h"
#include "TestSupport.h"
#include "ZipArchive.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Each test starts from customer 3 with a balance of 30 and a credit of 100, linked to ticket
// company 9. The semicolon in the customer's name makes sure that exports and searches treat it as
// text and not as a separator.
class CustomerForms : public DemoVenueTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, ahead of the statements that go through cuvoro().
        DemoVenueTest::SetUp();
        cuvoro()->exec(QStringLiteral("DELETE FROM Tab_cli"));
        cuvoro()->exec(QStringLiteral("DELETE FROM Tab_tick"));
        // CT_TICKET 9 is the ID of the Tab_tick row inserted below, and NR_IM_TICKET 2 picks the
        // second of its two face values, 7 and not 5.29.
        cuvoro()->exec(QStringLiteral(
            "INSERT INTO Tab_cli (ID, RAGIONESOCIALE, LIQUIDITA, FIDO, CT_TICKET, NR_IM_TICKET) "
            "VALUES (3, 'ROSSI; BAR', 30, 100, 9, 2)"));
        cuvoro()->exec(
            QStringLiteral("INSERT INTO Tab_tick (ID, RAGIONESOCIALE, IMPORTO1, IMPORTO2) "
                           "VALUES (9, 'PASTI SPA', 5.29, 7)"));
    }
    // The customers form on the scripted prompter, shown at the back office's size.
    bool show(TFRM_CLIENTI &form)
    {
        // The prompter is in place before the form is shown, so that a question raised while it
        // opens is already answered by the script.
        form.setPrompter(&prompter);
        form.resize(1024, 768);
        form.show();
        // The result is returned and asserted by the caller, since a googletest ASSERT cannot be
        // used in a function that returns a value.
        return QTest::qWaitForWindowExposed(&form);
    }
    // Reads the balance from the database rather than from the form. A missing row gives -1, which
    // none of the expected balances equals.
    double liquidita()
    {
        QSqlQuery q = cuvoro()->exec(QStringLiteral("SELECT LIQUIDITA FROM Tab_cli WHERE ID = 3"));
        return q.next() ? q.value(QStringLiteral("LIQUIDITA")).toDouble() : -1;
    }
};

// Follows one cash deposit from the Insert button to the stored balance, then exports the grid to
// see that it carries the new balance too.
TEST_F(CustomerForms, ADepositTypedInTheFormRaisesTheBalanceAndTheGridExports)
{
    TFRM_CLIENTI form(cuvoro(), {});
    ASSERT_TRUE(show(form));
    // The meal-ticket face values of the customer's company, the chosen one selected.
    ASSERT_EQ(form.ComboBox1()->count(), 3);
    // The face values take indexes 1 and 2, after one other entry, so the customer's NR_IM_TICKET
    // of 2 is also the selected index.
    EXPECT_EQ(form.ComboBox1()->itemText(1), QStringLiteral("5,29"));
    EXPECT_EQ(form.ComboBox1()->currentIndex(), 2);
    EXPECT_FALSE(form.edContanti()->isEnabled());

    // Insert on DB_NAV5 starts the deposit and unlocks the cash edit, while Post and Cancel of
    // that same deposit are on DB_NAV4.
    form.DB_NAV5()->button(DatasetNavigator::Insert)->click();
    ASSERT_TRUE(form.edContanti()->isEnabled());
    form.edContanti()->setFocus();
    // The comma is the decimal separator and the stray letter must not count: 25,5 is added to 30,
    // which gives the 55.5 checked below.
    QTest::keyClicks(form.edContanti(), QStringLiteral("25,5x"));
    // While a deposit is being entered a second one cannot be started; the button comes back after
    // the post.
    EXPECT_FALSE(form.DB_NAV5()->button(DatasetNavigator::Insert)->isEnabled());
    form.DB_NAV4()->button(DatasetNavigator::Post)->click();
    EXPECT_TRUE(prompter.errors.isEmpty())
        << qPrintable(prompter.errors.join(QStringLiteral(" / ")));
    EXPECT_DOUBLE_EQ(liquidita(), 55.5);
    EXPECT_FALSE(form.edContanti()->isEnabled());
    EXPECT_TRUE(form.DB_NAV5()->button(DatasetNavigator::Insert)->isEnabled());
    // The confirmation is asked although the test scripts no answer for it, and the deposit goes
    // through.
    EXPECT_TRUE(prompter.questions.contains(TDmFClienti::ConfermaVersamento));

    QTemporaryDir dir;
    // The name is passed without an extension; the export adds .xlsx itself, as the read below
    // shows.
    const QString file = dir.filePath(QStringLiteral("clienti"));
    form.EsportaGriglia(file);
    // An .xlsx workbook with the grid's visible columns.
    const QString sheet = QString::fromUtf8(ZipArchive::readEntry(
        file + QStringLiteral(".xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Ragione sociale</t>"))) << sheet.toStdString();
    // This title belongs to no exported column, so its absence shows that the export leaves
    // columns out.
    EXPECT_FALSE(sheet.contains(QStringLiteral("Fattura in Euro")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>ROSSI; BAR</t>"))) << sheet.toStdString();
    // The balance is a numeric cell, with a point whatever the screen format, and it is the value
    // after the deposit: the grid was refreshed by the post.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>55.5</v>"))) << sheet.toStdString();
    form.reject();
}

// "..." of a new deposit takes its meal tickets and posts it at once: the tickets raise the
// balance, no invoice is written; the button is off while no deposit is being entered.
TEST_F(CustomerForms, ATicketDepositIsPostedFromTheMealTicketEntry)
{
    TFRM_CLIENTI form(cuvoro(), {});
    ASSERT_TRUE(show(form));
    EXPECT_FALSE(form.BbTicket()->isEnabled());
    form.DB_NAV5()->button(DatasetNavigator::Insert)->click();
    ASSERT_TRUE(form.BbTicket()->isEnabled());

    // The dialog abandoned: the deposit stays to be entered.
    ModalDriver::whenShown<TWnTicketSelf>([](TWnTicketSelf *d) {
        // This runs inside the click on BbTicket further down, once the dialog is on screen.
        EXPECT_FALSE(d->PnImporto->isVisible()) << "no amount to pay on a deposit";
        // BitBtn1 closes the dialog without confirming it, so nothing may be posted and the
        // balance stays at 30.
        d->BitBtn1->click();
    });
    form.BbTicket()->click();
    EXPECT_TRUE(form.edContanti()->isEnabled()) << "the deposit is still being entered";
    EXPECT_DOUBLE_EQ(liquidita(), 30);

    ModalDriver::whenShown<TWnTicketSelf>([](TWnTicketSelf *d) {
        // The row is found by the company code in column 12, not by position. It stays -1 when
        // company 9 is not in the grid, and the assertion then stops the handler before a cell is
        // touched.
        int riga = -1;
        for (int r = 0; r < d->SG->rowCount(); ++r)
            if (d->SG->item(r, 12) && d->SG->item(r, 12)->text().toInt() == 9)
                riga = r;
        ASSERT_GE(riga, 0);
        // Column 1 takes the face value and column 2 the number of tickets: 4 tickets of 7,00 make
        // 28, and 30 + 28 gives the balance of 58.
        d->SG->item(riga, 1)->setText("7,00");
        d->SG->item(riga, 2)->setText("4");
        d->BbOk->click();
    });
    // No Post click follows: confirming the dialog is enough to ask the confirmation and store the
    // deposit.
    form.BbTicket()->click();
    EXPECT_TRUE(prompter.errors.isEmpty())
        << qPrintable(prompter.errors.join(QStringLiteral(" / ")));
    EXPECT_TRUE(prompter.questions.contains(TDmFClienti::ConfermaVersamento));
    EXPECT_DOUBLE_EQ(liquidita(), 58);
    QSqlQuery v = cuvoro()->exec(QStringLiteral(
        "SELECT IMPTICKET, DITTATICKET1, NUMEROTICKET1, NR_FATTURADITTE FROM Versamenti WHERE "
        "IDCLIENTE = 3"));
    ASSERT_TRUE(v.next());
    // The row keeps the total as well as the company and the count. The invoice number stays 0
    // because a deposit made of tickets alone is not invoiced.
    EXPECT_DOUBLE_EQ(v.value(QStringLiteral("IMPTICKET")).toDouble(), 28);
    EXPECT_EQ(v.value(QStringLiteral("DITTATICKET1")).toInt(), 9);
    EXPECT_EQ(v.value(QStringLiteral("NUMEROTICKET1")).toInt(), 4);
    EXPECT_EQ(v.value(QStringLiteral("NR_FATTURADITTE")).toInt(), 0);
    // A single row proves that the abandoned first attempt stored nothing.
    EXPECT_FALSE(v.next());
    EXPECT_FALSE(form.BbTicket()->isEnabled());
    form.reject();
}

// The meal-ticket entry confirmed with no ticket, and the deposit posted with nothing typed:
// refused with a message, no deposit is written and it stays to be entered.
TEST_F(CustomerForms, AnEmptyDepositIsRefusedWithAMessage)
{
    TFRM_CLIENTI form(cuvoro(), {});
    QStringList errori;
    // Errors raised by the form are collected here, so the test can check the exact message and
    // that it came once.
    form.setErrorHandler([&errori](const QString &m) { errori << m; });
    ASSERT_TRUE(show(form));
    form.DB_NAV5()->button(DatasetNavigator::Insert)->click();
    ASSERT_TRUE(form.BbTicket()->isEnabled());
    // Two yes answers are ready, so a confirmation would be accepted if it were asked. That the
    // deposit is still missing is therefore due to the refusal and not to a declined question.
    prompter.answers = {true, true};
    ModalDriver::whenShown<TWnTicketSelf>([](TWnTicketSelf *d) { d->BbOk->click(); });
    form.BbTicket()->click();
    EXPECT_EQ(errori, QStringList {TDmFClienti::VersamentoVuoto});
    // The same empty deposit is tried by the other way in, the Post button, and must stop before
    // the confirmation as well.
    form.DB_NAV4()->button(DatasetNavigator::Post)->click();
    EXPECT_FALSE(prompter.questions.contains(TDmFClienti::ConfermaVersamento));
    QSqlQuery versamenti = cuvoro()->exec(QStringLiteral("SELECT COUNT(*) AS N FROM Versamenti"));
    ASSERT_TRUE(versamenti.next());
    EXPECT_EQ(versamenti.value(QStringLiteral("N")).toInt(), 0);
    EXPECT_DOUBLE_EQ(liquidita(), 30);
    EXPECT_TRUE(form.edContanti()->isEnabled()) << "the deposit is still being entered";
    // Only Cancel ends the entry that the two refusals left open, and it locks the cash edit
    // again.
    form.DB_NAV4()->button(DatasetNavigator::Cancel)->click();
    EXPECT_FALSE(form.edContanti()->isEnabled());
    form.reject();
}

// The badges window's "Ricerca" of a badge's set menu lists the venue's menus at its first
// use in the run, as the customers form that opens it gives it its catalogue.
TEST_F(CustomerForms, TheBadgesMenuLookupListsTheMenusAtItsFirstUse)
{
    // SetUp does not touch Badge, so this test removes the customer's badges both before its
    // insert and at its end.
    cuvoro()->exec(QStringLiteral("DELETE FROM Badge WHERE CLIENTE = 3"));
    cuvoro()->exec(QStringLiteral(
        "INSERT INTO Badge (BADGE, CLIENTE, TIPO, NOME, ID_MENU) VALUES (3001, 3, 1, 'ROSSI', "
        "'PR01')"));
    TFRM_CLIENTI clienti(cuvoro(), {});
    // The catalogue is handed to the customers form alone. The badges window receives that form as
    // its third argument and gets no catalogue from the test.
    clienti.setCatalogue(catalogue());
    ASSERT_TRUE(show(clienti));
    TDeskLookups lookups(cuvoro(), &prompter); // the run's, not used yet
    // A table of its own, placed on customer 3, acts as the master of the badges window; the badge
    // inserted above belongs to that customer.
    Table master(cuvoro(), QStringLiteral("Tab_cli"));
    master.open();
    ASSERT_TRUE(master.locate(QStringLiteral("ID"), {3}));
    TFRM_BADGECLIENTI badge(cuvoro(), &master, &clienti);
    badge.setLookups(&lookups);
    badge.setPrompter(&prompter);
    badge.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&badge));
    QStringList menu;
    // Copies the entries while the list is open and leaves with reject, so no menu is chosen for
    // the badge.
    ModalDriver::whenShown<TFRM_READTAB>([&menu](TFRM_READTAB *l) {
        for (int r = 0; r < l->list()->count(); ++r)
            menu << l->list()->item(r)->text();
        l->reject();
    });
    badge.RicercaMenu();
    // Each entry is the code and the description joined by a bar.
    EXPECT_TRUE(menu.contains(QStringLiteral("PR01|menù del pranzo")))
        << menu.join(',').toStdString();
    EXPECT_TRUE(menu.contains(QStringLiteral("PZ01|menù pizza"))) << menu.join(',').toStdString();
    badge.reject();
    clienti.reject();
    cuvoro()->exec(QStringLiteral("DELETE FROM Badge WHERE CLIENTE = 3"));
}

// Checks how the search window narrows, what it reports to its caller, and that reusing the same
// object does not carry over the earlier search.
TEST_F(CustomerForms, TheSearchNarrowsAsTheOperatorTypes)
{
    cuvoro()->exec(QStringLiteral("INSERT INTO Tab_cli (ID, RAGIONESOCIALE) VALUES (4, 'ROMANO')"));
    cuvoro()->exec(
        QStringLiteral("INSERT INTO Tab_cli (ID, RAGIONESOCIALE) VALUES (5, 'BIANCHI')"));
    TFRM_READFORNI search(cuvoro());
    search.setSearchTable(QStringLiteral("Tab_cli"));
    search.setPrompter(&prompter);
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    // Of ROSSI; BAR, ROMANO and BIANCHI, two names begin with RO.
    QTest::keyClicks(search.MrvEdit1(), QStringLiteral("RO"));
    EXPECT_EQ(search.dm().TB().recordCount(), 2);
    // In name order ROMANO comes before ROSSI; BAR, so one Down from the edit reaches customer 3,
    // which CONFERMA then returns.
    QTest::keyClick(search.MrvEdit1(), Qt::Key_Down);
    search.CONFERMA();
    EXPECT_EQ(search.selectedCode(), 3);
    EXPECT_EQ(search.selectedName(), QStringLiteral("ROSSI; BAR"));
    // The caller positions by the order the search was left in.
    EXPECT_EQ(search.IndexOfSearchKind(), QStringLiteral("RAGIONESOCIALE;ID"));
    // The numbers choose the order: 2 sorts by description and 0 by code. The ID closes the first
    // two index names but stands alone in the last.
    search.SetOrdine(2);
    EXPECT_EQ(search.IndexOfSearchKind(), QStringLiteral("DESCRIZIONE;ID"));
    search.SetOrdine(0);
    EXPECT_EQ(search.IndexOfSearchKind(), QStringLiteral("ID"));

    // A second use starts again in company-name order with an empty edit.
    search.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&search));
    EXPECT_TRUE(search.MrvEdit1()->text().isEmpty());
    EXPECT_EQ(search.dm().ordine(), TDmReadForni::RagioneSociale);
    // All three customers are listed again, so the RO limit has gone together with the text.
    EXPECT_EQ(search.dm().TB().recordCount(), 3);
    // Leaving without a choice keeps what the caller set.
    search.setSelectedCode(77);
    search.reject();
    EXPECT_EQ(search.selectedCode(), 77);
}

// The customer's rows as the operator meets them: Tab goes down the address in order, the
// account's amounts show as money and the balance is read-only, the postcode keeps its
// leading zeros, the tax code is typed in capitals, and the points row follows the setting.
TEST_F(CustomerForms, TheFieldRowsShowTheAccountAndFollowThePointsSetting)
{
    // The postcode is stored as the number 123 and must show as five digits, 00123.
    cuvoro()->exec(QStringLiteral("UPDATE Tab_cli SET CAP = 123 WHERE ID = 3"));
    // The same customer is opened once without points and once with them, and everything but the
    // points row must look the same.
    for (const bool punti : {false, true}) {
        SCOPED_TRACE(punti ? "with points" : "without points");
        TFRM_CLIENTI form(cuvoro(), {1, punti, 2});
        ASSERT_TRUE(show(form));
        // Finds an edit by object name and gives null for an unknown name, so a renamed widget
        // shows up at once.
        const auto edit = [&form](const char *name) {
            return form.findChild<QLineEdit *>(QLatin1String(name));
        };
        QStringList order;
        QWidget *w = edit("EdID");
        ASSERT_NE(w, nullptr);
        // Collects the first seven Tab stops, starting from the code.
        while (order.size() < 7) {
            order << w->objectName();
            // The focus chain also holds widgets that Tab does not stop at, and these are passed
            // over. The chain is circular and contains EdID, so the inner loop comes to an end.
            do
                w = w->nextInFocusChain();
            while (!(w->focusPolicy() & Qt::TabFocus));
        }
        EXPECT_EQ(order,
            (QStringList {"EdID", "EdRAGIONESOCIALE", "EdDESCRIZIONE", "EdVIA", "EdCOMUNE",
                "EdPROVINCIA", "EdCAP"}));

        EXPECT_EQ(edit("EdFIDO")->text(), QString::fromUtf8("€ 100,00"));
        EXPECT_EQ(edit("EdLIQUIDITA")->text(), QString::fromUtf8("€ 30,00"));
        EXPECT_TRUE(edit("EdLIQUIDITA")->isReadOnly());
        EXPECT_FALSE(edit("EdFIDO")->isReadOnly());
        EXPECT_EQ(edit("EdCAP")->text(), QStringLiteral("00123"));
        QLineEdit *puntiEuro = edit("edtPuntiEuro");
        ASSERT_NE(puntiEuro, nullptr);
        // The points edit exists in both passes; the setting changes only whether it is visible.
        EXPECT_EQ(puntiEuro->isVisible(), punti);
        QLabel *puntiLabel = nullptr;
        // The label is found through its buddy, which also proves that it is tied to the edit and
        // not merely placed beside it.
        for (QLabel *l : form.findChildren<QLabel *>())
            if (l->buddy() == puntiEuro)
                puntiLabel = l;
        ASSERT_NE(puntiLabel, nullptr);
        EXPECT_EQ(puntiLabel->text(), QStringLiteral("Rapporto Punti / Euro"));
        EXPECT_EQ(puntiLabel->isVisible(), punti);

        QLineEdit *cf = edit("EdCD_CODICE_FISCALE");
        cf->setFocus();
        QTest::keyClicks(cf, QStringLiteral("rss"));
        EXPECT_EQ(cf->text(), QStringLiteral("RSS"));
        // A no is queued ahead of closing, in case the form asks about the tax code just typed.
        prompter.answers = {false};
        form.reject();
    }
}

// Opens the article list of supplier 5 from the supplier form and checks its type, title, prompter
// and content from inside the modal call.
TEST_F(CustomerForms, ASuppliersArticlesOpenAsADataFormOnItsPrompterAndLeaveByTheExit)
{
    cuvoro()->exec(QStringLiteral("DELETE FROM LISTINO"));
    cuvoro()->exec(QStringLiteral("DELETE FROM TAB_FORN"));
    cuvoro()->exec(
        QStringLiteral("INSERT INTO TAB_FORN (ID, RAGIONESOCIALE) VALUES (5, 'GROSSO')"));
    cuvoro()->exec(QStringLiteral(
        "INSERT INTO TAB_ARTI (ID, DESCRIZIONE) VALUES (990001, 'ACQUA Frizzante')"));
    cuvoro()->exec(QStringLiteral("INSERT INTO LISTINO (IDART, IDFORN) VALUES (990001, 5)"));
    TFRM_FORNITORI form(cuvoro());
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Set by the handler; without it the test would pass even if no list opened.
    bool shown = false;
    ModalDriver::onNextModal([&](QWidget *w) {
        shown = true;
        // A data form: whatever it asks goes to the supplier form's operator.
        auto *list = qobject_cast<TDataForm *>(w);
        // An unexpected window is recorded as a failure and closed, because leaving it open would
        // keep VisualizzaArticoli from returning.
        if (!list) {
            ADD_FAILURE() << "not a data form: " << w->metaObject()->className();
            static_cast<QDialog *>(w)->done(0);
            return;
        }
        EXPECT_EQ(list->objectName(), QStringLiteral("FRM_VISUARTFORN"));
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Elenco articoli del fornitore 5"));
        // The same prompter object, not just one of the same kind.
        EXPECT_EQ(list->runPrompter(), &prompter);
        auto *grid = list->findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("990001"));
        // The description is stored as ACQUA Frizzante and listed in lower case.
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("acqua frizzante"));
        auto *exit = list->findChild<QPushButton *>(QStringLiteral("BTN_ESC"));
        ASSERT_NE(exit, nullptr);
        exit->click();
        EXPECT_FALSE(list->isVisible());
    });
    form.VisualizzaArticoli();
    EXPECT_TRUE(shown);
}

} // namespace
