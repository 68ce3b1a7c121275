#include "drawkit/figure.h"

#include <gtest/gtest.h>

#include <functional>

#include "device/graph.h"
#include "drawkit/test_screen.h"

namespace {

// Pivot of every picture below, y up; its screen row is 479 - y.
constexpr UpPixel kPivot{320, 240};

// Extents relative to the pivot, y up.
struct Extent {
  int left, right, low, high;
};

Extent Measure(const device::Screen& screen) {
  PixelBox box = DrawnBox(screen);
  return Extent{box.left - kPivot.x, box.right - kPivot.x, ViewportRow(kPivot.y) - box.bottom,
                ViewportRow(kPivot.y) - box.top};
}

TEST(Figures, CoverTheirStatedExtents) {
  const struct {
    const char* name;
    std::function<void()> draw;
    Extent extent;
  } cases[] = {
      {"crouching", [] { DrawCrouchingFigure(kPivot, 1.0, 0); }, {-29, 27, -27, 26}},
      {"standing", [] { DrawStandingFigure(kPivot, 1, 0); }, {-16, 22, -41, 47}},
      {"throwing", [] { DrawThrowingFigure(kPivot, 1, 0); }, {-16, 27, -41, 41}},
      {"leaping", [] { DrawLeapingFigure(kPivot, 1, 0); }, {-39, 39, -37, 43}},
      {"leaping mirrored", [] { DrawLeapingFigure(kPivot, 1, 650); }, {-14, 19, -51, 55}},
      {"satellite", [] { DrawSatellite(kPivot, 4, 0); }, {-10, 10, -10, 10}},
  };
  for (const auto& c : cases) {
    Extent e = Measure(*DrawOnFreshScreen(c.draw));
    EXPECT_EQ(e.left, c.extent.left) << c.name;
    EXPECT_EQ(e.right, c.extent.right) << c.name;
    EXPECT_EQ(e.low, c.extent.low) << c.name;
    EXPECT_EQ(e.high, c.extent.high) << c.name;
  }
}

TEST(Figures, AngleOfExactly500IsNotMirrored) {
  auto at500 = DrawOnFreshScreen([] { DrawLeapingFigure(kPivot, 1, 500); });
  auto at140 = DrawOnFreshScreen([] { DrawLeapingFigure(kPivot, 1, 140); });
  auto at640 = DrawOnFreshScreen([] { DrawLeapingFigure(kPivot, 1, 640); });
  EXPECT_TRUE(at500->pixels == at140->pixels);
  EXPECT_FALSE(at640->pixels == at140->pixels);
}

// Pixel of a y-up point relative to the pivot.
int PixelNear(const device::Screen& screen, int dx, int dy) {
  return PixelAt(screen, kPivot.x + dx, ViewportRow(static_cast<std::int16_t>(kPivot.y + dy)));
}

TEST(Figures, PartsKeepTheirColoursAndLaterPartsCoverEarlierOnes) {
  int colourAfter = -1;
  auto crouch = DrawOnFreshScreen([&] {
    DrawCrouchingFigure(kPivot, 1.0, 0);
    colourAfter = GetColor();
  });
  EXPECT_EQ(colourAfter, Yellow);                   // the legs come last
  EXPECT_EQ(PixelNear(*crouch, 20, 20), DarkGray);  // hair, (2.5, 2.5) at 8 px a unit
  EXPECT_EQ(PixelNear(*crouch, 18, 11), Yellow);    // face
  EXPECT_EQ(PixelNear(*crouch, -8, 14), Brown);     // torso
  EXPECT_EQ(PixelNear(*crouch, -2, -18), Yellow);   // arm
  // The shoulder point (1.45, 1.45) belongs to face, arm and torso: the torso
  // is drawn after the other two.
  EXPECT_EQ(PixelNear(*crouch, 12, 12), Brown);

  auto satellite = DrawOnFreshScreen([&] {
    DrawSatellite(kPivot, 4, 0);
    colourAfter = GetColor();
  });
  EXPECT_EQ(colourAfter, Red);
  EXPECT_EQ(PixelNear(*satellite, -7, 6), LightCyan);  // the panel at (-0.85, 0.75)
  EXPECT_EQ(PixelNear(*satellite, 7, -6), LightCyan);  // and its point-symmetric twin
  EXPECT_EQ(PixelNear(*satellite, 0, 0), Red);
}

TEST(Figures, DrawingAgainElsewhereLeavesTheOldPicture) {
  auto both = DrawOnFreshScreen([] {
    DrawStandingFigure({100, 240}, 1, 0);
    DrawStandingFigure({400, 240}, 1, 0);
  });
  PixelBox box = DrawnBox(*both);
  EXPECT_EQ(box.left, 100 - 16);
  EXPECT_EQ(box.right, 400 + 22);
}

}  // namespace
