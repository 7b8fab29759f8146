#pragma once

class IniMessageSink;
class PosApplication;

// The handheld server's start and run, after the application object exists and the
// program folder is set: single-instance test ("TWnMonitor", 1964, skipped with
// "/multi"), splash, the modules in their order (import data module, monitor
// window, table lock), the release of the handheld side of the table lock, the
// event loop with its error boundary wired to the monitor list and Errori.log,
// and the closing on "Chiudi" or SIGTERM. A missing own INI is told to iniMessages.
// Returns the exit code (2 when another copy is running).
int RunGorvik(PosApplication &app, IniMessageSink &iniMessages);
