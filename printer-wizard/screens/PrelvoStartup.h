#pragma once

class PosApplication;

// The wizard's run: the database CUVORO on alias CUVOMATEURO, the INI store, the COM
// list of this PC, the test-document tables and the main window; the exit code.
int RunPrelvo(PosApplication &app);
