#include "ModalDriver.h"
#include "TColor95Button.h"
#include "TWnCalcolatrice.h"

#include <gtest/gtest.h>

namespace {

// The dialog: the keys typed on it and "OK" give its result to the caller; "Annulla"
// leaves the caller's value alone.
TEST(TWnCalcolatrice, OkGivesTheResultAndAnnullaNothing)
{
    double valore = 2.5;
    QString iniziale;
    ModalDriver::whenShown<TWnCalcolatrice>([&](TWnCalcolatrice *d) {
        iniziale = d->Display();
        for (const char *k : {"*", "4", "+", "1", ",", "5", "="})
            ModalDriver::click(d->Key(QString::fromLatin1(k)));
        ModalDriver::click(d->Key(QStringLiteral("OK")));
    });
    EXPECT_EQ(ShowCalcolatrice(valore), mrOk);
    EXPECT_EQ(iniziale, QStringLiteral("2,5"));
    EXPECT_DOUBLE_EQ(valore, 11.5);

    ModalDriver::whenShown<TWnCalcolatrice>([&](TWnCalcolatrice *d) {
        ModalDriver::click(d->Key(QStringLiteral("9")));
        ModalDriver::click(d->Key(QStringLiteral("Annulla")));
    });
    EXPECT_EQ(ShowCalcolatrice(valore), mrCancel);
    EXPECT_DOUBLE_EQ(valore, 11.5);
}

} // namespace
