#include "device/host/screen.h"

namespace device {

const std::array<Rgb, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

int RenderRgb(const Screen& screen, std::array<Rgb, kScreenWidthPx * kScreenHeightPx>& out) {
  if (screen.mode == DisplayMode::Graphics) {
    std::array<Rgb, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = kStandardColours[screen.palette[i] & 15];
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    return kScreenHeightPx;
  }
  for (int row = 0; row < kTextRows; ++row) {
    for (int col = 0; col < kTextCols; ++col) {
      const TextCell& cell = screen.Cell(col, row);
      const Rgb fg = kStandardColours[cell.fg & 15];
      const Rgb bg = kStandardColours[cell.bg & 7];
      const std::uint8_t* glyph = &kTextGlyphs[cell.ch * kGlyphHeightPx];
      const bool cursorHere =
          screen.cursorShown && screen.cursorCol == col && screen.cursorRow == row;
      for (int gy = 0; gy < kGlyphHeightPx; ++gy) {
        std::uint8_t bits = glyph[gy];
        // The underline cursor: the cell's last two scan lines in its colour.
        if (cursorHere && gy >= kGlyphHeightPx - 2) bits = 0xFF;
        Rgb* dst = &out[(row * kGlyphHeightPx + gy) * kScreenWidthPx + col * kGlyphWidthPx];
        for (int gx = 0; gx < kGlyphWidthPx; ++gx) dst[gx] = (bits & (0x80 >> gx)) ? fg : bg;
      }
    }
  }
  return kTextScreenHeightPx;
}

}  // namespace device
