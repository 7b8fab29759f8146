#pragma once

// The relay client's start and run, after the application object exists and the
// program folder is set: the window (from the current folder's point of view for
// the private folder), the event loop, the end on "Chiudi" or SIGTERM. Returns the
// exit code: 0, or 1 when the window could not be created.
int RunZelvar();
