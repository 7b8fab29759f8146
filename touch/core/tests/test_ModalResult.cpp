#include "ModalResult.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// A dialog that closes with a given code and shows a value.
struct FakeDialog {
    int code = mrOk;
    QString shown = QStringLiteral("nuovo");
    int exec() const { return code; }
    QString Shown() const { return shown; }
};

} // namespace

// Only "Ok" hands the dialog's value back; any other close leaves the caller's value.
TEST(ModalResult, ExecIntoTakesTheValueOnlyOnOk)
{
    for (const ModalResult code : {mrOk, mrCancel, mrAbort, mrNo, mrNone}) {
        FakeDialog dlg;
        dlg.code = code;
        QString value = QStringLiteral("vecchio");
        EXPECT_EQ(execInto(dlg, value, &FakeDialog::Shown), code);
        EXPECT_EQ(value, code == mrOk ? QStringLiteral("nuovo") : QStringLiteral("vecchio"))
            << int(code);
    }
    FakeDialog dlg;
    int length = 0;
    EXPECT_EQ(execInto(dlg, length, [](FakeDialog &d) { return int(d.Shown().size()); }), mrOk);
    EXPECT_EQ(length, 5);
}
