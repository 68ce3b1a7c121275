#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "drawkit/figure.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/language.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

LessonRun RunRigidBody(const std::string& keys) { return RunLesson(RigidBodyLesson, 4, keys); }

TEST(RigidBodyLesson, EndsWithTheThrowerAndTheCatcherHoldingTheFrisbeeAtTheLanding) {
  const LessonRun lesson = RunRigidBody("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.page, 5);
  const device::Screen& text = lesson.run.waits[0];
  EXPECT_EQ(text.mode, device::DisplayMode::Text);
  // The title speaks of the centre of mass, as the text does.
  EXPECT_EQ(Cells(text, 23, 1, 33), "Rigid Body and the Center of Mass");
  EXPECT_EQ(Cells(text, 12, 9, 54), "    A rigid body is an object which  when extended  in");
  EXPECT_EQ(Cells(text, 12, 16, 49), "tion and projectile motion of its center of mass.");
  EXPECT_EQ(Cells(text, 12, 24, 58), "Use PgUp key go to last page; use PgDn key go to next page");

  // The picture as it should end: the thrower with the arm forward; the
  // catcher image landed at (500, 115), 10 rows below where it was taken at
  // (500, 55) with the catcher raised by 45 rows and the frisbee of frame 100
  // at (555, 200) in its hand; the captions.
  const HeadlessRun expected = RunHeadless(
      [] {
        OpenGraphics();
        OpenLessonPage("Motion of a Frisbee"_cp);
        SetBkColor(Blue);
        DrawThrowingFigure({40, 150}, 1, 0.0);
        DrawLeapingFigure({578, 180 + 45 - 60}, 1, 650.0);
        DrawSpinningDisk(555, 200 + 60, 2005 - 20 * 100, 15, 5);
        SetTextStyle(SansSerifFont, HorizDir, 2);
        SetColor(Yellow);
        OutTextXY(320, 20, "Motion of the frisbee includes rotation"_cp);
        OutTextXY(320, 50, "of the frisbee and projectile motion of"_cp);
        OutTextXY(320, 80, "its center of mass.                  "_cp);
        ReadKeyEvent();
        CloseGraph();
      },
      {"Enter"});
  ASSERT_EQ(expected.waits.size(), 1u);
  std::string where;
  EXPECT_EQ(DifferingPixels(lesson.run.waits[1], expected.waits[0], where), 0)
      << "first at " << where;
}

TEST(RigidBodyLesson, FlightWarblesEvery16FramesAndTheLandingToneFollowsWithoutABreak) {
  const LessonRun lesson = RunRigidBody("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;

  const int tones[16] = {350, 350, 360, 360, 370, 370, 380, 380,
                         390, 390, 380, 380, 370, 370, 360, 360};
  std::string expected = "D200 ";  // the thrower winds up
  for (int i = 1; i <= 100; ++i) {
    // Every step 40 ms, also once the catcher moves: the frisbee keeps its
    // speed sideways.
    expected += "S" + std::to_string(tones[i % 16]) + " D20 D20 ";
  }
  expected += "S440 ";  // the landing: 35 steps of the catcher's fall, as long as her rise
  for (int j = 1; j <= 35; ++j) expected += "D20 D20 ";
  expected += "N ";
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
}

// The frames of the graphics page: the wind-up, two for each flight step,
// then two for each of the 35 landing steps.
std::vector<device::Screen> Frames() {
  std::vector<device::Screen> frames;
  RunLesson(RigidBodyLesson, 4, "PgDn PgDn", [&](const device::Screen& s) { frames.push_back(s); });
  return frames;
}
std::size_t FlightFrame(int i) { return 2 * i - 1; }

// The frisbee is in every frame from the throw on; its centre, tracked by
// its colours, follows a parabola: the second differences of its row the
// same, 0.1 a step², over the flight.
TEST(RigidBodyLesson, FrisbeeInEveryFrameAlongAParabola) {
  const std::vector<device::Screen> frames = Frames();
  ASSERT_EQ(frames.size(), 1u + 200u + 70u);
  const std::initializer_list<int> frisbee = {LightGreen, LightBlue, LightRed};
  for (std::size_t f = 1; f < frames.size(); ++f)
    EXPECT_GT(Count(frames[f], frisbee), 100) << "frame " << f;
  std::vector<double> row;  // the frisbee's centre row at flight step i (index i - 1)
  for (int i = 1; i <= 80; ++i) {
    const Box b = ExtentIn(frames[FlightFrame(i)], {0, 100, kViewW - 1, kViewH - 1}, frisbee);
    row.push_back((b.y1 + b.y2) / 2.0);
  }
  for (int k = 10; k + 10 < 80; k += 10) {
    const double second = (row[k + 10] - row[k]) - (row[k] - row[k - 10]);
    EXPECT_NEAR(second, 10.0, 2.0) << "steps " << k - 10 << " to " << k + 10;
  }
  // Its speed sideways stays the same in time: every frame is one 20 ms
  // delay, and the centre moves 5 columns every two frames, to the catch.
  const auto column = [&](std::size_t f) {
    const Box b = ExtentIn(frames[f], {0, 100, kViewW - 1, kViewH - 1}, frisbee);
    return (b.x1 + b.x2) / 2.0;
  };
  for (std::size_t f = FlightFrame(2); f + 2 <= FlightFrame(100) + 1; ++f)
    EXPECT_NEAR(column(f + 2) - column(f), 5.0, 0.5) << "frame " << f;
}

// The acceleration of a parabola fitted (least squares) to rows[k] at steps[k].
double FittedAcceleration(const std::vector<double>& steps, const std::vector<double>& rows) {
  // The normal equations of rows = c0 + c1 t + c2 t², solved by Cramer's rule.
  double m[3][3] = {}, r[3] = {};
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const double p[3] = {1, steps[k], steps[k] * steps[k]};
    for (int a = 0; a < 3; ++a) {
      r[a] += p[a] * rows[k];
      for (int b = 0; b < 3; ++b) m[a][b] += p[a] * p[b];
    }
  }
  const auto det = [](const double(&q)[3][3]) {
    return q[0][0] * (q[1][1] * q[2][2] - q[1][2] * q[2][1]) -
           q[0][1] * (q[1][0] * q[2][2] - q[1][2] * q[2][0]) +
           q[0][2] * (q[1][0] * q[2][1] - q[1][1] * q[2][0]);
  };
  double m2[3][3];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) m2[a][b] = b == 2 ? r[a] : m[a][b];
  return 2 * det(m2) / det(m);
}

