// Page 4, universal gravitation: the text page, the orbit frame by frame, the
// final picture, the tone, and the page turn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using device::Screen;

using namespace lesson_run;

// Runs page 4 with the key script, showing every animation frame to onFrame;
// `page` receives the page number the lesson left.
HeadlessRun RunPage(const std::string& keys, std::int16_t& page, const FrameFn& onFrame = {}) {
  LessonRun lesson = RunLesson(GravitationLesson, 4, keys, onFrame);
  page = lesson.page;
  return std::move(lesson.run);
}

TEST(Gravitation, TextPageShowsTitleAndFormulas) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  const Screen& text = run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  ExpectCells(text, {{29, 1, "Universal Gravitation"_cp},
                     {12, 4, "    The law of  universal  gravitation  is one of  the"_cp},
                     {32, 8, "F = G*m*m'/r²"_cp},
                     {34, 12, "g = G*m'/r²"_cp},
                     {12, 16, "Moon in orbit around the Earth."_cp},
                     {10, 3, "╔"_cp},
                     {68, 23, "╝"_cp}});
  // No line runs into the inner box's right edge.
  for (int row = 4; row <= 22; ++row)
    EXPECT_EQ(Cells(text, 68, row, 1), std::string("║"_cp.bytes())) << row;
  EXPECT_EQ(text.Cell(43, 7).ch, 0xFD) << "the square is the CP437 glyph";
}

// The page says what Kepler's second law states, and why, so that the
// picture's prediction (where the Earth moves fastest) can be answered from
// it: equal areas in equal times, the angular momentum kept, fastest nearest
// the Sun; nowhere does it tie the speed to how hard the Sun pulls.
TEST(Gravitation, TextPageStatesKeplersSecondLaw) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  std::string words;
  for (int row = 4; row <= 22; ++row) {
    std::string line = Cells(run.waits[0], 12, row, 56);
    line.erase(line.find_last_not_of(' ') + 1);
    words += line + " ";
  }
  for (const char* said : {"Kepler's second law", "equal areas in equal times", "angular momentum",
                           "fastest where it is nearest the Sun"}) {
    std::string flat;
    for (char c : words) {
      if (c != ' ' || flat.empty() || flat.back() != ' ') flat += c;
    }
    EXPECT_NE(flat.find(said), std::string::npos) << "\"" << said << "\" not in: " << flat;
  }
  EXPECT_EQ(words.find("pulls hardest"), std::string::npos) << words;
}

// The rounded mean position of the pixels of one colour.
struct Spot {
  int x = -1, y = -1;
  friend bool operator==(Spot, Spot) = default;
};
Spot Centre(const Screen& s, int colour) {
  long sx = 0, sy = 0, n = 0;
  for (int y = 0; y < kViewH; ++y)
    for (int x = 0; x < kViewW; ++x)
      if (Px(s, x, y) == colour) sx += x, sy += y, ++n;
  if (n == 0) return {};
  return {static_cast<int>(std::lround(double(sx) / n)),
          static_cast<int>(std::lround(double(sy) / n))};
}

// The Sun: red, radius 25, at the left focus of the Earth's orbit, the ellipse
// about (260, 200) with half-axes 200 and 160.
constexpr Spot kSun{140, 200};
constexpr int kSunRadius = 25;

// Whether the Sun and a ring of background three pixels wide round it show in
// `s` as they do in `before`: no copy of the Earth or the Moon touched them.
bool SunIntact(const Screen& s, const Screen& before) {
  constexpr int r = kSunRadius + 3;
  for (int y = kSun.y - r; y <= kSun.y + r; ++y)
    for (int x = kSun.x - r; x <= kSun.x + r; ++x)
      if ((x - kSun.x) * (x - kSun.x) + (y - kSun.y) * (y - kSun.y) <= r * r &&
          Px(s, x, y) != Px(before, x, y))
        return false;
  return true;
}

// Twice the area of the triangle the Sun, a and b span (positive clockwise on
// the screen, where y grows downward).
long TwiceSwept(Spot a, Spot b) {
  return long(a.x - kSun.x) * (b.y - kSun.y) - long(b.x - kSun.x) * (a.y - kSun.y);
}

