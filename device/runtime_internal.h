// State of the console, keyboard and runtime shared between their implementation
// files and the hosts' own code (the headless runner and its test support). Not
// for the program's code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "device/crt.h"
#include "device/host/host.h"

namespace device {

// ---- console ----------------------------------------------------------------

// Window 1,1,80,25, colours 7 on 0, every cell blank, cursor home and hidden.
void ResetConsole();

// ---- keyboard ---------------------------------------------------------------

// The keyboard's state at power-on: empty type-ahead buffer, Num Lock on, no
// waits counted.
void ResetKeyboard();
// How many waits for input the program has made so far.
long WaitCount();
// Takes the next key, waiting for one first (counted as a wait of that kind).
BiosKey TakeKey(WaitKind kind);
// Takes the first key waiting whose character `match` accepts (reported as a
// key like any other), leaving the rest in the buffer; false when none waits.
bool TakeQueuedKey(bool (*match)(std::uint8_t ch), BiosKey& key);
// Empties the type-ahead buffer without pumping the host's events.
void DropQueuedKeys();
// After the program has ended with an error: keeps its last screen, with the
// message on it, until a key is pressed or the window is closed, as the screen
// stayed after the program ended on the PC. For hosts that a user watches.
void HoldFinalScreen();

// A key with a name of its own, as scripts and logs spell it.
struct NamedKey {
  std::string_view name;
  HostKey key;
};
// Every named key: Enter, Esc, PgUp ... F1-F10, Ctrl+H, Alt+A-Alt+Z, KP0-KP9.
std::span<const NamedKey> NamedKeys();
// The key that types one character (with the PC scan code of its key when the
// character is on the US keyboard, 0 otherwise).
HostKey CharacterKey(std::uint8_t ch);
// The name of a key as it arrived from the host (a keypad key keeps its KPn
// name whatever Num Lock made of it).
std::string KeyName(const HostKey& key);

// ---- runtime ----------------------------------------------------------------

// The host in use, or null.
Host* InstalledHost();
// Halts with code 0 when the user asked to quit (the window was closed).
void CheckQuit();
// Whether the user asked to quit.
bool QuitRequested();
// Measures the next Delay from now (after the program waited for the user).
void RestartDelayClock();
// Starts the Delay clock now: the next Delay is due ms from this moment, so
// the drawing before it is in its time, as between any two delays (a graphics
// page's clock starts when it enters the mode, its files read).
void StartDelayClockNow();
// Thrown by Halt and caught only by RunProgram: unwinds the program to its entry
// point, releasing everything it holds on the way.
struct ProgramHalt {
  int code;
};
#if KINETRA_HALT_BY_LONGJMP
// A build without C++ exceptions (the browser's: they would wrap every call
// that might throw) ends the program at a Halt by a longjmp back to
// RunProgram instead (program_run.cpp). The frames between are dropped, as
// std::exit drops them: nothing they hold is released, which is sound only
// because the program is over then (the page starts a new one by loading
// itself again).
[[noreturn]] void JumpToProgramEnd(int code);
#endif
// The running deadline of Delay moved on by ms (from now when the clock is far
// behind or after a wait for the user), with the delay reported; returns it.
std::uint64_t NextDelayDeadline(unsigned ms);
// Sets the running deadline (a pause moves it on by the time paused).
void MoveDelayDeadline(std::uint64_t deadline);
// A clock of a piece above this one that takes Delay over while it is set
// (nullptr: Delay is the plain clock again), so the runtime names no such piece.
void SetDelayClock(void (*delay)(unsigned ms));
// The tone the speaker plays, as the last Sound set it (0: silent).
unsigned SpeakerTone();

// No Delay deadline and no quit asked for, as at the program's start.
void ResetRuntime();
// Whether the runtime's error report names the file on the screen too, below
// "Runtime error N" (off: only standard error names it). For a host whose user
// has no standard error to read: a Windows window program has none.
void ShowErrorFileOnScreen(bool on);

// The CP437 text of UTF-8 text, with '?' for a character CP437 has not got;
// `complete` (when given) says whether it had every one.
CpString Cp437FromUtf8(std::string_view utf8, bool* complete = nullptr);
// "Runtime error N" in the language in force, for the text screen.
CpString RuntimeErrorLine(int code);

}  // namespace device
