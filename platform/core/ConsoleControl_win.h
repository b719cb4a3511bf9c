// The console's control events as SignalPipe_win.cpp receives them: the handler the system
// calls on a thread of its own for Ctrl+C, Ctrl+Break, the console's close, a log-off and a
// shutdown. Named here so that tests can deliver an event as the system does; no interface
// of the program.
#pragma once

#include <windows.h>

namespace platform::win {

// Reports the event's signal (SIGINT, SIGBREAK, SIGTERM for the three that end the process)
// through the living SignalPipe when it catches that signal, and answers TRUE; otherwise
// FALSE, for the next handler. For the three ending ones it returns only once the program
// has acted on the report (the system ends the process when it returns), or after a while.
BOOL WINAPI OnConsoleEvent(DWORD type);

}  // namespace platform::win
