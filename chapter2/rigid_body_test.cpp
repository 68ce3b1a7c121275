#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "drawkit/figure.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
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
  EXPECT_EQ(Cells(text, 22, 1, 36), "Rigid Body and the Center of Gravity");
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
  expected += "S440 ";  // the landing: twelve steps of the catcher's fall, as long
  for (int j = 1; j <= 12; ++j) expected += "D20 D20 ";
  expected += "N ";
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
}

// The frames of the graphics page: the wind-up, two for each flight step,
// then two for each of the twelve landing steps.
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
  ASSERT_EQ(frames.size(), 1u + 200u + 24u);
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

// The catcher, tracked by her torso, leaps as a thrown body does: she slows
// as she rises, is at the top when the frisbee reaches her hand, and falls
// ever faster to the ground, the second differences of her height the same
// all the way; no step is a jump.
TEST(RigidBodyLesson, CatcherRisesAndFallsAsAThrownBody) {
  const std::vector<device::Screen> frames = Frames();
  ASSERT_EQ(frames.size(), 225u);
  const Box area{450, 0, kViewW - 1, kViewH - 1};
  std::vector<int> h;  // her rise above where she is first seen, step 90 on
  const int first = ExtentIn(frames[FlightFrame(90)], area, {Brown}).y1;
  for (std::size_t f = FlightFrame(90); f < frames.size(); f += 2)
    h.push_back(first - ExtentIn(frames[f], area, {Brown}).y1);
  ASSERT_EQ(h.size(), 23u);
  // The top at frame 100, 45 rows up; the ground 15 rows below the start.
  EXPECT_EQ(*std::max_element(h.begin(), h.end()), 45);
  EXPECT_EQ(h[10], 45);
  EXPECT_EQ(h.back(), -15);
  for (std::size_t k = 1; k < h.size(); ++k) {
    EXPECT_LE(std::abs(h[k] - h[k - 1]), 11) << "frame " << k;
    if (k < 10) {
      EXPECT_GT(h[k], h[k - 1]) << "rising, frame " << k;
    }
    if (k > 11) {
      EXPECT_LT(h[k], h[k - 1]) << "falling, frame " << k;
    }
  }
  // Second differences, over four frames at a time: 16 x 0.9 rows (her
  // height is 45 - 0.45 t² rows, t steps from the catch).
  for (std::size_t k = 4; k + 4 < h.size() - 1; ++k) {
    const int second = (h[k + 4] - h[k]) - (h[k] - h[k - 4]);
    EXPECT_NEAR(second, -14.4, 2.0) << "frames " << k - 4 << " to " << k + 4;
  }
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

}  // namespace
