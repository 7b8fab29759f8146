/*
 * Checks the operator login at two levels, by calling CheckUtentePassword directly and by driving
 * the modal TfmUtente form through ShowLogin, and then the rows that touch messages leave in
 * M_LOG. The fixture opens one database for the operators and one for the log, and the tests
 * change their rows freely to set up a case. Form tests first register a whenShown handler and
 * then make the blocking call; the handler acts on the form while that call waits, and has to
 * close it for the call to return.
 */
#include "Crypt.h"
#include "Database.h"
#include "ModalDriver.h"
#include "ModalResult.h"
#include "PasswordHash.h"
#include "Query.h"
#include "SaleTestVenue.h"
#include "TColor95Button.h"
#include "TKeyboard.h"
#include "TWnMessageDlg.h"
#include "TempAliases.h"
#include "TfmUtente.h"
#include "TouchLoginCheck.h"
#include "TouchMessageLog.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using ModalDriver::click;
using ModalDriver::whenShown;

namespace {
// An installation's own cipher key: the check must use the key it is given.
const QString kCipherKey = QStringLiteral("ChiaveXY");

// Members are built in the order declared and destroyed in reverse, so venue exists before the two
// databases and outlives them.
class TouchLogin : public ::testing::Test {
protected:
    void SetUp() override
    {
        config.open(QStringLiteral("CUVORCONFIGEURO"));
        cuvoro.open(QStringLiteral("CUVOMATEURO"));
    }
    // Reads the column as it stands in UTENTI, so a test can tell a hash from cipher text. An
    // unknown login gives a null string.
    QString storedPassword(const QString &login)
    {
        QSqlQuery q = config.exec("SELECT PASSWORD FROM UTENTI WHERE LOGIN = :L", {{"L", login}});
        return q.next() ? q.value(QStringLiteral("PASSWORD")).toString() : QString();
    }
    // Writes the text unchanged, neither hashed nor encrypted, so a test can plant an empty
    // password or older cipher text.
    void setStored(const QString &login, const QString &password)
    {
        config.exec(
            "UPDATE UTENTI SET PASSWORD = :P WHERE LOGIN = :L", {{"P", password}, {"L", login}});
    }
    // The login window shown with `name` in it and accepted: the name it gives back.
    QString accetta(QString name = {})
    {
        // ShowLogin writes through its reference into the local copy, which is then returned. A
        // whenShown handler must be registered before this call, or nothing presses OK.
        EXPECT_EQ(ShowLogin(name, &config, kCipherKey, nullptr), mrOk);
        return name;
    }
    // Rows come in ID order and hold the columns by position: 0 ID, 1 FL_ERRORE, 2 DD_MESSAGGIO, 3
    // CD_MODALRESULT, 4 CT_CASSA. The tests index them by these numbers.
    QList<QVariantList> logRows()
    {
        QList<QVariantList> rows;
        QSqlQuery q = cuvoro.exec(
            "SELECT ID, FL_ERRORE, DD_MESSAGGIO, CD_MODALRESULT, CT_CASSA FROM M_LOG ORDER BY ID");
        while (q.next())
            rows << QVariantList {q.value(QStringLiteral("ID")),
                q.value(QStringLiteral("FL_ERRORE")), q.value(QStringLiteral("DD_MESSAGGIO")),
                q.value(QStringLiteral("CD_MODALRESULT")), q.value(QStringLiteral("CT_CASSA"))};
        return rows;
    }

    SaleTestVenue venue;
    Database config {TestSupport::session()};
    Database cuvoro {TestSupport::session()};
};
} // namespace

TEST_F(TouchLogin, CheckComparesTheLoginWithoutCaseAndThePasswordExactly)
{
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "GESTORE", "TRATTORIA"));
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "gestore", "TRATTORIA"));
    // Case is ignored for the operator only: the same login that passed with TRATTORIA fails with
    // trattoria.
    EXPECT_FALSE(CheckUtentePassword(&config, kCipherKey, "gestore", "trattoria"));
    EXPECT_FALSE(CheckUtentePassword(&config, kCipherKey, "GESTORE", ""));
    EXPECT_FALSE(CheckUtentePassword(&config, kCipherKey, "NESSUNO", "TRATTORIA"));
    // A login stored in mixed case is found all the same.
    config.exec("UPDATE UTENTI SET LOGIN = 'Mario' WHERE LOGIN = 'SALA'");
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "mario", "SALA1"));
}

TEST_F(TouchLogin, EmptyStoredPasswordTakesAnEmptyPassword)
{
    setStored("CASSA", "");
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "CASSA", ""));
    // An empty stored password is not a wildcard: the text CASSA1, which logs this operator in
    // elsewhere, is refused here.
    EXPECT_FALSE(CheckUtentePassword(&config, kCipherKey, "CASSA", "CASSA1"));
}

