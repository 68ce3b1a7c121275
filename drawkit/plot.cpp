// Graphs beside a moving picture, and arrows that carry their values.
#include "drawkit/plot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "device/graph.h"
#include "device/messages.h"
#include "drawkit/arrows.h"
#include "drawkit/rounding.h"
#include "shell/message.h"

namespace {

constexpr int kAxisColour = White;
constexpr int kLabelColour = LightGray;

// A tick's number in the language's way of writing it ("2.5"; "2,5").
std::string Short(double value) { return device::FormatNumber(value, value < 10 ? 1 : 0); }

}  // namespace

// Values beyond either end land on the frame. With left 100, right 300 and xMax 10, x = 2.5 gives
// 100 + 50 = 150, and x = 12 gives 300. xMax divides, so it must be above 0.
int PlotX(const PlotArea& plot, double x) {
  return plot.left + RoundHalfAway(std::clamp(x / plot.xMax, 0.0, 1.0) * (plot.right - plot.left));
}

// Subtracted from bottom because rows grow downward: 0 lands on bottom, yMax on top.
int PlotY(const PlotArea& plot, double y) {
  return plot.bottom -
         RoundHalfAway(std::clamp(y / plot.yMax, 0.0, 1.0) * (plot.bottom - plot.top));
}

void DrawPlotAxes(const PlotArea& plot) {
  DrawShownPlotAxes(plot, ShownText{CpString(plot.xLabel), std::nullopt},
                    ShownText{CpString(plot.yLabel), std::nullopt});
}

void DrawShownPlotAxes(const PlotArea& plot, const ShownText& xLabel, const ShownText& yLabel) {
  SetFillStyle(SolidFill, Black);
  // Must come first and before any PlotSegment, since the bar wipes curves already drawn. Its
  // margins hold the labels and end values.
  Bar(plot.left - 30, plot.top - 12, plot.right + 4, plot.bottom + 22);
  SetColor(kAxisColour);
  Line(plot.left, plot.top, plot.left, plot.bottom);
  Line(plot.left, plot.bottom, plot.right, plot.bottom);
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  SetColor(kLabelColour);
  OutTextXY(plot.left + 4, plot.top - 10, yLabel);
  // Ends at the right edge, at 8 pixels a cell, one row below the axis numbers.
  OutTextXY(plot.right - xLabel.Cells() * 8, plot.bottom + 12, xLabel);
  const std::string yMax = Short(plot.yMax);
  const std::string xMax = Short(plot.xMax);
  // Ends 4 pixels short of the axis: "2.5" starts at left - 28, inside the 30 blanked.
  OutTextXY(plot.left - 4 - static_cast<int>(yMax.size()) * 8, plot.top - 3,
            CpStr::FromBytes(yMax));
  OutTextXY(plot.left - 12, plot.bottom + 3, "0"_cp);
  // Half of 8 pixels a character centres the number under the axis end.
  OutTextXY(plot.right - static_cast<int>(xMax.size()) * 4, plot.bottom + 3,
            CpStr::FromBytes(xMax));
  SetTextJustify(CenterText, TopText);
}

// PlotX and PlotY clamp each end separately, so the line stays within the frame.
void PlotSegment(const PlotArea& plot, double x0, double y0, double x1, double y1, int colour) {
  SetColor(colour);
  Line(PlotX(plot, x0), PlotY(plot, y0), PlotX(plot, x1), PlotY(plot, y1));
}

void DrawValueArrow(int x1, int y1, int x2, int y2, int colour, int textX, int textY, CpStr text) {
  DrawShownValueArrow(x1, y1, x2, y2, colour, textX, textY,
                      ShownText{CpString(text), std::nullopt});
}

void DrawShownValueArrow(int x1, int y1, int x2, int y2, int colour, int textX, int textY,
                         const ShownText& text) {
  SetColor(colour);
  // Downward means a larger row. When both points coincide neither branch runs, and only the text
  // is drawn.
  if (x1 == x2 && y2 > y1) {
    DrawDownArrow(x1, y1, x2, y2);
  } else if (x1 != x2 || y1 != y2) {
    DrawArrow(x1, y1, x2, y2);
  }
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(LeftText, TopText);
  OutTextXY(textX, textY, text);
  // Callers get centred text back, whatever was set before.
  SetTextJustify(CenterText, TopText);
}
