#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "drawkit/outline.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

// The lesson's own drawers (effective_weight.cpp).
void DrawCoasterCar(UpPixel at, double scale, double angle);
void CoasterCarPlace(int frame, UpPixel& pivot, int& tilt);
void DrawRideFrame(int frame);

namespace {

using namespace lesson_run;

// Text page keyed on, an early PgDn during the ride, then PgUp on the graphics page.
const HeadlessRun& RideRun() {
  static std::int16_t page = 3;
  static const HeadlessRun run =
      RunHeadless([] { EffectiveWeightLesson(page); }, {"PgUp early:PgDn Enter PgUp"});
  EXPECT_EQ(page, 2) << "the early PgDn must not count";
  return run;
}

// A lesson page with only what `draw` puts on it, at its first wait.
device::Screen Picture(const std::function<void()>& draw) {
  const HeadlessRun run = RunHeadless(
      [&] {
        OpenGraphics();
        OpenLessonPage("Effective Weight"_cp);
        draw();
        ReadKeyEvent();
        CloseGraph();
      },
      {"Enter"});
  EXPECT_EQ(run.waits.size(), 1u);
  return run.waits.empty() ? device::Screen{} : run.waits[0];
}

TEST(EffectiveWeightLesson, TextPageShowsTheFormulaAndLeadsOnWithAnyKey) {
  EXPECT_EQ(RideRun().exitCode, 0) << RideRun().errors;
  ASSERT_EQ(RideRun().waits.size(), 3u);  // text page, then Enter and PgUp on the graphics page
  const device::Screen& text = RideRun().waits[0];
  EXPECT_EQ(Cells(text, 29, 1, 16), "Effective Weight");
  EXPECT_EQ(Cells(text, 12, 10, 56),
            "val rides,  the effective weight is w = \xFB(g\xFD + (v\xFD/r)\xFD).");
  EXPECT_EQ(text.Cell(11, 23).ch, 'U');  // the standard footer
  EXPECT_EQ(RideRun().waits[1].mode, device::DisplayMode::Graphics);
}

TEST(EffectiveWeightLesson, CourseOfTheCarFollowsTrackAndLoop) {
  struct Place {
    int frame, x, row, tilt;  // row: viewport y of the pivot
  };
  // Frames 22 and 23 stand at row 61 either side of the top of the loop.
  const Place course[] = {
      {0, 39, 220, -30},  {11, 230, 330, -30}, {12, 245, 339, -30}, {18, 470, 209, 90},
      {22, 346, 61, 170}, {23, 297, 61, 190},  {27, 190, 189, 270}, {31, 297, 317, 350},
      {32, 340, 319, 10}, {44, 576, 277, 10},
  };
  for (const Place& p : course) {
    UpPixel pivot;
    int tilt = 0;
    CoasterCarPlace(p.frame, pivot, tilt);
    EXPECT_EQ(pivot.x, p.x) << p.frame;
    EXPECT_EQ(479 - pivot.y, p.row) << p.frame;
    EXPECT_EQ(tilt, p.tilt) << p.frame;
  }
}

TEST(EffectiveWeightLesson, LoopIsDrawnOverTheCarOnlyUnderTheCrossing) {
  for (int frame : {16, 35, 36, 37, 39, 40}) {
    UpPixel pivot;
    int tilt = 0;
    CoasterCarPlace(frame, pivot, tilt);
    const device::Screen car = Picture([&] { DrawCoasterCar(pivot, 3.0, tilt); });
    const device::Screen ride = Picture([&] { DrawRideFrame(frame); });
    int carCovered = 0;
    int differing = 0;
    for (std::size_t i = 0; i < car.pixels.size(); ++i) {
      differing += car.pixels[i] != ride.pixels[i];
      carCovered +=
          car.pixels[i] == LightCyan && (ride.pixels[i] == DarkGray || ride.pixels[i] == Yellow);
    }
    if (frame >= 36 && frame <= 39) {
      EXPECT_GT(carCovered, 0) << frame;
    } else {
      EXPECT_EQ(differing, 0) << frame;
    }
  }
}

TEST(EffectiveWeightLesson, FinalPictureHasTheCarUpsideDownAtTheTopWithItsVectors) {
  ASSERT_EQ(RideRun().waits.size(), 3u);
  const device::Screen& s = RideRun().waits[2];
  ASSERT_EQ(s.mode, device::DisplayMode::Graphics);
  EXPECT_EQ(s.palette[0], Blue);
  // Pivot (320, 62), tilt 180: the body spans x 290-338 on rows 44-56, above
  // the pivot, with its wheels on top toward the track (the left one mostly
  // under the w label).
  EXPECT_EQ(Px(s, 295, 50), LightCyan);
  EXPECT_EQ(Px(s, 335, 50), LightCyan);
  EXPECT_EQ(Px(s, 326, 42), LightCyan);
  EXPECT_NE(Px(s, 313, 42), LightCyan);
  EXPECT_NE(Px(s, 335, 60), LightCyan);
  // Nothing of the car anywhere else: every frame restored what lay under it.
  const auto [left, top, right, bottom] = ExtentIn(s, {0, 0, 637, 437}, {LightCyan});
  EXPECT_EQ(left, 290);
  EXPECT_EQ(right, 338);
  EXPECT_EQ(top, 41);  // the wheel tips
  EXPECT_EQ(bottom, 56);
  // g down 23 pixels, a up 50 and w up 27, all from row 57, two pixels wide.
  struct Column {
    int x, top, bottom, colour;
  };
  const Column columns[] = {
      {319, 57, 80, LightGreen}, {320, 57, 80, LightGreen}, {322, 7, 57, LightRed},
      {323, 7, 57, LightRed},    {316, 30, 57, LightRed},   {317, 30, 57, LightRed},
  };
  for (const Column& c : columns) {
    for (int y = c.top; y <= c.bottom; ++y) EXPECT_EQ(Px(s, c.x, y), c.colour) << c.x << "," << y;
    // Nothing of the arrow's colour beyond its far end.
    const int beyond = c.colour == LightGreen ? c.bottom + 1 : c.top - 1;
    EXPECT_NE(Px(s, c.x, beyond), c.colour) << c.x;
  }
  // The track survived the ride: the yellow top of the entry slope and exit ramp.
  EXPECT_EQ(Px(s, 19, 234), Yellow);
  EXPECT_EQ(Px(s, 592, 296), Yellow);
  // The caption's two lines in yellow.
  int yellowCaption = 0;
  for (int y = 380; y < 437; ++y)
    for (int x = 0; x < 638; ++x) yellowCaption += Px(s, x, y) == Yellow;
  EXPECT_GT(yellowCaption, 0);
}

TEST(EffectiveWeightLesson, RideTonesFallUpTheLoopAndRiseDownIt) {
  std::vector<long> tones;
  int delays = 0;
  int silences = 0;
  long images = -1;
  for (const LogEvent& e : Events(RideRun().log)) {
    if (e.ev == "sound") tones.push_back(e.value);
    if (e.ev == "delay") {
      EXPECT_EQ(e.value, 80);
      ++delays;
    }
    if (e.ev == "nosound" && delays > 0) ++silences;
    if (e.ev == "closegraph") images = e.value;
  }
  std::vector<long> expected(12, 400);                             // entry slope
  for (long hz = 397; hz >= 367; hz -= 3) expected.push_back(hz);  // right side, frames 12-22
  for (long hz = 370; hz <= 394; hz += 3) expected.push_back(hz);  // left side, frames 23-31
  expected.insert(expected.end(), 13, 394);                        // exit ramp
  EXPECT_EQ(tones, expected);
  EXPECT_EQ(delays, 45);
  EXPECT_EQ(silences, 45);
  EXPECT_EQ(images, 0);
}

}  // namespace
