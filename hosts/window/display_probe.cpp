/*
 * Fills a DisplayProbe for one window, by one of two routes. For an X11 window it asks the X
 * server, over the connection SDL already holds, which direct-rendering extensions it offers and
 * whether a window manager has announced itself. For other windows, or in a build without the X11
 * headers, it looks for a render node on this machine and leaves the header's defaults standing
 * for the rest.
 */
#include "hosts/window/display_probe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <filesystem>
#include <string>
#include <system_error>

#if defined(KINETRA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define KINETRA_PROBE_X11 1
#endif

namespace window {

namespace {

bool HasRenderNode() {
  std::error_code error;
  // Given the error code, a missing /dev/dri yields an end iterator instead of an exception: the
  // loop is skipped and the answer is false.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

#ifdef KINETRA_PROBE_X11
bool HasExtension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) != 0;
}

// An EWMH window manager names its check window on the root window.
bool HasWindowManager(Display* display) {
  // True asks only for an atom that already exists, so None means no client has named the property
  // on this server.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                        XA_WINDOW, &type, &format, &items, &after, &data);
  const bool found = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return found;
}
#endif

}  // namespace

DisplayProbe ProbeDisplay(SDL_Window* window) {
  DisplayProbe probe;
  SDL_SysWMinfo info;
  // SDL reads this version to learn the structure's layout, so it must be set before the call.
  SDL_VERSION(&info.version);
  const bool known = SDL_GetWindowWMInfo(window, &info) == SDL_TRUE;
#ifdef KINETRA_PROBE_X11
  if (known && info.subsystem == SDL_SYSWM_X11) {
    Display* display = info.info.x11.display;
    probe.x11 = true;
    probe.directRendering = HasExtension(display, "DRI3") || HasExtension(display, "DRI2") ||
                            HasExtension(display, "NV-GLX");
    probe.windowManager = HasWindowManager(display);
    return probe;
  }
#endif
  (void)known;
  probe.directRendering = HasRenderNode();
  return probe;
}

}  // namespace window
