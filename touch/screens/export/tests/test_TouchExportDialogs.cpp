/*
 * Runs the export-kind dialog twice, confirmed and then cancelled, and checks the number answered
 * and the flag.
 */
#include "ModalDriver.h"
#include "TWnEsportaComanda.h"
#include "TouchExportDialogs.h"

#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

TEST(TouchExportDialogs, ChoiceGoesThroughTheExportKindDialog)
{
    TouchExportDialogs dialogs(nullptr);
    // Set up before the call below, which returns only once the dialog has been closed.
    ModalDriver::whenShown<TWnEsportaComanda>([](TWnEsportaComanda *dlg) {
        EXPECT_FALSE(dlg->RbExportPart()->isEnabled());
        ModalDriver::click(dlg->BtnOk());
    });
    bool tutte = false;
    EXPECT_EQ(dialogs.ScegliTipoEsportazione(tutte, false), 1);
    EXPECT_TRUE(tutte);

    // tutte is still true here, so the last check proves that cancelling clears it.
    ModalDriver::whenShown<TWnEsportaComanda>(
        [](TWnEsportaComanda *dlg) { ModalDriver::click(dlg->BtnAnnulla()); });
    EXPECT_EQ(dialogs.ScegliTipoEsportazione(tutte, true), 2);
    EXPECT_FALSE(tutte);
}
