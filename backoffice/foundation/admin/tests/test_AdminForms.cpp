/*
 * Runs the password, profile and parameter forms against the demo venue, working them through
 * their widgets or public methods and checking the result in the widgets, the datasets or by SQL.
 * The fixture supplies a row counter and a password form for a newly inserted operator;
 * expectNothingCut checks a shown form's layout. Tests that need particular rows insert them after
 * deleting leftovers, or cancel their edits at the end.
 */
#include "DataFormsFixture.h"
#include "Database.h"
#include "PasswordCipherKey.h"
#include "PasswordHash.h"
#include "TCurrentUser.h"
#include "TDmParGene.h"
#include "TFRM_PARGENE.h"
#include "TFRM_PASSWORD.h"
#include "TFRM_PROFILI.h"
#include "TLookupCatalogue.h"
#include "Table.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <memory>

namespace {

class AdminForms : public DemoVenueTest {
protected:
    // The table name is put into the text because SQL cannot bind it as a parameter; the profile's
    // ID is bound. Without a result row the answer is -1, which no real count can equal.
    int rowsOf(const char *table, int profilo)
    {
        QSqlQuery q = rrConfig()->exec(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE ID_PROFILO = :P")
                .arg(QLatin1String(table)),
            {{QStringLiteral("P"), profilo}});
        return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
    }
    // The password form of a fresh operator PROVA ("Prova"), shown.
    std::unique_ptr<TFRM_PASSWORD> passwordFormOfProva()
    {
        // A row left by an earlier test is removed first. The insert gives no PASSWORD, which is
        // why the tests can leave the original password blank.
        rrConfig()->exec(QStringLiteral("DELETE FROM UTENTI WHERE LOGIN = 'PROVA'"));
        rrConfig()->exec(QStringLiteral(
            "INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO) VALUES ('PROVA', 'Prova', 0)"));
        TCurrentUser user;
        user.Login = QStringLiteral("PROVA");
        user.NomeUtente = QStringLiteral("Prova");
        auto form = std::make_unique<TFRM_PASSWORD>(rrConfig(), PasswordCipherKey({}), user);
        form->setPrompter(&prompter);
        // Showing the form also opens its module on PROVA, so the tests can go on to Conferma.
        form->show();
        return form;
    }
};

// Every label shows its whole text and every control lies within the window.
void expectNothingCut(const QWidget &form)
{
    const QRect inside(QPoint(0, 0), form.size());
    for (const QWidget *w : form.findChildren<QWidget *>()) {
        // Hidden widgets cannot be cut off, and a child that is a window of its own does not lie
        // within the form.
        if (!w->isVisible() || w->isWindow())
            continue;
        // A widget's own position is relative to its parent, so it is mapped to the form before
        // the rectangles are compared.
        const QRect at(w->mapTo(&form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(inside.contains(at))
            << w->objectName().toStdString() << " " << w->metaObject()->className();
        // Labels with a picture are left out; for the others a width below the minimum size hint
        // means that text is cut.
        if (const auto *label = qobject_cast<const QLabel *>(w);
            label && label->pixmap().isNull()) {
            EXPECT_GE(label->width(), label->minimumSizeHint().width())
                << label->text().toStdString();
        }
    }
}

TEST_F(AdminForms, DroppingMenusIntoAProfileAndCancellingRestoresIt)
{
    rrConfig()->exec(QStringLiteral("DELETE FROM PROFILI WHERE ID = 50"));
    rrConfig()->exec(QStringLiteral("INSERT INTO PROFILI (ID, DESCRIZIONE) VALUES (50, 'Prova')"));
    // A catalogue of two menus when the venue has none.
    QSqlQuery catalogue = rrConfig()->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM MENU"));
    // Two menus are needed because the test drops the standard menus at index 0 and index 1.
    if (catalogue.next() && catalogue.value(QStringLiteral("QUANTI")).toInt() < 2) {
        rrConfig()->exec(
            QStringLiteral("INSERT INTO MENU (ID_MENU, DESCRIZIONE) VALUES (91, 'Prova uno')"));
        rrConfig()->exec(
            QStringLiteral("INSERT INTO MENU (ID_MENU, DESCRIZIONE) VALUES (92, 'Prova due')"));
        rrConfig()->exec(
            QStringLiteral("INSERT INTO FUNZIONI VALUES (91, 1, 'Prova clienti', 'FRM_CLIENTI')"));
        rrConfig()->exec(
            QStringLiteral("INSERT INTO FUNZIONI VALUES (92, 1, 'Prova profili', 'FRM_PROFILI')"));
    }
    TFRM_PROFILI form(rrConfig());
    form.setPrompter(&prompter);
    form.resize(1024, 768);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.pages()->setCurrentIndex(1);
    Table &p = form.dm().TbProfili();
    ASSERT_TRUE(p.locate(QStringLiteral("ID"), {50}));
    ASSERT_GT(form.Outline1()->topLevelItemCount(), 1);
    // {0, -1} is the first menu as a whole, and {} the default place, the same as a drop on the
    // tree's empty area.
    form.Drop(form.Outline1(), {0, -1}, form.Outline2(), {});
    EXPECT_EQ(p.state(), DatasetState::Edit);
    EXPECT_EQ(form.Outline2()->topLevelItemCount(), 1);
    // The post ends this edit and its snapshot, so the drops below start a new edit whose snapshot
    // holds exactly one menu.
    p.post();
    const int menus = rowsOf("CONFMENU", 50);
    const int functions = rowsOf("CONFFUNZ", 50);
    EXPECT_EQ(menus, 1);

    // An edit that drags the menu out and another in, then cancelled.
    form.Drop(form.Outline2(), {0, -1}, form.Outline1(), {});
    // The table is already in Edit, so this drop takes no second snapshot, although the profile's
    // tree was emptied by the drop before it.
    form.Drop(form.Outline1(), {1, -1}, form.Outline2(), {});
    EXPECT_EQ(form.Outline2()->topLevelItem(0)->text(0),
        form.dm().alberoProfilo().at(0).menu.descrizione);
    p.cancel();
    // The row counts must be those noted after the post, not those of the edit just cancelled.
    EXPECT_EQ(rowsOf("CONFMENU", 50), menus);
    EXPECT_EQ(rowsOf("CONFFUNZ", 50), functions);
    EXPECT_EQ(form.Outline2()->topLevelItemCount(), 1);

    // Removes the test profile's menus, functions and flags, so that later tests do not meet them.
    form.dm().EliminaProfilo(50);
    EXPECT_EQ(rowsOf("CONFMENU", 50) + rowsOf("CONFFUNZ", 50) + rowsOf("CONFFLAG", 50), 0);
    form.reject();
}

// The demo's cashier: the profile named "Cassa" on the users' page, and on the profiles'
// page the menus and functions the profile has beside the catalogue's.
TEST_F(AdminForms, TheCashiersProfileIsNamedAndHasItsMenus)
{
    TFRM_PROFILI form(rrConfig());
    form.setPrompter(&prompter);
    // The lookup catalogue is what turns the profile's number into the name shown beside it.
    form.setCatalogue(catalogue());
    form.resize(1024, 768);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LBL_DECOD13"));
    ASSERT_NE(label, nullptr);
    // Moving to another user must refresh the label by itself. Two users with different profiles
    // are tried, so a label that never changes would fail.
    ASSERT_TRUE(form.dm().TbUtenti().locate(QStringLiteral("LOGIN"), {QStringLiteral("CASSA")}));
    EXPECT_EQ(label->text(), QStringLiteral("Cassa"));
    ASSERT_TRUE(form.dm().TbUtenti().locate(QStringLiteral("LOGIN"), {QStringLiteral("SALA")}));
    EXPECT_EQ(label->text(), QStringLiteral("Sala"));

    form.pages()->setCurrentIndex(1);
    // Moving to profile 1 makes the form reload its trees through dataChanged; the test does not
    // call for a reload.
    ASSERT_TRUE(form.dm().TbProfili().locate(QStringLiteral("ID"), {1}));
    QStringList menus;
    for (int i = 0; i < form.Outline2()->topLevelItemCount(); ++i)
        menus << form.Outline2()->topLevelItem(i)->text(0);
    // The whole list is compared, so the order of the menus counts too. The & marks are part of
    // the item texts.
    EXPECT_EQ(menus,
        (QStringList {
            "&Vendita", "&Anagrafiche", "&Stampe", QString::fromUtf8("Ut&ilità"), "A&ltre"}));
    ASSERT_GE(form.Outline2()->topLevelItemCount(), 1);
    EXPECT_EQ(form.Outline2()->topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(form.Outline1()->topLevelItemCount(), 7) << "every menu of the catalogue";
    form.reject();
}

TEST_F(AdminForms, TheUsersProfileIsNamedWithItsFirstLetterInCapitals)
{
    Table *profiles = catalogue()->table(2);
    ASSERT_NE(profiles, nullptr);
    ASSERT_FALSE(profiles->isEmpty());
    profiles->last();
    const QString id = profiles->value(QStringLiteral("ID")).toString();
    const QString name = profiles->value(QStringLiteral("DESCRIZIONE")).toString();
    // With a single letter the test could not show that the rest of the name is lowered.
    ASSERT_GT(name.size(), 1);
    TFRM_PROFILI form(rrConfig());
    form.setPrompter(&prompter);
    form.setCatalogue(catalogue());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *code = form.findChild<QLineEdit *>(QStringLiteral("FIELD_DECOD13"));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LBL_DECOD13"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(label, nullptr);
    code->setFocus();
    // Selected so that the typed number replaces the user's present profile instead of being added
    // to it.
    code->selectAll();
    QTest::keyClicks(code, id);
    EXPECT_EQ(label->text(), name.left(1).toUpper() + name.mid(1).toLower());
    // Drops the edit that typing began, so the user keeps the profile stored before.
    form.dm().TbUtenti().cancel();
}

TEST_F(AdminForms, TheOperatorSetsTheOwnPasswordAsAHash)
{
    const auto shown = passwordFormOfProva();
    TFRM_PASSWORD &form = *shown;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The original password is left blank, since PROVA was inserted without one.
    QTest::keyClicks(form.ED_NUOVA(), QStringLiteral("nuova1"));
    QTest::keyClicks(form.ED_VERI(), QStringLiteral("nuova1"));
    EXPECT_EQ(form.ED_NUOVA()->text(), QStringLiteral("NUOVA1"));
    // Called directly, the same method that the "Conferma" button and Ctrl+Return run.
    form.Conferma();
    EXPECT_TRUE(form.ED_NUOVA()->text().isEmpty());
    QSqlQuery q
        = rrConfig()->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = 'PROVA'"));
    ASSERT_TRUE(q.next());
    // The column holds a hash, so it is verified and not compared as text, and against the
    // upper-case form of what was typed.
    EXPECT_TRUE(PasswordHash::verify(
        QStringLiteral("NUOVA1"), q.value(QStringLiteral("PASSWORD")).toString()));
}

// Typed as an operator types, with Enter after each edit: the focus goes from edit to edit
// and, after the last, presses neither "Annulla" nor the exit; the form stays with what
// was typed until "Conferma".
TEST_F(AdminForms, EnterGoesThroughThePasswordsAndCancelsNothing)
{
    const auto shown = passwordFormOfProva();
    TFRM_PASSWORD &form = *shown;
    form.activateWindow();
    // Keyboard focus is given only within an active window, and it may arrive a little later,
    // hence the second wait of up to five seconds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ED_ORIG()->hasFocus(); }, 5000));
    QTest::keyClick(form.ED_ORIG(), Qt::Key_Return);
    EXPECT_TRUE(form.ED_NUOVA()->hasFocus());
    QTest::keyClicks(form.ED_NUOVA(), QStringLiteral("nuova1"));
    QTest::keyClick(form.ED_NUOVA(), Qt::Key_Return);
    EXPECT_TRUE(form.ED_VERI()->hasFocus());
    QTest::keyClicks(form.ED_VERI(), QStringLiteral("nuova1"));
    QTest::keyClick(form.ED_VERI(), Qt::Key_Return);
    // One more Enter, on whatever control took the focus after the last edit. Had that been
    // "Annulla" the edits would now be empty, and the exit button would have closed the form.
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ED_NUOVA()->text(), QStringLiteral("NUOVA1"));
    EXPECT_EQ(form.ED_VERI()->text(), QStringLiteral("NUOVA1"));
    // An empty list shows that no Enter led to an error message along the way.
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    form.Conferma();
    QSqlQuery q
        = rrConfig()->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = 'PROVA'"));
    ASSERT_TRUE(q.next());
    // The password can still be stored after all those Enters, which shows that the typed texts
    // were left whole.
    EXPECT_TRUE(PasswordHash::verify(
        QStringLiteral("NUOVA1"), q.value(QStringLiteral("PASSWORD")).toString()));
}

// On a till's screen, 800x600: the password form names whose password it is, beside its
// captions, and the profiles' flags stand in their two columns, nothing cut.
TEST_F(AdminForms, TheLoginAndTheFlagsStandWholeAtEightHundredBySixHundred)
{
    const auto password = passwordFormOfProva();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(password.get()));
    QStringList shown;
    for (const QLabel *l : password->findChildren<QLabel *>())
        if (l->isVisible())
            shown << l->text();
    // Whole label texts are looked for, so "Prova" is not satisfied by "PROVA" or by part of a
    // longer text.
    for (const char *text : {"Login", "PROVA", "Nome utente", "Prova"})
        EXPECT_TRUE(shown.contains(QLatin1String(text))) << text;
    expectNothingCut(*password);
    password->reject();

    TFRM_PROFILI profiles(rrConfig());
    profiles.setPrompter(&prompter);
    profiles.resize(800, 600);
    profiles.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&profiles));
    QList<QCheckBox *> flags;
    for (int i = 1; i <= 14; ++i) {
        // findChild also finds hidden boxes, so the fourteen can be collected before a function is
        // chosen.
        auto *box = profiles.findChild<QCheckBox *>(QStringLiteral("DBCBX_%1").arg(i));
        ASSERT_NE(box, nullptr) << i;
        flags << box;
    }
    // A function of the cashier's profile chosen in its tree: its flags are shown.
    profiles.pages()->setCurrentIndex(1);
    ASSERT_TRUE(profiles.dm().TbProfili().locate(QStringLiteral("ID"), {1}));
    QTreeWidget *tree = profiles.Outline2();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->topLevelItemCount() > 0; }, 5000));
    QTreeWidgetItem *menu = tree->topLevelItem(0);
    ASSERT_GT(menu->childCount(), 0);
    // Setting the current item runs mostraFlag, which fills the boxes and shows their panel, as a
    // click in the tree would.
    tree->setCurrentItem(menu->child(0));
    ASSERT_TRUE(flags.at(0)->isVisible());
    ASSERT_TRUE(flags.at(1)->isVisible());
    EXPECT_EQ(flags.at(0)->text(), QStringLiteral("Variazioni"));
    EXPECT_EQ(flags.at(1)->text(), QStringLiteral("Inserim. / Canc."));
    // The set keeps one entry for each distinct left edge, so two entries mean that the visible
    // boxes are lined up in two columns, however many captions the function has.
    QSet<int> columns;
    for (const QCheckBox *box : flags)
        if (box->isVisible())
            columns.insert(box->mapTo(&profiles, QPoint(0, 0)).x());
    EXPECT_EQ(columns.size(), 2);
    expectNothingCut(profiles);
    profiles.reject();
}

