/*
 * Checks the desk login and the menu rights against real database tables, once for each database
 * the parameterised fixture is instantiated with. Tests put rows in UTENTI and call
 * TDmLogin::check, which compares the password with a hash, an old cipher or an empty value and
 * counts the failures. One TDmLogin is kept for a whole test because the count and the current
 * user live in it. The last test fills CONFMENU and CONFFUNZ and reads them through TMenuRights,
 * whose answers also depend on the handheld setting and on which forms are built.
 */
#include "Crypt.h"
#include "DeskTestSupport.h"
#include "PasswordHash.h"
#include "TCurrentUser.h"
#include "TDmLogin.h"
#include "TMenuRights.h"

#include <QSqlQuery>

namespace {
const QString kConfig = QStringLiteral("CUVORCONFIGEURO");
// An installation's own cipher key: the login must use the key it is given.
const QString kCipherKey = QStringLiteral("ChiaveXY");

class DeskLoginTest : public DeskOneDbTest {
protected:
    DeskLoginTest()
        : DeskOneDbTest(kConfig)
    {
    }
    // Writes the password column exactly as given, so the caller chooses the stored form: a hash,
    // an old cipher text, a malformed text or nothing. The user never gets the MODISTRU right
    // here.
    void addUser(const QString &login, const QString &password, int profile)
    {
        db->exec(
            QStringLiteral("INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO, PASSWORD, MODISTRU) "
                           "VALUES (:L, :N, :P, :W, :M)"),
            {{QStringLiteral("L"), login}, {QStringLiteral("N"), login + QStringLiteral(" nome")},
                {QStringLiteral("P"), profile}, {QStringLiteral("W"), password},
                {QStringLiteral("M"), false}});
    }
    // The marker for a missing row keeps it apart from a user whose stored password is empty.
    QString storedPassword(const QString &login)
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = :L"),
            {{QStringLiteral("L"), login}});
        return q.next() ? q.value(QStringLiteral("PASSWORD")).toString() : QStringLiteral("<none>");
    }
    void exec(const QString &sql) { db->exec(sql); }

    ScriptedPrompter m_prompter;
};

TEST_P(DeskLoginTest, ThreeWrongTriesEndTheProgram)
{
    addUser(QStringLiteral("CASSA"), PasswordHash::make(QStringLiteral("SEGRETO"), 1000), 1);
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    // A wrong password and an unknown login both use up a try and give the same result. Of three
    // tries, the first failure leaves 2 and the second leaves 1, for which the message switches to
    // the singular.
    EXPECT_EQ(login.check(QStringLiteral("CASSA"), QStringLiteral("SBAGLIATO")),
        TDmLogin::Result::Failed);
    EXPECT_EQ(login.check(QStringLiteral("NESSUNO"), QStringLiteral("SEGRETO")),
        TDmLogin::Result::Failed);
    ASSERT_EQ(m_prompter.informations.size(), 2);
    EXPECT_TRUE(
        m_prompter.informations[0].endsWith(QStringLiteral("Rimangono ancora 2 tentativi\n")));
    EXPECT_TRUE(m_prompter.informations[1].endsWith(QStringLiteral("Rimane ancora 1 tentativo\n")));
    // The third failure returns Ended instead of Failed and shows an error. Its text does not say
    // whether the login or the password was wrong.
    EXPECT_EQ(login.check(QStringLiteral("CASSA"), QString()), TDmLogin::Result::Ended);
    ASSERT_EQ(m_prompter.errors.size(), 1);
    EXPECT_EQ(m_prompter.errors[0],
        QStringLiteral("La 'Login' oppure la 'Password' non sono state digitate correttamente.\n\n"
                       "Impossibile proseguire\n"));
    EXPECT_TRUE(login.user().Login.isEmpty());
}

TEST_P(DeskLoginTest, RightPasswordLogsInWithLowerCaseLogin)
{
    addUser(QStringLiteral("CASSA"), PasswordHash::make(QStringLiteral("SEGRETO"), 1000), 3);
    addUser(QStringLiteral("VUOTO"), QString(), 2);
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    // The typed login is matched without regard to case, and the current user takes the stored
    // spelling, CASSA.
    EXPECT_EQ(login.check(QStringLiteral("cassa"), QStringLiteral("SEGRETO")),
        TDmLogin::Result::LoggedIn);
    EXPECT_EQ(login.user().Login, QStringLiteral("CASSA"));
    EXPECT_EQ(login.user().Profilo, 3);
    // An empty stored password accepts only an empty password.
    EXPECT_EQ(login.check(QStringLiteral("VUOTO"), QStringLiteral("X")), TDmLogin::Result::Failed);
    // The same object accepts another login after a success, and the new user replaces the
    // previous one.
    EXPECT_EQ(login.check(QStringLiteral("VUOTO"), QString()), TDmLogin::Result::LoggedIn);
    EXPECT_EQ(login.user().Login, QStringLiteral("VUOTO"));
}

