/*
 * Drives the payments form through its grid, navigator buttons and lookups, then checks what
 * reached the database: balances, invoice amounts, issuer codes and the invoice counter. seed()
 * gives customer 5 two payments on one day, and makeForm() returns a form already set to that day
 * and customer. Tests then press the extraction button to fill the grid. An edit is posted by
 * moving to another row or by calling Post(), and the balance moves by the difference.
 */
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TFmVersamenti.h"
#include "TestSupport.h"

#include <QAction>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

class VersamentiForm : public InvoicingTest {
protected:
    void seed() override
    {
        DeskGlobals::InitGlobals();
        // Every customer starts from a balance of 100, the base of the sums below. The company
        // name is copied from the description, so the grid can be checked against names such as
        // "Ditta Cinque".
        db->exec(QStringLiteral("UPDATE Tab_cli SET LIQUIDITA = 100, RAGIONESOCIALE = "
                                "DESCRIZIONE"));
        // The counter equals the number of the last invoice, so deleting that invoice's payment
        // can be seen to bring it back to 3.
        db->exec(QStringLiteral("INSERT INTO Tab_numf (PROGRESSIVO) VALUES (4)"));
        // Customer 5: invoice 3 with a block already invoiced, invoice 4 (the last one).
        addPayment(5, QDateTime(Day, QTime(9, 0)), 20, 3, {2, 5.0, 0, 21, {}});
        // The payment is worth 40: 30 in cash and 2 tickets at 5.00. Its cash amount also
        // identifies the record in a later query.
        addPayment(5, QDateTime(Day, QTime(11, 0)), 30, 4, {2, 5.0, 0, 0, {}});
    }

    // The extraction is left to the caller, so that a test can first install its lookups or change
    // the selection.
    std::unique_ptr<TFmVersamenti> makeForm()
    {
        auto form = std::make_unique<TFmVersamenti>(db.get());
        form->setPrompter(&prompter);
        form->DEInizio()->setDate(Day);
        form->DEFine()->setDate(Day);
        form->FIELD_DECOD3()->setText(QStringLiteral("5"));
        return form;
    }
    // A lookup that notes the table it was opened on and picks customer 7 ("Ditta Sette").
    static std::function<void()> pickCustomer7(TFmVersamenti &form, int &table)
    {
        // The form and the table number are captured by reference, so both have to live as long as
        // the form may call the lookup.
        return [&form, &table] {
            table = form.lookups().results().DecodeTableNo;
            form.lookups().results().DecodeResult = QStringLiteral("7");
        };
    }
    double balance()
    {
        return scalar(QStringLiteral("SELECT LIQUIDITA AS V FROM Tab_cli WHERE ID = 5")).toDouble();
    }
    void type(TFmVersamenti &form, int row, int column, const QString &text)
    {
        // The cell is made current before its text changes, as when an operator types, so the edit
        // belongs to the current row.
        form.DbgVersamenti()->setCurrentCell(row, column);
        form.DbgVersamenti()->item(row, column)->setText(text);
    }

    const QDate Day {2026, 5, 8};
    ScriptedPrompter prompter;
};

TEST_P(VersamentiForm, EditAndDeleteThroughTheGrid)
{
    auto form = makeForm();
    form->show();
    form->BtnEstraiVersamenti()->click();
    QTableWidget *grid = form->DbgVersamenti();
    ASSERT_EQ(grid->rowCount(), 2);
    // Blocks and their fields count from 0: blockColumn(1, 2) is the third field of the second
    // block, hence the 2 in the heading.
    EXPECT_EQ(grid->horizontalHeaderItem(TFmVersamenti::blockColumn(1, 2))->text(),
        QStringLiteral("N.Ticket2"));
    EXPECT_EQ(grid->item(0, TFmVersamenti::ColRagione)->text(), QStringLiteral("Ditta Cinque"));

    // A changed cash amount is posted when the operator moves to another row.
    type(*form, 0, TFmVersamenti::ColContanti, QStringLiteral("25,00"));
    grid->setCurrentCell(1, TFmVersamenti::ColContanti);
    // Cash went from 20 to 25, so the balance rises by 5, from 100 to 105.
    EXPECT_DOUBLE_EQ(balance(), 105);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT LORDOIVA1 AS V FROM M_FatturaTVersa WHERE NUMEROFATTURA = 3"))
            .toDouble(),
        25);
    EXPECT_EQ(prompter.informations, QStringList {TDmVersamenti::FatturaAggiornata});

    // The invoiced ticket block of row 0 cannot change: the operator stays on the row.
    type(*form, 0, TFmVersamenti::blockColumn(0, 2), QStringLiteral("3"));
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(prompter.messages, QStringList {TDmVersamenti::TicketNonProvvisori});
    // Cancelling brings back the 2 and drops the refused change, which would otherwise keep the
    // operator on row 0 and out of reach of the payment to delete.
    form->findChild<QPushButton *>(QStringLiteral("NavCancel"))->click();
    EXPECT_EQ(grid->item(0, TFmVersamenti::blockColumn(0, 2))->text(), QStringLiteral("2"));

    // Deleting the last invoice's payment, once confirmed.
    grid->setCurrentCell(1, 0);
    // The first press is answered no and must leave both rows; the second is answered yes.
    prompter.answers = {false, true};
    form->findChild<QPushButton *>(QStringLiteral("NavDelete"))->click();
    EXPECT_EQ(grid->rowCount(), 2);
    form->findChild<QPushButton *>(QStringLiteral("NavDelete"))->click();
    EXPECT_EQ(grid->rowCount(), 1);
    // The deleted payment takes its 40 with it: 105 less 40 is 65.
    EXPECT_DOUBLE_EQ(balance(), 65);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PROGRESSIVO AS V FROM Tab_numf")).toInt(), 3);
}

