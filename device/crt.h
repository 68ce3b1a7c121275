// The text console, keyboard, speaker and clock, with the names and effects of the
// PC's console library and BIOS that the program was written against.
//
// Coordinates are text cells: columns 1-80, rows 1-25, relative to the active
// window. Colours are the sixteen palette indices of graph.h; a background counts
// only by its low three bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "device/cp437.h"
#include "device/utf8_text.h"

// ---- text window and output -------------------------------------------------

// Makes the rectangle the active window (screen cells, inclusive), cursor at its
// top left. An impossible rectangle is ignored.
void Window(int x1, int y1, int x2, int y2);
// Fills the active window with blanks in the current background; cursor home.
void ClrScr();
// Moves the cursor within the window; a position outside it is ignored.
void GotoXY(int x, int y);
int WhereX();  // cursor column, window-relative
int WhereY();  // cursor row, window-relative
void TextColor(int colour);
void TextBackground(int colour);
// Writes at the cursor in the current attribute, wrapping at the window's right
// edge and scrolling the window up past its last row.
void Write(CpStr text);
// The same for UTF-8 text: a character with a CP437 code fills the cell that
// code fills, so a CP437 string and its UTF-8 form leave the same cells.
void Write(Utf8Str text);
void Write(long number);
// Writes the text (if any), then moves to column 1 of the next row (scrolling).
void WriteLn(CpStr text = {});
void WriteLn(Utf8Str text);
// Whether the text screen has a glyph for the character (every CP437
// character and those of the languages the program speaks); Write shows one
// it lacks as a blank cell, so a text is checked before it is shown.
bool TextScreenDraws(char32_t c);

// Reads one line: echoed at the cursor, Backspace edits, Enter ends it; at most
// 255 characters are kept. The line end is echoed as WriteLn does.
CpString ReadLn();

// On, text output writes the screen directly; off, through the video service.
// Kept for the program's start-up sequence; output is the same either way here.
extern bool DirectVideo;

// ---- keyboard ---------------------------------------------------------------

// One key as the keyboard service delivers it: character code (0 for an
// extended key) and scan code.
struct BiosKey {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
};

// Whether a key is waiting in the type-ahead buffer. Pumps the window's events.
bool KeyPressed();
// Blocks until a key is waiting (one wait for input). Pumps events and presents
// the screen while it waits; sleeps, never spins.
void WaitForKey();
// Takes the next key, waiting for one first when none is buffered.
BiosKey ReadKey();
// Empties the type-ahead buffer (after pumping events, so keys the window
// system already delivered are dropped too).
void FlushTypeAhead();
// The Num Lock bit of the keyboard flags. With it off the keypad gives the
// cursor keys; with it on, digits.
bool NumLockOn();
void SetNumLock(bool on);

// ---- clock and speaker ------------------------------------------------------

// Waits that many milliseconds, measured against a running deadline so that
// the time spent drawing between delays does not add up.
void Delay(unsigned ms);
// Starts a square-wave tone that lasts until NoSound or the next Sound.
void Sound(unsigned hz);
void NoSound();

// ---- runtime ----------------------------------------------------------------

// Ends the program with that exit code, unwinding to the entry point.
[[noreturn]] void Halt(int code);
// Ends the program with that exit code after an error whose message is on the
// screen: the message also goes to standard error (followed by `detail`, a line
// of its own, when given) and to the host, which keeps it where the user sees
// it (the window holds its last screen, the headless runner logs it).
[[noreturn]] void HaltWithError(int code, CpStr message, std::string_view detail = {});
// The runtime's error report: "Runtime error N" on the text screen, then
// HaltWithError with a line naming the file.
[[noreturn]] void RunError(int code, std::string_view fileName);
// The directory the program started in (the current directory), UTF-8.
std::string GetDir();
// The platform's directory separator, the one its own paths are written with
// (Windows takes '/' too, but names its folders with '\\').
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif
// Whether a path's character separates its parts: kPathSeparator, and on
// Windows '/' as well.
constexpr bool IsPathSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == kPathSeparator;
#endif
}
