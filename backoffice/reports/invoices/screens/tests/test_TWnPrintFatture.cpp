/*
 * Drives the invoice print dialogs the way an operator would and checks what comes back. A test
 * stores invoice headers, builds a dialog on the two shared data modules, sets its filter fields
 * and calls SbStampaClick with 0 to preview or 1 to print. Questions and messages land in the
 * scripted prompter, documents in the recorder, other failures in the errors list, and the tests
 * compare these with the rows left in the database. The modules work on the fixture's database, so
 * they are built after it and released before it.
 */
#include "DeskGlobals.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "SystemClock.h"
#include "TDmPrintFatture.h"
#include "TWnPrintFatture.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Takes the place of the preview window and the printer, so a test can count what reached each of
// them and read the text of the latest preview.
class Recorder : public TInvoiceOutput {
public:
    int previews = 0, prints = 0;
    QStringList lastTexts;
    std::function<void()> onPrint;
    // Keeps the first page only, replaced at each preview. Returning false means that nothing was
    // printed from the preview window, so a preview in these tests does not lead to marking.
    bool preview(const ReportDocument &d) override
    {
        ++previews;
        lastTexts = d.pageLines(0);
        return false;
    }
    bool print(const ReportDocument &, const QString &) override
    {
        // The hook runs after the report has been built and before the dialog marks the invoices,
        // which lets a test break the database exactly between the two steps.
        if (onPrint)
            onPrint();
        ++prints;
        return true;
    }
};

class PrintFattureForm : public InvoicingTest {
protected:
    void seed() override
    {
        DeskGlobals::InitGlobals();
        dm = std::make_unique<TDmRpFatture>(db.get());
        print = std::make_unique<TDmPrintFatture>(db.get(), QStringLiteral("ZARP"));
    }
    void TearDown() override
    {
        // Both modules were given a plain pointer to the fixture's database, so they go before the
        // base class does its own teardown.
        print.reset();
        dm.reset();
        InvoicingTest::TearDown();
    }
    // Builds a badge and voucher dialog for 2026, the year that header() stores. Messages passed
    // to the error handler collect in errors, apart from those the prompter shows, so the tests
    // can check both channels.
    std::unique_ptr<TWnPrintFattureBadgeBuoni> makeForm()
    {
        auto form = std::make_unique<TWnPrintFattureBadgeBuoni>(dm.get(), print.get(), look, 1);
        form->setPrompter(&prompter);
        form->setOutput(&output);
        form->setErrorHandler([this](const QString &message) { errors << message; });
        form->EtAnno()->setText(QStringLiteral("2026"));
        return form;
    }
    // Stores an unprinted badge or voucher invoice of customer 5 without lines. The mode is 'D'
    // for a definitive invoice and 'P' for a provisional one; the confirmation turns the second
    // into the first.
    void header(int number, const char *mode)
    {
        db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                                "DATAOPERAZIONE, LORDOIVA1, IVA1, FTTIPOELABORAZIONE, "
                                "FT_TIPOSTAMPA, FT_STAMPA) VALUES (2026, :N, 5, :D, 10, 0, :M, "
                                "'B', 'N')"),
            {{"N", number}, {"D", QDate(2026, 3, 31)}, {"M", QString::fromLatin1(mode)}});
    }

    std::unique_ptr<TDmRpFatture> dm;
    std::unique_ptr<TDmPrintFatture> print;
    TFattureLook look;
    ScriptedPrompter prompter;
    Recorder output;
    QStringList errors;
};

TEST_P(PrintFattureForm, ChecksRefuseBadSelectionsBeforePrinting)
{
    header(1, "D");
    struct Case {
        bool all;
        int from, to;
        const char *year, *customer;
        const char *error; // nullptr: printed
    };
    // The rules in order: a range must not run backwards (5 to 3), and the year must be neither
    // empty nor 0. Asking for all invoices also needs a customer or a range, where 0 to 0 counts
    // as no range but 0 to 50 is enough. The unprinted ones need no further limit.
    for (const Case &c : {
             Case {false, 5, 3, "2026", "", "ATTENZIONE!!! Intervallo nr. fatture errato"},
             Case {false, 0, 0, "", "", "ATTENZIONE!!! Occorre inserire un anno"},
             Case {false, 0, 0, "0", "", "ATTENZIONE!!! Occorre inserire un anno"},
             Case {true, 0, 0, "2026", "",
                 "ATTENZIONE!!! Occorre selezionare un cliente\n\roppure un intervallo di nr. "
                 "fatture"},
             Case {true, 0, 50, "2026", "", nullptr},
             Case {true, 0, 0, "2026", "5", nullptr},
             Case {false, 0, 0, "2026", "", nullptr},
         }) {
        // A new dialog for each case keeps the fields of one case from leaking into the next; the
        // prompter and the recorder are shared, so they are cleared by hand below.
        auto form = makeForm();
        (c.all ? form->TutteLeFatture() : form->NonStampate())->setChecked(true);
        form->RxEtFattDa()->setValue(c.from);
        form->RxEtFattA()->setValue(c.to);
        form->EtAnno()->setText(QString::fromLatin1(c.year));
        form->FIELD_DECOD3()->setText(QString::fromLatin1(c.customer));
        prompter.errors.clear();
        output.previews = 0;
        form->SbStampaClick(0);
        if (c.error) {
            EXPECT_EQ(prompter.errors, QStringList {QString::fromLatin1(c.error)});
            EXPECT_EQ(output.previews, 0);
        } else {
            EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("|").toStdString();
            EXPECT_EQ(output.previews, 1) << c.from << "-" << c.to;
        }
    }
    EXPECT_TRUE(errors.isEmpty());
}

