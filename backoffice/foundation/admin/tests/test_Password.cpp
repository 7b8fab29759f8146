/*
 * Exercises the password change together with the login, on rows of UTENTI that hold no password,
 * a hash or the older cipher text. TDmPassword is opened on a login with Apri, after which
 * CambiaPassword checks the old password and stores the new one. The tests then read the column
 * directly or log in through TDmLogin to see the effect. Both modules get the same cipher key and
 * the same prompter, which records their messages and beeps.
 */
#include "Crypt.h"
#include "DbError.h"
#include "DeskTestSupport.h"
#include "PasswordHash.h"
#include "TCurrentUser.h"
#include "TDmLogin.h"
#include "TDmPassword.h"
#include "TDmProfili.h"
#include "Table.h"

#include <QSqlQuery>

namespace {
// An installation's own cipher key: the modules must use the key they are given.
const QString kCipherKey = QStringLiteral("ChiaveXY");

// Adds a count of beeps to the recorded messages, so a test can tell how many times the operator
// was warned.
class BeepPrompter : public ScriptedPrompter {
public:
    int beeps = 0;
    void beep() override { ++beeps; }
};

class Password : public DeskOneDbTest {
protected:
    Password()
        : DeskOneDbTest(QStringLiteral("CUVORCONFIGEURO"))
    {
    }
    QString stored(const QString &login)
    {
        QSqlQuery q = db->exec(QStringLiteral("SELECT PASSWORD FROM UTENTI WHERE LOGIN = :L"),
            {{QStringLiteral("L"), login}});
        return q.next() ? q.value(QStringLiteral("PASSWORD")).toString() : QStringLiteral("<none>");
    }
    // Takes the texts by value because CambiaPassword empties the strings it is given; the copies
    // let callers pass literals and reuse their own texts.
    void change(TDmPassword &dm, QString originale, QString nuova, QString verifica)
    {
        dm.CambiaPassword(originale, nuova, verifica);
    }

    BeepPrompter prompter;
};

TEST_P(Password, ANewUserWithAProfileLogsInOnBothPrograms)
{
    TDmProfili profili(db.get());
    Table &u = profili.TbUtenti();
    u.append();
    u.setValue(QStringLiteral("LOGIN"), QStringLiteral("mario"));
    u.setValue(QStringLiteral("NOMEUTENTE"), QStringLiteral("Mario Rossi"));
    u.setValue(QStringLiteral("PROFILO"), 3);
    u.post();
    // A new operator has no password until he sets his own.
    TDmLogin login(db.get(), kCipherKey, prompter);
    ASSERT_EQ(login.check(QStringLiteral("mario"), QString()), TDmLogin::Result::LoggedIn);
    // The login was typed in lower case but comes back in upper case, and that form is the one
    // used to open and read the row below.
    EXPECT_EQ(login.user().Login, QStringLiteral("MARIO"));
    EXPECT_EQ(login.user().Profilo, 3);

    TDmPassword dm(db.get(), kCipherKey, prompter);
    ASSERT_TRUE(dm.Apri(login.user().Login));
    // The original stays empty because the new operator has no password yet. Named variables are
    // used here instead of change(), whose copies would hide whether the texts were emptied.
    QString originale, nuova = QStringLiteral("SEGRETO"), verifica = QStringLiteral("SEGRETO");
    dm.CambiaPassword(originale, nuova, verifica);
    // The typed texts do not outlive the change.
    EXPECT_TRUE(nuova.isEmpty() && verifica.isEmpty());
    const QString hash = stored(QStringLiteral("MARIO"));
    EXPECT_TRUE(PasswordHash::isHashText(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("SEGRETO")));

    EXPECT_EQ(login.check(QStringLiteral("mario"), QStringLiteral("SEGRETO")),
        TDmLogin::Result::LoggedIn);
    // The empty password that worked before the change must stop working once a real one is
    // stored.
    EXPECT_EQ(login.check(QStringLiteral("mario"), QString()), TDmLogin::Result::Failed);
    // The touch program's check of the same row is PasswordHash::verify on the stored
    // text (its unit is not linked from the back office).
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("SEGRETO"), hash));
    EXPECT_FALSE(PasswordHash::verify(QStringLiteral("ALTRA"), hash));
}