double Distance(Spot a, Spot b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(Gravitation, OrbitLeavesNoTrailAndNeverTouchesTheSun) {
  struct Frame {
    int earthPixels, moonPixels;
    Spot earth, moon;
    bool sunIntact;
  };
  std::vector<Frame> frames;
  Screen first, lastFrame;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn early:PgUp PgDn", page, [&](const Screen& s) {
    if (frames.empty()) first = s;
    lastFrame = s;
    frames.push_back({Count(s, {Green}), Count(s, {Yellow}), Centre(s, Green), Centre(s, Yellow),
                      SunIntact(s, first)});
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(frames.size(), 361u);

  // The Sun as drawn: red, radius 25 round its focus.
  EXPECT_EQ(Centre(first, Red), kSun);
  EXPECT_EQ(Px(first, kSun.x, kSun.y - 24), Red);
  EXPECT_EQ(Px(first, kSun.x, kSun.y - 28), Black);
  const int earthSize = frames[0].earthPixels;
  const int moonSize = frames[0].moonPixels;
  ASSERT_GT(earthSize, 50);
  ASSERT_GT(moonSize, 5);
  // Every frame shows one whole Earth and one whole Moon, nothing left behind,
  // and the Sun as it was.
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].earthPixels, earthSize) << "step " << i;
    EXPECT_EQ(frames[i].moonPixels, moonSize) << "step " << i;
    EXPECT_TRUE(frames[i].sunIntact) << "step " << i;
  }
  // From the orbit's right end, farthest from the Sun, clockwise on the screen
  // to its left end, nearest the Sun, at half time, and back; the Moon four
  // degrees a step, so on the Earth's right whenever a multiple of 90 steps
  // have passed.
  struct Place {
    std::size_t step;
    Spot earth, moon;
  };
  for (const Place& p : {Place{0, {460, 200}, {480, 200}}, Place{180, {60, 200}, {80, 200}},
                         Place{360, {460, 200}, {480, 200}}}) {
    EXPECT_EQ(frames[p.step].earth, p.earth) << "step " << p.step;
    EXPECT_EQ(frames[p.step].moon, p.moon) << "step " << p.step;
  }
  EXPECT_GT(frames[90].earth.y, 300) << "clockwise: below the Sun after a quarter";
  EXPECT_LT(frames[270].earth.y, 100) << "above the Sun after three quarters";
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    EXPECT_NEAR(Distance(f.moon, f.earth), 20, 1) << "step " << i;
  }

  // Kepler's second law: the line from the Sun sweeps equal areas in equal
  // times. Each twelfth of the orbit (30 steps) sweeps a twelfth of the
  // ellipse's area, π·200·160/12, to within what rounding the centres to whole
  // pixels allows.
  const double twelfth = std::acos(-1.0) * 200 * 160 / 12;
  for (std::size_t from = 0; from < 360; from += 30) {
    long twice = 0;
    for (std::size_t i = from; i < from + 30; ++i)
      twice += TwiceSwept(frames[i].earth, frames[i + 1].earth);
    EXPECT_NEAR(twice / 2.0, twelfth, twelfth * 0.015) << "steps " << from << " to " << from + 30;
  }
  // So the Earth moves fastest near the Sun, slowest far from it: its steps
  // round the left end are more than three times as long as round the right.
  double nearSteps = 0, farSteps = 0;
  for (std::size_t i = 170; i < 190; ++i)
    nearSteps += Distance(frames[i].earth, frames[i + 1].earth);
  for (std::size_t i = 0; i < 10; ++i) {
    farSteps += Distance(frames[i].earth, frames[i + 1].earth);
    farSteps += Distance(frames[350 + i].earth, frames[351 + i].earth);
  }
  EXPECT_GT(nearSteps, 3 * farSteps);
  // The orbit ends exactly where it began.
  EXPECT_TRUE(SameBlock(lastFrame, 0, 0, first, 0, 0, kViewW, kViewH));

  // The final picture: the Sun untouched, Earth and Moon where they started,
  // the green orbit of the Earth and the yellow orbit of the Moon, the labels.
  ASSERT_EQ(run.waits.size(), 2u);
  const Screen& last = run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  EXPECT_TRUE(SunIntact(last, first));
  EXPECT_TRUE(SameBlock(last, 455, 195, first, 455, 195, 11, 11)) << "the Earth";
  EXPECT_TRUE(SameBlock(last, 478, 198, first, 478, 198, 5, 5)) << "the Moon";
  // The Sun's centre is a focus of the orbit drawn: the green ellipse's top,
  // bottom and left end give its centre and half-axes (its right end is under
  // the Earth), and the focus lies the square root of a² - b² left of the
  // centre.
  const Box orbit = Extent(last, {Green});
  const Box topRun = ExtentIn(last, {0, orbit.y1, kViewW - 1, orbit.y1}, {Green});
  const double centreX = (topRun.x1 + topRun.x2) / 2.0;
  const double centreY = (orbit.y1 + orbit.y2) / 2.0;
  const double a = centreX - orbit.x1;
  const double b = (orbit.y2 - orbit.y1) / 2.0;
  EXPECT_EQ(centreX, 260);
  EXPECT_EQ(a, 200);
  EXPECT_EQ(b, 160);
  EXPECT_EQ(centreY, kSun.y);
  EXPECT_EQ(centreX - std::sqrt(a * a - b * b), kSun.x);
  struct Dot {
    int x, y, colour;
  };
  for (const Dot& d : {Dot{60, 200, Green}, Dot{260, 40, Green}, Dot{260, 360, Green},
                       Dot{200, 200, Black}, Dot{460, 180, Yellow}, Dot{460, 220, Yellow},
                       Dot{440, 200, Yellow}, Dot{450, 185, Black}}) {
    EXPECT_EQ(Px(last, d.x, d.y), d.colour) << "at (" << d.x << ", " << d.y << ")";
  }
  EXPECT_GT(CountIn(last, {90, 230, 190, 260}, {Red}), 100) << "The Sun, under the Sun";
  EXPECT_GT(CountIn(last, {360, 195, 450, 202}, {Green}), 50) << "The Earth";
  // "The Earth" stands clear of the Moon's orbit: its ink ends at least three
  // columns left of the orbit's leftmost point (440, 200).
  EXPECT_LE(ExtentIn(last, {340, 195, 439, 202}, {Green}).x2, 436) << "The Earth";
  // The note that the ellipse is exaggerated, right of the orbit.
  EXPECT_GT(CountIn(last, {480, 258, kViewW - 1, 306}, {Green}), 300) << "the note";
  EXPECT_GT(CountIn(last, {488, 195, 552, 202}, {Yellow}), 50) << "The Moon";
  EXPECT_GT(CountIn(last, {0, 370, kViewW - 1, 395}, {Yellow}), 200) << "caption line 1";
  EXPECT_GT(CountIn(last, {0, 400, kViewW - 1, 425}, {Yellow}), 200) << "caption line 2";
  EXPECT_EQ(last.palette[0], Blue);

  // The PgUp typed during the orbit was dropped; PgDn turned the page.
  EXPECT_EQ(page, 5);
}