TEST_P(VersamentiForm, CustomerChosenInTheCellLookup)
{
    auto form = makeForm();
    int table = 0;
    form->setCellLookup(pickCustomer7(*form, table));
    form->show();
    form->BtnEstraiVersamenti()->click();
    QTableWidget *grid = form->DbgVersamenti();
    grid->setCurrentCell(1, TFmVersamenti::ColCliente);
    form->LookupCell();
    // Table 20 is the customers' lookup; issuer cells open table 23.
    EXPECT_EQ(table, 20);
    EXPECT_EQ(grid->item(1, TFmVersamenti::ColRagione)->text(), QStringLiteral("Ditta Sette"));
    ASSERT_TRUE(form->Post());
    // Changing the customer moves the whole payment: customer 5 goes from 100 to 60 and customer 7
    // from 100 to 140.
    EXPECT_DOUBLE_EQ(balance(), 60);
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("SELECT LIQUIDITA AS V FROM Tab_cli WHERE ID = 7")).toDouble(), 140);
}

TEST_P(VersamentiForm, IssuerChosenThroughTheCellButton)
{
    // Two issuers are needed, 3 as the code typed into the editor and 4 as the one the lookup
    // returns.
    db->exec(QStringLiteral("INSERT INTO Tab_tick (ID, DESCRIZIONE) VALUES (3, 'Pasto Tre'), "
                            "(4, 'Buono Quattro')"));
    auto form = makeForm();
    QStringList asked;
    // Notes the table and the starting code together, so "23:3" shows that the typed 3 reached the
    // lookup although it had not been posted.
    form->setCellLookup([&asked, &form] {
        asked << QString::number(form->lookups().results().DecodeTableNo) + QLatin1Char(':')
                + form->lookups().results().DecodeCode;
        form->lookups().results().DecodeResult = QStringLiteral("4");
    });
    form->show();
    form->BtnEstraiVersamenti()->click();
    QTableWidget *grid = form->DbgVersamenti();
    const int code = TFmVersamenti::blockColumn(1, 0);
    // Standing on an issuer cell opens its editor with the button; what is typed there is
    // where the lookup starts.
    grid->setCurrentCell(1, code);
    auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("CellCode"));
    ASSERT_NE(editor, nullptr) << "no editor on the code cell";
    QAction *button = editor->findChild<QAction *>(QStringLiteral("CellLookup"));
    ASSERT_NE(button, nullptr);
    editor->setText(QStringLiteral("3"));
    button->trigger();
    // Waits instead of checking at once, which allows for a lookup that opens only after trigger()
    // has returned.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !asked.isEmpty(); }));
    EXPECT_EQ(asked, QStringList {QStringLiteral("23:3")});
    EXPECT_EQ(grid->item(1, code)->text(), QStringLiteral("4"));
    EXPECT_EQ(
        grid->item(1, TFmVersamenti::blockColumn(1, 1))->text(), QStringLiteral("Buono Quattro"));
    ASSERT_TRUE(form->Post());
    // The edited cell belongs to the second block, so the code is stored in DITTATICKET2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT DITTATICKET2 AS V FROM Versamenti WHERE "
                                    "CONTANTI = 30"))
                  .toInt(),
        4);
    // The other columns open no lookup.
    grid->setCurrentCell(1, TFmVersamenti::ColContanti);
    form->LookupCell();
    // The count stays at the one lookup made above.
    EXPECT_EQ(asked.size(), 1);
}

TEST_P(VersamentiForm, CustomerOfTheSelectionFromItsButton)
{
    auto form = makeForm();
    int table = 0;
    // The button beside the selection field has its own hook, separate from the one used by the
    // grid cells.
    form->setTableLookup(pickCustomer7(*form, table));
    form->show();
    form->BTN_DECOD3()->click();
    EXPECT_EQ(table, 20);
    EXPECT_EQ(form->FIELD_DECOD3()->text(), QStringLiteral("7"));
    EXPECT_EQ(form->LBL_DECOD3()->text(), QStringLiteral("Ditta Sette"));
    form->BtnEstraiVersamenti()->click();
    EXPECT_EQ(form->DbgVersamenti()->rowCount(), 0) << "customer 7 has no payment that day";
}

// Narrows the selection in three ways. Customer 6 has no payments. With no customer and a start at
// 10:00, the 9:00 payment drops out and the 11:00 one stays. A first day after the last one is
// refused with a message, and the row shown before is cleared.
TEST_P(VersamentiForm, Selection)
{
    auto form = makeForm();
    form->show();
    form->FIELD_DECOD3()->setText(QStringLiteral("6"));
    form->BtnEstraiVersamenti()->click();
    EXPECT_EQ(form->DbgVersamenti()->rowCount(), 0);
    form->FIELD_DECOD3()->clear();
    form->MeOraIni()->setText(QStringLiteral("10:00"));
    form->BtnEstraiVersamenti()->click();
    EXPECT_EQ(form->DbgVersamenti()->rowCount(), 1);
    form->DEInizio()->setDate(Day.addDays(1));
    form->BtnEstraiVersamenti()->click();
    EXPECT_EQ(prompter.messages, QStringList {TDmVersamenti::ErrorePeriodo});
    EXPECT_EQ(form->DbgVersamenti()->rowCount(), 0);
}

} // namespace

DESK_DB_INSTANTIATE(VersamentiForm);
