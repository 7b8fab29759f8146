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
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class AdminForms : public DemoVenueTest {
protected:
    int rowsOf(const char *table, int profilo)
    {
        QSqlQuery q = rrConfig()->exec(
            QStringLiteral("SELECT COUNT(*) AS QUANTI FROM %1 WHERE ID_PROFILO = :P")
                .arg(QLatin1String(table)),
            {{QStringLiteral("P"), profilo}});
        return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : -1;
    }
};

TEST_F(AdminForms, DroppingMenusIntoAProfileAndCancellingRestoresIt)
{
    rrConfig()->exec(QStringLiteral("DELETE FROM PROFILI WHERE ID = 50"));
    rrConfig()->exec(QStringLiteral("INSERT INTO PROFILI (ID, DESCRIZIONE) VALUES (50, 'Prova')"));
    // A catalogue of two menus when the venue has none.
    QSqlQuery catalogue = rrConfig()->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM MENU"));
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
    form.Drop(form.Outline1(), {0, -1}, form.Outline2(), {});
    EXPECT_EQ(p.state(), DatasetState::Edit);
    EXPECT_EQ(form.Outline2()->topLevelItemCount(), 1);
    p.post();
    const int menus = rowsOf("CONFMENU", 50);
    const int functions = rowsOf("CONFFUNZ", 50);
    EXPECT_EQ(menus, 1);

    // An edit that drags the menu out and another in, then cancelled.
    form.Drop(form.Outline2(), {0, -1}, form.Outline1(), {});
    form.Drop(form.Outline1(), {1, -1}, form.Outline2(), {});
    EXPECT_EQ(form.Outline2()->topLevelItem(0)->text(0),
        form.dm().alberoProfilo().at(0).menu.descrizione);
    p.cancel();
    EXPECT_EQ(rowsOf("CONFMENU", 50), menus);
    EXPECT_EQ(rowsOf("CONFFUNZ", 50), functions);
    EXPECT_EQ(form.Outline2()->topLevelItemCount(), 1);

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
    form.setCatalogue(catalogue());
    form.resize(1024, 768);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto *label = form.findChild<QLabel *>(QStringLiteral("LBL_DECOD13"));
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(form.dm().TbUtenti().locate(QStringLiteral("LOGIN"), {QStringLiteral("CASSA")}));
    EXPECT_EQ(label->text(), QStringLiteral("Cassa"));
    ASSERT_TRUE(form.dm().TbUtenti().locate(QStringLiteral("LOGIN"), {QStringLiteral("SALA")}));
    EXPECT_EQ(label->text(), QStringLiteral("Sala"));

    form.pages()->setCurrentIndex(1);
    ASSERT_TRUE(form.dm().TbProfili().locate(QStringLiteral("ID"), {1}));
    QStringList menus;
    for (int i = 0; i < form.Outline2()->topLevelItemCount(); ++i)
        menus << form.Outline2()->topLevelItem(i)->text(0);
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
    code->selectAll();
    QTest::keyClicks(code, id);
    EXPECT_EQ(label->text(), name.left(1).toUpper() + name.mid(1).toLower());
    form.dm().TbUtenti().cancel();
}

TEST_F(AdminForms, TheOperatorSetsTheOwnPasswordAsAHash)
{
    rrConfig()->exec(QStringLiteral("DELETE FROM UTENTI WHERE LOGIN = 'PROVA'"));
    rrConfig()->exec(QStringLiteral(
        "INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO) VALUES ('PROVA', 'Prova', 0)"));
    TCurrentUser user;
    user.Login = QStringLiteral("PROVA");
    TFRM_PASSWORD form(rrConfig(), PasswordCipherKey({}), user);
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.ED_NUOVA(), QStringLiteral("nuova1"));
    QTest::keyClicks(form.ED_VERI(), QStringLiteral("nuova1"));
    EXPECT_EQ(form.ED_NUOVA()->text(), QStringLiteral("NUOVA1"));
    form.Conferma();
    EXPECT_TRUE(form.ED_NUOVA()->text().isEmpty());
    QSqlQuery q
        = rrConfig()->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = 'PROVA'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(PasswordHash::verify(
        QStringLiteral("NUOVA1"), q.value(QStringLiteral("PASSWORD")).toString()));
}

// Typed as an operator types, with Enter after each edit: the focus goes from edit to edit
// and, after the last, presses neither "Annulla" nor the exit; the form stays with what
// was typed until "Conferma".
TEST_F(AdminForms, EnterGoesThroughThePasswordsAndCancelsNothing)
{
    rrConfig()->exec(QStringLiteral("DELETE FROM UTENTI WHERE LOGIN = 'PROVA'"));
    rrConfig()->exec(QStringLiteral(
        "INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO) VALUES ('PROVA', 'Prova', 0)"));
    TCurrentUser user;
    user.Login = QStringLiteral("PROVA");
    TFRM_PASSWORD form(rrConfig(), PasswordCipherKey({}), user);
    form.setPrompter(&prompter);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ED_ORIG()->hasFocus(); }, 5000));
    QTest::keyClick(form.ED_ORIG(), Qt::Key_Return);
    EXPECT_TRUE(form.ED_NUOVA()->hasFocus());
    QTest::keyClicks(form.ED_NUOVA(), QStringLiteral("nuova1"));
    QTest::keyClick(form.ED_NUOVA(), Qt::Key_Return);
    EXPECT_TRUE(form.ED_VERI()->hasFocus());
    QTest::keyClicks(form.ED_VERI(), QStringLiteral("nuova1"));
    QTest::keyClick(form.ED_VERI(), Qt::Key_Return);
    QTest::keyClick(form.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ED_NUOVA()->text(), QStringLiteral("NUOVA1"));
    EXPECT_EQ(form.ED_VERI()->text(), QStringLiteral("NUOVA1"));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(QLatin1Char('\n')).toStdString();
    form.Conferma();
    QSqlQuery q
        = rrConfig()->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = 'PROVA'"));
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(PasswordHash::verify(
        QStringLiteral("NUOVA1"), q.value(QStringLiteral("PASSWORD")).toString()));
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
    EXPECT_EQ(t.value(QStringLiteral("FL_COMPRNORMVAR")).toString(), QStringLiteral("S"));
    EXPECT_EQ(t.value(QStringLiteral("FL_COLOREMESS")).toString(), QStringLiteral("N"));
    EXPECT_FALSE(form.styleBox(QStringLiteral("FL_COMPRNORMART"))->isChecked());
    t.cancel();
    form.reject();
}

} // namespace
