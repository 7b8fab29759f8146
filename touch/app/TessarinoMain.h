#pragma once

class IniMessageSink;
class TouchApplication;

// The touch program after its application object and program folder are set: the single
// instance check ([Generale] ControlloPrevInstance), the application's title, then the
// start-up up to the main form. A missing INI file is told to iniMessages. Returns the exit
// code: 0 at the end, 2 when another instance answered, 1 when the start-up stopped on an
// error (shown in the touch message box first). SIGTERM ends every event loop running then.
int RunTessarino(TouchApplication &app, IniMessageSink &iniMessages);