// The catcher, tracked by her torso, stands on the ground from the first
// frame, leaps and is in the air from her first frame off the ground (no
// step up to where she is first seen), is at the top when the frisbee
// reaches her hand and lands where she stood. Her flight and the frisbee's
// are parabolas under one gravity: the fitted accelerations (rows a step²,
// down) agree within a few per cent.
TEST(RigidBodyLesson, CatcherAndFrisbeeFallUnderOneGravity) {
  const std::vector<device::Screen> frames = Frames();
  ASSERT_EQ(frames.size(), 271u);
  const Box area{450, 0, kViewW - 1, kViewH - 1};
  const auto torsoTop = [&](std::size_t f) { return ExtentIn(frames[f], area, {Brown}).y1; };
  const int ground = torsoTop(frames.size() - 1);
  // Her rise above the ground at step i: the wind-up frame for step 0, the
  // first frame of each flight step, then the first of each landing step.
  std::vector<int> h;
  h.push_back(ground - torsoTop(0));
  for (int i = 1; i <= 100; ++i) h.push_back(ground - torsoTop(FlightFrame(i)));
  for (std::size_t f = FlightFrame(100) + 2; f < frames.size(); f += 2)
    h.push_back(ground - torsoTop(f));
  ASSERT_EQ(h.size(), 136u);
  EXPECT_EQ(h[0], 0) << "on the ground when first seen";
  EXPECT_EQ(*std::max_element(h.begin(), h.end()), 60);
  EXPECT_EQ(h[100], 60) << "the top of her leap at the catch";
  // On the ground, then in the air without a break, then on the ground.
  const auto up = std::find_if(h.begin(), h.end(), [](int v) { return v != 0; });
  const auto down = std::find_if(up, h.end(), [](int v) { return v <= 0; });
  ASSERT_NE(up, h.end());
  ASSERT_NE(down, h.end());
  EXPECT_TRUE(std::all_of(down, h.end(), [](int v) { return v == 0; }));
  const int takeOff = static_cast<int>(up - h.begin()) - 1;  // her last step on the ground
  const int landing = static_cast<int>(down - h.begin());
  // The first step off the ground and the last before landing are no higher
  // than a step at the take-off speed takes her.
  EXPECT_LE(*up, 4) << "step " << takeOff + 1;
  EXPECT_LE(*(down - 1), 4) << "step " << landing - 1;
  EXPECT_NEAR(takeOff + landing, 200, 1) << "as long up as down";
  for (int k = takeOff + 1; k < landing; ++k) {
    EXPECT_LE(std::abs(h[k] - h[k - 1]), 4) << "step " << k;
    // Near the top she moves less than a row a step.
    if (k <= 100) {
      EXPECT_GE(h[k], h[k - 1] + (k < 90 ? 1 : 0)) << "rising, step " << k;
    } else {
      EXPECT_LE(h[k], h[k - 1] - (k > 110 ? 1 : 0)) << "falling, step " << k;
    }
  }
  // Her rows down the screen (the torso's top) in the air, and the
  // frisbee's centre in flight.
  std::vector<double> catcherSteps, catcherRows, frisbeeSteps, frisbeeRows;
  for (int k = takeOff + 1; k < landing; ++k) {
    catcherSteps.push_back(k);
    catcherRows.push_back(-h[k]);
  }
  const std::initializer_list<int> frisbee = {LightGreen, LightBlue, LightRed};
  for (int i = 1; i <= 80; ++i) {
    const Box b = ExtentIn(frames[FlightFrame(i)], {0, 100, kViewW - 1, kViewH - 1}, frisbee);
    frisbeeSteps.push_back(i);
    frisbeeRows.push_back((b.y1 + b.y2) / 2.0);
  }
  const double gFrisbee = FittedAcceleration(frisbeeSteps, frisbeeRows);
  const double gCatcher = FittedAcceleration(catcherSteps, catcherRows);
  EXPECT_NEAR(gFrisbee, 0.1, 0.005);
  EXPECT_NEAR(gCatcher / gFrisbee, 1.0, 0.03) << "catcher " << gCatcher << ", frisbee " << gFrisbee;
}

