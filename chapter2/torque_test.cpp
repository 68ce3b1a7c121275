#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chapter2/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "device/textfile.h"
#include "drawkit/arrows.h"
#include "drawkit/outline.h"
#include "shell/graphics_page.h"
#include "shell/keys.h"
#include "shell/problem_file.h"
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
  // The net torque; the force on the rudder is the water's push on it.
  EXPECT_EQ(Cells(text, 10, 8, 56), "angular acceleration and \xE7 is the net external torque on");
  EXPECT_EQ(Cells(text, 10, 16, 57), "    When  a boat changes its course,  the helmsman  turns");
  EXPECT_EQ(Cells(text, 10, 17, 54), "the rudder. As the boat moves, the water pushes on the");
  EXPECT_EQ(Cells(text, 10, 18, 57), "turned rudder; this force F has a torque about the pivot,");
  EXPECT_EQ(Cells(text, 10, 20, 60),
            "straight again, the water's drag on the hull slows the turn.");
  EXPECT_EQ(Cells(text, 24, 24, 31), "press any key for the next page");

  // Water, and only the boat as it was in turning step 8 (pivot (416, 333),
  // heading 40, rudder deflected) with the force, its line of action, the
  // lever arm, the letters and the captions: the boat that sailed off was
  // wiped where it stopped and no move left a trail.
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
        OutTextXY(308, 30, "As the boat moves, the water pushes on the turned"_cp);
        OutTextXY(262, 60, "rudder with force F; its torque τ = F*L,"_cp);
        OutTextXY(300, 90, "counterclockwise seen from above,"_cp);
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

// The boat tracked across the frames: its place, the middle of its hull and
// cockpit, and its heading, from the cockpit (at the stern) to the hull's
// middle. Frames: the boat at rest, 24 of the straight run, 13 of the turn,
// 19 of the sailing off, each 50 ms.
struct BoatSeen {
  double x, y;     // viewport pixels, y down
  double heading;  // degrees to port of the first course
  long ms = 0;     // how long the frame is shown
};
std::vector<BoatSeen> TrackBoat() {
  std::vector<BoatSeen> seen;
  const LessonRun lesson = RunLesson(TorqueLesson, 6, "PgDn PgDn", [&](const Screen& s) {
    double hx = 0, hy = 0, cx = 0, cy = 0;
    int hull = 0, cockpit = 0;
    for (int y = 0; y < kViewH; ++y)
      for (int x = 0; x < kViewW; ++x) {
        const int c = Px(s, x, y);
        if (c == LightGray) hx += x, hy += y, ++hull;
        if (c == LightGreen) cx += x, cy += y, ++cockpit;
      }
    hx /= hull, hy /= hull, cx /= cockpit, cy /= cockpit;
    const double pi = std::acos(-1.0);
    seen.push_back({hx, hy, std::atan2(-(hy - cy), hx - cx) * 180 / pi});
  });
  std::size_t f = 0;
  for (const LogEvent& e : Events(lesson.run.log))
    if (e.ev == "delay" && f < seen.size()) seen[f++].ms = e.value;
  return seen;
}

