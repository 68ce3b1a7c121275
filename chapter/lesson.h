// The lesson contract: how a lesson takes and returns the page number, and how
// its text and graphics pages end.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "device/cp437.h"
#include "shell/keys.h"

// A lesson: shows its text page (and its graphics page), then leaves `page`
// exactly one lower (PgUp) or higher (PgDn). Entered and left in text mode.
using LessonProc = void (*)(std::int16_t& page);

enum TextPageEnd : std::uint8_t {
  tpeAnyKeyPrompt,   // the lesson's prompt at column 24 of row 24; any key
  tpeFooterAnyKey,   // the standard footer; any key
  tpeFooterPageKey,  // the standard footer; PgUp or PgDn, either goes on
  tpeFooterTurn,     // the standard footer; PgUp or PgDn turns the page
};

// Ends a lesson's text page as its kind says. `prompt` is used by
// tpeAnyKeyPrompt only. Returns true when the lesson goes on to its graphics
// page; false for tpeFooterTurn, which has turned `page` already.
bool EndTextPage(TextPageEnd kind, CpStr prompt, std::int16_t& page);
// A lesson's picture has finished moving: waits until PgUp or PgDn is pressed
// and returns it; every other key is ignored but R, which returns navNone: the
// page stays, and the lesson, entered again, plays its picture once more from
// its first frame without showing its text page (EndTextPage goes straight on).
// From EndTextPage's going on to here the picture moves under the picture
// controls (device/picture_controls.h).
NavKey AwaitPageTurn();
// Turns the page by the key AwaitPageTurn returned (navNone leaves it).
void TurnPage(NavKey key, std::int16_t& page);

// The chapter whose lessons run (RunChapter sets its number, 0 when it ends).
// Within a chapter a text page reports itself shown when EndTextPage waits on
// it, and a picture when AwaitPageTurn waits on it, as that chapter's lesson
// of the page number EndTextPage was given last.
void SetLessonChapter(int chapter);

// Where a lesson's text page puts its parts, in screen cells.
struct LessonTextLayout {
  int titleColumn;                 // the title, over the outer box's top edge
  int boxX1, boxY1, boxX2, boxY2;  // the inner box, as DrawTextBox takes it
  int textColumn, textRow;         // the first line's first cell
};

// The text page every lesson opens with, yellow on blue: the screen cleared,
// the outer box (2, 1, 80, 24), the title, the inner box and the lines, one a
// row. The text window (from the first line's cell to column 80, row 24) is
// left active, so a lesson can write more lines after these.
void DrawLessonTextPage(CpStr title, const LessonTextLayout& layout, std::span<const CpStr> lines);
