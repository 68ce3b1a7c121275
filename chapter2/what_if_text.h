// The texts a chapter 2 picture played with its settings draws over several
// rows (an outcome under the picture, a line of values): in English as laid
// out by hand, a translation laid out by the program in the room it has.
#pragma once

#include <initializer_list>
#include <string_view>

#include "device/cp437.h"
#include "shell/message.h"

// A message laid out by hand on several lines in English, given from the top
// (WhatIfLines(context, {kFirstLine, kSecondLine})): its
// id is the lines joined with a blank, as tools/extract_messages.py reads such
// a call; in English the lines stay apart, for DrawWhatIfRows.
ShownText WhatIfLines(std::string_view context, std::initializer_list<CpStr> lines);

// Where such a text stands: its first row at (x, y) in the current font and
// justification, each next row `step` pixels lower, at most `rows` rows of
// `width` pixels.
struct WhatIfRows {
  int x = 0, y = 0;
  int step = 0;
  int width = 0;
  int rows = 1;
};

// Draws `text`: in English its lines as they are (WhatIfLines's); translated,
// the whole message word-wrapped into rows of the room's width ("\n" starts a
// new one), more rows than the room's standing closer together in the same
// band while they stay apart. A translation that still does not fit is noted
// as an overflow of `context`.
void DrawWhatIfRows(std::string_view context, const ShownText& text, const WhatIfRows& at);
