/*
 * Turns the device screen into canvas pixels through its colour tables, and compares two such
 * frames row by row to bound what must be redrawn.
 */
#include "hosts/web/frame.h"

#include <cstring>

namespace web {

int RenderRgba(const device::Screen& screen, bool cursorOn, RgbaFrame& out) {
  std::array<std::uint32_t, 16> standard;
  for (int i = 0; i < 16; ++i) standard[i] = RgbaWord(device::ScreenColours()[i]);
  if (screen.mode == device::DisplayMode::Graphics) {
    std::array<std::uint32_t, 16> colours;
    // Masking keeps both lookups inside the sixteen entries whatever the palette or pixel byte
    // holds.
    for (int i = 0; i < 16; ++i) colours[i] = standard[screen.palette[i] & 15];
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    // Must follow the fill above, which would overwrite the outlines.
    device::OutlineDrawnTexts(screen, out.data(), RgbaWord({0, 0, 0}), RgbaWord({255, 255, 255}));
    return device::kScreenHeightPx;
  }
  device::RenderTextScreen(screen, cursorOn && screen.cursorShown, out.data(),
                           [&standard](std::uint8_t index) { return standard[index]; });
  return device::kTextScreenHeightPx;
}

RowBand ChangedRows(const RgbaFrame& before, const RgbaFrame& after, int height) {
  constexpr std::size_t kRowBytes = device::kScreenWidthPx * sizeof(std::uint32_t);
  auto same = [&](int row) {
    const std::size_t at = static_cast<std::size_t>(row) * device::kScreenWidthPx;
    return std::memcmp(&before[at], &after[at], kRowBytes) == 0;
  };
  int first = 0;
  while (first < height && same(first)) ++first;
  if (first == height) return {};
  // Row first is known to differ here, so the upward scan stops there at the latest.
  int last = height - 1;
  while (last > first && same(last)) --last;
  // Both ends count: differing rows 3 and 400 give 398.
  return {first, last - first + 1};
}

}  // namespace web