TEST(RigidBodyLesson, OnlyPageKeysLeaveTheTextPageAndKeysTypedInFlightAreDiscarded) {
  // Enter is ignored on the text page; PgUp leads on to the graphics page as
  // PgDn would; the PgDn typed during the flight must not turn the page, the
  // PgUp at the end turns it back.
  const LessonRun lesson = RunRigidBody("Enter PgUp early:PgDn PgUp");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 3u);
  EXPECT_EQ(lesson.run.waits[2].mode, device::DisplayMode::Graphics);
  EXPECT_EQ(lesson.page, 3);
}

// With the throw set, the frisbee's centre of mass flies the parabola of a
// thrown body, x = 60 + vx t, row = 350 - vy t + g t²/2 (g = 0.1 rows a step²,
// 6.4 pixels a metre at 40 ms a step), and the same one whether it spins or
// not.
TEST(RigidBodySettings, TheCentreOfMassFliesTheSameParabolaWhateverTheSpin) {
  const struct {
    // From the finished picture: 1 m/s a step from 32.1 (the first to 32, 31
    // or 33), then 5° from 52° (the first to 50° or 55°).
    const char* keys;
    double speed, angle;
    bool spins;
  } cases[] = {
      {"S Left Left Left Left Left Left Left Left Left Left Left Down Left Left Enter", 22, 45,
       true},
      {"S Left Left Left Left Left Left Left Left Left Left Left Down Left Left Down Right Enter",
       22, 45, false},
      {"S Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
       "Left Left Down Right Right Right Enter",
       14, 65, true},
  };
  constexpr int kTodaysFrames = 1 + 2 * 100 + 2 * 35;  // the pause, the flight, the landing
  std::vector<std::vector<std::pair<double, double>>> tracks;
  for (const auto& c : cases) {
    std::vector<std::pair<double, double>> centre;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 4;
          while (page == 4) RigidBodyLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          if ((frame - kTodaysFrames) % 2 == 0) return;  // two delays a step
          const Box b = Extent(s, {LightGreen, LightBlue, LightRed});
          centre.emplace_back((b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0);
        });
    ASSERT_GT(centre.size(), 20U) << c.speed;
    const double v = c.speed * 0.1 / (9.8 * 0.04 * 0.04) * 0.04;
    const double a = c.angle * 3.14159265358979 / 180;
    for (std::size_t i = 0; i < centre.size(); ++i) {
      const double t = static_cast<double>(i);
      // Clear of the thrower, whose colours the frisbee's share.
      if (60 + v * std::cos(a) * t < 100) continue;
      EXPECT_NEAR(centre[i].first, 60 + v * std::cos(a) * t, 1.0) << c.speed << " step " << i;
      EXPECT_NEAR(centre[i].second, 350 - v * std::sin(a) * t + 0.1 * t * t / 2, 1.0)
          << c.speed << " step " << i;
    }
    tracks.push_back(centre);
  }
  EXPECT_EQ(tracks[0], tracks[1]) << "the spin moves the centre of mass";
}

