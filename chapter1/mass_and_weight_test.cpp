// Page 3, mass and weight: the text page, the two jumps frame by frame, the
// final picture, the tones, and the page turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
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

// Runs page 3 with the key script, showing every animation frame to onFrame;
// `page` receives the page number the lesson left.
HeadlessRun RunPage(const std::string& keys, std::int16_t& page, const FrameFn& onFrame = {}) {
  LessonRun lesson = RunLesson(MassAndWeightLesson, 3, keys, onFrame);
  page = lesson.page;
  return std::move(lesson.run);
}

TEST(MassAndWeight, TextPageShowsTitleAndTwelveLines) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  const Screen& text = run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  ExpectCells(text, {{32, 1, "Mass and Weight"_cp},
                     {12, 7, "    In Newton's  second  law of  motion,  F = m*a.  m"_cp},
                     {11, 6, "╔"_cp},
                     {65, 19, "╝"_cp}});
  // No line runs into the inner box's right edge.
  for (int row = 7; row <= 18; ++row)
    EXPECT_EQ(Cells(text, 65, row, 1), std::string("║"_cp.bytes())) << row;
  // Twelve lines inside the inner box, rows 7 to 18.
  for (int row = 7; row <= 18; ++row)
    EXPECT_NE(Cells(text, 12, row, 53), std::string(53, ' ')) << row;
}

// The girl's pixels in one stage's column, above the ground bars.
constexpr Box kEarthColumn{0, 0, 349, 321};
constexpr Box kMoonColumn{350, 0, kViewW - 1, 321};
// The ground bars and their labels.
constexpr Box kEarthGround{0, 322, 349, kViewH - 1};
constexpr Box kMoonGround{350, 322, kViewW - 1, kViewH - 1};

// The figure's colours: hair, torso, face and limbs.
const std::initializer_list<int> kFigure = {DarkGray, Brown, Yellow};

bool SameArea(const Screen& a, const Screen& b, Box area) {
  return SameBlock(a, area.x1, area.y1, b, area.x1, area.y1, area.x2 - area.x1 + 1,
                   area.y2 - area.y1 + 1);
}
bool Blank(const Screen& s, Box area) {
  return CountIn(s, area, {Black}) == (area.x2 - area.x1 + 1) * (area.y2 - area.y1 + 1);
}

struct Pose {
  int pixels;  // of the figure's colours
  Box extent;
};
Pose PoseIn(const Screen& s, Box column) {
  return {CountIn(s, column, kFigure), ExtentIn(s, column, kFigure)};
}
// The pose moved by (dx, dy).
Pose Moved(Pose p, int dx, int dy) {
  return {p.pixels, {p.extent.x1 + dx, p.extent.y1 + dy, p.extent.x2 + dx, p.extent.y2 + dy}};
}
void ExpectPose(const Pose& actual, const Pose& expected, const std::string& what) {
  EXPECT_EQ(actual.pixels, expected.pixels) << what;
  EXPECT_EQ(actual.extent.x1, expected.extent.x1) << what;
  EXPECT_EQ(actual.extent.y1, expected.extent.y1) << what;
  EXPECT_EQ(actual.extent.x2, expected.extent.x2) << what;
  EXPECT_EQ(actual.extent.y2, expected.extent.y2) << what;
}

