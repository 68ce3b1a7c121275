// The 80 x 25 text console: a window, a cursor and an attribute over the text
// cells of the screen.
#include <string>

#include "device/crt.h"
#include "device/host/screen.h"
#include "device/runtime_internal.h"

bool DirectVideo = true;

namespace {

constexpr int kMaxLineLength = 255;

struct Console {
  // The active window, 0-based screen cells, inclusive.
  int left = 0, top = 0, right = device::kTextCols - 1, bottom = device::kTextRows - 1;
  // The cursor, 0-based screen cell (always inside the window).
  int col = 0, row = 0;
  std::uint8_t fg = 7, bg = 0;
};

Console console;

void Changed() { ++device::TheScreen().version; }

void MoveCursor(int col, int row) {
  console.col = col;
  console.row = row;
  device::Screen& screen = device::TheScreen();
  screen.cursorCol = col;
  screen.cursorRow = row;
  if (screen.cursorShown) Changed();
}

void FillRow(int row, int left, int right) {
  device::Screen& screen = device::TheScreen();
  for (int col = left; col <= right; ++col) screen.Cell(col, row) = {' ', console.fg, console.bg};
}

// Moves the window's contents up one row; the new last row is blank in the
// current attribute.
void ScrollUp() {
  device::Screen& screen = device::TheScreen();
  for (int row = console.top; row < console.bottom; ++row)
    for (int col = console.left; col <= console.right; ++col)
      screen.Cell(col, row) = screen.Cell(col, row + 1);
  FillRow(console.bottom, console.left, console.right);
  Changed();
}

void LineFeed() {
  if (console.row < console.bottom) {
    MoveCursor(console.col, console.row + 1);
  } else {
    ScrollUp();
    MoveCursor(console.col, console.row);
  }
}

void NewLine() {
  console.col = console.left;
  LineFeed();
}

// One character of output. Bell, backspace, line feed and carriage return act
// as the console's control characters; every other code is shown as its glyph.
void PutGlyph(device::TextGlyph ch) {
  switch (ch) {
    case 7:
      return;
    case 8:
      if (console.col > console.left) MoveCursor(console.col - 1, console.row);
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      MoveCursor(console.left, console.row);
      return;
    default:
      break;
  }
  device::TheScreen().Cell(console.col, console.row) = {ch, console.fg, console.bg};
  Changed();
  if (console.col < console.right) {
    MoveCursor(console.col + 1, console.row);
  } else {
    NewLine();
  }
}

// Backspace during line input: the cursor goes back over the last echoed
// character (to the end of the row above when it had wrapped) and blanks it.
void EraseBack() {
  int col = console.col, row = console.row;
  if (col > console.left) {
    --col;
  } else if (row > console.top) {
    --row;
    col = console.right;
  } else {
    return;
  }
  device::TheScreen().Cell(col, row) = {' ', console.fg, console.bg};
  Changed();
  MoveCursor(col, row);
}

}  // namespace

namespace device {

void ResetConsole() {
  console = Console{};
  Screen& screen = TheScreen();
  screen.cells.fill(TextCell{});
  screen.cursorCol = 0;
  screen.cursorRow = 0;
  screen.cursorShown = false;
  Changed();
  DirectVideo = true;
}

}  // namespace device

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > device::kTextCols || y2 > device::kTextRows || x1 > x2 || y1 > y2)
    return;
  console.left = x1 - 1;
  console.top = y1 - 1;
  console.right = x2 - 1;
  console.bottom = y2 - 1;
  MoveCursor(console.left, console.top);
}

void ClrScr() {
  for (int row = console.top; row <= console.bottom; ++row)
    FillRow(row, console.left, console.right);
  Changed();
  MoveCursor(console.left, console.top);
}

void GotoXY(int x, int y) {
  if (x < 1 || y < 1 || x > console.right - console.left + 1 ||
      y > console.bottom - console.top + 1)
    return;
  MoveCursor(console.left + x - 1, console.top + y - 1);
}

int WhereX() { return console.col - console.left + 1; }
int WhereY() { return console.row - console.top + 1; }

void TextColor(int colour) { console.fg = static_cast<std::uint8_t>(colour & 15); }
void TextBackground(int colour) { console.bg = static_cast<std::uint8_t>(colour & 7); }

void Write(CpStr text) {
  for (std::size_t i = 0; i < text.size(); ++i) PutGlyph(text[i]);
}

void Write(Utf8Str text) {
  for (const char32_t c : text) {
    // Control characters act as they do in CP437 text.
    const int glyph = c < 0x20 ? static_cast<int>(c) : device::TextGlyphOf(c);
    PutGlyph(glyph < 0 ? ' ' : static_cast<device::TextGlyph>(glyph));
  }
}

bool TextScreenDraws(char32_t c) { return device::TextGlyphOf(c) >= 0; }

void Write(long number) { Write(CpString::FromInt(number)); }

void WriteLn(CpStr text) {
  Write(text);
  NewLine();
}

void WriteLn(Utf8Str text) {
  Write(text);
  NewLine();
}

CpString ReadLn() {
  device::Screen& screen = device::TheScreen();
  screen.cursorShown = true;
  MoveCursor(console.col, console.row);
  Changed();
  std::string line;
  // The keypad types digits into a line whatever the key reader left Num Lock
  // at (it holds it off so that the keypad's arrows and page keys act as such).
  // Afterwards Num Lock and the cursor are as they were, however the input ends
  // (a Halt unwinds through here).
  struct Restore {
    bool numLock = NumLockOn();
    ~Restore() {
      SetNumLock(numLock);
      device::TheScreen().cursorShown = false;
      ++device::TheScreen().version;
    }
  } restore;
  SetNumLock(true);
  for (;;) {
    const BiosKey key = device::TakeKey(device::WaitKind::Line);
    if (key.ch == 13) break;
    if (key.ch == 8) {
      if (!line.empty()) {
        line.pop_back();
        EraseBack();
      }
    } else if (key.ch >= 32 && line.size() < kMaxLineLength) {
      line.push_back(static_cast<char>(key.ch));
      PutGlyph(key.ch);
    }
  }
  NewLine();
  return CpString::FromBytes(std::move(line));
}
