/*
 * Draws text as a block of rows or as one line, fitted to the given room. English blocks keep
 * their own newlines; translated ones are wrapped by measured width, evened out and, if too many,
 * set closer together. What still doesn't fit is reported under the caller's context and drawn
 * anyway.
 */
#include "chapter2/what_if_text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"

namespace {

int Measure(std::string_view text) {
  const std::optional<Utf8Str> shown = Utf8Str::Validate(text);
  return shown ? TextWidth(*shown) : 0;
}

}  // namespace

void DrawWhatIfRows(std::string_view context, const ShownText& text, const WhatIfRows& at) {
  if (!text.IsTranslated()) {
    const std::string_view english = text.english.bytes();
    int y = at.y;
    // With <=, empty text or a trailing newline still yields a last, empty row.
    for (std::size_t from = 0; from <= english.size(); y += at.step) {
      const std::size_t end = std::min(english.find('\n', from), english.size());
      OutTextXY(at.x, y, CpStr::FromBytes(english.substr(from, end - from)));
      from = end + 1;
    }
    return;
  }
  const std::string_view whole = text.translated->bytes();
  std::vector<std::string> rows = device::WrapMeasured(whole, at.width, Measure);
  const int count = static_cast<int>(rows.size());
  // Rows of even length: the narrowest width that needs no more of them, so
  // that no word is left alone on the last.
  if (count > 1) {
    // Wrapping at wide never needs more than the original row count, so it's the bound used
    // afterwards.
    int narrow = 0, wide = at.width;
    while (wide - narrow > 4) {
      const int middle = (narrow + wide) / 2;
      (device::WrapMeasured(whole, middle, Measure).size() > rows.size() ? narrow : wide) = middle;
    }
    rows = device::WrapMeasured(whole, wide, Measure);
  }
  int step = at.step;
  // Keeps the last row no lower than planned: step 20, 4 rows planned, 5 needed gives 20 * 3 / 4 =
  // 15, ending at 60.
  if (count > at.rows) step = at.step * (at.rows - 1) / (count - 1);
  bool fits = step > TextHeight("M"_cp);
  for (const std::string& row : rows) fits = fits && Measure(row) <= at.width;
  if (!fits) device::NoteOverflow(context);
  for (int i = 0; i < count; ++i)
    if (const std::optional<Utf8Str> row = Utf8Str::Validate(rows[static_cast<std::size_t>(i)]))
      OutTextXY(at.x, at.y + i * step, *row);
}

void OutWhatIfLine(int x, int row, const ShownText& text, int room, std::string_view context) {
  SetTextStyle(SansSerifFont, HorizDir, 1);
  if (TextWidth(text) <= room) {
    OutTextXY(x, row, text);
    return;
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
  if (TextWidth(text) > room) device::NoteOverflow(context);
  OutTextXY(x, row + 4, text);
  // Leaves the same style set as the early return does.
  SetTextStyle(SansSerifFont, HorizDir, 1);
}
