// Arrows, vector labels and thick lines.
#include "drawkit/arrows.h"

#include <cmath>
#include <cstdlib>

#include "device/graph.h"
#include "drawkit/rounding.h"

namespace {

constexpr double kPi = 3.14159265;
constexpr double kBarbLength = 8;
constexpr double kBarbSpread = 0.2;  // radians either side of the shaft

// Direction of the shaft from (x1, y1) toward (x2, y2) in radians, y down; a
// vertical shaft points the way it runs (a single point counts as pointing up).
double ShaftAngle(int x1, int y1, int x2, int y2) {
  if (x1 == x2) return y2 > y1 ? 1.570796 : -1.570796;
  double theta = std::atan(static_cast<double>(y1 - y2) / static_cast<double>(x1 - x2));
  if (x1 > x2) theta += kPi;
  return theta;
}

void DrawHead(const ArrowHead& head, int x2, int y2) {
  Line(head.b1.x, head.b1.y, x2, y2);
  Line(head.b2.x, head.b2.y, x2, y2);
}

}  // namespace

// The barbs lie 8 pixels back from the tip along the shaft turned by -0.2 and
// +0.2 radians.
ArrowHead ArrowBarbs(int x1, int y1, int x2, int y2) {
  const double theta = ShaftAngle(x1, y1, x2, y2);
  auto barb = [&](double a) {
    return BarbPoint{x2 - RoundHalfAway(kBarbLength * std::cos(a)),
                     y2 - RoundHalfAway(kBarbLength * std::sin(a))};
  };
  return ArrowHead{barb(theta - kBarbSpread), barb(theta + kBarbSpread)};
}

void DrawArrow(int x1, int y1, int x2, int y2) {
  Line(x1, y1, x2, y2);
  DrawHead(ArrowBarbs(x1, y1, x2, y2), x2, y2);
}

void DrawDownArrow(int x1, int y1, int x2, int y2) { DrawArrow(x1, y1, x2, y2); }

void DrawVectorLetter(std::uint8_t letter, int x, int y) {
  SetTextStyle(DefaultFont, HorizDir, 1);
  MoveTo(x, y);
  const char text[1] = {static_cast<char>(letter)};
  OutText(CpStr::FromBytes(std::string_view(text, 1)));
  Line(x - 5, y, x + 5, y);
  Line(x, y - 3, x + 5, y);
}

void DrawVectorBar(int x, int y, int halfLength) {
  Line(x - halfLength, y, x + halfLength, y);
  Line(x + halfLength - 5, y - 3, x + halfLength, y);
}

void DrawThickLine(int x1, int y1, int x2, int y2, int colour) {
  SetColor(colour);
  Line(x1, y1, x2, y2);
  if (std::abs(x2 - x1) < std::abs(y2 - y1))
    Line(x1 - 1, y1, x2 - 1, y2);
  else
    Line(x1, y1 - 1, x2, y2 - 1);
}
