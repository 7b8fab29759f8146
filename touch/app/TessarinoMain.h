#pragma once

class TouchApplication;

// The touch program after its application object and program folder are set: the single
// instance check ([Generale] ControlloPrevInstance), the application's title and
// build, then the start-up up to the main form. Returns the exit code: 0 at the end,
// 2 when another instance answered, 1 when the start-up stopped on an error (shown
// in the touch message box first). SIGTERM ends every event loop running then.
int RunTessarino(TouchApplication &app);
