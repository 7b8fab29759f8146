/*
 * Checks the export dialog twice over: its texts and selection rules on an object that is never
 * shown, then the result code and output flag of the modal call. The modal test walks a table of
 * cases, and for each one hands ModalDriver a callback that clicks or presses keys in the dialog.
 * The callback must be registered before ShowEsportaComanda, because that call blocks until the
 * dialog closes.
 */
#include "ModalDriver.h"
#include "TWnEsportaComanda.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Ok presses the button without touching the choices, so it tests the preselection; OkTutta and
// OkParte click a choice first and then Ok.
enum class Risposta { Ok, OkTutta, OkParte, Annulla, Esc };

// One row of the table: the first two fields are the input, the last two the expected return value
// and the expected tutte.
struct Caso {
    bool parziale;
    Risposta risposta;
    int risultato;
    bool tutte;
};

} // namespace

TEST(TWnEsportaComanda, ChoicesAndPreselection)
{
    TWnEsportaComanda dlg;
    EXPECT_EQ(dlg.windowTitle(), "Tipo di esportazione");
    EXPECT_EQ(dlg.RbExportAll()->text(), "Esporta tutta la comanda");
    EXPECT_EQ(dlg.RbExportPart()->text(), "Esporta gli articoli non esportati");
    EXPECT_EQ(dlg.BtnOk()->text(), "Ok");
    EXPECT_EQ(dlg.BtnAnnulla()->text(), "Annulla");

    // Allowed: both choices, the rows not yet sent preselected.
    dlg.SetParzialeAmmessa(true);
    EXPECT_TRUE(dlg.RbExportPart()->isEnabled());
    EXPECT_TRUE(dlg.RbExportPart()->isChecked());
    EXPECT_FALSE(dlg.TuttaSelezionata());

    // Not allowed: only the whole order.
    dlg.SetParzialeAmmessa(false);
    EXPECT_FALSE(dlg.RbExportPart()->isEnabled());
    EXPECT_TRUE(dlg.RbExportAll()->isChecked());
    EXPECT_TRUE(dlg.TuttaSelezionata());
}

TEST(TWnEsportaComanda, ResultCodes)
{
    const Caso casi[] = {
        {true, Risposta::Ok, 1, false}, // the preselected partial choice
        {true, Risposta::OkTutta, 1, true},
        {true, Risposta::OkParte, 1, false},
        {false, Risposta::Ok, 1, true},
        // A click on the disabled choice changes nothing.
        {false, Risposta::OkParte, 1, true},
        {false, Risposta::OkTutta, 1, true},
        {true, Risposta::Annulla, 2, false},
        {false, Risposta::Annulla, 2, false},
        {false, Risposta::Esc, 2, false},
    };
    for (const Caso &c : casi) {
        // Adds the inputs to a failure message, since all rows share the same EXPECT lines.
        SCOPED_TRACE(
            testing::Message() << "parziale " << c.parziale << " risposta " << int(c.risposta));
        // Capturing c by reference is fine because the modal call that uses the callback runs
        // within the same loop pass.
        ModalDriver::whenShown<TWnEsportaComanda>([&](TWnEsportaComanda *dlg) {
            switch (c.risposta) {
            case Risposta::OkTutta:
                QTest::mouseClick(dlg->RbExportAll(), Qt::LeftButton);
                break;
            case Risposta::OkParte:
                QTest::mouseClick(dlg->RbExportPart(), Qt::LeftButton);
                break;
            default:
                break;
            }
            // The three Ok variants all end in the last branch; a callback that left the dialog
            // open would keep exec() from returning.
            if (c.risposta == Risposta::Annulla)
                QTest::mouseClick(dlg->BtnAnnulla(), Qt::LeftButton);
            else if (c.risposta == Risposta::Esc)
                QTest::keyClick(dlg, Qt::Key_Escape);
            else
                QTest::mouseClick(dlg->BtnOk(), Qt::LeftButton);
        });
        // Starts as the opposite of the expected value, so the test fails if the call leaves tutte
        // unwritten.
        bool tutte = !c.tutte;
        EXPECT_EQ(ShowEsportaComanda(tutte, c.parziale), c.risultato);
        EXPECT_EQ(tutte, c.tutte);
    }
}