TEST_F(AdminForms, ClickingAStyleBoxClearsTheOthersOfItsGroup)
{
    rrConfig(); // the venue is open
    TFRM_PARGENE form(cuvoro());
    form.setPrompter(&prompter);
    form.resize(1024, 768);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    Table &t = form.dm().TB_0();
    ASSERT_TRUE(t.locate(QStringLiteral("ID"), {1}));
    t.edit();
    // Sets a known start, whatever the row holds: FL_COMPRNORMART and FL_COLOREMESS are on, and
    // the two boxes about to be clicked are off.
    t.setValue(QStringLiteral("FL_COMPRNORMART"), QStringLiteral("S"));
    t.setValue(QStringLiteral("FL_COMPRNORMVAR"), QStringLiteral("S"));
    t.setValue(QStringLiteral("FL_COLOREMESS"), QStringLiteral("S"));
    t.setValue(QStringLiteral("FL_ESPNORMART"), QStringLiteral("N"));
    t.setValue(QStringLiteral("FL_NEROMESS"), QStringLiteral("N"));
    QCheckBox *box = form.styleBox(QStringLiteral("FL_ESPNORMART"));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    box->click();
    form.styleBox(QStringLiteral("FL_NEROMESS"))->click();
    EXPECT_EQ(t.value(QStringLiteral("FL_ESPNORMART")).toString(), QStringLiteral("S"));
    EXPECT_EQ(t.value(QStringLiteral("FL_COMPRNORMART")).toString(), QStringLiteral("N"));
    // FL_COMPRNORMVAR stays "S" although FL_COMPRNORMART went to "N": a click clears only the
    // boxes of its own group.
    EXPECT_EQ(t.value(QStringLiteral("FL_COMPRNORMVAR")).toString(), QStringLiteral("S"));
    EXPECT_EQ(t.value(QStringLiteral("FL_COLOREMESS")).toString(), QStringLiteral("N"));
    // The box on the form has to follow the field, not just the dataset's value.
    EXPECT_FALSE(form.styleBox(QStringLiteral("FL_COMPRNORMART"))->isChecked());
    // The edit is dropped, so the stored parameters stay as they were for the other tests.
    t.cancel();
    form.reject();
}

} // namespace
