#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/textfile.h"
#include "drawkit/outline.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/problem_file.h"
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
  // It says what mw is, apart from the gravitational weight W = mg.
  ExpectCells(text, {{12, 8, "it exerts on a spring scale: mw, w being the effective"_cp},
                     {12, 9, "gravity; W = mg is its gravitational weight. Around a"_cp},
                     {12, 10, "horizontal circle (a carousel), mw = m√(g² + (v²/r)²).  "_cp},
                     {12, 11, "When  the object moves  around a vertical circle, at the"_cp}});
  // At the top: which way the effective weight points, said plainly, and
  // where the car's first speed comes from.
  ExpectCells(text, {{12, 12, "top of the circle the effective weight mw = m(g - a) has"_cp},
                     {12, 13, "the size m|g - v²/r|: while v²/r < g it points down, as"_cp},
                     {12, 14, "the gravitational weight does; at v²/r = g it is zero;"_cp},
                     {12, 15, "and faster still it points up, opposite to the weight."_cp},
                     {12, 17, "    On the next page: a roller coaster, let go at rest"_cp},
                     {12, 18, "high up the slope, beyond the picture, comes in fast;"_cp}});
  EXPECT_EQ(text.Cell(11, 23).ch, 'U');  // the standard footer
  EXPECT_EQ(RideRun().waits[1].mode, device::DisplayMode::Graphics);
}

// The prediction before the ride asks what is seen from the ground, and its
// centrifugal answer says it speaks of that view, where no centrifugal force
// acts: it is plainly wrong there, not a fair account from the rider's seat.
TEST(EffectiveWeightLesson, ThePredictionAndItsCentrifugalAnswerSpeakOfTheGroundsView) {
  TextFile file;
  OpenTextFile(file, std::string(KINETRA_DATA_DIR) + "/predict23.tex");
  const int questionLines = ReadTextNumber(file);
  ReadTextNumber(file);
  const int key = ReadTextNumber(file);
  SkipTextLine(file);
  std::string question;
  for (int i = 0; i < questionLines; ++i)
    question += std::string(ReadProblemLine(file).bytes()) + " ";
  std::vector<std::string> answers;
  for (int i = 0; i < 4; ++i) answers.emplace_back(ReadProblemLine(file).bytes());
  CloseTextFile(file);
  EXPECT_NE(question.find("from the ground"), std::string::npos) << question;
  int centrifugal = 0;
  for (int i = 0; i < 4; ++i) {
    if (answers[i].find("centrifugal") == std::string::npos) continue;
    ++centrifugal;
    EXPECT_NE(i + 1, key) << answers[i];
    EXPECT_EQ(answers[i].rfind("From the ground: ", 0), 0u) << answers[i];
  }
  EXPECT_EQ(centrifugal, 1);
}

TEST(EffectiveWeightLesson, CourseOfTheCarFollowsTrackAndLoop) {
  struct Place {
    int frame, x, row, tilt;  // row: viewport y of the pivot
  };
  // The first and last places, and the car near the bottom of the loop
  // (frame 9, row 358), on either side of its top (frames 23 and 24, rows 60
  // and 59) and beyond the crossing.
  const Place course[] = {
      {0, 39, 220, -30},  {9, 338, 358, 7},   {23, 335, 60, 174},
      {24, 311, 59, 184}, {42, 504, 289, 10}, {44, 576, 277, 10},
  };
  for (const Place& p : course) {
    UpPixel pivot;
    int tilt = 0;
    CoasterCarPlace(p.frame, pivot, tilt);
    EXPECT_EQ(pivot.x, p.x) << p.frame;
    EXPECT_EQ(479 - pivot.y, p.row) << p.frame;
    EXPECT_EQ(tilt, p.tilt) << p.frame;
  }
  // Every place lies on the track: on the slope, on one of the loop's two
  // circles or on the ramp, within a pixel.
  for (int frame = 0; frame < 45; ++frame) {
    UpPixel p;
    int tilt = 0;
    CoasterCarPlace(frame, p, tilt);
    const double outer = std::hypot(p.x - 320.0, p.y - 270.0) - 150;
    const double inner = std::hypot(p.x - 320.0, p.y - 290.0) - 130;
    // Distance from the slope's line through (39, 259) at 30 degrees, and
    // from the ramp's line from (342.6, 162) to (576, 202).
    const double slope = (p.x - 39.0) * 0.5 + (p.y - 259.0) * 0.866;
    const double ramp = ((p.x - 342.6) * 40.0 - (p.y - 162.0) * 233.4) / std::hypot(40.0, 233.4);
    const double off =
        std::min({std::abs(outer), std::abs(inner), std::abs(slope), std::abs(ramp)});
    EXPECT_LE(off, 1.0) << "frame " << frame;
  }
}

