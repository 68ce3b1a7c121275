#include <gtest/gtest.h>

#include <cstdlib>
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
  // The formula gives a force, the effective weight mw, not the effective
  // gravity w; the paragraph ends on its line, and the next stays as it was.
  ExpectCells(text, {{12, 9, "a horizontal circle,  as it does in some carnival rides,"_cp},
                     {12, 10, "the effective weight is mw = m√(g² + (v²/r)²).          "_cp},
                     {12, 11, "When  the object moves  around a vertical circle, at the"_cp}});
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
  // At the top of the loop the acceleration a points down toward the loop's
  // centre, 50 pixels, longer than g (down, 23): the effective gravity
  // w = g - a points up, 27 pixels. All start at row 57, two pixels wide.
  struct Column {
    int x, top, bottom, colour;
    bool down;
  };
  const Column columns[] = {
      {319, 57, 80, LightGreen, true}, {320, 57, 80, LightGreen, true},
      {324, 57, 107, LightRed, true},  {325, 57, 107, LightRed, true},
      {316, 30, 57, LightRed, false},  {317, 30, 57, LightRed, false},
  };
  for (const Column& c : columns) {
    for (int y = c.top; y <= c.bottom; ++y) EXPECT_EQ(Px(s, c.x, y), c.colour) << c.x << "," << y;
    // Nothing of the arrow's colour beyond its tip.
    const int beyond = c.down ? c.bottom + 1 : c.top - 1;
    EXPECT_NE(Px(s, c.x, beyond), c.colour) << c.x;
  }
  // The heads: a's barbs 8 rows above its tip (pointing down), w's below its
  // tip (pointing up); nothing red is left where a pointed up before.
  EXPECT_EQ(Px(s, 322, 99), LightRed);
  EXPECT_EQ(Px(s, 327, 99), LightRed);
  EXPECT_EQ(Px(s, 314, 38), LightRed);
  EXPECT_EQ(Px(s, 319, 38), LightRed);
  EXPECT_EQ(CountIn(s, {300, 0, 340, 29}, {LightRed}), 0);
  // The letters beside the tips: g left of its head, a right of its new one.
  EXPECT_GT(CountIn(s, {306, 67, 313, 77}, {LightGreen}), 10);
  EXPECT_GT(CountIn(s, {327, 87, 337, 97}, {LightRed}), 10);
  // The track survived the ride: the yellow top of the entry slope and exit ramp.
  EXPECT_EQ(Px(s, 19, 234), Yellow);
  EXPECT_EQ(Px(s, 592, 296), Yellow);
  // The bottom of the loop (row 382) and the first caption line (from row
  // 384) keep a row of background between them.
  EXPECT_GT(CountIn(s, {300, 382, 340, 382}, {Yellow}), 20);
  EXPECT_EQ(CountIn(s, {0, 383, 637, 383}, {Yellow, DarkGray}), 0);
  EXPECT_GT(CountIn(s, {0, 384, 637, 384}, {Yellow}), 0);
}

TEST(EffectiveWeightLesson, VectorBarsStandClearAboveTheFormulasLetters) {
  ASSERT_EQ(RideRun().waits.size(), 3u);
  const device::Screen& s = RideRun().waits[2];
  // The bars are the only 11-pixel runs on their row of the formula line
  // "the roller coaster is mw = m(g - a)": over w, g and a, left to right.
  constexpr int kBarRow = 412;
  std::vector<Box> bars;
  for (int x = 0; x < kViewW;) {
    int end = x;
    while (end < kViewW && Px(s, end, kBarRow) == Yellow) ++end;
    if (end - x == 11) bars.push_back({x, kBarRow, end - 1, kBarRow});
    x = end > x ? end : x + 1;
  }
  ASSERT_EQ(bars.size(), 3u);
  const int inkWidths[] = {11, 8, 8};  // w, g, a
  for (std::size_t i = 0; i < bars.size(); ++i) {
    const Box& bar = bars[i];
    // Two rows of background between each bar and the letter under it...
    EXPECT_EQ(CountIn(s, {bar.x1, kBarRow + 1, bar.x2, kBarRow + 2}, {Yellow}), 0) << i;
    // ...whose ink (rows 415 to 424, where the lower-case letters stand) is
    // centred under the bar.
    const Box ink = ExtentIn(s, {bar.x1 - 2, 415, bar.x2 + 2, 424}, {Yellow});
    EXPECT_EQ(ink.x2 - ink.x1 + 1, inkWidths[i]) << i;
    EXPECT_LE(std::abs((ink.x1 + ink.x2) - (bar.x1 + bar.x2)), 3) << i;
    EXPECT_EQ(ink.y1, 415) << i;
  }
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
