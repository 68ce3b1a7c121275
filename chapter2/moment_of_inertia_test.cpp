#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "drawkit/arrows.h"
#include "drawkit/spinning.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using namespace lesson_run;

LessonRun RunMomentOfInertia(const std::string& keys) {
  // Starting from page 5, a final PgDn must give 6 and a final PgUp 4.
  return RunLesson(MomentOfInertiaLesson, 5, keys);
}

TEST(MomentOfInertiaLesson, EndsWithEachBodyTurnedAsFarAsTheOneTorqueTurnsIt) {
  const LessonRun lesson = RunMomentOfInertia("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.page, 6);

  const device::Screen& text = lesson.run.waits[0];
  EXPECT_EQ(Cells(text, 31, 1, 17), "Moment of Inertia");
  EXPECT_EQ(Cells(text, 11, 8, 58),
            "    The moment of inertia of a particle is I = m*r\xFD, where");
  EXPECT_EQ(Cells(text, 11, 14, 11), "I = \xE4 m*r\xFD.");
  EXPECT_EQ(Cells(text, 11, 17, 58), "    On the  next page,  I  will show  you  the moments  of");
  EXPECT_EQ(Cells(text, 11, 18, 56), "inertia for some objects, all set turning by one torque.");
  EXPECT_EQ(Cells(text, 24, 24, 30), "push any key for the next page");

  // The last frame: the rod about its centre turned twice, back where it
  // started; the rod about its end half a turn, pointing left; the disk 480
  // degrees, the ring 240.
  const HeadlessRun expected = RunHeadless(
      [] {
        OpenGraphics();
        OpenLessonPage("Moments of Inertia for Some Objects"_cp);
        SetBkColor(Blue);
        Line(0, 220, 640, 220);
        Line(320, 0, 320, 440);
        Line(160, 280, 160, 360);
        Line(480, 280, 480, 360);
        DrawThickLine(40, 100, 160, 100, LightGreen);
        DrawThickLine(540, 100, 420, 100, LightGreen);
        DrawSpinningDisk(160, 320, 720 - 480, 60, 30);
        DrawSpinningRing(480, 320, 720 - 240, 60, 30);
        DrawSpinningRing(480, 320, 720 - 240, 59, 29);
        SetColor(White);
        for (int x : {160, 480}) Line(x, 60, x, 100), Line(x, 280, x, 320);
        SetColor(Red);
        for (int x : {160, 480}) Line(x, 140, x, 100);
        SetColor(Yellow);
        SetTextStyle(DefaultFont, HorizDir, 1);
        OutTextXY(480, 170, "  Thin rod of length L, mass m  with a"_cp);
        OutTextXY(480, 180, "perpendicular axis through its center"_cp);
        OutTextXY(480, 200, "   I = 1/12 mL²"_cp);
        OutTextXY(160, 170, "  Thin rod of length L, mass m  with a"_cp);
        OutTextXY(160, 180, "perpendicular axis through one end"_cp);
        OutTextXY(160, 200, "   I = 1/3 mL²"_cp);
        OutTextXY(160, 390, "  Thin disk of radius R, mass m with a"_cp);
        OutTextXY(160, 400, "perpendicular axis through its center"_cp);
        OutTextXY(160, 420, "I = 1/2 mR²"_cp);
        OutTextXY(480, 390, "  Thin ring of radius R, mass m with a"_cp);
        OutTextXY(480, 400, "perpendicular axis through its center"_cp);
        OutTextXY(480, 420, "I = mR²"_cp);
        ReadKeyEvent();
        CloseGraph();
      },
      {"Enter"});
  ASSERT_EQ(expected.waits.size(), 1u);
  const device::Screen& final = lesson.run.waits[1];
  std::string where;
  // The disk is repainted whole every frame; a pixel of its rim that a sector
  // edge of an earlier angle touched may keep that colour.
  const auto onDiskRim = [&](int x, int y) {
    const double dx = (x - 1 - 160) / 60.0, dy = (y - 21 - 320) / 30.0;
    const bool diskColour = final.pixels[y * 640 + x] == LightGreen ||
                            final.pixels[y * 640 + x] == LightBlue ||
                            final.pixels[y * 640 + x] == LightRed;
    return diskColour && std::abs(std::sqrt(dx * dx + dy * dy) - 1) < 0.06;
  };
  EXPECT_EQ(DifferingPixels(final, expected.waits[0], where, onDiskRim), 0) << "first at " << where;

  // No rod ever reached the red cross between the quarters: the erasing of the
  // rods left it whole (viewport (0, 220)-(637, 220) and (320, 0)-(320, 437)).
  for (int x = 0; x <= 637; ++x) ASSERT_EQ(final.pixels[241 * 640 + x + 1], Red) << x;
  for (int y = 0; y <= 437; ++y) ASSERT_EQ(final.pixels[(y + 21) * 640 + 321], Red) << y;

  // Each quarter's captions (the axes perpendicular to the rod, the disk and
  // the ring) stay inside the quarter, clear of the cross.
  const Box quarters[] = {
      {0, 160, 319, 219}, {321, 160, 637, 219}, {0, 380, 319, 437}, {321, 380, 637, 437}};
  for (const Box& q : quarters) {
    const Box text = ExtentIn(final, q, {Yellow});
    EXPECT_GT(text.x1, q.x1 + 1) << q.x1 << "," << q.y1;
    EXPECT_LT(text.x2, q.x2 - 1) << q.x1 << "," << q.y1;
  }
}

// The angle (degrees, counterclockwise on the screen, y up) of the middle of
// the light green third of the disk or ring about (x, y) in the viewport,
// its radii 60 and 30.
double GreenThirdAngle(const Screen& s, int cx, int cy) {
  double sx = 0, sy = 0;
  for (int y = cy - 31; y <= cy + 31; ++y)
    for (int x = cx - 61; x <= cx + 61; ++x)
      if (Px(s, x, y) == LightGreen) sx += (x - cx) / 60.0, sy += -(y - cy) / 30.0;
  return std::atan2(sy, sx) * 180 / std::acos(-1.0);
}

// One torque sets all four turning from rest: the disk and the ring, tracked
// by their light green thirds, speed up (the angle turned grows as the square
// of the time), and the ring, with twice the disk's moment of inertia, turns
// half as far as the disk in every frame: it is seen to start more slowly.
TEST(MomentOfInertiaLesson, TheRingStartsTurningMoreSlowlyThanTheDisk) {
  std::vector<double> disk, ring;
  RunLesson(MomentOfInertiaLesson, 5, "PgDn PgDn", [&](const Screen& s) {
    disk.push_back(GreenThirdAngle(s, 160, 320));
    ring.push_back(GreenThirdAngle(s, 480, 320));
  });
  ASSERT_EQ(disk.size(), 31u);
  // Turned clockwise since frame 0, unwrapped frame to frame.
  const auto turned = [](const std::vector<double>& angle) {
    std::vector<double> out{0};
    for (std::size_t k = 1; k < angle.size(); ++k) {
      double step = angle[k - 1] - angle[k];
      while (step < -180) step += 360;
      while (step > 180) step -= 360;
      out.push_back(out.back() + step);
    }
    return out;
  };
  const std::vector<double> d = turned(disk), r = turned(ring);
  // (The ring's thin arcs place its third's middle less exactly.)
  for (int i : {5, 10, 15, 20, 25, 30}) {
    EXPECT_NEAR(d[i], 480.0 * i * i / 900, 4) << "disk, frame " << i;
    EXPECT_LT(r[i], d[i]) << "ring, frame " << i;
    if (i >= 10) {
      EXPECT_NEAR(r[i] / d[i], 0.5, 0.12) << "ring, frame " << i;
    }
  }
  // From rest: the first third of the time turns the disk a ninth as far as
  // the whole.
  EXPECT_LT(d[10], d[30] / 8);
}

TEST(MomentOfInertiaLesson, ThirtyOneFramesWarbleThroughThreeTones) {
  const LessonRun lesson = RunMomentOfInertia("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  const int tones[3] = {300, 320, 340};
  std::string expected;
  // Frames 0 to 30 make 31 steps, the last back at 300 since 30 % 3 is 0.
  for (int i = 0; i <= 30; ++i) expected += "S" + std::to_string(tones[i % 3]) + " D20 ";
  expected += "N ";
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
}

TEST(MomentOfInertiaLesson, AnyKeyLeavesTheTextPageAndKeysTypedDuringTheTurnAreDiscarded) {
  // Esc leaves the text page. Had the early PgDn been kept, the page would end at 6 instead of 4.
  const LessonRun lesson = RunMomentOfInertia("Esc early:PgDn PgUp");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.run.waits[1].mode, device::DisplayMode::Graphics);
  EXPECT_EQ(lesson.page, 4);
}

// With a slope set, a ring, a disk, a sphere and a rod race down it rolling
// without slipping: tracked frame by frame, each speeds up at
// a = g sin α / (1 + I/(mR²)), at the picture's 200 pixels a metre and 40 ms
// a step, so the order is the same at any slope.
TEST(MomentOfInertiaSettings, EachBodyRollsDownAtItsAcceleration) {
  const struct {
    const char* keys;  // from the finished picture: 5 degrees a step
    double angle;
  } cases[] = {{"S Right Right Enter", 10}, {"S Right Right Right Right Right Right Enter", 30}};
  const struct {
    int colour;
    double shape;  // I/(mR²)
  } racers[] = {{Yellow, 1.0}, {LightGreen, 0.5}, {LightCyan, 0.4}, {LightRed, 0.5}};
  constexpr int kTodaysFrames = 31;
  for (const auto& c : cases) {
    std::vector<std::vector<std::pair<double, double>>> centres(4);
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 5;
          while (page == 5) MomentOfInertiaLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          for (std::size_t k = 0; k < 4; ++k) {
            const Box b = Extent(s, {racers[k].colour});
            centres[k].emplace_back((b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0);
          }
        });
    const double sine = std::sin(c.angle * 3.14159265358979 / 180);
    for (std::size_t k = 0; k < 4; ++k) {
      const auto& p = centres[k];
      ASSERT_GT(p.size(), 10U) << c.angle;
      // Two frames before the sphere's last, all still rolling.
      const std::size_t i = p.size() - 3;
      const double along = std::hypot(p[i].first - p[0].first, p[i].second - p[0].second);
      const double measured = 2 * along / static_cast<double>(i * i);
      const double law = 9.8 * sine / (1 + racers[k].shape) * 200 * 0.04 * 0.04;
      EXPECT_NEAR(measured, law, 0.03 * law) << c.angle << "° racer " << k;
    }
  }
}

// With V on, each racer's a and v stand under its name, left of the lanes
// (which start at x 215), in every frame of the race however steep, never on
// a lane or over the formulas under them.
TEST(MomentOfInertiaSettings, TheValuesStandClearOfTheLanes) {
  // Played with the slope set, then V and R to play it again with the values.
  for (const char* keys : {"S Right Right Right Right Right Right Right Enter V R",
                           "S Right Right Right Right Enter V R"}) {
    constexpr int kTodaysFrames = 31;
    int frame = 0, shown = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 5;
          while (page == 5) MomentOfInertiaLesson(page);
        },
        {std::string("Space ") + keys},
        [&](const device::Screen& s) {
          if (frame++ < kTodaysFrames) return;
          const Box values = Extent(s, {LightMagenta});
          if (values.x2 < 0) return;
          ++shown;
          EXPECT_LT(values.x2, 212) << keys << ", frame " << frame;
          EXPECT_LT(values.y2, 300) << keys << ", frame " << frame;  // above the formulas
        });
    EXPECT_GT(shown, 10) << keys;
  }
}

}  // namespace
