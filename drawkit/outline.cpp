// Posed polygons: posing, scaling, tilting and filling outlines.
#include "drawkit/outline.h"

#include <algorithm>
#include <cmath>

#include "device/graph.h"
#include "drawkit/rounding.h"

Outline WorkOutline{};

namespace {

constexpr double kPi = 3.14159265358979323846;
// The largest outline any picture fills (the title screen's shapes).
constexpr std::size_t kMaxFillPoints = 32;

// Points 0..lastIndex that both lists hold.
std::size_t PointCount(int lastIndex, std::size_t a, std::size_t b) {
  // Tested before the cast: -2 as a std::size_t, plus one, would be a huge count, and the minimum
  // below would then pick the full list length.
  if (lastIndex < 0) return 0;
  // lastIndex is inclusive, hence the + 1. Capping by both sizes keeps the callers' loops inside
  // their spans: lastIndex 4 with lists of 6 and 3 points gives 3.
  return std::min({static_cast<std::size_t>(lastIndex) + 1, a, b});
}

// Rounds the displacement before adding the origin, so halves move away from the origin point:
// origin 100 and -0.5 give 99, while rounding the sum 99.5 would give 100.
std::int16_t Offset(std::int16_t origin, double v) {
  return static_cast<std::int16_t>(origin + RoundHalfAway(v));
}

}  // namespace

void LoadOutline(std::span<OutlinePoint> outline, std::span<const OutlinePoint> points) {
  // The shorter list sets the count: surplus template points are dropped, and outline points past
  // the template keep their old values.
  std::copy_n(points.begin(), std::min(points.size(), outline.size()), outline.begin());
}

void ScaleOutlinePoints(std::span<OutlinePoint> outline, int lastIndex, double xFactor,
                        double yFactor) {
  std::size_t n = PointCount(lastIndex, outline.size(), outline.size());
  for (std::size_t i = 0; i < n; ++i) {
    outline[i].x *= xFactor;
    outline[i].y *= yFactor;
  }
}

void PoseOutline(int lastIndex, UpPixel at, double angle, std::span<const OutlinePoint> outline,
                 std::span<UpPixel> pixels) {
  double a = angle * kPi / 180;
  double c = std::cos(a);
  double s = std::sin(a);
  std::size_t n = PointCount(lastIndex, outline.size(), pixels.size());
  for (std::size_t i = 0; i < n; ++i) {
    double xr = outline[i].x * c - outline[i].y * s;
    double yr = outline[i].x * s + outline[i].y * c;
    // Doubling comes before rounding, so 0.3 becomes 0.6 and then 1; rounded first, it would
    // vanish.
    pixels[i] = UpPixel{Offset(at.x, 2 * xr), Offset(at.y, 2 * yr)};
  }
}

void ScaleOutline(int lastIndex, UpPixel at, double factor, std::span<const OutlinePoint> outline,
                  std::span<UpPixel> pixels) {
  std::size_t n = PointCount(lastIndex, outline.size(), pixels.size());
  for (std::size_t i = 0; i < n; ++i)
    pixels[i] = UpPixel{Offset(at.x, factor * outline[i].x), Offset(at.y, factor * outline[i].y)};
}

void TiltHeadOutline(std::span<OutlinePoint> outline, int lastIndex) {
  double a = 100 * kPi / 180;
  double c = std::cos(a);
  double s = std::sin(a);
  std::size_t n = PointCount(lastIndex, outline.size(), outline.size());
  for (std::size_t i = 0; i < n; ++i) {
    // Both turned coordinates are worked out before the point is overwritten, because yr still
    // needs the old x.
    double xr = outline[i].x * c - outline[i].y * s;
    double yr = outline[i].x * s + outline[i].y * c;
    // The shift follows the shrink and so is not scaled itself: (0, 0) lands on (2.65, 1.882).
    outline[i] = OutlinePoint{0.8 * xr + 2.65, 0.8 * yr + 1.882};
  }
}

void FillOutline(std::span<const UpPixel> pixels, int lastIndex, int colour) {
  std::array<PointType, kMaxFillPoints> polygon{};
  std::size_t n = PointCount(lastIndex, pixels.size(), polygon.size());
  // A height above 479 gives a negative row, 490 becoming -11; the viewport clips it.
  for (std::size_t i = 0; i < n; ++i) polygon[i] = PointType{pixels[i].x, ViewportRow(pixels[i].y)};
  SetFillStyle(SolidFill, colour);
  SetColor(colour);
  FillPoly(static_cast<int>(n), polygon.data());
}
