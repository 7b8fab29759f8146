#include "Calcolatrice.h"
#include "ModalDriver.h"
#include "TColor95Button.h"
#include "TWnCalcolatrice.h"

#include <gtest/gtest.h>

namespace {

struct Conto {
    const char *tasti;
    const char *display;
};

class CalcolatriceCases : public ::testing::TestWithParam<Conto> { };

// The keys typed in order, and what the display shows after them.
TEST_P(CalcolatriceCases, TheKeysGiveTheDisplay)
{
    Calcolatrice c;
    for (const char *k = GetParam().tasti; *k; ++k)
        c.Tasto(QLatin1Char(*k));
    EXPECT_EQ(c.Display(), QString::fromUtf8(GetParam().display)) << GetParam().tasti;
}

INSTANTIATE_TEST_SUITE_P(Calcolatrice, CalcolatriceCases,
    ::testing::Values(Conto {"12+7=", "19"}, Conto {"3+4*2=", "14"}, // one operation at a time
        Conto {"10/4=", "2,5"}, Conto {"0,1+0,2=", "0,3"}, Conto {"7-9=", "-2"},
        Conto {"5+=", "10"}, Conto {"6*-3=", "3"}, // a second operator replaces the first
        Conto {"2,5,5", "2,55"}, // one comma only
        Conto {"123<<", "1"}, Conto {"12~", "-12"}, Conto {",5*2=", "1"}, Conto {"8/0=", "Errore"},
        Conto {"8/0=5+1=", "Errore"}, Conto {"8/0=C4", "4"},
        Conto {"9=3", "3"}, // after a result a digit starts a new number
        Conto {"9=+1=", "10"}, // an operator goes on from it
        Conto {"00012", "12"}, Conto {"1/3*3=", "1"}));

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
