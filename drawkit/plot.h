// A graph drawn beside a moving picture: a framed plot with its axes labelled
// (quantity and unit), 0 and the largest value at each axis' ends, and the
// curves drawn a segment a frame. Pixels relative to the viewport, y down;
// values in the units the labels give.
#pragma once

#include "device/cp437.h"
#include "shell/message.h"

struct PlotArea {
  int left, top, right, bottom;  // the plot's frame, viewport pixels
  double xMax, yMax;             // the values at the axes' far ends (from 0)
  CpStr xLabel, yLabel;          // "t in s", "v in m/s": whole messages
};

// Blanks the area, draws its axes, their labels and end values.
void DrawPlotAxes(const PlotArea& plot);
// The same with the labels as the screen shows them (a translation, or the
// English), in place of the area's own.
void DrawShownPlotAxes(const PlotArea& plot, const ShownText& xLabel, const ShownText& yLabel);
// The segment from (x0, y0) to (x1, y1) in the plot's values, clipped to it.
void PlotSegment(const PlotArea& plot, double x0, double y0, double x1, double y1, int colour);
// The pixel of a value on each axis.
int PlotX(const PlotArea& plot, double x);
int PlotY(const PlotArea& plot, double y);

// An arrow from (x1, y1) to (x2, y2) whatever its direction (a vertical one
// pointing down gets a downward head), in `colour`, with `text` written left
// set from (textX, textY) in the 8 x 8 font.
void DrawValueArrow(int x1, int y1, int x2, int y2, int colour, int textX, int textY, CpStr text);
// The same with its value as the screen shows it (a translation, or the
// English).
void DrawShownValueArrow(int x1, int y1, int x2, int y2, int colour, int textX, int textY,
                         const ShownText& text);