// The rudder's torque gives the boat an angular acceleration: the turn rate
// grows while the rudder is deflected (turning steps 0 to 8) and falls off
// once it is straight, to rest at a heading of 60 degrees; the boat keeps its
// speed, 10 pixels a 50 ms step, before, through and after the turn.
TEST(TorqueLesson, TheTurnSpeedsUpWhileTheRudderActsAndTheBoatKeepsItsSpeed) {
  const std::vector<BoatSeen> seen = TrackBoat();
  ASSERT_EQ(seen.size(), 1u + 24u + 13u + 19u);
  const auto heading = [&](int turnStep) { return seen[25 + turnStep].heading - seen[1].heading; };
  // Headings 0, 10, 40 and 60 degrees at steps 0, 4, 8 and 12 (the steps' own
  // 0.6, 5, 9 and 10 degrees).
  EXPECT_NEAR(heading(0), 0, 1.5);
  EXPECT_NEAR(heading(4), 10, 1.5);
  EXPECT_NEAR(heading(8), 40, 1.5);
  EXPECT_NEAR(heading(12), 60, 1.5);
  // The rate grows: a quarter of the turn to 40 degrees in the first half of
  // the rudder's steps; then it falls: 15 degrees in the two steps after the
  // rudder is straightened, 5 in the last two.
  EXPECT_LT(heading(4) - heading(0), (heading(8) - heading(4)) / 2);
  EXPECT_GT(heading(10) - heading(8), 2 * (heading(12) - heading(10)));
  // No turning before the turn nor after it.
  for (int f = 1; f < 25; ++f) EXPECT_NEAR(seen[f].heading, seen[1].heading, 1.0) << f;
  for (int f = 38; f < 57; ++f) EXPECT_NEAR(seen[f].heading, seen[37].heading, 1.0) << f;
  // The speed, pixels in 50 ms, from frame to frame.
  double run = 0, turn = 0, off = 0;
  for (int f = 2; f < 57; ++f) {
    ASSERT_GT(seen[f - 1].ms, 0) << "frame " << f - 1;
    const double v = std::hypot(seen[f].x - seen[f - 1].x, seen[f].y - seen[f - 1].y) * 50.0 /
                     static_cast<double>(seen[f - 1].ms);
    EXPECT_NEAR(v, 10, 2.5) << "frame " << f;
    (f <= 24 ? run : f <= 37 ? turn : off) += v;
  }
  EXPECT_NEAR(run / 23, 10, 0.5);
  EXPECT_NEAR(turn / 13, 10, 1.0);
  EXPECT_NEAR(off / 19, run / 23, 0.5) << "sailing off as fast as it came";
}

