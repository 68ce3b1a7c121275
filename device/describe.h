// Words for what a graphics page shows, for readers who cannot see the picture
// (screen readers in the browser, the headless runner's log). A lesson says,
// once its picture has finished moving, what it shows and how it moved; the
// texts the page draws are kept as they are drawn. Announcements say briefly
// what a key changed (the highlighted menu item, the chosen answer).
#pragma once

#include <cstddef>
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
// A brief announcement and what a reader hears in full instead ("Answer B"
// and "Answer B: 3 m/s²"): the log keeps the brief one, a host that speaks
// says the full one.
void Announce(std::u8string_view brief, std::u8string_view full);

namespace device {
// What a Read event reads.
enum class ReadKind {
  Screen = 0,        // a screen that opened, in reading order (a problem, an explanation)
  PictureStart = 1,  // what a lesson's picture shows as it starts moving
  PictureEnd = 2,    // what it showed and how it moved, once it has finished
};
}  // namespace device

// The whole text of a screen that just opened, for readers who cannot see it,
// in reading order: a problem's number, question and answers, an
// explanation. Hosts that speak get it (a Read event); the headless runner
// logs it only when asked to.
void ReadScreen(std::u8string_view text);
void ReadScreen(CpStr text);

// What a lesson's picture shows as it starts, before it moves: never how it
// will move (a prediction may have asked that). It is the page's description
// until DescribePicture gives the one of the finished picture, and hosts that
// speak get it at once.
void DescribePictureStart(std::u8string_view text);
// The picture has finished: hosts that speak get its description (the one
// DescribePicture gave) as what happened.
void ReadFinishedPicture();

namespace device {
// The current graphics page's description (empty when none was given).
const std::u8string& PictureDescription();

// Keeps a text drawn on the graphics page (OutText, OutTextXY do) with its
// reference point at screen row `screenY`, column `screenX`; a CP437 text as
// its UTF-8 form.
void RecordDrawnText(CpStr text, int screenY = 0, int screenX = 0);
void RecordDrawnText(Utf8Str text, int screenY = 0, int screenX = 0);
// The texts drawn since graphics mode was entered, as drawn, each once, in
// screen order: from the top down by the row each was first drawn at, texts
// on one row in the order they were first drawn.
const std::vector<Utf8String>& DrawnTexts();
// Forgets the texts drawn with their reference point in this box of the
// screen (both corners in it), which the picture has just erased whole
// (ClearViewPort does): a picture that draws every frame afresh leaves only
// its last frame's texts, not each frame's values.
void ForgetDrawnTextsIn(int x1, int y1, int x2, int y2);
// How many texts are kept, and forgetting those kept after the first
// `count`: a drawing laid over a picture and taken off again (its vectors'
// values) leaves the texts the picture had.
std::size_t DrawnTextCount();
void ForgetDrawnTextsAfter(std::size_t count);

// Where a text was drawn on the graphics page: its box in screen pixels and
// its colour (a palette index), so that a test can measure it against what is
// behind it on the screen shown.
struct DrawnTextBox {
  int x = 0, y = 0, w = 0, h = 0;
  int colour = 0;
  friend bool operator==(const DrawnTextBox&, const DrawnTextBox&) = default;
};
// Keeps a horizontal text's box (Draw does): each once, the most recent
// kDrawnTextBoxesKept of them.
void RecordDrawnTextBox(const DrawnTextBox& box);
inline constexpr std::size_t kDrawnTextBoxesKept = 64;
// The boxes kept since graphics mode was entered, oldest first.
const std::vector<DrawnTextBox>& DrawnTextBoxes();

// Forgets the page's description, its drawn texts and their boxes; entering
// and leaving graphics mode do.
void ClearPageWords();
}  // namespace device
