#include "hosts/window/ending.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "device/end_signals.h"
#include "hosts/window/console.h"

#ifdef KINETRA_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace window {

namespace {

#ifdef KINETRA_HAVE_X11
// Xlib's own handler prints its line and calls exit(), whose destructors would
// run under the program's thread.
int OnLostDisplay(Display* display) {
  // Two threads may find the connection gone at once (the video thread and
  // the one opening the window): the first says so, both end.
  static std::atomic<bool> said{false};
  if (said.exchange(true)) ::_exit(1);
  char line[256];
  const char* name = display ? DisplayString(display) : nullptr;
  const int length = std::snprintf(line, sizeof line,
                                   "kinetra: the display %s was lost (its X server closed the "
                                   "connection)\n",
                                   name && *name ? name : "in use");
  if (length > 0) {
    const std::size_t bytes = static_cast<std::size_t>(length) < sizeof line
                                  ? static_cast<std::size_t>(length)
                                  : sizeof line - 1;
    (void)!::write(STDERR_FILENO, line, bytes);
  }
  ::_exit(1);
}
#endif

}  // namespace

void EndOnLostDisplay() {
#ifdef KINETRA_HAVE_X11
  XSetIOErrorHandler(OnLostDisplay);
#endif
}

void SayCannotOpen(const std::string& why) { SayToUser(why, true); }

EndSignalWatch::EndSignalWatch(std::function<void()> end) {
  const int fd = device::EndSignalFd();
  // Without a descriptor no thread starts, and the destructor then finds nothing to join.
  if (fd < 0) return;
  thread_ = std::thread([fd, end = std::move(end)] {
    for (;;) {
      char byte = 0;
      const ssize_t got = ::read(fd, &byte, 1);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0 || byte == 0) return;  // byte 0: asked to stop
      end();
    }
  });
}

EndSignalWatch::~EndSignalWatch() {
  if (!thread_.joinable()) return;
  // The thread may be blocked in read, so it is woken first; join alone would wait for the next
  // signal.
  device::WakeEndSignalWaiter();
  thread_.join();
}

}  // namespace window