TEST(TorqueLesson, StraightRunTurnAndSailingOffBeepAtTheirOwnTones) {
  const LessonRun lesson = RunTorque("PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  std::string expected = "D100 ";  // the boat at rest
  for (int i = 1; i <= 24; ++i) expected += "S400 D50 N ";
  for (int i = 0; i <= 12; ++i) expected += "S300 D50 N ";
  for (int i = 0; i <= 18; ++i) expected += "S400 D50 N ";  // as fast as it came
  EXPECT_EQ(GraphicsPageTrace(lesson.run), expected);
  EXPECT_TRUE(HasLine(lesson.run, R"("ev":"closegraph","images":0)"));
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The prediction before the picture asks what turns the boat. The page says
// what pushes on the rudder (the water, as the boat moves), so the right
// answer follows from it, and the helmsman's push is no force from outside;
// every answer but one speaks of a torque, so the right one does not stand
// out by the lesson's word.
TEST(TorqueLesson, ThePredictionsAnswerFollowsFromThePageAndNoAnswerStandsOutByItsWords) {
  const LessonRun lesson = RunTorque("PgDn PgDn");
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  std::string page;
  for (int row = 6; row <= 20; ++row) page += Cells(lesson.run.waits[0], 10, row, 60) + " ";
  std::string squeezed;  // single blanks
  for (char c : Lower(page))
    if (c != ' ' || (!squeezed.empty() && squeezed.back() != ' ')) squeezed += c;
  EXPECT_NE(squeezed.find("as the boat moves, the water pushes on the turned rudder"),
            std::string::npos)
      << squeezed;
  EXPECT_NE(squeezed.find("net external torque"), std::string::npos) << squeezed;
  EXPECT_EQ(squeezed.find("force is applied"), std::string::npos) << squeezed;

  TextFile file;
  OpenTextFile(file, std::string(KINETRA_DATA_DIR) + "/predict26.tex");
  const int questionLines = ReadTextNumber(file);
  ReadTextNumber(file);
  const int key = ReadTextNumber(file);
  SkipTextLine(file);
  for (int i = 0; i < questionLines; ++i) ReadProblemLine(file);
  std::vector<std::string> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(Lower(std::string(ReadProblemLine(file).bytes())));
  CloseTextFile(file);
  ASSERT_TRUE(key >= 1 && key <= 4);
  int torque = 0;
  for (int i = 0; i < 4; ++i) {
    const bool right = i + 1 == key;
    EXPECT_EQ(answers[i].find("water") != std::string::npos, right) << answers[i];
    torque += answers[i].find("torque") != std::string::npos;
  }
  EXPECT_GE(torque, 3) << "the word torque in most answers, not the right one alone";
}

TEST(TorqueLesson, AnyKeyLeavesTheTextPageAndKeysTypedWhileTheBoatSailsAreDiscarded) {
  const LessonRun lesson = RunTorque("PgUp early:PgDn PgUp");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(lesson.run.waits.size(), 2u);
  EXPECT_EQ(lesson.run.waits[1].mode, device::DisplayMode::Graphics);
  EXPECT_EQ(lesson.page, 5);
}

// With the rudder turned further or the lever arm longer, the torque F·L and
// the angular acceleration τ/I grow with them: tracked frame by frame, the
// hull's long axis has turned α·t²/2 when the rudder is straightened, today's
// 1.25 degrees a step² times the rudder's angle and lever arm against today's
// (0.1 rad, 2 m), for the 8 steps it acts.
TEST(TorqueSettings, TheTurnGrowsWithTheRudderAndTheLeverArm) {
  const struct {
    const char*
        keys;    // from the finished picture: the rudder, then Down to the arm (0.25 m a step)
    int tenths;  // the rudder's angle, tenths of a radian
    double arm;
  } cases[] = {
      {"S Down Left Left Left Left Enter", 1, 1.0},
      {"S Right Down Right Right Enter", 2, 2.5},
  };
  std::vector<double> turned;
  std::vector<double> laws;
  for (const auto& c : cases) {
    std::vector<device::Screen> frames;
    RunWithFrames(
        [] {
          std::int16_t page = 6;
          while (page == 6) TorqueLesson(page);
        },
        {std::string("Space ") + c.keys}, [&](const device::Screen& s) { frames.push_back(s); });
    // Today's film: a still, 24 steps straight, 13 turning, 19 sailing off;
    // played with the settings, 25 frames straight, then one a turning step,
    // step 8 the rudder's last.
    constexpr std::size_t kTodaysFrames = 1 + 24 + 13 + 19;
    ASSERT_GT(frames.size(), kTodaysFrames + 25 + 8);
    const std::size_t start = kTodaysFrames;
    // The hull's long axis from its pixels' second moments, degrees
    // counterclockwise (the screen's y runs down); the helmsman and the
    // rudder tilt it a little from the bow's heading, the same at any heading,
    // so it is read against the straight run's.
    const auto axisOf = [&](const device::Screen& s) {
      double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
      for (int y = 0; y < kViewH; ++y)
        for (int x = 0; x < kViewW; ++x)
          if (Px(s, x, y) == LightGray || Px(s, x, y) == LightGreen) {
            n += 1, sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y;
          }
      const double mx = sx / n, my = sy / n;
      const double cxx = sxx / n - mx * mx, cyy = syy / n - my * my, cxy = sxy / n - mx * my;
      return -0.5 * std::atan2(2 * cxy, cxx - cyy) * 180 / 3.14159265358979;
    };
    double axis = axisOf(frames[start + 25 + 7]) - axisOf(frames[start + 5]);
    while (axis < -10) axis += 180;
    while (axis >= 170) axis -= 180;
    turned.push_back(axis);
    laws.push_back(1.25 * c.tenths * c.arm / 2 * 8 * 8 / 2);
  }
  for (std::size_t k = 0; k < turned.size(); ++k) EXPECT_NEAR(turned[k], laws[k], 3.0) << k;
  EXPECT_NEAR(turned[1] - turned[0], laws[1] - laws[0], 0.03 * (laws[1] - laws[0]));
}

// V shows the torque's parts on the replay's finished picture: the water's
// force F on the rudder (red, a pixel for 10 N, so 400 N at 23° is 30 pixels
// longer than 100 N at 6°) and the lever arm L from the pivot to the rudder
// (light red), each with its value.
TEST(TorqueSettings, VShowsTheForceOnTheRudderAndTheLeverArm) {
  const auto vectors = [](const char* keys) {
    const HeadlessRun run = lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 6;
          while (page == 6) TorqueLesson(page);
        },
        {std::string("PgDn ") + keys}, {});
    EXPECT_FALSE(run.waits.empty()) << run.errors;
    return run.waits.empty() ? device::Screen{} : run.waits.back();
  };
  const device::Screen strong = vectors("S Right Right Right Enter V");
  const device::Screen weak = vectors("S Down Right Enter V");
  const Box all{0, 0, lesson_run::kViewW - 1, 370};
  EXPECT_GT(lesson_run::CountIn(strong, all, {LightRed}), 60) << "the lever arm";
  EXPECT_GT(lesson_run::CountIn(weak, all, {LightRed}), 60) << "the lever arm";
  EXPECT_GT(lesson_run::CountIn(strong, all, {Red}) - lesson_run::CountIn(weak, all, {Red}), 20)
      << "F as long as its value";
}

