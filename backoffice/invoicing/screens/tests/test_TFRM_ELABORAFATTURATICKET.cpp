/*
 * Exercises the ticket invoicing form as an operator would, with dates typed in and buttons or
 * keys pressed, and checks the messages, the way the form closes and the invoices left in
 * M_FatturaT. The tests share the one payment written by seed(). A scripted prompter and the
 * errors list collect what the form has to say, so no dialog waits for an answer.
 */
#include "DeskGlobals.h"
#include "InvoicingFixture.h"
#include "ReportOutput.h"
#include "ScriptedPrompter.h"
#include "TFRM_ELABORAFATTURATICKET.h"
#include "TRpListatoFatture.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ElaboraTicketForm : public InvoicingTest {
protected:
    // Two tickets at 5.29 make the 10.58 that the success message and the printed listing have to
    // show. The payment of 10 January falls inside the periods the tests invoice, and issuer 3
    // gets a company name because the listing is searched for it.
    void seed() override
    {
        DeskGlobals::InitGlobals();
        db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE, RAGIONESOCIALE) VALUES "
                                "(3, 'Pasto Tre', 'Pasto Tre S.r.l.')"));
        db->exec(QStringLiteral("INSERT INTO Versamenti (IDCLIENTE, DATAORAINSERIMENTO, "
                                "IMPTICKET, DITTATICKET1, TICKETIMPUNITARIO1, NUMEROTICKET1) "
                                "VALUES (5, :AT, 10.58, 3, 5.29, 2)"),
            {{QStringLiteral("AT"), QDateTime(QDate(2026, 1, 10), QTime(9, 0))}});
    }
    ScriptedPrompter prompter;
    QStringList errors;
};

// The first attempt invoices on 31 January a period ending on 1 February and is refused through
// the error handler. With the period ending on 31 January too, the same form succeeds, which shows
// that equal dates are allowed.
TEST_P(ElaboraTicketForm, StartInvoicesAndCloses)
{
    TFRM_ELABORAFATTURATICKET form(db.get(), QStringLiteral("CUVORO"));
    form.setPrompter(&prompter);
    form.setErrorHandler([this](const QString &message) { errors << message; });
    form.show();
    form.TDEFatture()->setText(QStringLiteral("31/01/2026"));
    form.TDEDataAl()->setText(QStringLiteral("01/02/2026"));
    form.SbElabora()->click();
    // An assertion rather than an expectation, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("data di emissione fattura deve essere")))
        << errors[0].toStdString();
    form.TDEDataAl()->setText(QStringLiteral("31/01/2026"));
    form.SbElabora()->click();
    // Still one error, the one from the first attempt: the second press added none.
    EXPECT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(prompter.informations,
        QStringList {
            TDmElaboraFatture::Success + QStringLiteral("\nFatture: 1 per un totale di 10,58")});
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FT_TIPOSTAMPA = 'T'"))
                  .toInt(),
        1);
}

