// Where the window program's messages go. On Linux, to standard output and
// standard error as they are. A Windows window program has no console of its
// own: its --help, --version and messages go to the console it was started
// from, and what it must tell a user who started it from its icon, with no
// console at all, shows in a message box.
#pragma once

#include <string>

namespace window {

// On Windows: where standard output or standard error reaches nothing (no
// file, no pipe), reopens it on the console of the process that started the
// program, if that has one; and makes that console show UTF-8 until the
// program ends. Elsewhere nothing. Call first thing.
void UseStartingConsole();

// Writes "kinetra: MESSAGE" on standard error; on Windows, when standard
// error reaches no console, file or pipe (or `always`), in a message box too.
void SayToUser(const std::string& message, bool always = false);

}  // namespace window
