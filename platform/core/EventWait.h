#pragma once

#include <QtGlobal>
#include <functional>

// Waits that must keep the screen alive (a printer's pacing, a fiscal printer's
// answer, a record lock held by another station). They serve timers, sockets and
// queued calls, never user input: a click or a key that comes during the wait
// reaches its widget only once the wait is over, so no button can start other work
// in the middle of a print or a write.
//
// A wait must not run inside an open database transaction (other work served by
// it would run inside that transaction): it asserts so in debug builds, and
// elsewhere it only sleeps then, serving nothing.
namespace EventWait {

// Waits ms milliseconds.
void forMs(int ms);
// Waits until done() answers true or ms milliseconds have passed; done() is asked
// first at once, then every sliceMs. True when done() answered true.
bool until(const std::function<bool()> &done, int ms, int sliceMs = 10);
// The same for a wait that may run inside a transaction on purpose (waiting for a
// row lock): inside one it sleeps between the looks, outside one it serves events
// as above. No assertion.
bool untilOrSleep(const std::function<bool()> &done, int ms, int sliceMs = 10);
// True while a wait serves events on this thread. A window that asks the user must
// not open from an event served now: its keys and touches would be held to the end of
// a wait that cannot end before the window closes.
bool serving();

} // namespace EventWait

// The write transactions open on this thread's database connections. Kept by the
// database layer; a wait reads it.
namespace OpenTransactions {
void opened();
void closed();
int count();
} // namespace OpenTransactions
