// How the window program ends when its display or a signal ends it, apart
// from the window host's own work.
#pragma once

#include <functional>
#include <string>
#include <thread>

namespace window {

// Ends the process with one line on stderr and exit code 1 when the
// connection to the X server is lost (the server ended or was killed), from
// whichever thread finds it. No destructors run: the program's thread may
// still be drawing into buffers that exit-time destructors would free. Call
// once the window is open; without X11 it does nothing.
void EndOnLostDisplay();

// Says why the window could not be opened: on standard error, and on Windows,
// where a program started from its icon has no console to show it, in a
// message box too.
void SayCannotOpen(const std::string& why);

// Passes each signal to end (device/end_signals.h) on to `end`, on a thread
// of its own; device::CatchEndSignals must have been called.
class EndSignalWatch {
 public:
  explicit EndSignalWatch(std::function<void()> end);
  ~EndSignalWatch();
  EndSignalWatch(const EndSignalWatch&) = delete;
  EndSignalWatch& operator=(const EndSignalWatch&) = delete;

 private:
  std::thread thread_;
};

}  // namespace window