TEST_P(PrintFattureForm, PreviewOfAProvisionalRunAsksToConfirmIt)
{
    // Definitive numbers stop at 0 and the provisional run reaches 2, which matches the two
    // provisional invoices stored next.
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 0, IDPROVVISORIO = 2"));
    header(1, "P");
    header(2, "P");
    auto form = makeForm();
    // Answering no must leave both invoices provisional and the definitive counter at 0.
    prompter.answers = {false};
    form->SbStampaClick(0);
    EXPECT_EQ(prompter.questions, QStringList {TWnPrintFatture::QuestionProvvisoria});
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'").toInt(), 2);
    EXPECT_EQ(scalar("SELECT ID AS V FROM T_numfatture").toInt(), 0);

    // The second preview is narrowed to invoice 1 of customer 5, while the confirmation still has
    // to cover invoices 1 and 2.
    prompter.answers = {true};
    form->FIELD_DECOD3()->setText(QStringLiteral("5"));
    form->RxEtFattDa()->setValue(1);
    form->RxEtFattA()->setValue(1);
    form->SbStampaClick(0);
    // The whole run is confirmed, not only the invoice previewed.
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'").toInt(), 0);
    // The definitive counter takes over the provisional one, so it goes from 0 to 2.
    EXPECT_EQ(scalar("SELECT ID AS V FROM T_numfatture").toInt(), 2);
    EXPECT_EQ(prompter.informations, QStringList {TWnPrintFatture::Terminata});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_P(PrintFattureForm, InconsistentCountersStopTheConfirmation)
{
    // With single numbering the sale invoices share the number series. The provisional run holds 1
    // to 2 and the sale counter already stands at 1, inside that range, so confirming would give
    // number 1 twice. The dialog reports the error and the invoice stays provisional.
    db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
    db->exec(QStringLiteral("UPDATE T_numfatture SET ID = 0, IDPROVVISORIO = 2"));
    db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (1)"));
    header(1, "P");
    auto form = makeForm();
    form->SbStampaClick(0);
    EXPECT_EQ(prompter.errors, QStringList {TWnPrintFatture::ErroreNumeratori});
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'").toInt(), 1);
}

TEST_P(PrintFattureForm, PrintMarksAndAFailedMarkingIsShown)
{
    header(1, "D");
    auto form = makeForm();
    form->SbStampaClick(1);
    EXPECT_EQ(output.prints, 1);
    EXPECT_EQ(scalar("SELECT FT_STAMPA AS V FROM M_FatturaT").toString(), QStringLiteral("S"));

    // The first invoice is marked 'S' by now, so another unprinted one gives the second print
    // something to send out.
    header(2, "D");
    // Renaming the table while the document is printing leaves the reading intact and makes only
    // the marking fail.
    output.onPrint = [this] {
        db->exec(QStringLiteral("ALTER TABLE M_FatturaT RENAME TO M_FatturaT_Altrove"));
    };
    form->SbStampaClick(1);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors[0].startsWith(
        QStringLiteral("Le fatture sono state stampate ma non è stato possibile segnarle")));
    // The cause in Italian; the statement goes to the log only.
    EXPECT_FALSE(prompter.errors[0].contains(QStringLiteral("UPDATE"), Qt::CaseInsensitive))
        << prompter.errors[0].toStdString();
}

TEST_P(PrintFattureForm, AFailedConfirmationSaysWhyAndKeepsTheRunProvisional)
{
    header(1, "P");
    db->exec(QStringLiteral("UPDATE T_numfatture SET IDPROVVISORIO = 1"));
    // The confirmation moves the invoice number held in this column of the sales, so renaming it
    // makes the confirmation fail on the database.
    db->exec(QStringLiteral("ALTER TABLE Venditat RENAME COLUMN NR_FATTURABADGEPRO TO "
                            "NR_FATTURABADGEPRX"));
    // The column was renamed by a direct statement, so what the connection remembers of the schema
    // has to be dropped.
    db->invalidateSchemaCache();
    auto form = makeForm();
    prompter.answers = {true};
    form->SbStampaClick(0);
    ASSERT_EQ(prompter.errors.size(), 1) << errors.join("|").toStdString();
    EXPECT_TRUE(prompter.errors[0].startsWith(QStringLiteral(
        "Passaggio a definitiva non eseguito: le fatture restano provvisorie.\nCausa: ")))
        << prompter.errors[0].toStdString();
    // The operator must see a cause in plain words, without the SQL verb, the table name or a
    // class prefix.
    for (const char *word : {"UPDATE", "Venditat", "TDm"})
        EXPECT_FALSE(prompter.errors[0].contains(QLatin1String(word), Qt::CaseInsensitive))
            << prompter.errors[0].toStdString();
    EXPECT_TRUE(prompter.informations.isEmpty());
    EXPECT_EQ(
        scalar("SELECT COUNT(*) AS V FROM M_FatturaT WHERE FTTIPOELABORAZIONE = 'P'").toInt(), 1);
    // A counter still at 0 together with a header still 'P' shows that no part of the confirmation
    // was kept.
    EXPECT_EQ(scalar("SELECT ID AS V FROM T_numfatture").toInt(), 0);
}