// V on the picture played with the settings draws the lever arm as long as
// its value, 28.5 pixels a metre (today's 2 m are 57 pixels), along the
// boat's axis from the pivot (330, 230) to the point abreast of the rudder,
// which moves there with it: the water's force F has its tail at L's end and
// points across the axis, the way that turns the boat to port. (The rudder
// turned 11°, so that L is drawn at 2 m too; the boat's heading then is 40°
// a metre, and L points down the screen, away from its label.)
TEST(TorqueSettings, VDrawsTheLeverArmAsLongAsItsValueWithTheForceAtItsEnd) {
  const struct {
    const char* keys;  // from today's finished picture
    double arm;        // m
  } cases[] = {
      {"S Right Down Left Left Left Left Enter V", 1.0},
      {"S Right Enter V", 2.0},
      {"S Right Down Right Right Right Right Enter V", 3.0},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 6;
          while (page == 6) TorqueLesson(page);
        },
        {std::string("PgDn ") + c.keys}, {});
    ASSERT_FALSE(run.waits.empty()) << run.errors;
    const device::Screen& s = run.waits.back();
    constexpr double px = 330, py = 230;  // the pivot, viewport rows
    const auto colourAt = [&](double x, double y) {
      return lesson_run::Px(s, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    };
    // L: the longest unbroken light red run from the pivot, over the
    // directions in half degrees (within a pixel of the ray).
    double drawn = 0, ux = 0, uy = 0;
    for (int k = 0; k < 720; ++k) {
      const double cx = std::cos(k * 3.14159265358979 / 360),
                   cy = std::sin(k * 3.14159265358979 / 360);
      double t = 1;
      const auto onLine = [&](double at) {
        for (double side = -1; side <= 1; side += 0.5)
          if (colourAt(px + at * cx - side * cy, py + at * cy + side * cx) == LightRed) return true;
        return false;
      };
      while (t < 200 && onLine(t + 0.5)) t += 0.5;
      if (t > drawn) drawn = t, ux = cx, uy = cy;
    }
    EXPECT_NEAR(drawn, 28.5 * c.arm, 2.0) << c.keys;
    // F's tail, the red pixel nearest L's end, lies there; the arrow's pixels
    // around it (its label begins beyond the tip) point across L.
    const double ex = px + drawn * ux, ey = py + drawn * uy;
    double tx = 0, ty = 0, nearest = 1e9;
    for (int y = -30; y <= 30; ++y)
      for (int x = -30; x <= 30; ++x)
        if (colourAt(ex + x, ey + y) == Red && std::hypot(x, y) < nearest)
          nearest = std::hypot(x, y), tx = std::lround(ex) + x, ty = std::lround(ey) + y;
    EXPECT_LE(nearest, 4) << c.keys << ": F at the rudder, where L ends";
    double fx = 0, fy = 0;
    for (int y = -16; y <= 16; ++y)
      for (int x = -16; x <= 16; ++x)
        if (std::hypot(x, y) <= 16 && colourAt(tx + x, ty + y) == Red) fx += x, fy += y;
    const double f = std::hypot(fx, fy);
    ASSERT_GT(f, 0) << c.keys;
    EXPECT_LT(std::abs(fx * ux + fy * uy) / f, 0.17) << c.keys << ": F across L";
    // The torque L x F, y up: counterclockwise, to port.
    EXPECT_GT(ux * -fy - -uy * fx, 0) << c.keys;
  }
}

