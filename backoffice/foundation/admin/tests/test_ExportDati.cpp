/*
 * Drives the table export form with a target that records each request instead of exporting, so
 * the tests compare the exact sequence of calls. The form gets the target and a flag at
 * construction and the prompter before it is shown. The first test then runs three exports on the
 * same form, clearing the records between them, while the second builds the form with the flag
 * off.
 */
#include "DataFormsFixture.h"
#include "OperationError.h"
#include "TExportTabelle.h"
#include "TWnExportDati.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {

// The kinds exported, in order; a kind in failAt throws.
class RecordingTarget : public TExportTarget {
public:
    QStringList calls;
    int failAt = -1;
    void ExportTable(int kind) override
    {
        calls << QStringLiteral("T%1").arg(kind);
        // The call is recorded before the throw, so the failing kind is the last entry in the
        // list.
        if (kind == failAt)
            throw OperationError(QStringLiteral("esportazione fallita"));
    }
    void ExportTextTable(int kind) override { calls << QStringLiteral("X%1").arg(kind); }
};

class ExportDati : public DemoVenueTest { };

TEST_F(ExportDati, TheCheckedTablesAreExportedInOrderWithTheMessageTexts)
{
    RecordingTarget target;
    TWnExportDati form(&target, true);
    form.setPrompter(&prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(form.CbTables()->count(), 6);
    EXPECT_EQ(form.CbTables()->item(3)->text(), QStringLiteral("Operatori (camerieri) "));
    form.BbExport()->click();
    EXPECT_EQ(target.calls, QStringList({"T0", "T1", "X6", "X7", "T2", "T3", "T4", "T5"}));
    EXPECT_EQ(prompter.shown, QStringList {TWnExportDati::EsportazioneTerminata});

    // Unchecking "Messaggi" skips kinds 1, 6 and 7.
    target.calls.clear();
    form.CbTables()->item(1)->setCheckState(Qt::Unchecked);
    form.BbExport()->click();
    EXPECT_EQ(target.calls, QStringList({"T0", "T2", "T3", "T4", "T5"}));

    // A failure stops the run without the success message.
    target.calls.clear();
    // "Messaggi" is still unchecked from the run above, so kind 2 is the second call and T3 to T5
    // must not follow.
    target.failAt = 2;
    prompter.shown.clear();
    // Called directly, not through the button, because Qt does not support exceptions that cross
    // its signal delivery.
    EXPECT_ANY_THROW(form.Esporta());
    EXPECT_EQ(target.calls, QStringList({"T0", "T2"}));
    EXPECT_TRUE(prompter.shown.isEmpty());
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(ExportDati, WithoutTheMonitorIniTheButtonIsDisabled)
{
    RecordingTarget target;
    TWnExportDati form(&target, false);
    EXPECT_FALSE(form.BbExport()->isEnabled());
    // Going round the disabled button shows that the form itself refuses to export.
    form.Esporta();
    EXPECT_TRUE(target.calls.isEmpty());
}

} // namespace
