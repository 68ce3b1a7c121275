#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/graph.h"
#include "shell/language.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

// Text page keyed on, an early PgUp during the orbit, then PgDn on the graphics page.
const HeadlessRun& OrbitRun() {
  static std::int16_t page = 2;
  static const HeadlessRun run =
      RunHeadless([] { CircularMotionLesson(page); }, {"PgUp early:PgUp PgDn"});
  EXPECT_EQ(page, 3) << "the early PgUp must not count";
  return run;
}

TEST(CircularMotionLesson, AnyKeyLeavesTheTextPageAndOnlyPageKeysTheGraphicsPage) {
  EXPECT_EQ(OrbitRun().exitCode, 0) << OrbitRun().errors;
  ASSERT_EQ(OrbitRun().waits.size(), 2u);
  const device::Screen& text = OrbitRun().waits[0];
  EXPECT_EQ(text.mode, device::DisplayMode::Text);
  EXPECT_EQ(Cells(text, 27, 1, 23), "Uniform Circular Motion");
  EXPECT_EQ(Cells(text, 14, 14, 48), "(centripetal acceleration) has magnitude a=v\xFD/r.");
  // The satellite's speed from the Earth's gravity.
  EXPECT_EQ(Cells(text, 14, 17, 51), "(mass M): gravity gives it a = GM/r\xFD = v\xFD/r, so its");
  EXPECT_EQ(Cells(text, 14, 18, 21), "speed is v = \xFB(GM/r).");
  EXPECT_EQ(Cells(text, 12, 24, 58), "Use PgUp key go to last page; use PgDn key go to next page");
  EXPECT_EQ(text.Cell(11, 23).fg, Green);

  std::int16_t page = 2;
  const HeadlessRun other =
      RunHeadless([&] { CircularMotionLesson(page); }, {"Esc Enter Right PgUp"});
  EXPECT_EQ(other.exitCode, 0) << other.errors;
  EXPECT_EQ(page, 1);
}

TEST(CircularMotionLesson, FinalPictureHasTheSatelliteAtTheTopAndTheRedOrbit) {
  ASSERT_EQ(OrbitRun().waits.size(), 2u);
  const device::Screen& s = OrbitRun().waits[1];
  ASSERT_EQ(s.mode, device::DisplayMode::Graphics);
  // The satellite at pivot (300, 49): its red body on the pivot, its panels
  // spanning 10 pixels either side, up-left and down-right of it; nothing of
  // it anywhere else, so every step was wiped.
  EXPECT_EQ(Px(s, 300, 49), Red);
  EXPECT_EQ(Px(s, 293, 43), LightCyan);
  EXPECT_EQ(Px(s, 307, 55), LightCyan);
  const auto [left, top, right, bottom] = ExtentIn(s, {0, 0, 637, 437}, {LightCyan});
  EXPECT_EQ(left, 290);
  EXPECT_EQ(right, 310);
  EXPECT_EQ(top, 39);
  EXPECT_EQ(bottom, 59);
  // The orbit: red circle of radius 170 about (300, 220).
  EXPECT_EQ(Px(s, 130, 220), Red);
  EXPECT_EQ(Px(s, 470, 220), Red);
  EXPECT_EQ(Px(s, 300, 390), Red);
  // The velocity v along the tangent, to the left, 30 pixels, named above
  // its tip.
  for (int x = 272; x <= 297; ++x) EXPECT_EQ(Px(s, x, 49), White) << x;
  EXPECT_GT(CountIn(s, {265, 36, 276, 45}, {White}), 10);
  // The a arrow, two pixels wide, from the satellite down to y 90.
  for (int y = 50; y <= 90; ++y) {
    EXPECT_EQ(Px(s, 299, y), LightGray) << y;
    EXPECT_EQ(Px(s, 300, y), LightGray) << y;
  }
  EXPECT_NE(Px(s, 300, 91), LightGray);
  // The Earth untouched by the wiping patch: its green outline at its top.
  EXPECT_EQ(Px(s, 300, 140), Green);
}

