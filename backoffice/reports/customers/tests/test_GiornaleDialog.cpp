/*
 * Runs the journal dialog and the statement dialog without a printer or a user, over a SQLite copy
 * of the journal venue. Callbacks stand in for printing and sending, and a scripted prompter
 * collects the messages, so the tests can tell what was printed, refused or recorded. The order of
 * steps inside a test matters, since later steps rely on dates recorded or tables dropped by
 * earlier ones.
 */
#include "Database.h"
#include "DbError.h"
#include "GiornaleFixture.h"
#include "ReportDocument.h"
#include "TWnRpGiornale.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class GiornaleDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = std::make_unique<SalesFixture>(DriverKind::Sqlite);
        FillJournalVenue(*f);
    }

    // An invalid date means either that the venue has no row or that its row holds no date.
    QDate recorded()
    {
        QSqlQuery q = f->db().exec("SELECT DT_STAMPA_BOLLATO FROM Cliente");
        return q.next() ? q.value(QStringLiteral("DT_STAMPA_BOLLATO")).toDate() : QDate();
    }

    std::unique_ptr<SalesFixture> f;
};

TEST_F(GiornaleDialogTest, OfficialPrintRecordsItsEndAndTheNextStartsAfter)
{
    TWnRpGiornale w(&f->db());
    // The dialog is never shown in this test, so showEvent does not overwrite the dates typed
    // here.
    w.DEInizio()->setText("01/03/2026");
    w.DEFine()->setText("31/03/2026");
    w.RbBollato()->setChecked(true);
    EXPECT_FALSE(w.previewButton()->isEnabled());
    int printed = 0;
    // The count proves that the callback was reached, which the cancelled result alone would not
    // show.
    w.setOfficialPrinter([&](const ReportDocument &doc) {
        ++printed;
        EXPECT_GT(doc.pageCount(), 0);
        return false; // the printer dialog cancelled
    });
    w.Execute(1);
    EXPECT_EQ(printed, 1);
    EXPECT_FALSE(recorded().isValid()) << "cancelled: nothing recorded";
    EXPECT_EQ(w.result(), QDialog::Accepted) << "the dialog closes all the same";

    w.setOfficialPrinter([](const ReportDocument &) { return true; });
    // The same dialog runs again after closing: Execute reads the fields and the radio button
    // afresh, so only the callback's answer differs.
    w.Execute(1);
    EXPECT_EQ(recorded(), QDate(2026, 3, 31));

    TWnRpGiornale next(&f->db());
    // Showing the dialog is what fills the start date: 31 March recorded, plus one day, gives 1
    // April.
    next.show();
    EXPECT_EQ(next.DEInizio()->text(), "01/04/2026");
    next.RbProva()->setChecked(true);
    EXPECT_TRUE(next.previewButton()->isEnabled());
}

TEST_F(GiornaleDialogTest, RefusesAnEndBeforeTheStartAndReportsAnUnrecordedOfficialPrint)
{
    TWnRpGiornale w(&f->db());
    w.DEInizio()->setText("31/03/2026");
    w.DEFine()->setText("01/03/2026");
    try {
        w.Execute(0);
        // Reached only if the reversed period is let through; the failure is recorded without
        // stopping the test.
        ADD_FAILURE() << "accepted";
    } catch (const std::exception &e) {
        EXPECT_STREQ(
            e.what(), "ATTENZIONE !!!\n\rData di fine periodo antecedente a quella iniziale");
    }
    w.DEInizio()->setText("01/03/2026");
    w.DEFine()->setText("31/03/2026");
    w.RbBollato()->setChecked(true);
    w.setOfficialPrinter([this](const ReportDocument &) {
        // The callback runs after the document is built and before the date is recorded, so only
        // the recording meets the missing row.
        f->db().exec("DELETE FROM Cliente"); // the venue's row is gone meanwhile
        return true;
    });
    EXPECT_THROW(w.Execute(1), std::runtime_error);
}

} // namespace

#include "ScriptedPrompter.h"
#include "TWnRpEstrattoConto.h"

#include <QButtonGroup>
#include <QCheckBox>

