// Posed polygons: outlines in floating-point outline units (y up), placed as
// whole-pixel polygons (still y up) and filled on the viewport, where a point at
// height y lands on row 479 - y.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// A point of an outline template, in outline units, y up.
struct OutlinePoint {
  double x = 0;
  double y = 0;
};

// A placed point: whole pixels relative to the viewport, y up.
struct UpPixel {
  std::int16_t x = 0;
  std::int16_t y = 0;
};

// Viewport row of a y-up height.
inline constexpr int ViewportRow(std::int16_t upY) { return 479 - upY; }

inline constexpr std::size_t kOutlineCapacity = 31;  // lesson pictures: indices 0-30

using Outline = std::array<OutlinePoint, kOutlineCapacity>;
using PixelOutline = std::array<UpPixel, kOutlineCapacity>;

// Shared scratch outline: each drawer loads, scales, poses and fills it within
// one call; nothing in it survives between calls.
extern Outline WorkOutline;

// Copies a template into the front of an outline.
void LoadOutline(std::span<OutlinePoint> outline, std::span<const OutlinePoint> points);
// Multiplies x by xFactor and y by yFactor for points 0 to lastIndex.
void ScaleOutlinePoints(std::span<OutlinePoint> outline, int lastIndex, double xFactor,
                        double yFactor);

// Rotates points 0..lastIndex by angle degrees counter-clockwise about the
// origin, doubles them, rounds to pixels and moves the origin to `at`.
void PoseOutline(int lastIndex, UpPixel at, double angle, std::span<const OutlinePoint> outline,
                 std::span<UpPixel> pixels);
// Scales points 0..lastIndex by factor (no rotation, no doubling), rounds and
// moves the origin to `at`.
void ScaleOutline(int lastIndex, UpPixel at, double factor, std::span<const OutlinePoint> outline,
                  std::span<UpPixel> pixels);
// Turns a head outline by 100 degrees, shrinks it to 0.8 and shifts it by
// (2.65, 1.882), in place, so the head fits the leaping body.
void TiltHeadOutline(std::span<OutlinePoint> outline, int lastIndex);
// Flips points 0..lastIndex to viewport rows and fills them as one solid
// polygon in the colour (border included); leaves colour and fill style set.
void FillOutline(std::span<const UpPixel> pixels, int lastIndex, int colour);