// After a replay with V, and after V on a played picture, the finished
// picture shows one boat, the one at the rudder's last step round the pivot
// (330, 230), with F and L: the boat that sailed off is gone, so the two never
// overlap, whatever the settings. The torque's value stands whole from the
// top left corner. During the replay every frame shows L on the moving boat,
// and F only while the rudder acts.
TEST(TorqueSettings, VShowsOneBoatWithItsVectorsAndTheTorqueWhole) {
  for (const char* keys : {"S Right Enter V R", "S Right Right Right Down Right Enter V",
                           "S Down Left Left Left Left Enter V"}) {
    std::vector<device::Screen> frames;
    const HeadlessRun run = lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 6;
          while (page == 6) TorqueLesson(page);
        },
        {std::string("PgDn ") + keys}, [&](const device::Screen& s) { frames.push_back(s); });
    ASSERT_FALSE(run.waits.empty()) << run.errors;
    const device::Screen& s = run.waits.back();
    const Box above{0, 0, lesson_run::kViewW - 1, 380};
    const Box hull = lesson_run::ExtentIn(s, above, {LightGray});
    EXPECT_GE(hull.x1, 330 - 60) << keys;
    EXPECT_LE(hull.x2, 330 + 60) << keys;
    EXPECT_GE(hull.y1, 230 - 60) << keys;
    EXPECT_LE(hull.y2, 230 + 60) << keys;
    EXPECT_GT(lesson_run::CountIn(s, above, {LightGray}), 500) << keys;
    // "torque F·L = ... N·m" from x 8: 20 or 21 characters of 8 pixels.
    EXPECT_EQ(lesson_run::ExtentIn(s, {0, 0, 300, 12}, {Yellow}).x1, 8) << keys;
    EXPECT_GE(lesson_run::ExtentIn(s, {0, 0, 300, 12}, {Yellow}).x2, 8 + 19 * 8) << keys;
  }
  // The replay with V (the second play of "S Right Enter V R"): today's film
  // (57 frames), the first play (25 + 16 + 19), then the replay, whose
  // frames all carry L (light red), and F (red) only while the rudder acts.
  std::vector<device::Screen> frames;
  lesson_run::RunWithFrames(
      [] {
        std::int16_t page = 6;
        while (page == 6) TorqueLesson(page);
      },
      {"PgDn S Right Enter V R"}, [&](const device::Screen& s) { frames.push_back(s); });
  const std::size_t play = (frames.size() - 57) / 2;
  ASSERT_GT(play, 40u);
  const Box water{0, 0, lesson_run::kViewW - 1, lesson_run::kViewH - 1};
  int withForce = 0;
  for (std::size_t i = 57 + play; i < frames.size(); ++i) {
    EXPECT_GT(lesson_run::CountIn(frames[i], water, {LightRed}), 40) << "frame " << i;
    withForce += lesson_run::CountIn(frames[i], water, {Red}) > 10;
  }
  EXPECT_EQ(withForce, 8) << "the rudder acts 8 steps";
}

}  // namespace