TEST(MassAndWeight, OnePoseAtATimeAndTheGroundUntouched) {
  std::vector<Screen> frames;
  std::int16_t page = 0;
  HeadlessRun run =
      RunPage("PgDn early:PgUp PgDn", page, [&](const Screen& s) { frames.push_back(s); });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 2u);
  const Screen& last = run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  // The Earth: crouch, push off, three leaps, the held landing tone; the Moon:
  // crouch, push off, fifteen leaps, the landing.
  ASSERT_EQ(frames.size(), 6u + 18u);
  // Heights in pixels: the same take-off speed, 40 pixels a step, against
  // gravity of 40 pixels a step² on the Earth and a sixth of it on the Moon.
  const std::vector<int> earthJump = {0, 20, 0};
  const std::vector<int> moonJump = {0, 37, 67, 90, 107, 117, 120, 117, 107, 90, 67, 37, 0, 0, 0};

  const Pose crouch = PoseIn(frames[0], kEarthColumn);
  const Pose stand = PoseIn(frames[1], kEarthColumn);
  const Pose leap = PoseIn(frames[2], kEarthColumn);
  ASSERT_GT(crouch.pixels, 500);
  ASSERT_GT(stand.pixels, 500);
  ASSERT_GT(leap.pixels, 500);
  // Each frame shows the one pose it drew, at its height: every earlier pose
  // was erased whole.
  for (std::size_t k = 0; k < earthJump.size(); ++k)
    ExpectPose(PoseIn(frames[2 + k], kEarthColumn), Moved(leap, 0, -earthJump[k]),
               "Earth leap " + std::to_string(k));
  ExpectPose(PoseIn(frames[5], kEarthColumn), stand, "Earth landing");
  ExpectPose(PoseIn(frames[6], kMoonColumn), Moved(crouch, 300, 0), "Moon crouch");
  ExpectPose(PoseIn(frames[7], kMoonColumn), Moved(stand, 300, 0), "Moon push-off");
  for (std::size_t k = 0; k < moonJump.size(); ++k)
    ExpectPose(PoseIn(frames[8 + k], kMoonColumn), Moved(leap, 300, -moonJump[k]),
               "Moon leap " + std::to_string(k));
  ExpectPose(PoseIn(frames[23], kMoonColumn), Moved(stand, 300, 0), "Moon landing");
  for (std::size_t f = 6; f < frames.size(); ++f)
    ExpectPose(PoseIn(frames[f], kEarthColumn), stand, "Earth girl, frame " + std::to_string(f));
  for (std::size_t f = 0; f < 6; ++f)
    EXPECT_EQ(PoseIn(frames[f], kMoonColumn).pixels, 0) << "frame " << f;

  // The patch never reaches the ground bars or the labels.
  for (std::size_t f = 0; f < frames.size(); ++f) {
    EXPECT_TRUE(SameArea(frames[f], last, kEarthGround)) << "frame " << f;
    if (f < 6) {
      EXPECT_TRUE(Blank(frames[f], kMoonGround)) << "frame " << f;
    } else {
      EXPECT_TRUE(SameArea(frames[f], last, kMoonGround)) << "frame " << f;
    }
  }

  // The final picture: both girls standing on their ground bars, the Earth's
  // bar and label green, the Moon's and the closing lines yellow.
  EXPECT_TRUE(SameArea(last, frames[1], {0, 140, 349, 321}));
  EXPECT_TRUE(SameBlock(last, 450, 140, frames[1], 150, 140, 100, 182));
  EXPECT_EQ(CountIn(last, {0, 0, kViewW - 1, 321}, {DarkGray, Brown}),
            2 * CountIn(frames[1], {0, 0, kViewW - 1, 321}, {DarkGray, Brown}));
  EXPECT_GT(CountIn(last, {50, 323, 300, 343}, {Green}), 2000);
  EXPECT_GT(CountIn(last, {350, 323, 600, 343}, {Yellow}), 2000);
  EXPECT_GT(CountIn(last, {0, 344, 349, kViewH - 1}, {Green}), 100);
  EXPECT_EQ(CountIn(last, {0, 344, 349, kViewH - 1}, {Yellow}), 0);
  EXPECT_GT(CountIn(last, {350, 344, kViewW - 1, kViewH - 1}, {Yellow}), 100);
  EXPECT_EQ(CountIn(last, {350, 344, kViewW - 1, kViewH - 1}, {Green}), 0);
  const Box closing{0, 40, kViewW - 1, 135};
  const int closingArea = (closing.x2 + 1) * (closing.y2 - closing.y1 + 1);
  EXPECT_GT(CountIn(last, {0, 50, kViewW - 1, 80}, {Yellow}), 200);
  EXPECT_GT(CountIn(last, {0, 100, kViewW - 1, 130}, {Yellow}), 200);
  EXPECT_EQ(CountIn(last, closing, {Black, Yellow}), closingArea);
  EXPECT_EQ(last.palette[0], Blue);

  // The PgUp typed during the animation was dropped; PgDn turned the page.
  EXPECT_EQ(page, 4);
}

