/*
 * Reads the lock keys from the brightness files in the LED folder. A lock is on when at least one
 * light with its suffix is above zero, so one lit keyboard among several is enough.
 */
#include "KeyboardLocks.h"

#include <QDir>
#include <QFile>

namespace {
bool anyOn(const QDir &leds, const QString &suffix)
{
    for (const QString &name :
        leds.entryList({QStringLiteral("*::") + suffix}, QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QFile f(leds.filePath(name + QStringLiteral("/brightness")));
        // Text that is not a number reads as 0, which is off.
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed().toInt() > 0)
            return true;
    }
    return false;
}
} // namespace

KeyboardLocks KeyboardLocks::read(const QString &ledsFolder)
{
    const QDir leds(ledsFolder);
    KeyboardLocks k;
    if (!leds.exists())
        return k;
    k.numLock = anyOn(leds, QStringLiteral("numlock"));
    k.capsLock = anyOn(leds, QStringLiteral("capslock"));
    k.scrollLock = anyOn(leds, QStringLiteral("scrolllock"));
    return k;
}
