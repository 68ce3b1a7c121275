/* Asks the X window named by the first argument to close, as a window
 * manager's close button does: a WM_DELETE_WINDOW client message. Waits up to
 * five seconds for the window to appear. Exit code 0 when the message was
 * sent, 1 when no such window turned up.
 *
 *   kinetra_close_window NAME
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static Window Find(Display* display, Window window, const char* name) {
  char* title = NULL;
  if (XFetchName(display, window, &title) && title) {
    const int same = strcmp(title, name) == 0;
    XFree(title);
    if (same) return window;
  }
  Window root, parent, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) found = Find(display, children[i], name);
    if (children) XFree(children);
  }
  return found;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: kinetra_close_window NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (!display) {
    fprintf(stderr, "kinetra_close_window: cannot open the display\n");
    return 1;
  }
  Window window = 0;
  for (int tries = 0; tries < 500 && !window; ++tries) {
    window = Find(display, DefaultRootWindow(display), argv[1]);
    if (!window) {
      const struct timespec pause = {0, 10 * 1000 * 1000};
      nanosleep(&pause, NULL);
    }
  }
  if (!window) {
    fprintf(stderr, "kinetra_close_window: no window named %s\n", argv[1]);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
  XCloseDisplay(display);
  return 0;
}