// However far the throw, the whole flight shows, drawn smaller where it would
// leave the page: it lasts 2 v sin α / g (a frame a 40 ms step) and ends back
// at the height of the throw, its top a quarter of tan α times its range out,
// and the text gives the range v² sin 2α / g and the time of the whole flight.
TEST(RigidBodySettings, TheWholeFlightShowsAndItsRangeIsWhereItLands) {
  const struct {
    const char* keys;  // from 32.1 m/s and 52° (52.4°: 5 pixels a step sideways, 6.5 up)
    double speed, angle;
    const char* named;
  } cases[] = {
      {"S Right Right Right Enter", 35, 52.43, "121 m out in 5.7 s"},
      {"S Left Down Left Left Enter", 32, 45, "104 m out in 4.6 s"},
      {"S Left Down Down Right Enter", 32, 52.43, "101 m out in 5.2 s"},
  };
  constexpr int kTodaysFrames = 1 + 2 * 100 + 2 * 35;
  for (const auto& c : cases) {
    std::vector<std::pair<double, double>> centre;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 4;
          while (page == 4) RigidBodyLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          if ((frame - kTodaysFrames) % 2 == 0) return;  // two delays a step
          const Box b = Extent(s, {LightGreen, LightBlue, LightRed});
          centre.emplace_back((b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0);
        });
    const double a = c.angle * 3.14159265358979 / 180;
    const double seconds = 2 * c.speed * std::sin(a) / 9.8;
    // A frame a step (within one).
    ASSERT_NEAR(static_cast<double>(centre.size()), seconds / 0.04, 1.5) << c.named;
    EXPECT_NEAR(centre.back().second, 350, 3) << c.named << ": it lands where it was thrown from";
    EXPECT_LE(centre.back().first, 620) << c.named;
    double top = 350;
    for (const auto& p : centre) top = std::min(top, p.second);
    EXPECT_GE(top, 30) << c.named;
    const double out = centre.back().first - 60;
    EXPECT_NEAR((350 - top) / out, std::tan(a) / 4, 0.03 * std::tan(a) / 4) << c.named;
    const std::u8string described = device::PictureDescription();
    const std::string words(described.begin(), described.end());
    EXPECT_NE(words.find(c.named), std::string::npos) << words;
  }
}

