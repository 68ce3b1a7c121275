#include <gtest/gtest.h>

#include <cstdint>
#include <string>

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
    expected += "S" + std::to_string(tones[i % 16]) + " D20 ";
    if (i < 90) expected += "D20 ";  // from frame 90 the catcher moves instead
  }
  expected += "S440 N ";  // the landing: six quick copies, no delay
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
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
