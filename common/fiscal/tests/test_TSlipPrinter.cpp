/*
 * Checks that slip tokens are gathered without printing until a closing token of type 0 opens the
 * port and starts the timer, after which each tick sends one line. The tests call the tick's
 * method themselves and do not depend on the clock.
 */
#include "TSlipPrinter.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TSlipPrinter, GathersTheTokensAndSendsOneLinePerTick)
{
    QTemporaryDir dir;
    TSlipPrinter slip;
    const QString out = dir.filePath(QStringLiteral("slip.prn"));
    slip.setPortaStampante(QStringLiteral("file:") + out);
    EXPECT_FALSE(slip.SlipPrinterReady());
    slip.ResetSlipPrintTimer();
    EXPECT_EQ(slip.TimerStampa().interval(), 150);

    slip.AddSlipLines(QStringLiteral("x"), 1);
    slip.AddSlipLines(QStringLiteral("007"), 2);
    slip.AddSlipLines(QStringLiteral("T5"), 3);
    slip.AddSlipLines(QStringLiteral("A12+2"), 4);
    // Four tokens make five lines, so one of them brings an extra line.
    ASSERT_EQ(slip.righe().size(), 5);
    EXPECT_FALSE(slip.TimerStampa().isActive());
    slip.AddSlipLines(QString(), 0);
    EXPECT_TRUE(slip.TimerStampa().isActive());
    EXPECT_TRUE(slip.portaAperta());

    slip.StartSlipPrinting();
    EXPECT_EQ(TestSupport::readFile(out), QByteArray("x\r\n"));
    for (int i = 0; i < 4; ++i)
        slip.StartSlipPrinting();
    EXPECT_TRUE(TestSupport::readFile(out).endsWith("Cameriere 007\r\nT5\r\nA12+2\r\n"));
    // All five lines are out by now; this further call finds none left, stops the timer and closes
    // the port.
    slip.StartSlipPrinting();
    EXPECT_FALSE(slip.TimerStampa().isActive());
    EXPECT_FALSE(slip.portaAperta());

    slip.setPortaStampante(QStringLiteral("COM3"));
    EXPECT_TRUE(slip.SlipPrinterReady());
}

TEST(TSlipPrinter, AFailedWriteDropsTheSlipAndStops)
{
    QTemporaryDir dir;
    TSlipPrinter slip;
    // A folder cannot take the bytes.
    slip.setPortaStampante(QStringLiteral("file:") + dir.path());
    slip.AddSlipLines(QStringLiteral("x"), 1);
    slip.AddSlipLines(QString(), 0);
    slip.StartSlipPrinting();
    // The line is not kept for another try.
    EXPECT_TRUE(slip.righe().isEmpty());
    EXPECT_FALSE(slip.TimerStampa().isActive());
}
