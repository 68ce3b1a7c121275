#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/outline.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

// The boat drawer and the turn of the torque lesson.
void DrawBoat(UpPixel at, int size, int rudder, double angle);
struct TurnStep {
  std::int16_t dx, dy;
};
TurnStep BoatTurnStep(std::int16_t i);

namespace {

using namespace lesson_run;

LessonRun RunTorque(const std::string& keys) { return RunLesson(TorqueLesson, 6, keys); }

TEST(TorqueLesson, EndsWithTheBoatOfTurningStep8AndTheConstructionAndNoBoatLeftAtTheEnd) {
  const LessonRun lesson = RunTorque("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.page, 7);

  const device::Screen& text = lesson.run.waits[0];
  EXPECT_EQ(Cells(text, 12, 1, 53), "Torque and Newton's Second Law  for Rotational Motion");
  // One sentence: the law, then "where I is ..." on the next line.
  EXPECT_EQ(Cells(text, 10, 6, 60),
            "    Newton's second law  for rotational motion  is  \xE7 = I*\xE0,");
  EXPECT_EQ(Cells(text, 10, 7, 12), "where I is t");
  EXPECT_EQ(Cells(text, 10, 10, 60),
            "times  the  lever arm L,  \xE7 =F*L.  The lever arm  L  is  the");
  EXPECT_EQ(Cells(text, 10, 16, 60),
            "    When  a boat changes its course,  the helmsman  controls");
  EXPECT_EQ(Cells(text, 24, 24, 31), "press any key for the next page");

  // Water, and only the boat as it was in turning step 8 (pivot (416, 333),
  // heading 40, rudder deflected) with the force, its line of action, the
  // lever arm, the letters and the captions: the boat that sailed off was
  // wiped at (438, 3) and no move left a trail.
  const HeadlessRun expected = RunHeadless(
      [] {
        OpenGraphics();
        OpenLessonPage("Torque and Rotation"_cp);
        SetBkColor(LightBlue);
        DrawBoat({416, 479 - 333}, 40, -1, 40.0);
        DrawThickLine(370, 366, 375, 382, Red);
        const PointType head[] = {{378, 391}, {380, 380}, {370, 383}, {378, 391}};
        SetFillStyle(SolidFill, Red);
        FillPoly(4, head);
        SetColor(Yellow);
        Line(370, 366, 360, 334);
        DrawThickLine(416, 333, 365, 349, LightRed);
        SetTextStyle(DefaultFont, HorizDir, 1);
        SetColor(LightRed);
        OutTextXY(390, 330, "L"_cp);
        SetColor(Red);
        OutTextXY(360, 379, "F"_cp);
        SetColor(Yellow);
        SetTextStyle(SansSerifFont, HorizDir, 2);
        OutTextXY(308, 30, "When the helmsman  controls the rudder of the"_cp);
        OutTextXY(262, 60, "boat, force F is applied to the rudder;"_cp);
        OutTextXY(300, 90, "torque τ = F*L, counterclockwise seen from above,"_cp);
        OutTextXY(291, 120, "gives the boat an angular acceleration α."_cp);
        ReadKeyEvent();
        CloseGraph();
      },
      {"Enter"});
  ASSERT_EQ(expected.waits.size(), 1u);
  const device::Screen& final = lesson.run.waits[1];
  std::string where;
  EXPECT_EQ(DifferingPixels(final, expected.waits[0], where), 0) << "first at " << where;

  // F has a head, away from the boat, clear of its label: with the lever
  // from the boat's pivot (416, 333) to F's tail at the rudder (370, 366),
  // the torque r x F (y up) is positive, counterclockwise seen from above.
  {
    const Box head = ExtentIn(final, {366, 378, 385, 395}, {Red});
    EXPECT_GE(head.x2 - head.x1, 8) << "a head wider than the shaft";
    const double fx = (head.x1 + head.x2) / 2.0 - 370, fy = -((head.y1 + head.y2) / 2.0 - 366);
    const double rx = 370 - 416, ry = -(366 - 333);
    EXPECT_GT(rx * fy - ry * fx, 0) << "counterclockwise";
    const Box label = ExtentIn(final, {350, 375, 365, 390}, {Red});
    EXPECT_LT(label.x2 + 2, head.x1) << "F clear of its head";
  }

  // The footer's top row (screen row 456) lies inside the drawing area, under
  // the bottom of the boat's rectangle: neither the moving boat nor the water
  // that wipes it may carry or erase its pixels.
  constexpr int kFooterTopRow = 456;
  int footerTop = 0;
  for (int x = 0; x < 640; ++x) {
    const int drawn = expected.waits[0].pixels[kFooterTopRow * 640 + x];
    footerTop += drawn != LightBlue;
    EXPECT_EQ(final.pixels[kFooterTopRow * 640 + x], drawn) << "footer's top row at x " << x;
  }
  EXPECT_GT(footerTop, 20);

  // The boat is really in the picture: its hull, cockpit and rudder.
  int hull = 0, cockpit = 0, rudder = 0;
  for (std::uint8_t p : final.pixels)
    hull += p == LightGray, cockpit += p == LightGreen, rudder += p == DarkGray;
  EXPECT_GT(hull, 2000);
  EXPECT_GT(cockpit, 100);
  EXPECT_GT(rudder, 30);
}

TEST(TorqueLesson, TheTurnMovesTheBoat98RightAnd56UpToWhereItsPictureIsTaken) {
  struct Row {
    std::int16_t dx, dy, a, b;
  };
  // Step by step: the move, then the rectangle's top left on the viewport.
  const Row turn[13] = {{10, 0, 255, 230}, {10, 1, 265, 229}, {9, 1, 274, 228}, {9, 2, 283, 226},
                        {8, 3, 291, 223},  {8, 4, 299, 219},  {8, 4, 307, 215}, {7, 5, 314, 210},
                        {7, 6, 321, 204},  {6, 6, 327, 198},  {6, 7, 333, 191}, {5, 8, 338, 183},
                        {5, 9, 343, 174}};
  int a = 245, b = 230, right = 0, up = 0;
  for (std::int16_t i = 0; i <= 12; ++i) {
    const TurnStep step = BoatTurnStep(i);
    EXPECT_EQ(step.dx, turn[i].dx) << "step " << i;
    EXPECT_EQ(step.dy, turn[i].dy) << "step " << i;
    a += step.dx, b -= step.dy, right += step.dx, up += step.dy;
    EXPECT_EQ(a, turn[i].a) << "step " << i;
    EXPECT_EQ(b, turn[i].b) << "step " << i;
  }
  EXPECT_EQ(right, 98);
  EXPECT_EQ(up, 56);
}

TEST(TorqueLesson, StraightRunTurnAndSailingOffBeepAtTheirOwnTones) {
  const LessonRun lesson = RunTorque("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  std::string expected = "D100 ";  // the boat at rest
  for (int i = 1; i <= 24; ++i) expected += "S400 D50 N ";
  for (int i = 0; i <= 12; ++i) expected += "S300 D50 N ";
  for (int i = 0; i <= 18; ++i) expected += "S400 D100 N ";
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
}

TEST(TorqueLesson, AnyKeyLeavesTheTextPageAndKeysTypedWhileTheBoatSailsAreDiscarded) {
  const LessonRun lesson = RunTorque("PgUp early:PgDn PgUp");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.run.waits[1].mode, device::DisplayMode::Graphics);
  EXPECT_EQ(lesson.page, 5);
}

}  // namespace