TEST_P(Password, TheOldPasswordIsCheckedAgainstTheStoredForm)
{
    // Two rows are prepared, one for each stored form: ANNA holds a hash, LUCA the older cipher
    // text made with the key that the module is given.
    db->exec(QStringLiteral("INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO, PASSWORD) VALUES "
                            "('ANNA', 'Anna', 1, :W)"),
        {{QStringLiteral("W"), PasswordHash::make(QStringLiteral("PRIMA"))}});
    db->exec(QStringLiteral("INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO, PASSWORD) VALUES "
                            "('LUCA', 'Luca', 1, :W)"),
        {{QStringLiteral("W"), Crypt(QStringLiteral("E"), QStringLiteral("VECCHIA"), kCipherKey)}});
    TDmPassword dm(db.get(), kCipherKey, prompter);
    ASSERT_TRUE(dm.Apri(QStringLiteral("ANNA")));
    const QString before = stored(QStringLiteral("ANNA"));
    struct Case {
        const char *originale, *nuova, *verifica, *error;
    };
    // Each case breaks one condition only: first a wrong original with a matching pair, then the
    // right original with NUOVA against NUOVE. Apri is not repeated between them, so a refused
    // change must leave the module ready for the next attempt.
    for (const Case &c :
        {Case {"SBAGLIATA", "NUOVA", "NUOVA", "La password originale non corrisponde"},
            Case {"PRIMA", "NUOVA", "NUOVE", "La nuova password e la verifica non coincidono"}}) {
        SCOPED_TRACE(c.error);
        try {
            change(
                dm, QLatin1String(c.originale), QLatin1String(c.nuova), QLatin1String(c.verifica));
            // FAIL leaves the test at once, so the later steps never run on a row changed by
            // mistake.
            FAIL() << "the change was accepted";
        } catch (const EPass &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QLatin1String(c.error));
        }
        // Comparing the stored text itself shows that a refused change wrote nothing, not even a
        // new hash of the same password.
        EXPECT_EQ(stored(QStringLiteral("ANNA")), before);
    }
    // An empty new password is stored empty, and the login takes an empty password.
    change(dm, QStringLiteral("PRIMA"), QString(), QString());
    EXPECT_EQ(stored(QStringLiteral("ANNA")), QString());
    TDmLogin login(db.get(), kCipherKey, prompter);
    EXPECT_EQ(login.check(QStringLiteral("ANNA"), QString()), TDmLogin::Result::LoggedIn);

    // A row still holding the older cipher: the old password is checked through it and
    // the new one stored as a hash.
    ASSERT_TRUE(dm.Apri(QStringLiteral("LUCA")));
    change(dm, QStringLiteral("VECCHIA"), QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
    EXPECT_TRUE(PasswordHash::verify(QStringLiteral("NUOVA"), stored(QStringLiteral("LUCA"))));
}

TEST_P(Password, AMissingLoginOrAnEmptyTableIsReported)
{
    TDmPassword dm(db.get(), kCipherKey, prompter);
    EXPECT_FALSE(dm.Apri(QStringLiteral("NON DEFINITO")));
    EXPECT_EQ(prompter.messages, QStringList {TDmPassword::NessunaLogin});
    // One row for another login turns the same lookup from the empty table case into the missing
    // login case, which has its own message.
    db->exec(QStringLiteral(
        "INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO) VALUES ('ANNA', 'Anna', 1)"));
    EXPECT_FALSE(dm.Apri(QStringLiteral("NON DEFINITO")));
    EXPECT_EQ(prompter.messages.last(), TDmPassword::ErroreLettura);
    // The count runs over the whole test: one beep for each of the two refused openings.
    EXPECT_EQ(prompter.beeps, 2);
}

// A change the database refuses reaches the caller; the row keeps its password and
// is free again for the other stations.
TEST_P(Password, AFailedChangeLeavesTheRowAsItWasAndFree)
{
    db->exec(QStringLiteral("INSERT INTO UTENTI (LOGIN, NOMEUTENTE, PROFILO, PASSWORD) VALUES "
                            "('ANNA', 'Anna', 1, :W)"),
        {{QStringLiteral("W"), PasswordHash::make(QStringLiteral("PRIMA"))}});
    TDmPassword dm(db.get(), kCipherKey, prompter);
    ASSERT_TRUE(dm.Apri(QStringLiteral("ANNA")));
    const QString before = stored(QStringLiteral("ANNA"));
    // Set only after the row is inserted and opened, so the statement that fails is the UPDATE
    // made by the change itself.
    TestSupport::failWrites(*db, QStringLiteral("UTENTI"), QStringLiteral("UPDATE"));

    try {
        change(dm, QStringLiteral("PRIMA"), QStringLiteral("NUOVA"), QStringLiteral("NUOVA"));
        ADD_FAILURE() << "the refused write was not reported";
    } catch (const DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("guasto"))) << e.what();
    }
    // The module must leave edit mode by itself after the failure, since the caller only sees the
    // exception.
    EXPECT_FALSE(dm.TbUtenti().isEditing());
    EXPECT_EQ(stored(QStringLiteral("ANNA")), before);

    // A second connection plays the part of another station: its edit() would throw if the failed
    // change still held the row. The cancel afterwards lets the row go again.
    auto other = openDb(QStringLiteral("CUVORCONFIGEURO"));
    Table utenti(other.get(), QStringLiteral("UTENTI"));
    utenti.open();
    ASSERT_TRUE(utenti.locate(QStringLiteral("LOGIN"), {QStringLiteral("ANNA")}));
    EXPECT_NO_THROW(utenti.edit()) << "the row is still held by the failed change";
    utenti.cancel();
}

DESK_DB_INSTANTIATE(Password);

} // namespace
