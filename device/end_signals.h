// Ending on a signal: SIGTERM, SIGINT and SIGHUP end the program the way Quit
// does, and the process then exits with 128 + the signal's number, the code a
// shell expects of a program a signal ended.
//
// The handlers only note the signal, wake whoever waits on EndSignalFd() and
// arm a watchdog: should the process still be running kEndGraceSeconds later
// (a display that no longer answers holds a thread), or should a second such
// signal come, it ends at once with the same code, running no destructors.
#pragma once

namespace device {

inline constexpr int kEndGraceSeconds = 2;

// Installs the handlers; `program` prefixes the watchdog's line on stderr.
// Call once, before any other thread starts.
void CatchEndSignals(const char* program);
// The signal that asked the program to end, or 0.
int EndSignal();
// The exit code for a program that ended with `code` (0 after Quit):
// 128 + EndSignal() once such a signal came, else `code`.
int EndSignalExitCode(int code);
// A descriptor that becomes readable (one byte a signal) when a signal to end
// comes; -1 before CatchEndSignals.
int EndSignalFd();
// Makes EndSignalFd() readable without a signal (a byte of 0), for a thread
// that waits on it to stop.
void WakeEndSignalWaiter();

}  // namespace device
