#pragma once

#include <QString>

// Registered message numbers shared by every program on the bus: the same name
// (without regard to letter case) gives the same number in every program, a
// different name a different number, all in 0xC000..0xFFFF.
//
// A name's number is derived from the name itself; the file "messages" in the bus
// folder (written under the lock "messages.lock") keeps the names given out, so
// that two names that derive the same number still get different ones.
namespace MessageRegistry {

// The number of the name in the given folder; 0 when the name is empty or holds a
// line break, or the registry cannot be read or written.
quint32 registerMessage(const QString &folder, const QString &name);

// The number derived from the name alone (before any clash is resolved).
quint32 derivedNumber(const QString &name);

constexpr quint32 First = 0xC000;
constexpr quint32 Last = 0xFFFF;

} // namespace MessageRegistry