// Seen from the Sun the Moon never moves backward: its speed about the Earth
// stays below the Earth's own speed round the Sun where that is slowest, far
// from the Sun, so its angle round the Sun grows (or, where the Moon passes
// between the Earth and the Sun at the far end, stands nearly still) but
// never shrinks by more than rounding to whole pixels allows.
TEST(Gravitation, TheMoonNeverMovesBackwardRoundTheSun) {
  std::vector<Spot> earth, moon;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page, [&](const Screen& s) {
    earth.push_back(Centre(s, Green));
    moon.push_back(Centre(s, Yellow));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(moon.size(), 361u);
  // The Moon's speed about the Earth, the mean over the orbit, against the
  // Earth's near the far end (20 steps either side of it).
  double moonPath = 0, farPath = 0;
  for (std::size_t i = 1; i < moon.size(); ++i) {
    moonPath += std::hypot((moon[i].x - earth[i].x) - (moon[i - 1].x - earth[i - 1].x),
                           (moon[i].y - earth[i].y) - (moon[i - 1].y - earth[i - 1].y));
    if (i <= 20 || i > 340) farPath += Distance(earth[i], earth[i - 1]);
  }
  const double moonSpeed = moonPath / 360, farSpeed = farPath / 40;
  EXPECT_LT(moonSpeed, 0.9 * farSpeed) << "pixels a step";
  // The Moon's angle round the Sun, clockwise on the screen as the Earth goes.
  auto angle = [](Spot p) { return std::atan2(p.y - kSun.y, p.x - kSun.x); };
  for (std::size_t i = 1; i < moon.size(); ++i) {
    double turn = angle(moon[i]) - angle(moon[i - 1]);
    if (turn > std::acos(-1.0)) turn -= 2 * std::acos(-1.0);
    if (turn < -std::acos(-1.0)) turn += 2 * std::acos(-1.0);
    // In pixels along its path round the Sun.
    const double along = turn * std::hypot(moon[i].x - kSun.x, moon[i].y - kSun.y);
    EXPECT_GT(along, -1.0) << "step " << i;
  }
  // Over five steps at a time it always gains ground.
  for (std::size_t i = 5; i < moon.size(); i += 5) {
    double turn = angle(moon[i]) - angle(moon[i - 5]);
    if (turn < -std::acos(-1.0)) turn += 2 * std::acos(-1.0);
    if (turn > std::acos(-1.0)) turn -= 2 * std::acos(-1.0);
    EXPECT_GT(turn, 0) << "steps " << i - 5 << " to " << i;
  }
}

TEST(Gravitation, OneUnbrokenToneForTheWholeOrbit) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (int i = 0; i <= 360; ++i) expected.insert(expected.end(), {"S100", "D10"});
  expected.push_back("N");
  EXPECT_EQ(GraphicsTones(run.log), expected);
  EXPECT_EQ(CountLines(run.log, R"("ev":"closegraph","images":0)"), 1);
}