// Tracked across the orbit's frames, the satellite keeps its speed, and the
// white velocity arrow goes with it, along the tangent the way it moves,
// turning with it.
TEST(CircularMotionLesson, VelocityArrowMovesWithTheSatelliteAlongTheTangent) {
  struct Seen {
    double x, y;    // the satellite's red body
    double wx, wy;  // the white arrow and its letter
    int white;
  };
  std::vector<Seen> seen;
  std::int16_t page = 2;
  const HeadlessRun run = RunWithFrames([&] { CircularMotionLesson(page); }, {{"PgUp PgDn"}},
                                        [&](const device::Screen& s) {
                                          Seen v{0, 0, 0, 0, 0};
                                          int red = 0;
                                          for (int y = 0; y < kViewH; ++y)
                                            for (int x = 0; x < kViewW; ++x) {
                                              const int c = Px(s, x, y);
                                              if (c == Red) v.x += x, v.y += y, ++red;
                                              if (c == White) v.wx += x, v.wy += y, ++v.white;
                                            }
                                          if (red) v.x /= red, v.y /= red;
                                          if (v.white) v.wx /= v.white, v.wy /= v.white;
                                          seen.push_back(v);
                                        });
  ASSERT_EQ(seen.size(), 37u) << run.errors;
  std::vector<double> speed;
  for (std::size_t k = 1; k + 1 < seen.size(); ++k) {
    ASSERT_GT(seen[k].white, 20) << "frame " << k;
    // The direction of motion, from the frames either side, and the way out
    // from the Earth's centre (300, 220).
    const double mx = seen[k + 1].x - seen[k - 1].x, my = seen[k + 1].y - seen[k - 1].y;
    const double m = std::hypot(mx, my);
    const double rx = seen[k].x - 300, ry = seen[k].y - 220;
    const double r = std::hypot(rx, ry);
    const double dx = seen[k].wx - seen[k].x, dy = seen[k].wy - seen[k].y;
    const double along = (dx * mx + dy * my) / m;
    const double out = (dx * rx + dy * ry) / r;
    EXPECT_GT(along, 12) << "frame " << k;
    EXPECT_LT(std::abs(out), along / 2) << "frame " << k;
    speed.push_back(m);
  }
  for (double v : speed) EXPECT_NEAR(v, speed.front(), 2.0);
}

// Where the velocity runs straight across or straight up or down (at the
// top, the left, the bottom and the right of the round), its head points the
// way the satellite goes: both barbs 8 pixels behind the tip, none beyond it.
TEST(CircularMotionLesson, VelocityHeadPointsTheWayTheSatelliteGoes) {
  std::vector<device::Screen> frames;
  std::int16_t page = 2;
  RunWithFrames([&] { CircularMotionLesson(page); }, {{"PgUp PgDn"}},
                [&](const device::Screen& s) { frames.push_back(s); });
  ASSERT_EQ(frames.size(), 37u);
  const struct {
    int frame;
    const char* where;
    int x, row;    // the pivot
    int dx, drow;  // the way it goes
  } cases[] = {
      {0, "top, going left", 300, 49, -1, 0},
      {9, "left, going down", 130, 219, 0, 1},
      {18, "bottom, going right", 300, 389, 1, 0},
      {27, "right, going up", 470, 219, 0, -1},
  };
  for (const auto& c : cases) {
    const device::Screen& s = frames[c.frame];
    const int tipX = c.x + 30 * c.dx, tipRow = c.row + 30 * c.drow;
    EXPECT_EQ(Px(s, tipX, tipRow), White) << c.where;
    for (int side : {-2, 2}) {
      // Across the shaft: (-drow, dx).
      const int ax = side * -c.drow, arow = side * c.dx;
      EXPECT_EQ(Px(s, tipX - 8 * c.dx + ax, tipRow - 8 * c.drow + arow), White) << c.where;
      EXPECT_NE(Px(s, tipX + 8 * c.dx + ax, tipRow + 8 * c.drow + arow), White) << c.where;
    }
  }
}

TEST(CircularMotionLesson, OrbitsInThirtySevenBeepsAndReleasesItsPatch) {
  const std::vector<LogEvent> events = Events(OrbitRun().log);
  std::vector<std::string> orbit;
  long images = -1;
  for (const LogEvent& e : events) {
    if (e.ev == "closegraph") images = e.value;
    if (e.ev == "sound") orbit.push_back("sound " + std::to_string(e.value));
    if (e.ev == "delay") orbit.push_back("delay " + std::to_string(e.value));
    if (e.ev == "nosound") orbit.push_back("nosound");
  }
  std::vector<std::string> expected;
  for (int i = 0; i < 37; ++i) {
    expected.push_back("sound 300");
    expected.push_back("delay 200");
    expected.push_back("nosound");
  }
  EXPECT_EQ(orbit, expected);
  EXPECT_EQ(images, 0);
}