TEST_F(TouchLogin, OlderCipherTextIsCheckedOnceAndRewrittenAsAHash)
{
    // The text is encrypted with the same key that the check receives; under another key it would
    // not match.
    setStored("CASSA", Crypt("E", "Segreta1", kCipherKey));
    EXPECT_FALSE(CheckUtentePassword(&config, kCipherKey, "CASSA", "segreta1"));
    // A failed try, wrong only in the case of one letter, must leave the cipher text in place.
    // Only a successful check may rewrite it.
    EXPECT_FALSE(PasswordHash::isHashText(storedPassword("CASSA")));
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "CASSA", "Segreta1"));
    const QString stored = storedPassword("CASSA");
    EXPECT_TRUE(PasswordHash::isHashText(stored));
    EXPECT_TRUE(PasswordHash::verify("Segreta1", stored));
    // The second login goes against the stored hash, which shows that the rewrite did not lock the
    // operator out.
    EXPECT_TRUE(CheckUtentePassword(&config, kCipherKey, "CASSA", "Segreta1"));
}

TEST_F(TouchLogin, ShowLoginAcceptsAndGivesTheNameAsTyped)
{
    whenShown<TfmUtente>([](TfmUtente *form) {
        EXPECT_EQ(form->edtUtente()->text(), "cassa");
        form->edtPassw()->setText("CASSA1");
        click(form->BtnOk());
    });
    // The name comes back in lower case, as typed, and not as the upper-case login used elsewhere
    // for this operator.
    EXPECT_EQ(accetta("cassa"), "cassa");
}

TEST_F(TouchLogin, KeyboardTypesIntoTheFocusedEditAndInvioMovesOn)
{
    whenShown<TfmUtente>([](TfmUtente *form) {
        form->activateWindow();
        form->edtUtente()->setFocus();
        for (const char *k : {"S", "A", "L", "A"})
            click(form->Keyboard1()->key(k));
        // Invio has to move the focus before the next keys are clicked, since the keyboard types
        // into whichever edit has it. Without the move SALA1 would be added to the operator.
        click(form->Keyboard1()->key("Invio"));
        EXPECT_EQ(form->focusWidget(), form->edtPassw());
        for (const char *k : {"S", "A", "L", "A", "1"})
            click(form->Keyboard1()->key(k));
        EXPECT_EQ(form->edtUtente()->text(), "SALA");
        EXPECT_EQ(form->edtPassw()->text(), "SALA1");
        click(form->BtnOk());
    });
    EXPECT_EQ(accetta(), "SALA");
}

// The physical keyboard alone, as a cashier types: Enter goes from the operator to the
// password, and Enter there logs in.
TEST_F(TouchLogin, ThePhysicalEnterMovesToThePasswordAndLogsIn)
{
    whenShown<TfmUtente>([](TfmUtente *form) {
        form->activateWindow();
        // Key events and focus depend on an active window, so the test waits for activation before
        // it looks at the focus widget.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_EQ(form->focusWidget(), form->edtUtente());
        QTest::keyClicks(form->focusWidget(), "sala");
        // focusWidget is asked again for each step, because Enter changes it. The operator is
        // confirmed with Key_Return and the password with Key_Enter, so both the main and the
        // keypad key are covered.
        QTest::keyClick(form->focusWidget(), Qt::Key_Return);
        ASSERT_EQ(form->focusWidget(), form->edtPassw());
        EXPECT_TRUE(form->isVisible());
        QTest::keyClicks(form->focusWidget(), "SALA1");
        QTest::keyClick(form->focusWidget(), Qt::Key_Enter);
        EXPECT_FALSE(form->isVisible()) << "Enter in the password did not log in";
        // If Enter did not log in, the form is closed here, so that ShowLogin returns and the test
        // fails instead of hanging.
        if (form->isVisible())
            form->done(mrCancel);
    });
    EXPECT_EQ(accetta(), "sala");
}

// The on-screen Invio in the password moves the focus on, as before, without logging in.
TEST_F(TouchLogin, TheOnScreenInvioInThePasswordDoesNotLogIn)
{
    whenShown<TfmUtente>([](TfmUtente *form) {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        form->edtUtente()->setText("SALA");
        form->edtPassw()->setFocus();
        ASSERT_EQ(form->focusWidget(), form->edtPassw());
        for (const char *k : {"S", "A", "L", "A", "1"})
            click(form->Keyboard1()->key(k));
        EXPECT_EQ(form->edtPassw()->text(), "SALA1");
        click(form->Keyboard1()->key("Invio"));
        // The form must still be open after Invio although operator and password are both right:
        // only OK may submit from the on-screen side.
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->focusWidget(), form->edtUtente());
        form->edtPassw()->setText("SALA1");
        click(form->BtnOk());
    });
    EXPECT_EQ(accetta(), "SALA");
}

