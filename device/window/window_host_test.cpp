#include "device/window/window_host.h"

#include <gtest/gtest.h>

#include <memory>

namespace window {
namespace {

TEST(WindowHost, FallbackDriversAreNoDisplay) {
  EXPECT_TRUE(ShowsOnADisplay("x11", nullptr));
  EXPECT_TRUE(ShowsOnADisplay("wayland", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("offscreen", nullptr));
  EXPECT_FALSE(ShowsOnADisplay("dummy", nullptr));
  EXPECT_FALSE(ShowsOnADisplay(nullptr, nullptr));
  // Asked for by name (for example to run the window host in a test), it counts.
  EXPECT_TRUE(ShowsOnADisplay("offscreen", "offscreen"));
}

// The window's pixels are RenderRgb's colours, opaque, in every mode: a graphics
// screen with every index and a changed palette, and a text screen with every
// colour pair and the cursor.
TEST(WindowHost, ArgbPixelsAreTheRgbColours) {
  auto graphics = std::make_unique<device::Screen>();
  graphics->mode = device::DisplayMode::Graphics;
  for (std::size_t i = 0; i < graphics->pixels.size(); ++i)
    graphics->pixels[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  graphics->palette[0] = 14;  // SetBkColor(Yellow)
  graphics->palette[5] = 2;
  auto text = std::make_unique<device::Screen>();
  for (int k = 0; k < device::kTextCols * device::kTextRows; ++k)
    text->cells[k] = {static_cast<std::uint8_t>(k % 256), static_cast<std::uint8_t>(k % 16),
                      static_cast<std::uint8_t>(k / 16 % 8)};
  text->cursorShown = true;
  text->cursorCol = 5;
  text->cursorRow = 7;

  using Rgbs = std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>;
  using Argbs = std::array<std::uint32_t, device::kScreenWidthPx * device::kScreenHeightPx>;
  for (const device::Screen* screen : {graphics.get(), text.get()}) {
    auto expected = std::make_unique<Rgbs>();
    auto scratch = std::make_unique<Rgbs>();
    auto out = std::make_unique<Argbs>();
    const int height = device::RenderRgb(*screen, *expected);
    ASSERT_EQ(RenderArgb(*screen, *scratch, *out), height);
    int wrong = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(height) * device::kScreenWidthPx; ++i) {
      const device::Rgb c = (*expected)[i];
      const std::uint32_t want = 0xFF000000u | (c.r << 16) | (c.g << 8) | c.b;
      if ((*out)[i] != want) ++wrong;
    }
    EXPECT_EQ(wrong, 0) << (screen == text.get() ? "text" : "graphics");
  }
}

}  // namespace
}  // namespace window