TEST_P(DeskLoginTest, OldCipherIsCheckedOnceAndRewrittenAsHash)
{
    // Builds the old stored form with the same key that is handed to TDmLogin; with another key
    // the comparison could not succeed.
    const QString cipher = Crypt(QStringLiteral("E"), QStringLiteral("PIPPO"), kCipherKey);
    addUser(QStringLiteral("VECCHIO"), cipher, 1);
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    EXPECT_EQ(
        login.check(QStringLiteral("VECCHIO"), QStringLiteral("PLUTO")), TDmLogin::Result::Failed);
    // A failed try must leave the old text alone, since only a matching password can be turned
    // into a hash.
    EXPECT_EQ(storedPassword(QStringLiteral("VECCHIO")), cipher);
    EXPECT_EQ(login.check(QStringLiteral("VECCHIO"), QStringLiteral("PIPPO")),
        TDmLogin::Result::LoggedIn);
    // The successful login replaced the cipher text with a hash of the password just typed. The
    // login that follows has to work from that hash, as the cipher is gone.
    const QString stored = storedPassword(QStringLiteral("VECCHIO"));
    EXPECT_TRUE(PasswordHash::isHashText(stored));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("PIPPO"), stored));
    EXPECT_EQ(login.check(QStringLiteral("VECCHIO"), QStringLiteral("PIPPO")),
        TDmLogin::Result::LoggedIn);
}

TEST_P(DeskLoginTest, MalformedCipherThrowsAndIsNotCounted)
{
    // ZZ is not a valid cipher text. It is a fault in the stored data and not a wrong password, so
    // it raises and must not use up one of the user's three tries.
    addUser(QStringLiteral("ROTTO"), QStringLiteral("ZZ"), 1);
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    EXPECT_ANY_THROW(login.check(QStringLiteral("ROTTO"), QStringLiteral("X")));
    EXPECT_EQ(login.failures(), 0);
}

TEST_P(DeskLoginTest, EmptyUsersTableAsksForTheFirstUser)
{
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    // Refused: nobody is logged in and nothing is written.
    EXPECT_EQ(login.check(QString(), QString()), TDmLogin::Result::NoUser);
    EXPECT_TRUE(login.user().Login.isEmpty());
    EXPECT_EQ(storedPassword(QStringLiteral("ADMIN")), QStringLiteral("<none>"));

    // The same TDmLogin is used again, so a refused request does not prevent a later one.
    m_prompter.giveFirstUser = true;
    m_prompter.firstUser
        = {QStringLiteral("admin"), QStringLiteral("Titolare"), QStringLiteral("Primo1")};
    EXPECT_EQ(login.check(QString(), QString()), TDmLogin::Result::LoggedIn);
    // Counts both calls, the refused one and the accepted one.
    EXPECT_EQ(m_prompter.firstUserAsked, 2);
    // The login was given as admin and is stored in capitals, while the password keeps its case.
    // Profile 0 opens the full menu, as the rights test below shows.
    EXPECT_EQ(login.user().Login, QStringLiteral("ADMIN"));
    EXPECT_EQ(login.user().Profilo, 0);
    EXPECT_TRUE(login.user().ModiStru);
    EXPECT_TRUE(
        PasswordHash::verify(QStringLiteral("Primo1"), storedPassword(QStringLiteral("ADMIN"))));

    // From now on the table is not empty: the first user logs in like anyone else.
    EXPECT_EQ(login.check(QStringLiteral("ADMIN"), QStringLiteral("sbagliata")),
        TDmLogin::Result::Failed);
    EXPECT_EQ(m_prompter.firstUserAsked, 2);
}

TEST_P(DeskLoginTest, FirstUserNeedsAPassword)
{
    m_prompter.giveFirstUser = true;
    // An empty password raises before anything is written, so the table stays empty.
    m_prompter.firstUser = {QStringLiteral("ADMIN"), QString(), QString()};
    TDmLogin login(db.get(), kCipherKey, m_prompter);
    EXPECT_ANY_THROW(login.check(QString(), QString()));
    EXPECT_EQ(storedPassword(QStringLiteral("ADMIN")), QStringLiteral("<none>"));
}

