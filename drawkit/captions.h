// Captions of a lesson picture: lines of text placed at their points, written
// in the current colour, text style and justification (on lesson pages each is
// centred on its x, blanks included).
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/utf8_text.h"

struct Caption {
  int x = 0;
  int y = 0;
  CpStr text;
};

void DrawCaptions(std::span<const Caption> captions);

// How a caption's lines stand on their points.
enum class CaptionAlign { Centred, Left };

// A caption of one or more lines laid out by hand, as one message in
// `context`: its lines read from the top down, without the blanks that centre
// them, joined with a blank (as tools/extract_messages.py reads them). English: each line drawn at
// its point in the order given. Translated: the message word-wrapped in the
// current font into rows as wide as the widest English line, or wider (up to
// what the picture's width leaves around the points) before it takes more
// rows than the English; the rows drawn at the English lines' points from the
// top, then `extraRows` more (a caption's second line) a line's step apart;
// still more rows stand closer together in that band. A translation that
// needs more is noted as an overflow. Returns the rows of the translation
// drawn, none for English.
struct CaptionRow {
  int x = 0, y = 0;
  Utf8String text;
};
// `extraRows`: how many rows a translation may take beyond the English lines.
std::vector<CaptionRow> DrawCaptionBlock(std::string_view context, std::span<const Caption> lines,
                                         CaptionAlign align = CaptionAlign::Centred,
                                         int extraRows = 1);
std::vector<CaptionRow> DrawCaptionBlock(std::string_view context,
                                         std::initializer_list<Caption> lines,
                                         CaptionAlign align = CaptionAlign::Centred,
                                         int extraRows = 1);