// The car, tracked across the ride's frames by its colour, runs as energy
// says on a track without friction: faster and faster down the slope, its
// speed changing without a jump where the slope meets the loop, fastest at
// the bottom of the loop and slowest at its top, faster again down the far
// side.
TEST(EffectiveWeightLesson, CarSpeedFollowsEnergy) {
  std::vector<double> x, y;
  const HeadlessRun run = lesson_run::RunWithFrames(
      [] {
        std::int16_t page = 3;
        EffectiveWeightLesson(page);
      },
      {{"PgUp PgUp"}},
      [&](const device::Screen& s) {
        long sx = 0, sy = 0, n = 0;
        for (int vy = 0; vy < kViewH; ++vy)
          for (int vx = 0; vx < kViewW; ++vx)
            if (Px(s, vx, vy) == LightCyan) sx += vx, sy += vy, ++n;
        x.push_back(n ? double(sx) / n : -1);
        y.push_back(n ? double(sy) / n : -1);
      });
  ASSERT_EQ(x.size(), 45u) << run.errors;
  std::vector<double> step;  // step[k]: from frame k to frame k + 1
  for (std::size_t k = 0; k + 1 < x.size(); ++k)
    step.push_back(std::hypot(x[k + 1] - x[k], y[k + 1] - y[k]));
  // The bottom of the loop is the lowest place of the ride (the largest
  // row), its top the highest; each is where the car moves fastest, slowest.
  const std::size_t bottom = std::max_element(y.begin(), y.begin() + 20) - y.begin();
  const std::size_t top = std::min_element(y.begin(), y.end()) - y.begin();
  ASSERT_GT(top, bottom);
  const std::size_t fastest = std::max_element(step.begin(), step.end()) - step.begin();
  const std::size_t slowest = std::min_element(step.begin(), step.end()) - step.begin();
  EXPECT_LE(std::abs(long(fastest) - long(bottom)), 1) << "fastest step " << fastest;
  EXPECT_LE(std::abs(long(slowest) - long(top)), 1) << "slowest step " << slowest;
  // At the top the car keeps moving, at about 1/1.7 of its speed at the bottom.
  EXPECT_NEAR(step[fastest] / step[slowest], 1.7, 0.2);
  // Where v would be 0 (v² = 2g(H - h), from the fastest and slowest steps):
  // above the picture's top, so the car let go at rest there comes in fast,
  // as the text page says.
  {
    const double vb = step[fastest], vt = step[slowest];
    const double rb = (y[fastest] + y[fastest + 1]) / 2, rt = (y[slowest] + y[slowest + 1]) / 2;
    const double restRow = rb - vb * vb * (rb - rt) / (vb * vb - vt * vt);
    EXPECT_LT(restRow, 0) << "the row where the car would be at rest";
    EXPECT_GT(y[0], 0);
  }
  // Down the slope it speeds up; up the loop's right side it slows down.
  for (std::size_t k = 1; k < 6; ++k) EXPECT_GT(step[k], step[k - 1] - 0.5) << "slope " << k;
  EXPECT_GT(step[6], step[0] + 3);
  for (std::size_t k = bottom + 2; k < top - 1; ++k)
    EXPECT_LT(step[k], step[k - 1] + 1) << "climb " << k;
  EXPECT_LT(step[top - 2], step[bottom] - 10);
  // No jump in speed from one frame to the next, down the slope and round
  // the loop (on the ramp the loop drawn over the car moves its colour).
  for (std::size_t k = 1; k < 37; ++k) EXPECT_NEAR(step[k], step[k - 1], 3.5) << "frame " << k;
}

