#include "PseudoTerminal.h"
#include "QtSerialPort.h"

#include <gtest/gtest.h>
#include <termios.h>

TEST(QtSerialPort, BytesReachTheDeviceUnchangedWithTheLineSettings)
{
    PseudoTerminal pty;
    ASSERT_TRUE(pty.isValid());
    QtSerialPort port;
    // A pseudo-terminal keeps 8 data bits and no parity whatever is asked; the speed it keeps.
    port.setSettings({pty.slavePath(), 4800, 8, SerialParity::None});
    ASSERT_TRUE(port.open()) << port.errorString().toStdString();
    EXPECT_TRUE(port.isOpen());

    // Every byte value goes through, control codes, CR and LF included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    ASSERT_TRUE(port.write(all)) << port.errorString().toStdString();
    ASSERT_TRUE(port.write(QByteArray("\x1b@riga\r\n", 8)));
    EXPECT_EQ(pty.readUntil(all.size() + 8), all + QByteArray("\x1b@riga\r\n", 8));

    // The terminal carries the speed asked for.
    termios tio {};
    ASSERT_EQ(tcgetattr(pty.slaveFd(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), speed_t(B4800));
    EXPECT_EQ(tio.c_cflag & CSIZE, tcflag_t(CS8));

    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.write("x"));
    EXPECT_FALSE(port.errorString().isEmpty());
}

TEST(QtSerialPort, APortThatCannotBeUsedSaysWhy)
{
    QtSerialPort missing;
    missing.setSettings({QStringLiteral("/dev/pos-no-such-port"), 9600, 8, SerialParity::None});
    EXPECT_FALSE(missing.open());
    EXPECT_TRUE(missing.errorString().contains(QStringLiteral("/dev/pos-no-such-port")))
        << missing.errorString().toStdString();

    QtSerialPort unnamed;
    EXPECT_FALSE(unnamed.open());
    EXPECT_TRUE(unnamed.errorString().contains(QStringLiteral("porta non impostata")));

    // Four data bits: the settings table allows the value, no device does. Settings a
    // device does not take (a pseudo-terminal has no parity) leave the port closed.
    PseudoTerminal pty;
    QtSerialPort four;
    four.setSettings({pty.slavePath(), 9600, 4, SerialParity::None});
    EXPECT_FALSE(four.open());
    EXPECT_FALSE(four.isOpen());
    QtSerialPort even;
    even.setSettings({pty.slavePath(), 9600, 8, SerialParity::Even});
    EXPECT_FALSE(even.open());
    EXPECT_FALSE(even.isOpen());
    EXPECT_TRUE(even.errorString().contains(QStringLiteral("impostazioni non accettate")));
}
