// Arrows, vector labels and thick lines. Pixels relative to the viewport, y down.
#pragma once

#include <cstdint>

// One barb's outer end, pixels relative to the viewport, y down.
struct BarbPoint {
  int x = 0;
  int y = 0;
};

// The two barb ends of an arrowhead; each barb is a line from it to the tip.
struct ArrowHead {
  BarbPoint b1;
  BarbPoint b2;
};

// The barb ends DrawArrow draws for a shaft from (x1, y1) to (x2, y2): behind
// the tip, whichever way the shaft runs.
ArrowHead ArrowBarbs(int x1, int y1, int x2, int y2);

// Shaft from (x1, y1) to (x2, y2) with the arrowhead at (x2, y2), pointing
// the way the shaft runs, in the current colour.
void DrawArrow(int x1, int y1, int x2, int y2);
// The same as DrawArrow, for the drawings that name a downward shaft so.
void DrawDownArrow(int x1, int y1, int x2, int y2);
// The letter (a CP437 code) centred per the current justification at (x, y) in
// the default font at size 1 (left set), and a half-arrow along row y.
void DrawVectorLetter(std::uint8_t letter, int x, int y);
// A right-pointing half-arrow centred on (x, y), halfLength each side.
void DrawVectorBar(int x, int y, int halfLength);
// A line two pixels wide; sets (and leaves) the current colour.
void DrawThickLine(int x1, int y1, int x2, int y2, int colour);