// Where the car reaches under the crossing of the loop and the exit ramp,
// and only there, the lower right quarter of the loop is drawn over it.
TEST(EffectiveWeightLesson, LoopIsDrawnOverTheCarOnlyUnderTheCrossing) {
  int under = 0;
  for (int frame = 0; frame < 45; ++frame) {
    UpPixel pivot;
    int tilt = 0;
    CoasterCarPlace(frame, pivot, tilt);
    const device::Screen car = Picture([&] { DrawCoasterCar(pivot, 3.0, tilt); });
    const device::Screen covered = Picture([&] {
      DrawCoasterCar(pivot, 3.0, tilt);
      SetColor(DarkGray);
      Arc(320, 210, 270, 0, 170);
      Arc(320, 210, 270, 0, 171);
      SetColor(Yellow);
      Arc(320, 210, 270, 0, 172);
    });
    const device::Screen ride = Picture([&] { DrawRideFrame(frame); });
    bool meets = false;
    for (std::size_t i = 0; i < car.pixels.size(); ++i)
      meets = meets || (car.pixels[i] == LightCyan && covered.pixels[i] != LightCyan);
    // Past the top of the loop, the quarter meets the car only where it
    // passes under the crossing, on the ramp; before, the car runs on it.
    if (meets && frame > 24) {
      ++under;
      EXPECT_TRUE(ride.pixels == covered.pixels) << frame;
    } else {
      EXPECT_TRUE(ride.pixels == car.pixels) << frame;
    }
  }
  EXPECT_GE(under, 2);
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
  // w = g - a points up, 27 pixels. All start at row 75 right of the car and
  // its rider, two pixels wide.
  struct Column {
    int x, top, bottom, colour;
    bool down;
  };
  const Column columns[] = {
      {365, 75, 98, LightGreen, true}, {366, 75, 98, LightGreen, true},
      {375, 75, 125, LightRed, true},  {376, 75, 125, LightRed, true},
      {356, 48, 75, LightRed, false},  {357, 48, 75, LightRed, false},
  };
  for (const Column& c : columns) {
    for (int y = c.top; y <= c.bottom; ++y) EXPECT_EQ(Px(s, c.x, y), c.colour) << c.x << "," << y;
    // Nothing of the arrow's colour beyond its tip.
    const int beyond = c.down ? c.bottom + 1 : c.top - 1;
    EXPECT_NE(Px(s, c.x, beyond), c.colour) << c.x;
  }
  // The car and its rider (every colour of theirs) lie left of the arrows
  // and their letters, which lie inside the loop, under the track.
  // (Below the track, from row 57, the rider's yellow and dark grey are hers.)
  const int riderRight = std::max(ExtentIn(s, {250, 30, 380, 140}, {LightCyan, Brown}).x2,
                                  ExtentIn(s, {250, 57, 380, 140}, {Yellow, DarkGray}).x2);
  EXPECT_GE(ExtentIn(s, {250, 30, 400, 140}, {LightGreen, LightRed}).x1, riderRight + 2);
  // The w arrow's head stops a row short of the track above it.
  EXPECT_EQ(CountIn(s, {353, 47, 360, 47}, {Yellow, DarkGray}), 0);
  // The letters beside the tips: w and g left of their heads, a right of its
  // own, each clear of every arrow.
  EXPECT_GT(CountIn(s, {343, 46, 351, 56}, {LightRed}), 10);
  EXPECT_GT(CountIn(s, {351, 86, 360, 96}, {LightGreen}), 10);
  EXPECT_GT(CountIn(s, {387, 113, 396, 123}, {LightRed}), 10);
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

// With the car coming in at another speed v0 at the top of the slope (9.27 m
// above the loop's bottom, R 10 m) it runs by energy: tracked frame by frame,
// its speed there against its speed at the loop's bottom is
// v0 / √(v0² + 2 g h0), and at the top of the loop against the bottom
// √((v0² - 2 g (2R - h0)) / (v0² + 2 g h0)); below √(gR) at the top (v0 <
// 17.6 m/s) it leaves the track before the top (the push m(v²/r - g cos θ)
// would be negative) and never reaches it.
TEST(EffectiveWeightSettings, TheRideFollowsEnergyAndLeavesTheTrackBelowRootGR) {
  const struct {
    const char* keys;  // from the finished picture: 0.5 m/s a step from 20.6 m/s
    double speed;      // m/s at the top of the slope
  } cases[] = {
      {"S Right Right Enter", 21.6},
      {"S Left Left Left Left Enter", 18.6},
      {"S Left Left Left Left Left Left Left Left Left Left Left Left Left Left Enter", 13.6},
      {"S Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
       "Left Enter",
       11.6},
  };
  constexpr double kG = 9.8, kR = 10, kSlopeTop = 139.0 / 15;
  constexpr int kTodaysFrames = 45;
  for (const auto& c : cases) {
    // The car body's centre, y up, in today's ride and in the replay.
    std::vector<std::pair<double, double>> today, car;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 3;
          while (page == 3) EffectiveWeightLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const device::Screen& s) {
          double sx = 0, sy = 0;
          int n = 0;
          for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x)
              if (Px(s, x, y) == LightCyan) sx += x, sy += y, ++n;
          // y up, as the loop's centre (320, 270)
          (frame++ < kTodaysFrames ? today : car).emplace_back(sx / n, 458.0 - sy / n);
        });
    ASSERT_GT(car.size(), 10U) << c.speed;
    ASSERT_EQ(today.size(), static_cast<std::size_t>(kTodaysFrames));
    // It says what it came in at.
    const std::u8string described = device::PictureDescription();
    const std::string words(described.begin(), described.end());
    char named[64];
    std::snprintf(named, sizeof named, "comes in at %.1f metres per second", c.speed);
    EXPECT_NE(words.find(named), std::string::npos) << words;
    // The frames round the loop: its lowest and highest.
    std::size_t low = 0, high = 0;
    for (std::size_t i = 1; i + 1 < car.size(); ++i) {
      if (car[i].first < 180 || car[i].first > 460) continue;
      if (car[low].first < 180 || car[i].second < car[low].second) low = i;
      if (car[i].second > car[high].second) high = i;
    }
    const auto speedIn = [](const std::vector<std::pair<double, double>>& at, std::size_t i) {
      return std::hypot(at[i + 1].first - at[i - 1].first, at[i + 1].second - at[i - 1].second) / 2;
    };
    const auto speed = [&](std::size_t i) { return speedIn(car, i); };
    // Down the slope the acceleration is the same in every ride, g sin 30°
    // (from today's frames 1 and 3): the first frame's speed from the second,
    // against today's (20.58 m/s: H - 2R = (50/23) R / 2).
    const double v0 = c.speed, bottom2 = v0 * v0 + 2 * kG * kSlopeTop;
    const double todaySpeed = std::sqrt(2 * kG * (2 * kR + 25.0 / 23 * kR - kSlopeTop));
    const double slopeA = (speedIn(today, 3) - speedIn(today, 1)) / 2;
    const double first = speed(1) - slopeA;
    const double todayFirst = speedIn(today, 1) - slopeA;
    EXPECT_NEAR(first / todayFirst, v0 / todaySpeed, 0.04 * v0 / todaySpeed)
        << c.speed << ": its speed at the top of the slope";
    const double top2 = v0 * v0 - 2 * kG * (2 * kR - kSlopeTop);
    if (top2 < kG * kR) {
      EXPECT_LT(car[high].second, 270 + 150 - 30) << c.speed << ": it must not reach the top";
      continue;
    }
    const double law = std::sqrt(top2 / bottom2);
    EXPECT_NEAR(speed(high) / speed(low), law, 0.05 * law) << c.speed;
  }
}

