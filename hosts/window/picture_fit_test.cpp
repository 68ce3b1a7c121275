/*
 * Checks placement, scaling, change detection and border filling on small in-memory buffers,
 * without a window. The scaling tests work out the expected source pixel on their own or compare a
 * partial redraw with a full one. Buffers start with values that the drawing cannot produce where
 * a missed or stray write has to show up.
 */
#include "hosts/window/picture_fit.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/host/screen.h"

namespace window {
namespace {

// The expected rectangles carry the rounding of integer division: 100 x 50 gives a width of 50 * 4
// / 3 = 66 and a left border of (100 - 66) / 2 = 17.
TEST(PictureFit, WholeFactorsWhereTheyFillTheWindowElseTheLargestFit) {
  struct Case {
    int w, h;
    PictureRect want;
  };
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},         {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}},    // 2x; 3x does not fit
      {3840, 2160, {640, 120, 2560, 1920}},  // 4x
      {800, 600, {80, 60, 640, 480}},        // 1x is four fifths of the fit: kept
      {1000, 700, {33, 0, 933, 700}},        // 1x would be a small picture in wide borders
      {320, 240, {0, 0, 320, 240}},          // smaller than the picture: scaled down
      {400, 600, {0, 150, 400, 300}},        // tall: the width decides
      {100, 50, {17, 0, 66, 50}},           {0, 480, {}},
  };
  for (const Case& c : cases) {
    const PictureRect got = FitPicture(c.w, c.h);
    EXPECT_EQ(got, c.want) << c.w << " x " << c.h << ": got " << got.x << "," << got.y << " "
                           << got.w << " x " << got.h;
    // The empty result for a window without width has no bounds or shape to check.
    if (got.w > 0) {
      EXPECT_LE(got.x + got.w, c.w);
      EXPECT_LE(got.y + got.h, c.h);
      // Rounding down one side puts the two products at most 3 apart, as with 66 x 50, where they
      // are 198 and 200.
      EXPECT_NEAR(got.w * 3.0, got.h * 4.0, 4.0) << "4:3 kept";
    }
  }
}

// Every target pixel is the colour of the source pixel under it, at whole and
// fractional factors, for the 480 graphics rows and the 400 text rows alike;
// the borders keep what they held.
TEST(PictureFit, EachPixelIsItsNearestSourcePixel) {
  constexpr int kW = device::kScreenWidthPx;
  std::vector<std::uint8_t> source(kW * device::kScreenHeightPx);
  // The row term matters: 640 * 7 is a multiple of 16, so without it all rows would be alike and a
  // pixel taken from the wrong row would go unnoticed.
  for (std::size_t i = 0; i < source.size(); ++i)
    source[i] = static_cast<std::uint8_t>((i * 7 + i / kW * 3) % 16);
  std::array<std::uint32_t, 16> colours;
  // The top byte is 0xFF in each colour and 0x12 in kBorder, so a picture pixel can't pass for an
  // untouched border.
  for (int i = 0; i < 16; ++i) colours[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x10101);
  constexpr std::uint32_t kBorder = 0x12345678;
  struct Case {
    int w, h, rows;
  };
  // The cases cover factors 1 and 2, enlargement by a fraction, and halving. Those with 400 rows
  // read only the first 400 of the 480 source rows.
  for (const Case c : {Case{640, 480, 480}, Case{1920, 1080, 480}, Case{1000, 700, 480},
                       Case{320, 240, 480}, Case{1280, 960, 400}, Case{900, 700, 400}}) {
    const PictureRect rect = FitPicture(c.w, c.h);
    std::vector<std::uint32_t> target(static_cast<std::size_t>(c.w) * c.h, kBorder);
    ScaleIndexed(source.data(), c.rows, colours, target.data(), c.w, rect);
    // Counting first gives one failure message per case instead of one per pixel.
    int wrong = 0, borderTouched = 0;
    for (int y = 0; y < c.h; ++y) {
      for (int x = 0; x < c.w; ++x) {
        const std::uint32_t got = target[static_cast<std::size_t>(y) * c.w + x];
        const bool inside =
            x >= rect.x && x < rect.x + rect.w && y >= rect.y && y < rect.y + rect.h;
        if (!inside) {
          borderTouched += got != kBorder;
          continue;
        }
        // The same mapping as in the scaler, but worked out for each pixel, with no column table,
        // row copy or whole-factor path.
        const int sx = (x - rect.x) * kW / rect.w;
        const int sy = (y - rect.y) * c.rows / rect.h;
        wrong += got != colours[source[sy * kW + sx]];
      }
    }
    EXPECT_EQ(wrong, 0) << c.w << " x " << c.h << ", " << c.rows << " rows";
    EXPECT_EQ(borderTouched, 0) << c.w << " x " << c.h;
  }
}

