/*
 * Start-up settles which standard streams lead anywhere and attaches the parent's console where
 * one does not. The answer for standard error is kept, and each later message reads it to decide
 * whether a box is needed too. Outside Windows a message is just a line on standard error.
 */
#include "hosts/window/console.h"

#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <SDL.h>
#include <windows.h>
#endif

namespace window {

#ifdef _WIN32

namespace {

bool stderrReaches = false;
UINT consoleCodePage = 0;

bool Reaches(DWORD stream) {
  const HANDLE handle = GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void RestoreConsoleCodePage() { SetConsoleOutputCP(consoleCodePage); }

}  // namespace

void UseStartingConsole() {
  const bool out = Reaches(STD_OUTPUT_HANDLE), err = Reaches(STD_ERROR_HANDLE);
  stderrReaches = err;
  if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) (void)!std::freopen("CONOUT$", "w", stdout);
    // A failed reopening leaves the flag false, so messages still reach the user in a box.
    if (!err) stderrReaches = std::freopen("CONOUT$", "w", stderr) != nullptr;
  }
  consoleCodePage = GetConsoleOutputCP();
  // A code page of 0 means there is no console to change. The exit handler is registered only
  // after a successful switch, so it has a real earlier page to put back.
  if (consoleCodePage != 0 && consoleCodePage != CP_UTF8 && SetConsoleOutputCP(CP_UTF8))
    std::atexit(RestoreConsoleCodePage);
}

void SayToUser(const std::string& message, bool always) {
  std::fprintf(stderr, "kinetra: %s\n", message.c_str());
  std::fflush(stderr);
  if (always || !stderrReaches)
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Kinetra", ("Kinetra: " + message).c_str(),
                             nullptr);
}

#else

void UseStartingConsole() {}

void SayToUser(const std::string& message, bool) {
  std::fprintf(stderr, "kinetra: %s\n", message.c_str());
}

#endif

}  // namespace window
