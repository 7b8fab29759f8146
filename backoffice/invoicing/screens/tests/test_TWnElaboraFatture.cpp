/*
 * Runs the invoicing form against two seeded January sales and checks what it shows, how it closes
 * and how many invoice headers it leaves. Each case builds the data module first and then a form
 * on it through makeForm(), which routes messages, errors and choices into the fixture's lists. A
 * refused or cancelled run has to leave the header table empty, a completed one holds one header
 * for each of the two customers.
 */
#include "DeskGlobals.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TDmElaboraFatture.h"
#include "TWnElaboraFatture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

class ElaboraFattureForm : public InvoicingTest {
protected:
    void seed() override
    {
        // One sale is paid by badge for customer 7 (10.00), the other by voucher for customer 5
        // (8.50), so a full run gives two invoices.
        DeskGlobals::InitGlobals();
        addSale({101, QDateTime(QDate(2026, 1, 5), QTime(12, 0)), 11, 7, 10.00, 0, 0, 1001});
        addSale({102, QDateTime(QDate(2026, 1, 6), QTime(12, 0)), 12, 0, 0, 5, 8.50});
    }

    // The data module is passed by pointer and has to outlive the form. The end date of 31/01/2026
    // takes in both sales.
    std::unique_ptr<TWnElaboraFatture> makeForm(TDmElaboraFatture &dm)
    {
        auto form = std::make_unique<TWnElaboraFatture>(&dm, 1);
        form->setPrompter(&prompter);
        form->setErrorHandler([this](const QString &message) { errors << message; });
        // Returning 0 picks the first of the two answers offered, and the question is kept so that
        // a test can count it.
        form->setChoiceDialog([this](const QString &message, const QString &, const QString &) {
            choices << message;
            return 0;
        });
        form->TDEFatture()->setText(QStringLiteral("01/02/2026"));
        form->TDEDataAl()->setText(QStringLiteral("31/01/2026"));
        return form;
    }
    int headers() { return scalar(QStringLiteral("SELECT COUNT(*) AS V FROM M_FatturaT")).toInt(); }

    ScriptedPrompter prompter;
    QStringList errors;
    QStringList choices;
};

TEST_P(ElaboraFattureForm, StartRunsTheInvoicingAndCloses)
{
    TDmElaboraFatture dm(db.get());
    auto form = makeForm(dm);
    form->show();
    // The base fixture sets FL_NUM_FATT_UNICO to 'N', which keeps this check box hidden.
    EXPECT_FALSE(form->chkNumFatture()->isVisible());
    form->SbElabora()->click();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The total is the plain sum of the two sales, 10.00 + 8.50, printed with a decimal comma.
    EXPECT_EQ(prompter.informations,
        QStringList {QStringLiteral(
            "Elaborazione terminata con successo\nFatture: 2 per un totale di 18,50")});
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(headers(), 2);
    EXPECT_EQ(form->PBElaborazione()->value(), 2);
    EXPECT_TRUE(form->SbElabora()->isEnabled());

    // A second form finds the open run and, on "Proseguire", writes it again.
    auto again = makeForm(dm);
    again->show();
    again->SbElabora()->click();
    ASSERT_EQ(choices.size(), 1);
    EXPECT_TRUE(choices[0].startsWith(
        QStringLiteral("E' presente un'elaborazione provvisoria Buoni\\Badge")));
    // Still two headers: the second run replaces the provisional invoices instead of adding two
    // more.
    EXPECT_EQ(headers(), 2);
}

// Escape closes the form wherever the focus is, the date edits too (where the form puts the
// focus after each question), and runs nothing.
TEST_P(ElaboraFattureForm, EscapeInADateClosesTheForm)
{
    TDmElaboraFatture dm(db.get());
    // Escape closes the form, so each date edit gets a new one.
    for (const bool invoiceDate : {true, false}) {
        auto form = makeForm(dm);
        form->show();
        form->activateWindow();
        // Keyboard focus takes effect in an active window, so the test waits for it before setting
        // the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QLineEdit *date = invoiceDate ? form->TDEFatture() : form->TDEDataAl();
        date->setFocus();
        QTest::keyClick(date, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->result(), QDialog::Rejected);
    }
    EXPECT_EQ(headers(), 0);
}

TEST_P(ElaboraFattureForm, RefusalsShowTheirMessageAndKeepTheFormOpen)
{
    TDmElaboraFatture dm(db.get());
    auto form = makeForm(dm);
    form->show();
    struct Case {
        const char *invoice, *from, *to;
        QString message;
    };
    // The first case has a month 13; the second has a valid date but a receipt range with an upper
    // end and no lower one.
    for (const Case &c :
        {Case {"31/13/2026", "", "", "ATTENZIONE!!! Data fatture errata o mancante"},
            Case {"01/02/2026", "", "12",
                "ATTENZIONE!!! Estremo mancante nel range delle ricevute!"}}) {
        // One form serves both cases, which also shows that it can be used after a refusal.
        // Clearing the list and setting all three fields keeps a case from seeing the one before.
        errors.clear();
        form->TDEFatture()->setText(QString::fromLatin1(c.invoice));
        form->EtNrRicDa()->setText(QString::fromLatin1(c.from));
        form->EtNrRicA()->setText(QString::fromLatin1(c.to));
        form->SbElabora()->click();
        EXPECT_EQ(errors, QStringList {c.message});
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(form->SbElabora()->isEnabled());
    }
    EXPECT_EQ(headers(), 0);
}

TEST_P(ElaboraFattureForm, CustomerFieldAndUnifiedNumbering)
{
    // The flag is set before the form is built, and the single Cliente row makes a WHERE clause
    // needless.
    db->exec(QStringLiteral("UPDATE Cliente SET FL_NUM_FATT_UNICO = 'S'"));
    TDmElaboraFatture dm(db.get());
    auto form = makeForm(dm);
    form->show();
    EXPECT_TRUE(form->chkNumFatture()->isVisible());
    EXPECT_FALSE(form->chkNumFatture()->isChecked());
    // The order matters: the empty answer, a search given up, is expected to keep the label left
    // by "5,7", which names the last customer of the list. "70" must not be taken for 7, and an
    // unknown customer shows dots.
    for (const auto &[chosen, label] :
        {std::pair {QStringLiteral("7"), QStringLiteral("ditta sette")},
            std::pair {QStringLiteral("5,7"), QStringLiteral("ditta sette")},
            std::pair {QString(), QStringLiteral("ditta sette")},
            std::pair {QStringLiteral("70"), QStringLiteral("....")}}) {
        // The init capture copies the answer, because C++17 does not let a lambda capture a
        // structured binding by name.
        form->setCustomerSearch([answer = chosen] { return answer; });
        form->CercaClienti();
        EXPECT_EQ(form->LBL_DECOD3()->text(), label) << chosen.toStdString();
    }
    // Only digits, spaces and commas are typed.
    form->FIELD_DECOD3()->clear();
    // insert() validates the resulting text as a whole, so the valid "5" is refused together with
    // the "a".
    form->FIELD_DECOD3()->insert(QStringLiteral("5a"));
    EXPECT_EQ(form->FIELD_DECOD3()->text(), QString());
    const QImage shot = form->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // Rendering is checked on every run, but the picture is saved just when the variable names a
    // directory.
    if (qEnvironmentVariableIsSet("POS_SCREENSHOT_DIR"))
        shot.save(
            qEnvironmentVariable("POS_SCREENSHOT_DIR") + QStringLiteral("/elaborafatture.png"));
}

DESK_DB_INSTANTIATE(ElaboraFattureForm);

} // namespace