// Two forms work on the same database. The inner scope destroys the first one, so the second can
// learn of the open run only from what was stored.
TEST_P(ElaboraTicketForm, AnOpenRunIsShownInTheInvoiceListing)
{
    {
        TFRM_ELABORAFATTURATICKET first(db.get(), QStringLiteral("CUVORO"));
        first.setPrompter(&prompter);
        first.show();
        first.TDEFatture()->setText(QStringLiteral("31/01/2026"));
        first.TDEDataAl()->setText(QStringLiteral("31/01/2026"));
        first.SbElabora()->click();
        ASSERT_EQ(first.result(), QDialog::Accepted)
            << errors.join(QLatin1Char('\n')).toStdString();
    }
    // A later start: "Visualizzare i dati", then "Uscire" leaves the run open.
    TFRM_ELABORAFATTURATICKET form(db.get(), QStringLiteral("CUVORO"));
    form.setPrompter(&prompter);
    form.setErrorHandler([this](const QString &message) { errors << message; });
    // One answer for each expected question, taken in turn. A further question would get 0 and
    // show up in the count of asked messages.
    QList<int> answers {1, 1};
    QStringList asked;
    form.setChoiceDialog([&](const QString &message, const QString &, const QString &) {
        asked << message;
        return answers.isEmpty() ? 0 : answers.takeFirst();
    });
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("provvisorie.pdf"));
    QList<ProvisionalListingRequest> requests;
    // The request is kept so that its fields can be checked, and the listing is really produced
    // from it so that its text can be read back from the PDF.
    form.setListingPreview([&](const ProvisionalListingRequest &request) {
        requests << request;
        ReportOutput::writePdf(
            StampaListatoFatture(*db, ListatoDellaElaborazione(request), {}), pdf);
    });
    form.show();
    form.TDEFatture()->setText(QStringLiteral("31/01/2026"));
    form.TDEDataAl()->setText(QStringLiteral("31/01/2026"));
    form.SbElabora()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].contains(QStringLiteral("provvisoria Ticket"))) << asked[0].toStdString();
    ASSERT_EQ(requests.size(), 1);
    // The listing is requested for the invoice date, 31 January, and not for the payment's date of
    // 10 January.
    EXPECT_EQ(requests[0].dateFrom, QDate(2026, 1, 31));
    EXPECT_EQ(requests[0].dateTo, QDate(2026, 1, 31));
    EXPECT_EQ(requests[0].kind, QStringLiteral("T"));
    EXPECT_EQ(requests[0].state, QStringLiteral("P"));
    EXPECT_TRUE(requests[0].orderByCompanyName);
    const QString text = TestSupport::pdfToText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Lista fatture ticket"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pasto Tre S.r.l."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("10,58"))) << text.toStdString();
    // Still open and still provisional.
    EXPECT_NE(form.result(), QDialog::Accepted);
    // The count of one shows that the second start neither removed the provisional invoice nor
    // added another.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT WHERE "
                                    "FTTIPOELABORAZIONE = 'P'"))
                  .toInt(),
        1);
}

// The cursor the operator sees when the run tells the result.
class CursorAtInformation : public ScriptedPrompter {
public:
    // One entry for each information message, true when the wait cursor was in force at that
    // moment. It has to be sampled inside the call, since the cursor is gone once the run is over.
    QList<bool> hourglass;
    void showInformation(const QString &t) override
    {
        // overrideCursor() is null when no override is set, so it is tested before its shape is
        // read.
        hourglass << (QApplication::overrideCursor()
            && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        ScriptedPrompter::showInformation(t);
    }
};

// Covers what surrounds the run: the popup menu's entries, the disabled help button, the two
// keyboard shortcuts and the wait cursor.
TEST_P(ElaboraTicketForm, MenuShortcutsHelpButtonAndHourglass)
{
    TFRM_ELABORAFATTURATICKET form(db.get(), QStringLiteral("CUVORO"));
    CursorAtInformation seen;
    form.setPrompter(&seen);
    form.setErrorHandler([this](const QString &message) { errors << message; });
    ASSERT_NE(form.PopupMenu1(), nullptr);
    QStringList entries;
    // Caption and shortcut are joined into one text, so a single comparison covers the entries,
    // their keys and their order.
    for (const QAction *a : form.PopupMenu1()->actions())
        entries << a->text() + QLatin1Char('|')
                + a->shortcut().toString(QKeySequence::PortableText);
    EXPECT_EQ(entries, (QStringList {"Elabora|Ctrl+Return", "Ritorno al menù|Alt+U"}));
    // No online help in the back office: the button is there, disabled.
    ASSERT_NE(form.SpeedButton9(), nullptr);
    EXPECT_FALSE(form.SpeedButton9()->isEnabled());

    form.show();
    // The keys are sent only once the window is on screen, because shortcuts depend on a shown
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.TDEFatture()->setText(QStringLiteral("31/01/2026"));
    form.TDEDataAl()->setText(QStringLiteral("31/01/2026"));
    // Ctrl+Enter runs: the run works under the hourglass, which goes at the end.
    QTest::keyClick(&form, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // A list with a single true also shows that exactly one message was given.
    EXPECT_EQ(seen.hourglass, QList<bool> {true});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(form.result(), QDialog::Accepted);

    // Alt+U goes back to the menu.
    TFRM_ELABORAFATTURATICKET other(db.get(), QStringLiteral("CUVORO"));
    // A fresh form is needed because the first has already closed as accepted. Rejected is the
    // result that tells leaving apart from a completed run.
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    QTest::keyClick(&other, Qt::Key_U, Qt::AltModifier);
    EXPECT_FALSE(other.isVisible());
    EXPECT_EQ(other.result(), QDialog::Rejected);
}

} // namespace

DESK_DB_INSTANTIATE(ElaboraTicketForm);
