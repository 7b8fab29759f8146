#include "Calcolatrice.h"
#include "CalcolatriceDialog.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QTest>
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

// The desktop dialog: the keys clicked or typed and "OK" give its value; "Annulla" and
// Esc reject it.
TEST(CalcolatriceDialog, KeysAndKeyboardGiveTheValueOnOk)
{
    CalcolatriceDialog d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Calcolatrice"));
    d.Imposta(2.5);
    EXPECT_EQ(d.Display(), QStringLiteral("2,5"));
    for (const char *k : {"*", "4", "="})
        d.Key(QString::fromLatin1(k))->click();
    EXPECT_EQ(d.Display(), QStringLiteral("10"));
    QTest::keyClicks(&d, QStringLiteral("+1,5"));
    QTest::keyClick(&d, Qt::Key_Return);
    EXPECT_EQ(d.Display(), QStringLiteral("11,5"));
    QTest::keyClick(&d, Qt::Key_Delete);
    EXPECT_EQ(d.Display(), QStringLiteral("0"));

    ModalDriver::whenShown<CalcolatriceDialog>([](CalcolatriceDialog *c) {
        c->Key(QStringLiteral("7"))->click();
        c->Key(QStringLiteral("OK"))->click();
    });
    CalcolatriceDialog ok;
    EXPECT_EQ(ok.exec(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(ok.Valore(), 7);

    ModalDriver::whenShown<CalcolatriceDialog>(
        [](CalcolatriceDialog *c) { QTest::keyClick(c, Qt::Key_Escape); });
    CalcolatriceDialog esc;
    EXPECT_EQ(esc.exec(), QDialog::Rejected);
}

} // namespace
