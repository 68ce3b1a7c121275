// Spinning disk and ring.
#include "drawkit/spinning.h"

#include "device/graph.h"

void DrawWrappedPiece(PieceDrawer draw, int x, int y, std::int16_t& startAngle,
                      std::int16_t& endAngle, int xRadius, int yRadius) {
  // Strictly below 360: a piece ending at exactly 360 also takes the split path. 240 to 360 is
  // sent whole, followed by an empty 0 to 0, and comes back as -120 and 0.
  if (endAngle < 360) {
    draw(x, y, startAngle, endAngle, xRadius, yRadius);
    return;
  }
  draw(x, y, startAngle, 360, xRadius, yRadius);
  draw(x, y, 0, endAngle - 360, xRadius, yRadius);
  startAngle -= 360;
  endAngle -= 360;
}

void DrawSpinningThirds(PieceDrawer draw, int x, int y, int angle, int xRadius, int yRadius) {
  static constexpr int kThirdColours[3] = {LightGreen, LightBlue, LightRed};
  // Reduced before the narrowing cast, so any int angle fits. The remainder keeps the sign of the
  // angle: -12 stays -12, and the next line makes it 348.
  auto start = static_cast<std::int16_t>(angle % 360);
  if (start < 0) start += 360;
  auto end = static_cast<std::int16_t>(start + 120);
  for (int third = 0; third < 3; ++third) {
    if (third > 0) {
      // Steps on from the angles as the last piece left them. From 300, the first third returns as
      // -60 to 60, so the second runs from 60 to 180.
      start += 120;
      end += 120;
    }
    SetColor(kThirdColours[third]);
    SetFillStyle(SolidFill, kThirdColours[third]);
    DrawWrappedPiece(draw, x, y, start, end, xRadius, yRadius);
  }
}

void DrawWrappedSector(int x, int y, std::int16_t& startAngle, std::int16_t& endAngle, int xRadius,
                       int yRadius) {
  DrawWrappedPiece(Sector, x, y, startAngle, endAngle, xRadius, yRadius);
}

void DrawWrappedArc(int x, int y, std::int16_t& startAngle, std::int16_t& endAngle, int xRadius,
                    int yRadius) {
  DrawWrappedPiece(Ellipse, x, y, startAngle, endAngle, xRadius, yRadius);
}

void DrawSpinningDisk(int x, int y, int angle, int xRadius, int yRadius) {
  DrawSpinningThirds(Sector, x, y, angle, xRadius, yRadius);
}

void DrawSpinningRing(int x, int y, int angle, int xRadius, int yRadius) {
  DrawSpinningThirds(Ellipse, x, y, angle, xRadius, yRadius);
}
