// The browser's frame: the screen turned into canvas pixels (ImageData's
// R, G, B, A bytes) in one pass, through a table of the sixteen colours.
#pragma once

#include <array>
#include <cstdint>

#include "device/host/screen.h"

namespace web {

using RgbaFrame = std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>;

// One colour as ImageData holds it in memory on a little-endian machine
// (wasm is one): R first, A last.
constexpr std::uint32_t RgbaWord(device::Rgb c) {
  return 0xFF000000u | (std::uint32_t{c.b} << 16) | (std::uint32_t{c.g} << 8) | c.r;
}

// Renders the screen, with the text cursor drawn when `cursorOn` (and the
// screen shows one), into `out`; returns the height: 480 for graphics, 400 for text.
int RenderRgba(const device::Screen& screen, bool cursorOn, RgbaFrame& out);

// The band of rows in which two frames of `height` rows differ, from the first
// differing row to the last; `count` is 0 when they are the same.
struct RowBand {
  int first = 0;
  int count = 0;
};
RowBand ChangedRows(const RgbaFrame& before, const RgbaFrame& after, int height);

}  // namespace web
