/*
 * Draws the frame and footer of a text page and turns the page on a key. Drawing works through CRT
 * windows: each step sets its own window and writes from its top left corner, and the last window
 * stays in force. Callers must therefore set their own window before writing the page's text.
 */
#include "shell/text_page.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "shell/keys.h"
#include "shell/message.h"

void SetTextColors(int fg, int bg) {
  TextColor(fg);
  TextBackground(bg);
}

namespace {

// A translated footer's rows: from column 3, at most 76 cells.
constexpr int kFooterWidth = 76;

constexpr std::uint8_t kTopLeft = 201;
constexpr std::uint8_t kHorizontal = 205;
constexpr std::uint8_t kTopRight = 187;
constexpr std::uint8_t kVertical = 186;
constexpr std::uint8_t kBottomLeft = 200;
constexpr std::uint8_t kBottomRight = 188;

CpString Edge(std::uint8_t left, int n, std::uint8_t right) {
  CpString edge;
  edge.Append(left);
  // The check keeps a negative n from turning into a huge size_t count.
  if (n > 0) edge.Append(kHorizontal, static_cast<std::size_t>(n));
  edge.Append(right);
  return edge;
}

void VerticalEdge(int rows) {
  CpString bar;
  bar.Append(kVertical);
  for (int i = 0; i < rows; ++i) WriteLn(bar);
}

}  // namespace

void DrawTextBox(int x1, int y1, int x2, int y2) {
  // An edge is n + 2 characters: for x1 = 2 and x2 = 80, n is 76 and the edge fills columns 2 to
  // 79.
  const int n = x2 - x1 - 2;
  const int innerRows = y2 - y1 - 1;
  Window(x1, y1, x2, y2);
  WriteLn(Edge(kTopLeft, n, kTopRight));
  VerticalEdge(innerRows);
  // The bottom right corner lands one column short of the window's last cell,
  // so the window never scrolls.
  Write(Edge(kBottomLeft, n, kBottomRight));
  // The window runs down to y2, one row below the last bar, so the final line end has a row to
  // move to and does not scroll the frame.
  Window(x2 - 1, y1 + 1, 80, y2);
  VerticalEdge(innerRows);
}

void DrawPageFooter() {
  Window(12, 24, 80, 25);
  SetTextColors(Green, DarkGray);
  const ShownText footer = Message("text page/footer", kPageFooterText);
  if (!footer.IsTranslated()) {
    WriteLn(footer);
    return;
  }
  // A translation centred on the bottom edge, its second row (if it needs
  // one) on row 25.
  const std::vector<std::string> rows =
      device::WrapText(footer.translated->bytes(), {kFooterWidth, 0, false});
  if (rows.size() > 2 || device::WidestRow(rows) > kFooterWidth)
    device::NoteOverflow("text page/footer");
  for (std::size_t i = 0; i < rows.size() && i < 2; ++i) {
    const std::optional<Utf8Str> text = Utf8Str::Validate(rows[i]);
    // A row of 20 cells starts at column 31, one of 76 at column 3; a wider one is held at 3.
    Window(std::max(3, 41 - device::TextCells(rows[i]) / 2), 24 + static_cast<int>(i), 80, 25);
    if (text) Write(*text);
  }
}

// Other keys are ignored. The page is not held to a range: PgUp on page 1 gives 0, which the
// caller has to deal with.
void WaitPageKey(std::int16_t& page) {
  DrawPageFooter();
  for (;;) {
    const KeyEvent key = ReadKeyEvent(kOfferPageTurn);
    if (key.nav == navPgUp) {
      --page;
      return;
    }
    if (key.nav == navPgDn) {
      ++page;
      return;
    }
  }
}