// The lesson entered at its text page with the keys, played again as often
// as they ask, until they run out.
HeadlessRun PlayedAgain(const std::string& keys) {
  return RunHeadless(
      [] {
        std::int16_t page = 3;
        while (page == 3) EffectiveWeightLesson(page);
      },
      {keys});
}

// At the speed the setting names for v²/r = g at the top (17.6 m/s: let go
// 2.5 loop radii above the loop's bottom) the car goes round and the track
// does not push it at the top: the screen and the description both say so.
// A step slower it leaves the track; a step faster the track pushes it down.
// Stepped away and back, the setting is today's again, and the picture
// plays today's ride.
TEST(EffectiveWeightSettings, AtTheTopsZeroPushTheTrackDoesNotPushAndTodayIsOnTheGrid) {
  const struct {
    int lefts;  // steps of 0.5 m/s down from today's 20.6 m/s
    const char* shown;
    const char* described;
  } cases[] = {
      {6, "At the top v²/r = g: the track does not push at all",
       "2.50 loop radii above the loop's bottom"},
      {7, "Below v = √(gR) at the top the car leaves the track", "too slow to stay on the track"},
      {5, "At the top v²/r = 1.20 g: the track pushes down 0.20 mg", "pushes it down with 0.20 mg"},
  };
  for (const auto& c : cases) {
    std::string keys = "Space S";
    for (int i = 0; i < c.lefts; ++i) keys += " Left";
    const HeadlessRun run = PlayedAgain(keys + " Enter");
    ASSERT_EQ(run.exitCode, 3) << run.errors;
    std::vector<std::string> drawn;
    for (const Utf8String& t : device::DrawnTexts()) drawn.emplace_back(t.bytes());
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.shown), drawn.end()) << c.lefts;
    const std::u8string described = device::PictureDescription();
    const std::string words(described.begin(), described.end());
    EXPECT_NE(words.find(c.described), std::string::npos) << words;
    if (c.lefts == 6) {
      EXPECT_NE(words.find("does not push it at all"), std::string::npos) << words;
      EXPECT_EQ(words.find("more than g"), std::string::npos) << words;
      EXPECT_EQ(words.find("0.00 mg"), std::string::npos) << words;
    }
  }
  // Away and back: the same tones as today's ride, twice.
  const HeadlessRun back = PlayedAgain("Space S Left Left Right Right Enter");
  std::vector<long> tones;
  for (const LogEvent& e : Events(back.log))
    if (e.ev == "sound") tones.push_back(e.value);
  ASSERT_EQ(tones.size(), 90u);
  EXPECT_TRUE(std::equal(tones.begin(), tones.begin() + 45, tones.begin() + 45));
}

}  // namespace
