/*
 * Drives the editor of invoice line texts against a real database. The fixture stores two badge
 * invoices, one ticket invoice and three lines, then the tests apply the filter, move through the
 * grid and write, copy or clear notes. They compare the grid's texts with the BL_NOTA column,
 * because a stored note replaces the description built from the line's data.
 */
#include "DeskGlobals.h"
#include "InvoicingFixture.h"
#include "ScriptedPrompter.h"
#include "TfmModFatture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

class ModFattureForm : public InvoicingTest {
protected:
    void seed() override
    {
        DeskGlobals::InitGlobals();
        db->exec(
            QStringLiteral("UPDATE Tab_cli SET RAGIONESOCIALE = 'Ditta Cinque Srl' WHERE ID = 5"));
        // Two badge invoices of different customers tell the number filter from the customer
        // filter, and the ticket invoice of customer 5 shows that the kind is filtered too.
        header(7, "B", 5);
        header(8, "B", 6);
        header(9, "T", 5);
        // A badge group line of the run, the receipt it sums and a receipt not grouped.
        line(7, 1, 2000000000, 77, QVariant(), QDate(3000, 12, 31));
        line(7, 2, 21, 77, 500, QDate(2026, 3, 4));
        line(7, 3, 22, 0, QVariant(), QDate(2026, 3, 5));
    }
    void header(int number, const char *kind, int party)
    {
        db->exec(QStringLiteral("INSERT INTO M_FatturaT (ANNO, NUMEROFATTURA, CLIENTE, "
                                "DATAOPERAZIONE, LORDOIVA1, FTTIPOELABORAZIONE, FT_TIPOSTAMPA, "
                                "FT_STAMPA) VALUES (2026, :N, :C, :D, 10, 'D', :K, 'N')"),
            {{"N", number}, {"C", party}, {"D", QDate(2026, 3, 31)},
                {"K", QString::fromLatin1(kind)}});
    }
    // The badge and the operation are variants so that they can be stored as NULL, as on the group
    // line, which belongs to no single operation.
    void line(int number, int row, int receipt, QVariant badge, QVariant operation, QDate date)
    {
        db->exec(QStringLiteral("INSERT INTO M_FatturaD (ANNO, NUMEROFATTURA, NR_RIGA, CLIENTE, "
                                "NR_RICEVUTA, DATARICEVUTA, IMPORTO, CODICEBADGE, "
                                "NUMEROPERAZIONE, QUANTITA) VALUES (2026, :N, :R, 5, :RIC, :D, 10, "
                                ":B, :OP, 1)"),
            {{"N", number}, {"R", row}, {"RIC", receipt}, {"D", date}, {"B", badge},
                {"OP", operation}});
    }
    std::unique_ptr<TfmModFatture> makeForm()
    {
        auto form = std::make_unique<TfmModFatture>(db.get(), 1);
        form->setPrompter(&prompter);
        form->setErrorHandler([this](const QString &message) { errors << message; });
        form->edtAnno()->setValue(2026);
        return form;
    }
    // Reads column 1, the description, from top to bottom; it expects an item in that column on
    // each row.
    QStringList gridTexts(TfmModFatture &form)
    {
        QStringList out;
        for (int r = 0; r < form.righe()->rowCount(); ++r)
            out << form.righe()->item(r, 1)->text();
        return out;
    }
    ScriptedPrompter prompter;
    QStringList errors;
};

TEST_P(ModFattureForm, FilterFindsBadgeInvoicesOnly)
{
    auto form = makeForm();
    form->sbApplicaFiltroClick();
    EXPECT_EQ(form->testate(), 2); // the ticket invoice never appears
    EXPECT_EQ(form->NUMEROFATTURA()->text(), QStringLiteral("7"));
    EXPECT_EQ(form->RAGIONESOCIALE()->text(), QStringLiteral("Ditta Cinque Srl"));

    // Year and number find the invoice whatever the customer says.
    form->edtNrFattura()->setValue(8);
    // Invoice 8 belongs to customer 6, so this filter contradicts itself on purpose; the number
    // must win.
    form->FIELD_DECOD3()->setText(QStringLiteral("5"));
    form->sbApplicaFiltroClick();
    ASSERT_EQ(form->testate(), 1);
    EXPECT_EQ(form->NUMEROFATTURA()->text(), QStringLiteral("8"));
    EXPECT_EQ(form->LBL_DECOD3()->text(), QStringLiteral("ditta cinque srl"));

    // Number 0 means no number, so the customer counts again and only invoice 7 is left.
    form->edtNrFattura()->setValue(0);
    form->sbApplicaFiltroClick();
    ASSERT_EQ(form->testate(), 1);
    EXPECT_EQ(form->NUMEROFATTURA()->text(), QStringLiteral("7"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

TEST_P(ModFattureForm, LinesShowWhatTheGroupedInvoicePrintsAndNotesReplaceIt)
{
    auto form = makeForm();
    form->sbApplicaFiltroClick();
    // Three lines are stored but two are shown: receipt 21 carries badge 77, which the group line
    // already sums.
    EXPECT_EQ(gridTexts(*form),
        QStringList({"Ricevuta - badge nr. 77", "Ricevuta nr. 22 del 05/03/2026"}));

    // Copy stores the built text; later changes of the data no longer change it.
    form->righe()->setCurrentCell(1, 0);
    form->btnCopiaDescrizioneClick();
    EXPECT_EQ(scalar("SELECT BL_NOTA AS V FROM M_FatturaD WHERE NR_RIGA = 3").toString(),
        QStringLiteral("Ricevuta nr. 22 del 05/03/2026"));
    // The receipt number changes behind the form's back. After the filter is applied again the
    // grid must still say 22, since the copied note is stored text and is no longer built from the
    // data.
    db->exec(QStringLiteral("UPDATE M_FatturaD SET NR_RICEVUTA = 99 WHERE NR_RIGA = 3"));

    // A note typed and posted, then cleared again.
    form->righe()->setCurrentCell(0, 0);
    form->memBlNota()->setPlainText(QStringLiteral("Pasti di marzo"));
    form->righe()->setCurrentCell(1, 0); // leaving the line stores it
    EXPECT_EQ(scalar("SELECT BL_NOTA AS V FROM M_FatturaD WHERE NR_RIGA = 1").toString(),
        QStringLiteral("Pasti di marzo"));
    form->sbApplicaFiltroClick();
    EXPECT_EQ(gridTexts(*form), QStringList({"Pasti di marzo", "Ricevuta nr. 22 del 05/03/2026"}));
    form->righe()->setCurrentCell(0, 0);
    // Clearing writes NULL, not an empty text, and the grid goes back to the built description at
    // once, without a new filter.
    form->btnPulisciNotaClick();
    EXPECT_TRUE(scalar("SELECT BL_NOTA AS V FROM M_FatturaD WHERE NR_RIGA = 1").isNull());
    EXPECT_EQ(gridTexts(*form).value(0), QStringLiteral("Ricevuta - badge nr. 77"));
    // Nothing else of the line moved.
    EXPECT_EQ(
        rows("SELECT IMPORTO, QUANTITA FROM M_FatturaD ORDER BY NR_RIGA", {"IMPORTO", "QUANTITA"}),
        QStringList({"10.00|1", "10.00|1", "10.00|1"}));
    EXPECT_TRUE(errors.isEmpty()) << errors.join("|").toStdString();
}

// Needed for the cases above to run, as they are parameterised by database.
DESK_DB_INSTANTIATE(ModFattureForm);

} // namespace
