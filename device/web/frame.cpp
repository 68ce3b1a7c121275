/*
 * Draws a screen into packed 32-bit pixels and finds which rows differ between two such frames.
 * RenderRgba returns the number of rows it drew, a height that ChangedRows can take as its limit
 * so that it compares only drawn rows.
 */
#include "device/web/frame.h"

#include <cstring>

namespace web {

int RenderRgba(const device::Screen& screen, bool cursorOn, RgbaFrame& out) {
  std::array<std::uint32_t, 16> standard;
  for (int i = 0; i < 16; ++i) standard[i] = RgbaWord(device::kStandardColours[i]);
  if (screen.mode == device::DisplayMode::Graphics) {
    std::array<std::uint32_t, 16> colours;
    // The palette is resolved once here, leaving one lookup per pixel: a palette entry of 20 masks
    // to 4 and gives standard colour 4.
    for (int i = 0; i < 16; ++i) colours[i] = standard[screen.palette[i] & 15];
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    return device::kScreenHeightPx;
  }
  const bool cursor = cursorOn && screen.cursorShown;
  for (int row = 0; row < device::kTextRows; ++row) {
    for (int col = 0; col < device::kTextCols; ++col) {
      const device::TextCell& cell = screen.Cell(col, row);
      const std::uint32_t fg = standard[cell.fg & 15];
      // Backgrounds use only the first eight colours, so 12 becomes 4.
      const std::uint32_t bg = standard[cell.bg & 7];
      const std::uint8_t* glyph = &device::kTextGlyphs[cell.ch * device::kGlyphHeightPx];
      const bool cursorHere = cursor && screen.cursorCol == col && screen.cursorRow == row;
      for (int gy = 0; gy < device::kGlyphHeightPx; ++gy) {
        std::uint8_t bits = glyph[gy];
        // The underline cursor: the cell's last two scan lines in its colour.
        if (cursorHere && gy >= device::kGlyphHeightPx - 2) bits = 0xFF;
        std::uint32_t* dst = &out[(row * device::kGlyphHeightPx + gy) * device::kScreenWidthPx +
                                  col * device::kGlyphWidthPx];
        for (int gx = 0; gx < device::kGlyphWidthPx; ++gx)
          dst[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
  // Rows of `out` from this height down keep their old contents.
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
  // No row differs, or the height is 0.
  if (first == height) return {};
  // Row `first` is known to differ, so the band holds at least one row. Changes in rows 5 and 9
  // give {5, 5}.
  int last = height - 1;
  while (last > first && same(last)) --last;
  return {first, last - first + 1};
}

}  // namespace web