// With its orbit's radius set, the satellite goes round in a film as much
// longer as its period, which grows as r^1.5 (today's 2.125 Earth radii take
// 7.2 s): tracked frame by frame, its angle turns at 2π × 0.1 s / T a step.
TEST(CircularMotionSettings, ThePeriodGrowsAsTheRadiusToTheThreeHalves) {
  const struct {
    const char* keys;  // from the finished picture: 0.1 Earth radius a step from 2.1
    double radius;
  } cases[] = {
      {"S Left Left Left Left Left Left Enter", 1.5},
      {"S Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
       "Enter",
       3.5},
  };
  constexpr int kTodaysFrames = 37;
  std::vector<double> stepAngles;
  for (const auto& c : cases) {
    std::vector<double> angles;  // of the satellite's panels round the Earth's centre
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 2;
          while (page == 2) CircularMotionLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          double sx = 0, sy = 0;
          int n = 0;
          for (int y = 0; y < kViewH; ++y)
            for (int x = 0; x < kViewW; ++x)
              if (Px(s, x, y) == LightCyan) sx += x, sy += y, ++n;
          ASSERT_GT(n, 0);
          // Counterclockwise from the top: the Earth's centre at (300, 205).
          angles.push_back(std::atan2(-(sx / n - 300), -(sy / n - 205)));
        });
    ASSERT_GT(angles.size(), 10U) << c.radius;
    // A quarter of the way round, unwrapped.
    const std::size_t quarter = angles.size() / 4;
    const double turned = angles[quarter] - angles[0];
    const double measured = turned / static_cast<double>(quarter);
    const double period = 7.2 * std::pow(c.radius / 2.125, 1.5);  // s of the film
    const double law = 2 * 3.14159265358979 * 0.1 / period;
    EXPECT_NEAR(measured, law, 0.03 * law) << c.radius;
    // Once round: the film is as long as the period.
    EXPECT_NEAR(static_cast<double>(angles.size() - 1) * 0.1, period, 0.1) << c.radius;
    stepAngles.push_back(measured);
  }
  // Their ratio: (3.5 / 1.5)^1.5 = 3.56.
  EXPECT_NEAR(stepAngles[0] / stepAngles[1], std::pow(3.5 / 1.5, 1.5), 0.05 * 3.56);
}

// The acceleration's arrow points from the satellite to the Earth's centre,
// as long as GM/r² at 4 pixels a m/s², and ends on the satellite's side of the
// centre, even on the lowest orbit (8.1 m/s² at 1.1 Earth radii): tracked in
// the replay's first frame, the satellite at the top (43 pixels an Earth
// radius, the centre at (300, 205)).
TEST(CircularMotionSettings, TheAccelerationArrowStopsShortOfTheEarthsCentre) {
  const struct {
    const char* keys;  // V, then the radius from 2.1, 0.1 a step
    double radius;
  } cases[] = {
      {"V S Left Left Left Left Left Left Left Left Left Left Enter", 1.1},
      {"V S Left Left Left Left Left Left Enter", 1.5},
      {"V S Right Right Right Right Right Right Right Right Right Right Enter", 3.1},
  };
  constexpr int kTodaysFrames = 37;
  for (const auto& c : cases) {
    int frame = 0;
    int tip = -1;
    RunWithFrames(
        [] {
          std::int16_t page = 2;
          while (page == 2) CircularMotionLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ != kTodaysFrames) return;
          for (int y = 0; y < kViewH; ++y)
            for (int x = 296; x <= 304; ++x)
              if (Px(s, x, y) == LightMagenta) tip = std::max(tip, y);
        });
    ASSERT_GE(tip, 0) << c.radius;
    const double orbit = c.radius * 43;
    const double law = 4 * 9.8 / (c.radius * c.radius);
    EXPECT_NEAR(tip - (205 - orbit), law, 2) << c.radius;
    EXPECT_LT(tip, 205 - 0.2 * orbit) << c.radius << ": past the Earth's centre";
  }
}

// The widest orbit (4 Earth radii) stays above the outcome's two rows under
// it, in English and in Spanish: no pixel of the red orbit among the rows'
// yellow letters, and no letter above the rows.
TEST(CircularMotionSettings, TheWidestOrbitStaysClearOfTheOutcome) {
  for (const char* language : {"", "es"}) {
    const HeadlessRun run = RunHeadless(
        [&] {
          UseLanguage(language);
          std::int16_t page = 2;
          while (page == 2) CircularMotionLesson(page);
        },
        {"Space S Right Right Right Right Right Right Right Right Right Right Right Right Right "
         "Right Right Right Right Right Right Enter"});
    UseLanguage("");
    ASSERT_FALSE(run.waits.empty()) << run.errors;
    const device::Screen& s = run.waits.back();
    const Box rows{0, 380, kViewW - 1, kViewH - 1};
    EXPECT_GT(CountIn(s, rows, {Yellow}), 500) << language;
    EXPECT_EQ(CountIn(s, rows, {Red}), 0) << language;
    EXPECT_GE(ExtentIn(s, {0, 0, kViewW - 1, kViewH - 1}, {Yellow}).y1, rows.y1) << language;
  }
}

}  // namespace
