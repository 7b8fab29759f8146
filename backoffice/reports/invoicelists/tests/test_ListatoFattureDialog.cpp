/*
 * Drives the report dialogs through their widgets and checks the selections they hand on, the
 * messages they refuse with and what reaches the sender. One fixture with a single provisional
 * ticket invoice serves the invoice, ticket and bank receipt dialogs. Each test builds its own
 * dialog, sets the controls and calls either the parameter check or Execute. The sender is
 * replaced by a lambda that counts documents, so nothing needs a preview window or a printer.
 */
#include "Database.h"
#include "ReportDocument.h"
#include "SalesFixture.h"
#include "SystemClock.h"
#include "TWnRpListatoFatture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class ListatoFattureDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        f = std::make_unique<SalesFixture>(DriverKind::Sqlite);
        f->insert("Tab_tick", {{"ID", 3}, {"RAGIONESOCIALE", "Ticket Uno Spa"}});
        // Provisional on purpose: a dialog left at its defaults asks for definitive invoices and
        // finds none. No discount or VAT code is given, so the listing shows the plain gross of
        // 30,00.
        f->insert("M_FatturaT",
            {{"ANNO", 2026}, {"NUMEROFATTURA", 5}, {"CLIENTE", 3},
                {"DATAOPERAZIONE", QDate(2026, 3, 10)}, {"LORDOIVA1", 30.0},
                {"FTTIPOELABORAZIONE", "P"}, {"FT_TIPOSTAMPA", "T"}});
    }

    // Types a valid period around the invoice's day, so that a test can then spoil one control and
    // know that it alone causes the outcome.
    static void period(TWnRpListatoFatture &w)
    {
        w.EdDataInizio()->setText("01/03/2026");
        w.EdDataFine()->setText("31/03/2026");
    }

    std::unique_ptr<SalesFixture> f;
};

// The three stages share one dialog and build on each other: first the defaults, then both states
// with a deposit and a customer, then provisional alone with a code that is no number.
TEST_F(ListatoFattureDialogTest, SelectionsFromTheControls)
{
    TWnRpListatoFatture w(&f->db(), false);
    EXPECT_EQ(w.RbConvenzioni()->text(), "&Buoni/Badge");
    EXPECT_FALSE(w.RbVersContanti()->isHidden());
    period(w);
    TDatiStampaListatoFatture d = w.ControllaParametri();
    EXPECT_EQ(d.DataInizio, QDate(2026, 3, 1));
    EXPECT_EQ(d.DataFine, QDate(2026, 3, 31));
    EXPECT_EQ(d.TipoFattura, "T");
    EXPECT_EQ(d.TipoElaborazione, "D");
    EXPECT_EQ(d.Ordinamento, 0);
    EXPECT_EQ(d.Cliente, 0);

    // The definitive box is still ticked from the start, so ticking this one asks for both states,
    // "T".
    w.CbProvvisorie()->setChecked(true);
    w.RbRagSoc()->setChecked(true);
    w.FieldCliente()->setText("12");
    // A click, as a user would do it, also fires the signals that setting the state by code may
    // not; the decode label below depends on the kind chosen.
    w.RbVersContanti()->click();
    d = w.ControllaParametri();
    EXPECT_EQ(d.TipoElaborazione, "T");
    EXPECT_EQ(d.Ordinamento, 1);
    EXPECT_EQ(d.Cliente, 12);
    EXPECT_EQ(d.TipoFattura, "C");
    EXPECT_EQ(w.findChild<QLabel *>("LBL_DECOD1")->property("Tag").toInt(), 20)
        << "a deposit's code names a customer";

    // With this box cleared just the provisional one is left, which gives "P".
    w.CbDefinitive()->setChecked(false);
    w.RbConvenzioni()->click();
    w.FieldCliente()->setText("12a");
    d = w.ControllaParametri();
    EXPECT_EQ(d.TipoElaborazione, "P");
    EXPECT_EQ(d.TipoFattura, "B");
    EXPECT_EQ(d.Cliente, 0) << "a code that is no number selects every customer";
}

// The flag given to the constructor turns the second button into agreements, kind "O" instead of
// "B", and hides the deposit button.
TEST_F(ListatoFattureDialogTest, ZarpEditionListsAgreementsAndNoDeposits)
{
    TWnRpListatoFatture w(&f->db(), true);
    EXPECT_EQ(w.RbConvenzioni()->text(), "&Convenzioni");
    EXPECT_TRUE(w.RbVersContanti()->isHidden());
    period(w);
    w.RbConvenzioni()->click();
    EXPECT_EQ(w.ControllaParametri().TipoFattura, "O");
}

