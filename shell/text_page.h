// Text-mode helpers shared by every text page.
#pragma once

#include <cstdint>

#include "device/cp437.h"

inline constexpr CpStr kPageFooterText =
    "Use PgUp key go to last page; use PgDn key go to next page"_cp;

// TextColor(fg), then TextBackground(bg).
void SetTextColors(int fg, int bg);
// A double-line frame over columns x1 to x2 - 1 and rows y1 to y2 (screen
// cells), in the current colours; the inside is not cleared.
void DrawTextBox(int x1, int y1, int x2, int y2);
// The standard footer line on row 24, columns 12-69, green on black.
void DrawPageFooter();
// Shows the footer, then waits for PgUp (page - 1) or PgDn (page + 1).
void WaitPageKey(std::int16_t& page);
