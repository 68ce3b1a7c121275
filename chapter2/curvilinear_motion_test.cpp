#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "shell/language.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

// Whether the colour lies within a pixel of the point (the rings are drawn by
// the device's ellipse, so a computed point may be one pixel off its curve).
bool ColourNear(const device::Screen& s, int x, int y, int colour) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (Px(s, x + dx, y + dy) == colour) return true;
  return false;
}

// The point of the 60 x 30 ring at an angle (degrees counter-clockwise, y down).
void RingPoint(int cx, int angle, int& x, int& y) {
  const double a = angle * 3.14159265358979 / 180;
  x = cx + static_cast<int>(std::lround(60 * std::cos(a)));
  y = 100 - static_cast<int>(std::lround(30 * std::sin(a)));
}

// Text page keyed on, an early PgUp during the spin, then PgDn on the graphics page.
const HeadlessRun& SpinRun() {
  static const HeadlessRun run = RunHeadless(
      [] {
        std::int16_t page = 1;
        CurvilinearMotionLesson(page);
      },
      {"Space early:PgUp PgDn"});
  return run;
}

TEST(CurvilinearMotionLesson, AnyKeyLeavesTheTextPageAndOnlyPageKeysTheGraphicsPage) {
  struct Case {
    const char* script;
    int page;
  };
  // The text page takes any key; on the graphics page other keys are ignored
  // and the early PgUp typed during the animation is discarded.
  const Case cases[] = {{"Esc PgDn", 2}, {"PgUp Enter PgUp", 0}, {"a early:PgUp Esc PgDn", 2}};
  for (const Case& c : cases) {
    std::int16_t page = 1;
    const HeadlessRun run = RunHeadless([&] { CurvilinearMotionLesson(page); }, {c.script});
    EXPECT_EQ(run.exitCode, 0) << c.script << run.errors;
    EXPECT_EQ(page, c.page) << c.script;
    ASSERT_GE(run.waits.size(), 2u) << c.script;
    EXPECT_EQ(run.waits[0].mode, device::DisplayMode::Text) << c.script;
    EXPECT_EQ(run.waits[1].mode, device::DisplayMode::Graphics) << c.script;
  }
}

TEST(CurvilinearMotionLesson, TextPageHasItsTitleLinesAndPrompt) {
  const device::Screen& s = SpinRun().waits.at(0);
  EXPECT_EQ(Cells(s, 31, 1, 18), "Curvilinear Motion");
  // The velocity always changes direction and may change magnitude; the
  // direction of Ω is told as seen from above.
  ExpectCells(s, {{11, 6, "     When a body moves  along a curved line,  the direc- "_cp},
                  {11, 7, " tion of its velocity always changes,  and its magnitude "_cp},
                  {11, 8, " may change too.  The velocity  is always directed  along"_cp},
                  {11, 14, " parallel to the axis of rotation.  Seen from above,  it "_cp},
                  {11, 15, " is directed upward if the rotation is counterclockwise, "_cp},
                  {11, 16, " and downward if it is clockwise.                        "_cp}});
  EXPECT_EQ(Cells(s, 11, 18, 57), "     On the next page,  I will show you  the direction of");
  EXPECT_EQ(Cells(s, 24, 24, 30), "push any key for the next page");
  int omegas = 0;
  for (int row = 6; row <= 19; ++row)
    for (int col = 11; col <= 67; ++col) omegas += s.Cell(col - 1, row - 1).ch == 0xEA;
  EXPECT_EQ(omegas, 2);
  EXPECT_EQ(s.Cell(10, 5).fg, Yellow);
  EXPECT_EQ(s.Cell(10, 5).bg, Blue);
}

TEST(CurvilinearMotionLesson, FinalPictureShowsBothRingsAtTheirLastAngles) {
  ASSERT_EQ(SpinRun().waits.size(), 2u);
  const device::Screen& s = SpinRun().waits[1];
  EXPECT_EQ(s.palette[0], Blue);
  // Left ring ends at 1920 = 120 degrees: green 120-240, blue 240-360, red 0-120.
  // Right ring ends at -480 = 240 degrees: green 240-360, blue 0-120, red 120-240.
  struct Sample {
    int cx, angle, colour;
  };
  const Sample samples[] = {
      {160, 60, LightRed},  {160, 180, LightGreen}, {160, 300, LightBlue},
      {480, 60, LightBlue}, {480, 180, LightRed},   {480, 300, LightGreen},
  };
  for (const Sample& p : samples) {
    int x = 0, y = 0;
    RingPoint(p.cx, p.angle, x, y);
    EXPECT_TRUE(ColourNear(s, x, y, p.colour)) << p.cx << " at " << p.angle;
  }
  // Both arrows light red over the rings: up from the left centre, down from the right.
  for (int y = 60; y <= 100; ++y) EXPECT_EQ(Px(s, 160, y), LightRed) << y;
  for (int y = 100; y <= 140; ++y) EXPECT_EQ(Px(s, 480, y), LightRed) << y;
  EXPECT_EQ(Px(s, 158, 68), LightRed);
  EXPECT_EQ(Px(s, 162, 68), LightRed);
  EXPECT_EQ(Px(s, 478, 132), LightRed);
  EXPECT_EQ(Px(s, 482, 132), LightRed);
  EXPECT_NE(Px(s, 160, 59), LightRed);
  EXPECT_NE(Px(s, 480, 141), LightRed);
  // The captions in yellow under each ring.
  int yellowLeft = 0, yellowRight = 0;
  for (int y = 240; y < 325; ++y)
    for (int x = 0; x < 637; ++x)
      if (Px(s, x, y) == Yellow) (x < 320 ? yellowLeft : yellowRight)++;
  EXPECT_GT(yellowLeft, 0);
  EXPECT_GT(yellowRight, 0);
  // Under each, a fourth line says the sense is seen from above.
  EXPECT_GT(CountIn(s, {0, 330, 319, 350}, {Yellow}), 60);
  EXPECT_GT(CountIn(s, {320, 330, 637, 350}, {Yellow}), 60);
}

