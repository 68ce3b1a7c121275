// The texts a chapter 2 picture played with its settings draws over several
// rows (an outcome under the picture, a line of values): in English as laid
// out by hand, a translation laid out by the program in the room it has.
#pragma once

#include <string_view>

#include "device/cp437.h"
#include "shell/message.h"

// A message laid out by hand on several lines in English is made by
// MessageRows (chapter/picture_settings.h): its lines stay apart in English
// for DrawWhatIfRows.

// Where such a text stands: its first row at (x, y) in the current font and
// justification, each next row `step` pixels lower, at most `rows` rows of
// `width` pixels.
struct WhatIfRows {
  int x = 0, y = 0;
  int step = 0;
  int width = 0;
  int rows = 1;
};

// Draws `text`: in English its lines as they are (MessageRows's); translated,
// the whole message word-wrapped into rows of the room's width ("\n" starts a
// new one), more rows than the room's standing closer together in the same
// band while they stay apart. A translation that still does not fit is noted
// as an overflow of `context`.
void DrawWhatIfRows(std::string_view context, const ShownText& text, const WhatIfRows& at);

// A line centred on x from `row` in the sans-serif font at size 1; one too
// wide for `room` pixels (a translation) is drawn in the 8-pixel letters,
// 4 pixels lower, and noted as an overflow of `context` when even those are
// too wide. The style is left at the sans-serif font.
void OutWhatIfLine(int x, int row, const ShownText& text, int room, std::string_view context);
