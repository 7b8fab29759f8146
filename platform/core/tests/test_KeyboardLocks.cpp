/*
 * Checks KeyboardLocks::read() against a temporary folder holding one subfolder with a brightness
 * file for each light.
 */
#include "KeyboardLocks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Opening with WriteOnly truncates the file, so a second call for the same name replaces the
// value. A failed ASSERT here leaves only this helper, not the test that called it.
void led(const QDir &dir, const QString &name, const char *brightness)
{
    dir.mkpath(name);
    QFile f(dir.filePath(name + QStringLiteral("/brightness")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(brightness);
}
} // namespace

TEST(KeyboardLocks, ReadsTheLockLightsOfAnyKeyboard)
{
    QTemporaryDir tmp;
    const QDir dir(tmp.path());
    led(dir, QStringLiteral("input3::numlock"), "1\n");
    led(dir, QStringLiteral("input3::capslock"), "0\n");
    led(dir, QStringLiteral("input7::capslock"), "0\n");
    led(dir, QStringLiteral("input3::scrolllock"), "0\n");
    KeyboardLocks k = KeyboardLocks::read(tmp.path());
    EXPECT_TRUE(k.numLock);
    EXPECT_FALSE(k.capsLock);
    EXPECT_FALSE(k.scrollLock);
    // One lit caps light is enough, though the one of input3 still reads 0.
    led(dir, QStringLiteral("input7::capslock"), "1\n");
    k = KeyboardLocks::read(tmp.path());
    EXPECT_TRUE(k.capsLock);
    // No lights to read: everything off.
    k = KeyboardLocks::read(tmp.filePath(QStringLiteral("nessuna")));
    EXPECT_FALSE(k.numLock || k.capsLock || k.scrollLock);
}