TEST_P(DeskLoginTest, ProfileRightsFilterTheMenu)
{
    // Profile 5: menu 2 (Anagrafiche) at button 1 with Clienti and Articoli, menu 6 at
    // button 2 with the password form; a row of another profile and an out-of-range
    // position never count.
    exec(QStringLiteral("INSERT INTO CONFMENU (ID_PROFILO, ID_MENU, POS_MENU) VALUES (5, 2, 1)"));
    exec(QStringLiteral("INSERT INTO CONFMENU (ID_PROFILO, ID_MENU, POS_MENU) VALUES (5, 6, 2)"));
    exec(QStringLiteral("INSERT INTO CONFMENU (ID_PROFILO, ID_MENU, POS_MENU) VALUES (6, 4, 1)"));
    // No column names are given, so the values follow the table's column order: profile, menu,
    // function within the menu, button, slot. Here function 2 of menu 2 goes to button 1, slot 1.
    exec(QStringLiteral("INSERT INTO CONFFUNZ VALUES (5, 2, 2, 1, 1)")); // Clienti, slot 1
    exec(QStringLiteral("INSERT INTO CONFFUNZ VALUES (5, 2, 1, 1, 2)")); // Articoli, slot 2
    exec(QStringLiteral("INSERT INTO CONFFUNZ VALUES (5, 6, 6, 2, 1)")); // Impostazione password
    exec(QStringLiteral("INSERT INTO CONFFUNZ VALUES (5, 6, 8, 2, 12)")); // position 12: ignored
    // Menu 6 covers items 51 to 60, so its function 9 is item 59. That item is listed only when
    // the handheld setting is passed to load as true.
    exec(QStringLiteral(
        "INSERT INTO CONFFUNZ VALUES (5, 6, 9, 2, 3)")); // item 59, no handheld setting
    exec(QStringLiteral("INSERT INTO CONFFUNZ VALUES (6, 4, 1, 1, 1)"));

    TMenuRights rights;
    rights.load(db.get(), 5, false);
    EXPECT_EQ(rights.menuAt(1), 2);
    EXPECT_EQ(rights.menuAt(2), 6);
    // A button without a row for the profile gives 0.
    EXPECT_EQ(rights.menuAt(3), 0);
    // Stands for the test of whether a form is built; this one accepts any name.
    const auto all = [](const QString &) { return true; };
    QStringList forms;
    for (const auto *i : rights.itemsOf(1, all))
        forms << i->formName;
    // The slot gives the order, not the function number: Articoli is function 1 but sits in slot
    // 2, after Clienti.
    EXPECT_EQ(forms, (QStringList {QStringLiteral("FRM_CLIENTI"), QStringLiteral("FRM_ARTICOLI")}));
    forms.clear();
    for (const auto *i : rights.itemsOf(2, all))
        forms << i->formName;
    // Of the three rows on button 2 just one is left, because position 12 is out of range and item
    // 59 lacks its setting.
    EXPECT_EQ(forms, QStringList {QStringLiteral("FRM_PASSWORD")});
    EXPECT_FALSE(rights.allows(QStringLiteral("WnRpUscite"), all));
    EXPECT_FALSE(rights.allows(QStringLiteral("FmViewLog"), all));
    EXPECT_FALSE(rights.allows(QStringLiteral("WnConfPalm"), all));
    EXPECT_TRUE(rights.allows(QStringLiteral("FRM_CLIENTI"), all));

    // Forms not built are not listed.
    const auto onlyArticoli = [](const QString &f) { return f == QLatin1String("FRM_ARTICOLI"); };
    ASSERT_EQ(rights.itemsOf(1, onlyArticoli).size(), 1);
    // The right alone is not enough: profile 5 has Clienti, but a form that is not built is
    // refused as well.
    EXPECT_FALSE(rights.allows(QStringLiteral("FRM_CLIENTI"), onlyArticoli));

    // The same rows with the handheld setting list item 59.
    rights.load(db.get(), 5, true);
    EXPECT_TRUE(rights.allows(QStringLiteral("WnConfPalm"), all));

    // Profile 0: seven menus and every catalogue item.
    rights.load(db.get(), 0, false);
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(rights.menuAt(i), i);
    EXPECT_EQ(rights.itemsOf(6, all).size(), 9); // 51..58 and 60; 59 needs the setting
    EXPECT_TRUE(rights.allows(QStringLiteral("WnRpUscite"), all));
    // The counter sale and the rooms-and-tables view are menu items.
    EXPECT_TRUE(rights.allows(QStringLiteral("FRM_VENDITA"), all));
    EXPECT_TRUE(rights.allows(QStringLiteral("WnVistaTavoli"), all));
}

// TEST_P only defines the test bodies; they run through this instantiation, which supplies the
// databases.
DESK_DB_INSTANTIATE(DeskLoginTest);
} // namespace