TEST(CurvilinearMotionLesson, SpinsHundredAndOneFramesToAWarbleThenFallsSilent) {
  const std::vector<LogEvent> events = Events(SpinRun().log);
  std::vector<long> tones;
  int delays = 0;
  bool waitedSilently = false;
  long images = -1;
  bool sounding = false;
  for (const LogEvent& e : events) {
    if (e.ev == "sound") {
      tones.push_back(e.value);
      sounding = true;
    } else if (e.ev == "nosound") {
      sounding = false;
    } else if (e.ev == "delay") {
      EXPECT_EQ(e.value, 20);
      EXPECT_TRUE(sounding);
      ++delays;
    } else if (e.ev == "closegraph") {
      images = e.value;
    } else if (e.ev == "wait" && delays > 0) {
      waitedSilently = !sounding;
    }
  }
  EXPECT_EQ(delays, 101);
  ASSERT_EQ(tones.size(), 101u);
  for (std::size_t i = 0; i < tones.size(); ++i) EXPECT_EQ(tones[i], 300 + 20 * (long(i) % 3)) << i;
  EXPECT_TRUE(waitedSilently);
  EXPECT_EQ(images, 0);
}

// With each ring's rate set, it turns that many turns a second (20 ms a
// frame): tracked against today's film, the left ring at 0.5 turns a second
// stands at frame 10 where today's, at 600 degrees a second, stood at frame 3
// (36 degrees on), and the right one at -1 turn a second at frame 5 where
// today's right one stood at frame 3; Ω is up for the counterclockwise turn,
// down for the clockwise one, as long as its rate.
TEST(CurvilinearMotionSettings, EachRingTurnsAtItsRateWithItsOmega) {
  std::vector<device::Screen> frames;
  // Left: 1.67 down to 0.5 (five steps of 0.25, the first to 1.5); right:
  // -1.67 up to -1.0 (three steps, the first to -1.5).
  RunWithFrames(
      [] {
        std::int16_t page = 1;
        while (page == 1) CurvilinearMotionLesson(page);
      },
      {"Space S Left Left Left Left Left Down Right Right Right Enter"},
      [&](const device::Screen& s) { frames.push_back(s); });
  constexpr int kToday = 101;
  ASSERT_EQ(frames.size(), 2U * kToday);
  const auto ring = [](int x) { return Box{x - 61, 100 - 61, x + 61, 100 + 61}; };
  const auto sameRing = [&](int x, const device::Screen& a, const device::Screen& b) {
    // The ring's own colours, without Ω's arrow (light red).
    int differ = 0;
    const Box r = ring(x);
    for (int y = r.y1; y <= r.y2; ++y)
      for (int px = r.x1; px <= r.x2; ++px) {
        const int ca = Px(a, px, y), cb = Px(b, px, y);
        if ((ca == LightRed || cb == LightRed)) continue;
        if (ca != cb) ++differ;
      }
    return differ;
  };
  EXPECT_EQ(sameRing(160, frames[kToday + 10], frames[3]), 0);
  EXPECT_EQ(sameRing(480, frames[kToday + 5], frames[3]), 0);
  // And not where a ring ignoring its rate would stand.
  EXPECT_GT(sameRing(160, frames[kToday + 3], frames[3]), 0);
  // Ω: 0.5 turns a second is 3.14 rad/s, 12 pixels up; -1, 6.28 rad/s, 24 down.
  // The shaft, inside the ring, from the centre to its tip.
  const auto shaftEnd = [&](int x, int direction) {
    int y = 100;
    while (Px(frames.back(), x, y + direction) == LightRed) y += direction;
    return y;
  };
  EXPECT_EQ(shaftEnd(160, -1), 100 - 12);
  EXPECT_EQ(shaftEnd(480, +1), 100 + 24);
}