TEST(Gravitation, PageTurnsByOne) {
  for (const auto& [keys, after] : {std::pair{"PgUp PgUp", 3}, std::pair{"PgDn PgDn", 5}}) {
    std::int16_t page = 0;
    HeadlessRun run = RunPage(keys, page);
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    EXPECT_EQ(run.waits.size(), 2u) << keys;
    EXPECT_EQ(page, after) << keys;
  }
}

// With its eccentricity set, the Earth goes round the Sun on that ellipse as
// Kepler's laws have it: tracked frame by frame, it moves (1 + e)/(1 - e)
// times as fast nearest the Sun as farthest, and the line from the Sun sweeps
// equal areas in equal times there and here.
TEST(GravitationSettings, SpeedRatioAndEqualAreasFollowTheEccentricity) {
  const struct {
    const char* keys;  // from the finished picture: 0.05 a step from 0.60
    double e;
  } cases[] = {{"S Left Left Left Left Left Left Enter", 0.3}, {"S Right Right Enter", 0.7}};
  constexpr int kTodaysFrames = 361;
  for (const auto& c : cases) {
    std::vector<std::pair<double, double>> earth;
    int frame = 0;
    lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 4;
          while (page == 4) GravitationLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          const lesson_run::Box b = lesson_run::Extent(s, {Green});
          earth.emplace_back((b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0);
        });
    ASSERT_EQ(earth.size(), 361U) << c.e;
    // The path from frame i to frame j, frame by frame.
    const auto path = [&](std::size_t i, std::size_t j) {
      double length = 0;
      for (std::size_t k = i; k < j; ++k)
        length +=
            std::hypot(earth[k + 1].first - earth[k].first, earth[k + 1].second - earth[k].second);
      return length;
    };
    // Far from the Sun the path is nearly straight and slow: one chord each
    // side of the far end, which rounding to whole pixels jitters least.
    const auto chord = [&](std::size_t i, std::size_t j) {
      return std::hypot(earth[j].first - earth[i].first, earth[j].second - earth[i].second);
    };
    const double farthest = (chord(0, 20) + chord(340, 360)) / 40;
    const double nearest = path(176, 184) / 8;
    const double law = (1 + c.e) / (1 - c.e);
    EXPECT_NEAR(nearest / farthest, law, 0.05 * law) << c.e;
    // The Sun at the left focus, 200 e left of the orbit's centre (260, 200).
    const double sunX = 260 - 200 * c.e, sunY = 200;
    // The area the line from the Sun sweeps from frame i to frame j: the
    // triangles of each frame's step.
    const auto swept = [&](std::size_t i, std::size_t j) {
      double area = 0;
      for (std::size_t k = i; k < j; ++k)
        area += std::abs((earth[k].first - sunX) * (earth[k + 1].second - sunY) -
                         (earth[k + 1].first - sunX) * (earth[k].second - sunY)) /
                2;
      return area;
    };
    EXPECT_NEAR(swept(175, 185), swept(0, 10), 0.03 * swept(0, 10)) << c.e;
  }
}

}  // namespace
