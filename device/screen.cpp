#include "device/host/screen.h"

#include <cmath>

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

const std::array<Rgb, 16> kHighContrastColours = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 200, 0},
    {0, 110, 110},
    {235, 0, 0},
    {220, 0, 220},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 210},
    {255, 255, 255},
}};

namespace {
bool highContrast = false;
}  // namespace

void UseHighContrastColours(bool on) { highContrast = on; }

bool HighContrastColoursInUse() { return highContrast; }

const std::array<Rgb, 16>& ScreenColours() {
  return highContrast ? kHighContrastColours : kStandardColours;
}

namespace {
double Linear(std::uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
}  // namespace

bool LightOutlineFor(Rgb ink) {
  // Relative luminance; against black (0) and white (1) the ratios are
  // (L + 0.05) / 0.05 and 1.05 / (L + 0.05).
  const double l = 0.2126 * Linear(ink.r) + 0.7152 * Linear(ink.g) + 0.0722 * Linear(ink.b);
  return 1.05 / (l + 0.05) > (l + 0.05) / 0.05;
}

Screen& TheScreen() {
  static Screen screen;
  return screen;
}

int RenderRgb(const Screen& screen, std::array<Rgb, kScreenWidthPx * kScreenHeightPx>& out) {
  if (screen.mode == DisplayMode::Graphics) {
    std::array<Rgb, 16> colours;
    for (int i = 0; i < 16; ++i) colours[i] = ScreenColours()[screen.palette[i] & 15];
    for (std::size_t i = 0; i < screen.pixels.size(); ++i) out[i] = colours[screen.pixels[i] & 15];
    OutlineDrawnTexts(screen, out.data(), Rgb{0, 0, 0}, Rgb{255, 255, 255});
    return kScreenHeightPx;
  }
  RenderTextScreen(screen, screen.cursorShown, out.data(),
                   [](std::uint8_t index) { return ScreenColours()[index]; });
  return kTextScreenHeightPx;
}

}  // namespace device
