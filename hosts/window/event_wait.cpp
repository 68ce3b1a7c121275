/*
 * On X11 the video thread sleeps in one poll over two descriptors: the display's connection and an
 * eventfd that other threads write to. Attach must succeed before Wait or Wake is used, since it
 * supplies both descriptors. In other builds Attach returns false and the other two do nothing.
 */
#include "hosts/window/event_wait.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(__linux__) && defined(KINETRA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#define KINETRA_OWN_WAIT 1
#endif

namespace window {

EventWait::~EventWait() {
#ifdef KINETRA_OWN_WAIT
  if (wakeFd_ >= 0) ::close(wakeFd_);
#endif
}

bool EventWait::Attach(SDL_Window* window) {
#ifdef KINETRA_OWN_WAIT
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    return false;
  Display* display = info.info.x11.display;
  // Non-blocking, so that the read at the end of Wait returns at once when nobody called Wake.
  const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (fd < 0) return false;
  display_ = display;
  displayFd_ = ConnectionNumber(display);
  wakeFd_ = fd;
  return true;
#else
  (void)window;
  return false;
#endif
}

void EventWait::Wait(int timeoutMs) {
#ifdef KINETRA_OWN_WAIT
  // Events already read (into SDL's queue, or into Xlib's while SDL waited
  // for a reply) would never make the connection readable again.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) timeoutMs = 0;
  // This also flushes buffered requests; otherwise poll could sleep waiting for the answer to a
  // request never sent.
  if (XEventsQueued(static_cast<Display*>(display_), QueuedAfterFlush) > 0) timeoutMs = 0;
  pollfd fds[2] = {{displayFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
  if (timeoutMs != 0 && ::poll(fds, 2, timeoutMs) < 0 && errno != EINTR) return;
  std::uint64_t count = 0;
  // One read resets the counter: three Wakes before a Wait add up to 3 and cause a single return.
  while (::read(wakeFd_, &count, sizeof count) < 0 && errno == EINTR) {
  }
#else
  (void)timeoutMs;
#endif
}

void EventWait::Wake() {
#ifdef KINETRA_OWN_WAIT
  const std::uint64_t one = 1;
  while (::write(wakeFd_, &one, sizeof one) < 0 && errno == EINTR) {
  }
#endif
}

}  // namespace window