TEST(PictureFit, WholeFactorRepeatsEachPixelIntoASquare) {
  std::vector<std::uint8_t> source(device::kScreenWidthPx * device::kScreenHeightPx, 0);
  source[0] = 1;
  source[1] = 2;
  source[device::kScreenWidthPx] = 3;
  std::array<std::uint32_t, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[i] = static_cast<std::uint32_t>(i);
  // Three times 640 x 480, passed directly so that the test does not depend on FitPicture.
  const PictureRect rect{0, 0, 1920, 1440};
  // 99 is not among the colours 0 to 15, so a pixel left unwritten fails the comparison.
  std::vector<std::uint32_t> target(1920 * 1440, 99);
  ScaleIndexed(source.data(), 480, colours, target.data(), 1920, rect);
  // Six by six target pixels cover the source's top left two by two, three target pixels each way;
  // the fourth source pixel is 0.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const std::uint32_t want = y < 3 ? (x < 3 ? 1 : 2) : (x < 3 ? 3 : 0);
      EXPECT_EQ(target[y * 1920 + x], want) << x << "," << y;
    }
  }
}

// Redrawing only the changed area over the old picture gives the new picture,
// and writes no more than the target pixels of that area.
TEST(PictureFit, ChangedAreaRedrawsToTheWholeNewPicture) {
  constexpr int kW = device::kScreenWidthPx, kH = device::kScreenHeightPx;
  std::vector<std::uint8_t> before(kW * kH), after;
  // Values stay within 0 to 12, so the 15 and 14 written below are sure to differ from what they
  // replace.
  for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i % 13);
  after = before;
  after[100 * kW + 200] = 15;  // two changes: the area spans both
  after[130 * kW + 150] = 14;
  const SourceArea area = ChangedArea(after.data(), before.data(), kH);
  EXPECT_EQ(area.x0, 150);
  EXPECT_EQ(area.x1, 201);
  EXPECT_EQ(area.y0, 100);
  EXPECT_EQ(area.y1, 131);
  EXPECT_TRUE(ChangedArea(before.data(), before.data(), kH).Empty());
  std::array<std::uint32_t, 16> colours;
  // No colour is 0, the value the buffers start with, so a pixel that only one of the two draws
  // would differ.
  for (int i = 0; i < 16; ++i) colours[i] = static_cast<std::uint32_t>(i + 1);
  for (const auto& [w, h] : {std::pair{640, 480}, {1920, 1080}, {1000, 700}, {320, 240}}) {
    const PictureRect rect = FitPicture(w, h);
    std::vector<std::uint32_t> partly(static_cast<std::size_t>(w) * h, 0), wholly = partly;
    ScaleIndexed(before.data(), kH, colours, partly.data(), w, rect);
    // Draws over the old picture already in `partly`; the comparison below fails if the area
    // misses a changed pixel.
    const PictureRect written =
        ScaleIndexed(after.data(), kH, colours, partly.data(), w, rect, area);
    ScaleIndexed(after.data(), kH, colours, wholly.data(), w, rect);
    EXPECT_EQ(partly, wholly) << w << " x " << h;
    // A generous bound: one extra source pixel each way and the scale rounded up by one. At 2x the
    // area is 102 x 62 = 6324 pixels against a limit of 52 * 32 * 9 = 14976.
    EXPECT_LE(static_cast<double>(written.w) * written.h,
              (area.x1 - area.x0 + 1) * (area.y1 - area.y0 + 1) * (rect.w / 640.0 + 1) *
                  (rect.h / 480.0 + 1))
        << w << " x " << h;
    // Without this, writing nothing would meet the upper bound too.
    EXPECT_GT(written.w, 0);
  }
}

TEST(PictureFit, BordersAreEverythingOutsideThePicture) {
  const int w = 50, h = 30;
  const PictureRect rect{10, 5, 20, 15};
  std::vector<std::uint32_t> target(w * h, 7);
  FillBorders(target.data(), w, w, h, rect, 0);
  int border = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool inside = x >= 10 && x < 30 && y >= 5 && y < 20;
      EXPECT_EQ(target[y * w + x], inside ? 7u : 0u) << x << "," << y;
      border += !inside;
    }
  // Checks the test's own `inside` condition: 1500 pixels less the picture's 300 leaves 1200.
  EXPECT_EQ(border, w * h - 20 * 15);
}

}  // namespace
}  // namespace window
