// The canvas must show RenderRgb's colours, byte for byte as ImageData reads
// them, in every mode; the cursor only when it is both shown and blinked on.
#include "hosts/web/frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace web {
namespace {

using RgbFrame = std::array<device::Rgb, device::kScreenWidthPx * device::kScreenHeightPx>;

// The first pixel whose canvas bytes differ from RenderRgb's, or "" when none.
std::string FirstDifference(const device::Screen& screen, bool cursorOn) {
  auto expected = std::make_unique<RgbFrame>();
  auto got = std::make_unique<RgbaFrame>();
  device::Screen blinked = screen;
  blinked.cursorShown = screen.cursorShown && cursorOn;
  const int height = device::RenderRgb(blinked, *expected);
  const int gotHeight = RenderRgba(screen, cursorOn, *got);
  if (gotHeight != height)
    return "height " + std::to_string(gotHeight) + " against " + std::to_string(height);
  for (int i = 0; i < height * device::kScreenWidthPx; ++i) {
    unsigned char bytes[4];
    std::memcpy(bytes, &(*got)[i], 4);
    const device::Rgb want = (*expected)[i];
    if (bytes[0] != want.r || bytes[1] != want.g || bytes[2] != want.b || bytes[3] != 255)
      return "pixel " + std::to_string(i % device::kScreenWidthPx) + "," +
             std::to_string(i / device::kScreenWidthPx);
  }
  return "";
}

TEST(WebFrame, GivesRenderRgbsColoursInEveryMode) {
  auto screen = std::make_unique<device::Screen>();
  // Graphics: every index, through a palette whose entry 0 was changed (SetBkColor).
  screen->mode = device::DisplayMode::Graphics;
  for (std::size_t i = 0; i < screen->pixels.size(); ++i) screen->pixels[i] = i % 16;
  screen->palette[0] = 9;
  EXPECT_EQ(FirstDifference(*screen, false), "");

  // Text: every character, foreground and background, the cursor on and off.
  screen->mode = device::DisplayMode::Text;
  for (int i = 0; i < device::kTextCols * device::kTextRows; ++i)
    screen->cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i % 16),
                        static_cast<std::uint8_t>((i / 16) % 8)};
  screen->cursorShown = true;
  screen->cursorCol = 79;
  screen->cursorRow = 24;
  EXPECT_EQ(FirstDifference(*screen, true), "");
  EXPECT_EQ(FirstDifference(*screen, false), "");
  screen->cursorShown = false;
  EXPECT_EQ(FirstDifference(*screen, true), "");
}

}  // namespace

// Only the band from the first to the last changed row goes to the canvas.
TEST(WebFrame, ChangedRowsSpanTheFirstToTheLastDifferingRow) {
  auto before = std::make_unique<RgbaFrame>();
  auto after = std::make_unique<RgbaFrame>();
  before->fill(RgbaWord(device::kStandardColours[1]));
  struct Case {
    const char* what;
    std::vector<std::pair<int, int>> changed;  // (x, y) pixels set in `after`
    int height;
    int first, count;
  };
  const Case cases[] = {
      {"no change", {}, 480, 0, 0},
      {"one pixel", {{639, 100}}, 480, 100, 1},
      {"first and last rows", {{0, 0}, {5, 479}}, 480, 0, 480},
      {"two rows apart", {{3, 3}, {320, 400}}, 480, 3, 398},
      {"a change below the text screen's rows is not its", {{0, 450}}, 400, 0, 0},
  };
  for (const Case& c : cases) {
    *after = *before;
    for (auto [x, y] : c.changed)
      (*after)[y * device::kScreenWidthPx + x] = RgbaWord(device::kStandardColours[14]);
    const RowBand band = ChangedRows(*before, *after, c.height);
    EXPECT_EQ(band.count, c.count) << c.what;
    if (c.count > 0) {
      EXPECT_EQ(band.first, c.first) << c.what;
    }
  }
}

}  // namespace web