TEST_P(PrintFattureForm, APrintWithNothingInItsRangeSaysSo)
{
    header(1, "D");
    auto form = makeForm();
    form->TutteLeFatture()->setChecked(true);
    // The range 7 to 9 is valid but empty, as only invoice 1 exists. That is told as information
    // and not as an error, and nothing reaches the preview or the printer.
    form->RxEtFattDa()->setValue(7);
    form->RxEtFattA()->setValue(9);
    for (const int tag : {0, 1}) {
        prompter.informations.clear();
        form->SbStampaClick(tag);
        EXPECT_EQ(prompter.informations, QStringList {TWnPrintFatture::NessunDato});
    }
    EXPECT_EQ(output.previews + output.prints, 0);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("|").toStdString();
}

TEST_P(PrintFattureForm, EveryKindHasItsCaptionLookupTableAndDefaults)
{
    TWnPrintFattureTicket ticket(dm.get(), print.get(), look);
    TWnPrintFattureVersamenti deposits(dm.get(), print.get(), look);
    auto badge = makeForm();
    EXPECT_EQ(badge->windowTitle(), QStringLiteral("Stampa fatture buoni badge"));
    EXPECT_EQ(ticket.windowTitle(), QStringLiteral("Stampa fatture ticket"));
    EXPECT_EQ(deposits.windowTitle(), QStringLiteral("Stampa fatture versamenti"));
    EXPECT_EQ(badge->LBL_DECOD3()->property("Tag").toInt(), 20);
    EXPECT_EQ(ticket.LBL_DECOD3()->property("Tag").toInt(), 23);
    EXPECT_FALSE(badge->CbDettaglio()->isChecked());
    EXPECT_FALSE(ticket.cbxDoppioSconto()->isChecked());
    EXPECT_TRUE(badge->CBFlagSt()->isChecked());
    EXPECT_EQ(badge->EtAnno()->text(), QStringLiteral("2026"));
    // With no year in the field the spin starts from the current year, so a step of -1 gives last
    // year.
    badge->EtAnno()->clear();
    badge->SpinAnno(-1);
    EXPECT_EQ(badge->EtAnno()->text(), QString::number(SystemClock::today().year() - 1));
    badge->show();
    ASSERT_TRUE(TestSupport::settle(badge.get()));
}

TEST_P(PrintFattureForm, TicketDialogTakesTheDoubleDiscountReportWhenAsked)
{
    // A ticket invoice finds its party in Tab_tick, not among the customers, so the issuer needs
    // its own row with the ID used as CLIENTE below.
    db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, RAGIONESOCIALE) VALUES (3, 'Buoni Spa')"));
    db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                            "DATAOPERAZIONE, LORDOIVA1, IVA1, FTTIPOELABORAZIONE, "
                            "FT_TIPOSTAMPA, FT_STAMPA) VALUES (2026, 4, 3, :D, 100, 0, 'D', 'T', "
                            "'N')"),
        {{"D", QDate(2026, 3, 31)}});
    header(5, "D"); // a badge invoice: not a ticket one
    TWnPrintFattureTicket form(dm.get(), print.get(), look);
    form.setPrompter(&prompter);
    form.setOutput(&output);
    form.EtAnno()->setText(QStringLiteral("2026"));
    form.SbStampaClick(0);
    ASSERT_EQ(output.previews, 1);
    EXPECT_TRUE(output.lastTexts.join("|").contains(QStringLiteral("Buoni Spa")));
    EXPECT_TRUE(output.lastTexts.join("|").contains(QStringLiteral("Totale lordo 100,00")));
    // The check box is read at each click: the same dialog now sends the other report, recognised
    // by "Totale buoni" where the first had "Totale lordo".
    form.cbxDoppioSconto()->setChecked(true);
    form.SbStampaClick(0);
    EXPECT_TRUE(output.lastTexts.join("|").contains(QStringLiteral("Totale buoni 100,00")));
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join("|").toStdString();
}

// Tests written with TEST_P run only once their suite is instantiated; without this line none of
// the cases above would execute.
DESK_DB_INSTANTIATE(PrintFattureForm);

} // namespace