// Tracked by the top of her pose across the frames, each jump is a parabola
// in time: on the way up she slows, on the way down she speeds up, the second
// differences of her height the same all the way (a sixth of the Earth's on
// the Moon); the same take-off speed lifts her six times as high on the Moon.
// She is on the page in every frame.
TEST(MassAndWeight, JumpsRiseAndFallAsThrownBodies) {
  std::vector<Box> earth, moon;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page, [&](const Screen& s) {
    earth.push_back(ExtentIn(s, kEarthColumn, kFigure));
    moon.push_back(ExtentIn(s, kMoonColumn, kFigure));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(earth.size(), 24u);
  for (std::size_t f = 0; f < earth.size(); ++f) {
    EXPECT_GE(earth[f].x2, 0) << "Earth girl shown, frame " << f;
    if (f >= 6) {
      EXPECT_GE(moon[f].x2, 0) << "Moon girl shown, frame " << f;
    }
  }
  // Heights of the leap frames above take-off, up positive.
  auto heights = [](const std::vector<Box>& column, std::size_t first, std::size_t count) {
    std::vector<int> h;
    for (std::size_t k = 0; k < count; ++k) h.push_back(column[first].y1 - column[first + k].y1);
    return h;
  };
  const std::vector<int> e = heights(earth, 2, 3);
  const std::vector<int> m = heights(moon, 8, 15);
  EXPECT_EQ(e, (std::vector<int>{0, 20, 0}));
  // The Moon's flight: 12 steps, six times the Earth's 2, its top six times
  // as high, and its steps shrinking on the way up and growing on the way
  // down by a constant 40/6 pixels a step.
  EXPECT_EQ(*std::max_element(m.begin(), m.end()), 6 * 20);
  EXPECT_EQ(m[12], 0);
  for (int k = 1; k < 12; ++k) {
    const int second = m[k + 1] - 2 * m[k] + m[k - 1];
    EXPECT_NEAR(second, -40.0 / 6, 1.0) << "leap frame " << k;
  }
  EXPECT_NEAR(e[2] - 2 * e[1] + e[0], -40, 0.5);
  for (int k = 13; k < 15; ++k) EXPECT_EQ(m[k], 0) << "leap frame " << k;
}

TEST(MassAndWeight, ToneSwitchesWithoutABreak) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("PgDn PgDn", page);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (std::size_t jump : {3u, 15u}) {
    expected.insert(expected.end(), {"S150", "D20", "S150", "D20"});  // crouch, push off
    for (std::size_t k = 0; k < jump; ++k) expected.insert(expected.end(), {"S200", "D20"});
    expected.insert(expected.end(), {"S150", jump == 3 ? "D20" : "D60"});  // landing
  }
  expected.push_back("N");
  EXPECT_EQ(GraphicsTones(run.log), expected);
  EXPECT_EQ(CountLines(run.log, R"("ev":"closegraph","images":0)"), 1);
}

TEST(MassAndWeight, PageTurnsByOne) {
  for (const auto& [keys, after] : {std::pair{"PgUp PgUp", 2}, std::pair{"PgUp PgDn", 4}}) {
    std::int16_t page = 0;
    HeadlessRun run = RunPage(keys, page);
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    EXPECT_EQ(run.waits.size(), 2u) << keys;
    EXPECT_EQ(page, after) << keys;
  }
}

}  // namespace
