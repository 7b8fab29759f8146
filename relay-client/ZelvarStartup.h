#pragma once

class PosApplication;

// The relay client's start and run, after the application object exists and the
// program folder is set: the window (from the current folder's point of view for
// the private folder), the event loop with its error boundary (an error is listed
// in the window and logged, and the relay goes on), the end on "Chiudi" or
// SIGTERM. Returns the exit code: 0, or 1 when the window could not be created.
int RunZelvar(PosApplication &app);