namespace {

TEST_F(GiornaleDialogTest, StatementDialogChoosesTheReport)
{
    // Declared before the dialog, so it is destroyed after it and the pointer given to the dialog
    // stays valid.
    ScriptedPrompter prompter;
    TWnRpEstrattoConto w(&f->db());
    w.setPrompter(&prompter);
    EXPECT_EQ(w.windowTitle(), "Stampa Estratto Conto");
    w.RbListato()->setChecked(true);
    EXPECT_EQ(w.windowTitle(), "Stampa Listato di Controllo");
    w.RbEstratto()->setChecked(true);
    w.DEInizio()->setText("01/03/2026");
    w.DEFine()->setText("31/03/2026");
    w.TipoPagamento()->button(2)->setChecked(true);
    TDatiStampaEstrattoConto d = w.Selections();
    EXPECT_EQ(d.TipoPagamento, 2);
    // No customer has been entered yet, and that reads as 0.
    EXPECT_EQ(d.CodCliente, 0);
    QStringList texts;
    w.setSender([&](const ReportDocument &doc, bool, bool) { texts = doc.allTexts(); });
    // Customer 8 has the affiliated relationship, so the print is refused with a message and the
    // sender is not called.
    w.FieldCliente()->setText("8");
    w.Execute(0);
    EXPECT_EQ(prompter.errors,
        QStringList({QString::fromUtf8(
            "Attenzione! Il cliente selezionato è convenzionato o non ha rapporto")}));
    EXPECT_TRUE(texts.isEmpty());
    // Customer 7 has an ordinary relationship, and the same dialog now sends the statement.
    w.FieldCliente()->setText("7");
    w.Execute(0);
    EXPECT_TRUE(texts.contains("Estratto Conto"));
}

} // namespace

namespace {

// A selection without movements says so, for the statement and the control listing; a
// table that cannot be read stops the print with the database's reason.
TEST_F(GiornaleDialogTest, StatementAndListingSayWhenEmptyAndFailLoudly)
{
    // The dialog on the control listing or the statement, asking through the prompter.
    const auto choose = [](TWnRpEstrattoConto &w, bool listing, ScriptedPrompter &prompter) {
        // Only the pointer is handed over, so the caller's prompter has to outlive the dialog.
        w.setPrompter(&prompter);
        (listing ? w.RbListato() : w.RbEstratto())->setChecked(true);
    };
    for (const bool listing : {false, true}) {
        SCOPED_TRACE(listing ? "listing" : "statement");
        ScriptedPrompter prompter;
        TWnRpEstrattoConto w(&f->db());
        choose(w, listing, prompter);
        int sent = 0;
        w.setSender([&](const ReportDocument &, bool, bool) { ++sent; });
        w.DEInizio()->setText("01/01/2020");
        w.DEFine()->setText("31/01/2020");
        w.Execute(0);
        EXPECT_EQ(sent, 0);
        EXPECT_EQ(prompter.informations, QStringList({"Nessun dato da stampare"}));
        // Only the end moves, so the period now runs from January 2020 through March 2026 and
        // takes in the venue's movements.
        w.DEFine()->setText("31/03/2026");
        w.Execute(0);
        EXPECT_EQ(sent, 1) << "the venue has movements in March";
    }
    // Dropped only now, because the loop above still needs the table to tell an empty period from
    // a full one.
    f->db().exec("DROP TABLE Venditat");
    for (const bool listing : {false, true}) {
        SCOPED_TRACE(listing ? "listing" : "statement");
        ScriptedPrompter prompter;
        TWnRpEstrattoConto w(&f->db());
        choose(w, listing, prompter);
        w.setSender([](const ReportDocument &, bool, bool) { ADD_FAILURE() << "sent"; });
        w.DEInizio()->setText("01/03/2026");
        w.DEFine()->setText("31/03/2026");
        try {
            w.Execute(0);
            ADD_FAILURE() << "no error";
        } catch (const DbError &e) {
            // The message must carry both the step that failed and the table named by the
            // database.
            EXPECT_TRUE(e.message().contains("lettura dei movimenti")) << e.what();
            EXPECT_TRUE(e.message().contains("Venditat", Qt::CaseInsensitive)) << e.what();
        }
        // A failed read must not pass for an empty selection, which would show "Nessun dato da
        // stampare".
        EXPECT_TRUE(prompter.informations.isEmpty());
    }
    TWnRpGiornale journal(&f->db());
    journal.DEInizio()->setText("01/03/2026");
    journal.DEFine()->setText("31/03/2026");
    journal.RbProva()->setChecked(true);
    // The trial path would end in this sender; the error has to come before it.
    journal.setSender([](const ReportDocument &, bool, bool) { ADD_FAILURE() << "sent"; });
    EXPECT_THROW(journal.Execute(0), DbError);
}

} // namespace
