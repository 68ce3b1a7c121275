// What the window host asks of the display server beyond SDL: whether it offers
// direct rendering on a GPU, and whether a window manager runs (without one, a
// full-screen request goes unanswered and the host sizes the window itself).
#pragma once

struct SDL_Window;

namespace window {

struct DisplayProbe {
  bool x11 = false;              // the window is an X11 window
  bool directRendering = false;  // DRI3, DRI2 or NVIDIA's GLX (X11); a render node (others)
  bool windowManager = true;     // an EWMH window manager (X11; assumed elsewhere)
};

DisplayProbe ProbeDisplay(SDL_Window* window);

}  // namespace window
