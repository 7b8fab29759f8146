#pragma once

#include <QString>

// The keyboard's lock keys as its lights show them (the kernel's LED class devices:
// "...::numlock", "...::capslock", "...::scrolllock"). A light that cannot be read
// counts as off.
struct KeyboardLocks {
    bool numLock = false;
    bool capsLock = false;
    bool scrollLock = false;

    static KeyboardLocks read(const QString &ledsFolder = QStringLiteral("/sys/class/leds"));
};