TEST_F(ListatoFattureDialogTest, RefusesBadDatesAndNoState)
{
    struct Case {
        const char *name;
        const char *from;
        bool definitive;
        const char *message;
    };
    // In the first two cases the start date alone is wrong: missing, or a day that February does
    // not have. In the last one the dates are good and neither state is ticked.
    const Case cases[] = {
        {"empty date", "", true, "ATTENZIONE !!!\n\rData errata o mancante"},
        {"invalid date", "31/02/2026", true, "ATTENZIONE !!!\n\rData errata o mancante"},
        {"no state", "01/03/2026", false, "Occorre selezionare il tipo fatture!"},
    };
    for (const Case &c : cases) {
        // A new dialog for each case keeps the bad entry of one out of the next.
        TWnRpListatoFatture w(&f->db(), false);
        period(w);
        w.EdDataInizio()->setText(c.from);
        w.CbDefinitive()->setChecked(c.definitive);
        int sent = 0;
        w.setSender([&sent](const ReportDocument &, bool, bool) { ++sent; });
        try {
            w.Execute(0);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::exception &e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_EQ(sent, 0) << c.name;
    }
}

// Runs the same dialog twice: once with an invoice to show, once with a selection that matches
// none.
TEST_F(ListatoFattureDialogTest, PreviewSendsTheListing)
{
    TWnRpListatoFatture w(&f->db(), false);
    period(w);
    w.CbProvvisorie()->setChecked(true);
    int sent = 0;
    bool preview = false;
    QStringList texts;
    // The flags and texts are copied out here, since the document is just a reference for the
    // length of the call.
    w.setSender([&](const ReportDocument &doc, bool p, bool) {
        ++sent;
        preview = p;
        texts = doc.allTexts();
    });
    w.Execute(0);
    EXPECT_EQ(sent, 1);
    EXPECT_TRUE(preview);
    EXPECT_TRUE(texts.contains("Ticket Uno Spa"));
    EXPECT_TRUE(texts.contains("30,00"));
    // Only definitive invoices: none, nothing sent.
    w.CbProvvisorie()->setChecked(false);
    // The definitive box alone is ticked now and the one invoice is provisional, so the count
    // stays at 1.
    w.Execute(1);
    EXPECT_EQ(sent, 1);
}

} // namespace

#include "TWnRpListatoTicket.h"

namespace {

// One database stands in both places, sales and main. The first reading leaves issuer and face
// value empty, which gives 0 and no value; the second fills both in.
TEST_F(ListatoFattureDialogTest, TicketListingSelections)
{
    // ControllaDate parses the face value with the default locale, so the decimal comma in "5,29"
    // needs this first.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    TWnRpListatoTicket w(&f->db(), &f->db());
    w.EdDataInizio()->setText("01/03/2026");
    w.EdDataFine()->setText("31/03/2026");
    TDatiStampaListatoTicket d = w.ControllaDate();
    EXPECT_EQ(d.DataInizio, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    // The end is the last second of the day, so sales made during 31 March fall inside the period.
    EXPECT_EQ(d.DataFine, QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)));
    EXPECT_EQ(d.Ditta, 0);
    EXPECT_FALSE(d.Taglio.has_value());
    w.FieldDitta()->setText("3");
    w.EtTaglio()->setText("5,29");
    d = w.ControllaDate();
    EXPECT_EQ(d.Ditta, 3);
    ASSERT_TRUE(d.Taglio.has_value());
    EXPECT_DOUBLE_EQ(*d.Taglio, 5.29);
    w.EtTaglio()->setText("5,2x");
    int sent = 0;
    w.setSender([&sent](const ReportDocument &, bool, bool) { ++sent; });
    // The refusal comes from ControllaDate, which Execute calls first, so the sender is not
    // reached.
    EXPECT_THROW(w.Execute(0), std::runtime_error) << "a face value that is no number";
    EXPECT_EQ(sent, 0);
    // The default locale holds for the whole process; this keeps Italian from reaching the tests
    // that run later.
    QLocale::setDefault(QLocale::c());
}

} // namespace

#include "TWnRpRiBa.h"

#include <QSpinBox>

namespace {

// Reads the parameters once with 5 to 9, then raises the first number to 10 past the unchanged 9.
// No query runs, as ControllaParametri works on the fields alone.
TEST_F(ListatoFattureDialogTest, BankReceiptsRefuseAReversedRange)
{
    TWnRpRiBa w(&f->db());
    EXPECT_EQ(w.EtAnno()->value(), SystemClock::today().year());
    w.RxEtFattDa()->setText("5");
    w.RxEtFattA()->setText("9");
    w.EtAnno()->setValue(2026);
    const TParametriRiBa p = w.ControllaParametri();
    EXPECT_EQ(p.Da, 5);
    EXPECT_EQ(p.A, 9);
    EXPECT_EQ(p.Anno, 2026);
    w.RxEtFattDa()->setText("10");
    try {
        w.ControllaParametri();
        ADD_FAILURE() << "accepted";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Valore dati ERRATI");
    }
}

} // namespace