// V, over the picture played with the rates set and on every frame of its
// replay: each ring's Ω by the right-hand rule, 3.82 pixels for 1 rad/s, with
// its value; the point at each ring's front (row 130) moving across the
// picture at v = Ω r (r = 0.50 m), 5 pixels for 1 m/s, to the right for a
// counterclockwise turn seen from above and to the left for a clockwise one,
// with its value. Rates 0.50 and -1.00 turns a second, then -2.00 and 2.50.
TEST(CurvilinearMotionSettings, VectorsGiveEachRingsOmegaAndItsFrontPointsVelocity) {
  const struct {
    const char* keys;  // from 1.67 and -1.67 turns a second, the first step to 1.5 and -1.5
    double left, right;
  } cases[] = {
      {"Left Left Left Left Left Down Right Right Right", 0.5, -1.0},
      {"Left Left Left Left Left Left Left Left Left Left Left Left Left Left Left Down Right "
       "Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
       "Right",
       -2.0, 2.5},
  };
  constexpr double kPi = 3.14159265358979;
  for (const auto& c : cases) {
    std::vector<std::string> texts;
    int frames = 0;
    const HeadlessRun run = RunWithFrames(
        [] {
          std::int16_t page = 1;
          while (page == 1) CurvilinearMotionLesson(page);
        },
        {std::string("Space S ") + c.keys + " Enter V R"},
        [&](const device::Screen&) {
          // The last frame of the replay with V on: the texts drawn so far.
          if (++frames != 3 * 101) return;
          for (const Utf8String& t : device::DrawnTexts()) texts.push_back(t.bytes());
        });
    ASSERT_EQ(frames, 3 * 101) << c.left;
    // The finished picture played with the values, V on (before R), and the
    // replay's.
    ASSERT_GE(run.waits.size(), 2U);
    for (const device::Screen* s : {&run.waits[run.waits.size() - 2], &run.waits.back()}) {
      for (const auto& [x, rate] : {std::pair{160, c.left}, std::pair{480, c.right}}) {
        const double omega = rate * 2 * kPi;
        const int sense = rate > 0 ? 1 : -1;
        // Ω's shaft from the centre, up or down; a long one down passes
        // behind the front point's dot (white, rows 128 to 132).
        const auto shaft = [&](int y) {
          return Px(*s, x, y) == LightRed || (y >= 128 && y <= 132 && Px(*s, x, y) == White);
        };
        int end = 100;
        while (shaft(end + (rate > 0 ? -1 : 1))) end += rate > 0 ? -1 : 1;
        EXPECT_EQ(std::abs(end - 100), std::lround(std::fabs(omega) * 40 / (10 * kPi / 3))) << rate;
        EXPECT_EQ(end<100, rate> 0) << rate << ": Ω by the right-hand rule";
        // v's shaft along row 130, past the point's dot, the way it moves.
        int tip = x + 3 * sense;
        while (Px(*s, tip + sense, 130) == White) tip += sense;
        EXPECT_NEAR(std::abs(tip - x), std::fabs(omega) * 0.5 * 5, 1.0) << rate;
        EXPECT_NE(Px(*s, x - 6 * sense, 130), White) << rate << ": v the other way";
      }
    }
    const auto drawn = [&](const std::string& text) {
      return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (double rate : {c.left, c.right}) {
      char omega[32], speed[32];
      std::snprintf(omega, sizeof omega, "Ω %.1f rad/s", std::fabs(rate) * 2 * kPi);
      std::snprintf(speed, sizeof speed, "v %.2f m/s", std::fabs(rate) * 2 * kPi * 0.5);
      EXPECT_TRUE(drawn(omega)) << omega;
      EXPECT_TRUE(drawn(speed)) << speed;
    }
    EXPECT_FALSE(drawn("Ω 10.5 rad/s")) << "today's Ω";
  }
}

// In Spanish V's values and key are the catalogue's, with the decimal comma,
// and every text of the picture played with the rates set fits its room:
// today's picture with V, then 1.75 and -1.75 turns a second replayed with V.
TEST(CurvilinearMotionSettings, VectorsSpeakSpanishAndFit) {
  device::ForgetOverflows();
  std::vector<std::string> texts;
  int frames = 0;
  bool loaded = false;
  const HeadlessRun run = RunWithFrames(
      [&] {
        loaded = UseLanguage("es");
        std::int16_t page = 1;
        while (page == 1) CurvilinearMotionLesson(page);
      },
      {"Space V S Right Down Left Enter"},
      [&](const device::Screen&) {
        if (++frames == 2 * 101)
          for (const Utf8String& t : device::DrawnTexts()) texts.push_back(t.bytes());
      });
  const std::vector<std::string> overflows = device::Overflows();
  UseLanguage("");
  ASSERT_TRUE(loaded) << "no Spanish catalogue in the data directory";
  ASSERT_EQ(frames, 2 * 101) << run.errors;
  for (const std::string& context : overflows) ADD_FAILURE() << context << " does not fit";
  const auto drawn = [&](const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (const char* text : {"Flechas a escala:", "Ω 11,0 rad/s", "v 5,50 m/s", "10 rad/s"})
    EXPECT_TRUE(drawn(text)) << text;
  EXPECT_FALSE(drawn("Arrows to scale:"));
}

}  // namespace
