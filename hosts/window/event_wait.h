// How the video thread sleeps until it has something to do: an event from the
// display, a wake-up from another thread, or a timeout.
//
// On X11 it waits on the display's connection and on a descriptor of its own
// that other threads write to, so no thread but the video thread ever talks
// to the display. (A wake-up pushed into SDL's queue is an X event SDL sends
// to the window from the pushing thread, on a connection of its own: sent
// while the video thread destroys the window, the server answers it with
// BadWindow, which ends the program with exit code 1.) Elsewhere it is SDL's
// own wait, woken by an event pushed into SDL's queue.
#pragma once

struct SDL_Window;

namespace window {

class EventWait {
 public:
  EventWait() = default;
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // The video thread, once the window is open: takes the display's
  // connection when it is X11's. Returns whether the wait is its own.
  bool Attach(SDL_Window* window);
  // Whether Wake and Wait work without SDL's queue (see above).
  bool Own() const { return wakeFd_ >= 0; }
  // The video thread, with SDL's queue read empty: returns when the display
  // has an event, Wake was called, or `timeoutMs` passed (-1: no timeout).
  // The caller then reads SDL's queue (SDL_PollEvent). Own() only.
  void Wait(int timeoutMs);
  // Any thread, Own() only: the next (or current) Wait returns.
  void Wake();

 private:
  void* display_ = nullptr;
  int displayFd_ = -1;
  int wakeFd_ = -1;
};

}  // namespace window
