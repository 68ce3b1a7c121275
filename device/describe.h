// Words for what a graphics page shows, for readers who cannot see the picture
// (screen readers in the browser, the headless runner's log). A lesson says,
// once its picture has finished moving, what it shows and how it moved; the
// texts the page draws are kept as they are drawn. Announcements say briefly
// what a key changed (the highlighted menu item, the chosen answer).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/utf8_text.h"

// One or two sentences of UTF-8 text; replaces the page's earlier description.
// Entering or leaving graphics mode clears it.
void DescribePicture(std::u8string_view text);

// A brief UTF-8 announcement of what a key just changed, e.g. "4 of 5, Problems",
// "Answer B", "Try Again", "correct". Hosts that speak or show it get it as a
// device event of kind Say.
void Announce(std::u8string_view text);
// The same for a text as the screen shows it (a button's label, a typed line).
void Announce(CpStr text);
void Announce(Utf8Str text);

namespace device {
// The current graphics page's description (empty when none was given).
const std::u8string& PictureDescription();

// Keeps a text drawn on the graphics page (OutText, OutTextXY do) at screen
// row `screenY` (its reference point's); a CP437 text as its UTF-8 form.
void RecordDrawnText(CpStr text, int screenY = 0);
void RecordDrawnText(Utf8Str text, int screenY = 0);
// The texts drawn since graphics mode was entered, as drawn, each once, in
// screen order: from the top down by the row each was first drawn at, texts
// on one row in the order they were first drawn.
const std::vector<Utf8String>& DrawnTexts();

// Forgets the page's description and its drawn texts; entering and leaving
// graphics mode do.
void ClearPageWords();
}  // namespace device