// V on a replay of a throw: on every frame the centre of mass's velocity
// along the parabola, 1.5 pixels for 1 m/s, with its speed, g straight down,
// 3 pixels for 1 m/s², and, spinning, Ω down the disk's axis above it, 3
// pixels for 1 rad/s (20° clockwise seen from above a 40 ms step, 8.7 rad/s).
// At the top of the flight the velocity is level and v0 cos α; the speeds
// drawn run from v0 at the throw down to v0 cos α and no lower. The finished
// picture (V pressed on it, and the replay's) shows the arrows too.
TEST(RigidBodySettings, VectorsFollowTheThrowAndTheSpin) {
  const struct {
    const char* keys;  // from 32.1 m/s and 52° as in the cases above
    double speed, angle;
    bool spins;
  } cases[] = {
      {"S Left Left Left Left Left Left Left Left Left Left Left Down Left Left Enter", 22, 45,
       true},
      {"S Left Left Left Left Left Left Left Left Left Left Left Down Left Left Down Right Enter",
       22, 45, false},
      {"S Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left "
       "Left Left Down Right Right Right Enter",
       14, 65, true},
  };
  constexpr int kTodaysFrames = 1 + 2 * 100 + 2 * 35;
  constexpr double kPi = 3.14159265358979;
  for (const auto& c : cases) {
    // The picture's 0.1 rows a step² for 9.8 m/s²: 6.378 pixels a metre; a
    // step is 40 ms. Both throws fit the picture unscaled.
    const double metre = 0.1 / (9.8 * 0.04 * 0.04);
    const double vx = c.speed * std::cos(c.angle * kPi / 180) * metre * 0.04;
    const double vy = c.speed * std::sin(c.angle * kPi / 180) * metre * 0.04;
    const int steps = static_cast<int>(std::floor(2 * vy / 0.1));
    const int top = static_cast<int>(std::lround(vy / 0.1));
    std::vector<std::string> texts;
    device::Screen atTop;
    int frame = 0;
    const HeadlessRun run = RunWithFrames(
        [] {
          std::int16_t page = 4;
          while (page == 4) RigidBodyLesson(page);
        },
        {std::string("PgDn ") + c.keys + " V R"},
        [&](const device::Screen& s) {
          // Today's film, the flight played with the values, then its replay
          // with V on, two frames a step.
          const int f = frame++ - kTodaysFrames - 2 * (steps + 1);
          if (f == 2 * top) atTop = s;
          if (f == 2 * steps + 1)
            for (const Utf8String& t : device::DrawnTexts()) texts.push_back(t.bytes());
        });
    ASSERT_EQ(frame, kTodaysFrames + 4 * (steps + 1)) << c.speed;
    const int x = static_cast<int>(std::lround(60 + vx * top));
    const int y = static_cast<int>(std::lround(350 - vy * top + 0.05 * top * top));
    // v level from the centre, as long as v0 cos α.
    int tip = x;
    while (Px(atTop, tip + 1, y) == Yellow) ++tip;
    EXPECT_NEAR(tip - x, c.speed * std::cos(c.angle * kPi / 180) * 1.5, 1.0) << c.speed;
    EXPECT_NE(Px(atTop, x + 4, y - 3), Yellow) << c.speed << ": v level at the top";
    // g down from the centre, 29 pixels whatever the throw and the spin.
    int bottom = y;
    while (Px(atTop, x, bottom + 1) == LightMagenta) ++bottom;
    EXPECT_EQ(bottom - y, 29) << c.speed;
    // Ω: down the axis onto the disk's top (5 rows above the centre).
    int omegaTail = y - 6;
    while (Px(atTop, x, omegaTail - 1) == LightRed) --omegaTail;
    EXPECT_EQ(y - 5 - omegaTail, c.spins ? 26 : 1) << c.speed << (c.spins ? " spins" : "");
    // The values drawn with them.
    const auto drawn = [&](const std::string& text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    double least = 1e9, most = 0;
    for (const std::string& t : texts) {
      double v = 0;
      if (std::sscanf(t.c_str(), "v %lf m/s", &v) == 1) {
        least = std::min(least, v);
        most = std::max(most, v);
      }
    }
    EXPECT_NEAR(least, c.speed * std::cos(c.angle * kPi / 180), 0.051) << c.speed;
    EXPECT_NEAR(most, c.speed, 0.051) << c.speed;
    EXPECT_TRUE(drawn("g 9.8 m/s²")) << c.speed;
    EXPECT_EQ(drawn("Ω 8.7 rad/s"), c.spins) << c.speed;
    // The finished pictures with V: V pressed on the flight played without it,
    // and the replay with it, both with the arrows at the landing.
    ASSERT_GE(run.waits.size(), 3U);
    const device::Screen& without = run.waits[run.waits.size() - 3];
    for (const device::Screen* s : {&run.waits[run.waits.size() - 2], &run.waits.back()}) {
      EXPECT_EQ(CountIn(without, {0, 0, kViewW - 1, kViewH - 1}, {LightMagenta}), 0);
      EXPECT_GT(CountIn(*s, {0, 0, kViewW - 1, kViewH - 1}, {LightMagenta}), 29) << c.speed;
    }
  }
}

// In Spanish V's values and key are the catalogue's, with the decimal comma,
// and every text fits its room: today's picture with V, then a throw at
// 31 m/s played with V on.
TEST(RigidBodySettings, VectorsSpeakSpanishAndFit) {
  device::ForgetOverflows();
  std::vector<std::string> texts;
  int frame = 0;
  bool loaded = false;
  constexpr int kTodaysFrames = 1 + 2 * 100 + 2 * 35;
  const HeadlessRun run = RunWithFrames(
      [&] {
        loaded = UseLanguage("es");
        std::int16_t page = 4;
        while (page == 4) RigidBodyLesson(page);
      },
      {"PgDn V S Left Left Enter"},
      [&](const device::Screen&) {
        if (++frame == kTodaysFrames + 10)
          for (const Utf8String& t : device::DrawnTexts()) texts.push_back(t.bytes());
      });
  const std::vector<std::string> overflows = device::Overflows();
  UseLanguage("");
  ASSERT_TRUE(loaded) << "no Spanish catalogue in the data directory";
  ASSERT_GT(frame, kTodaysFrames + 10) << run.errors;
  for (const std::string& context : overflows) ADD_FAILURE() << context << " does not fit";
  const auto drawn = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (const char* text : {"Flechas a escala:", "g 9,8 m/s²", "Ω 8,7 rad/s", "10 m/s²"})
    EXPECT_TRUE(drawn(text)) << text;
  EXPECT_FALSE(drawn("Arrows to scale:"));
}

}  // namespace