TEST_F(TouchLogin, ThreeWrongTriesCloseAfterTwoErrorsWrittenToTheLog)
{
    // Cash desk 2 is set before the log is built from the INI, and is expected back in CT_CASSA.
    // It differs from the demo's 1, so the value is seen to come from the INI.
    venue.setBackOffice("Vendita", "Cassa", "2");
    TouchMessageLog log(venue.ini(), &cuvoro);
    QStringList messages;
    whenShown<TfmUtente>([&messages](TfmUtente *form) {
        form->edtUtente()->setText("GESTORE");
        form->edtPassw()->setText("sbagliata");
        for (int n = 0; n < 2; ++n) {
            // The box handler is registered before each click on OK, because that click opens the
            // error box and does not return until the box is closed.
            whenShown<TWnMessageDlg>([&messages](TWnMessageDlg *box) {
                messages << box->messageText();
                EXPECT_EQ(box->caption(), "Errore");
                click(box->okButton());
            });
            click(form->BtnOk());
        }
        // The count starts at 1 and each failure adds one, so two failures give 3. The messages
        // show what is left: 2 after the first, 1 after the second.
        EXPECT_EQ(form->tentativo(), 3);
        click(form->BtnOk()); // the third: closes without a message
    });
    QString name = "x";
    EXPECT_EQ(ShowLogin(name, &config, kCipherKey, &log), mrCancel);
    // A cancelled login leaves the caller's name alone, even though GESTORE was typed into the
    // form.
    EXPECT_EQ(name, "x");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].endsWith("Ancora 2 tentativi")) << qPrintable(messages[0]);
    EXPECT_TRUE(messages[1].endsWith("Ancora 1 tentativi")) << qPrintable(messages[1]);
    const QString texts[] = {"Nome utente o password errati\n\rAncora 2 tentativi",
        "Nome utente o password errati\n\rAncora 1 tentativi"};

    const QList<QVariantList> rows = logRows();
    // Three failures give two rows, since the last one closes the form without a message and so
    // logs nothing.
    ASSERT_EQ(rows.size(), 2);
    for (int n = 0; n < 2; ++n) {
        EXPECT_EQ(rows[n][0].toInt(), n + 1);
        EXPECT_EQ(rows[n][1].toString(), "E");
        EXPECT_EQ(rows[n][2].toString(), texts[n]);
        EXPECT_EQ(rows[n][3].toInt(), 1);
        EXPECT_EQ(rows[n][4].toInt(), 2);
    }
}

TEST_F(TouchLogin, MessageKindsWriteTheirLogRows)
{
    TouchMessageLog log(venue.ini(), &cuvoro);
    const struct {
        TouchMessageKind kind;
        // Which button closes the box: OK, or No for the Conferma question, whose answer is then
        // looked for in the log.
        bool ok;
    } cases[] = {{TouchMessageKind::Avvertimento, true}, {TouchMessageKind::Errore, true},
        {TouchMessageKind::Informazione, true}, {TouchMessageKind::Conferma, false},
        {TouchMessageKind::AvvertimentoLampeggiante, true}};
    for (const auto &c : cases) {
        // The handler may hold c by reference because the box opens and closes within the same
        // turn of the loop.
        whenShown<TWnMessageDlg>(
            [&c](TWnMessageDlg *box) { click(c.ok ? box->okButton() : box->noButton()); });
        ShowTouchMessage(&log, c.kind, QStringLiteral("messaggio %1").arg(int(c.kind)));
    }
    const QList<QVariantList> rows = logRows();
    // Five messages leave three rows: numbers 0, 1 and 3 are logged, while Informazione and
    // AvvertimentoLampeggiante are shown without a row. Conferma is logged as W, like
    // Avvertimento, with the answer given.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0][2].toString(), "messaggio 0");
    EXPECT_EQ(rows[0][1].toString(), "W");
    EXPECT_EQ(rows[1][2].toString(), "messaggio 1");
    EXPECT_EQ(rows[1][1].toString(), "E");
    EXPECT_EQ(rows[2][2].toString(), "messaggio 3");
    EXPECT_EQ(rows[2][1].toString(), "W");
    EXPECT_EQ(rows[2][3].toInt(), mrNo);
    EXPECT_EQ(rows[2][4].toInt(), 1); // the demo's [Vendita] Cassa
}

TEST_F(TouchLogin, LogFailuresAreSilent)
{
    cuvoro.exec("DROP TABLE M_LOG");
    // The table was dropped behind the Database object's back by plain SQL, so what it remembers
    // of the schema is discarded before the log is used.
    cuvoro.invalidateSchemaCache();
    TouchMessageLog log(venue.ini(), &cuvoro);
    EXPECT_NO_THROW(log.RegistraLog("testo", true, 1));
}
