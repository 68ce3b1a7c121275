/*
 * Checks the outline functions against hand-worked numbers, the shared templates against the rules
 * drawers rely on, and filled polygons against the pixels they leave. The posing, scaling and
 * tilting tests work on small arrays and need no screen. The joint test runs load, scale and pose
 * in that order, because posing reads points that are already scaled. The filling tests draw
 * inside DrawOnFreshScreen, then probe the returned copy of the screen by single pixels or by the
 * box around everything drawn.
 */
#include "drawkit/outline.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "device/graph.h"
#include "drawkit/templates.h"
#include "drawkit/test_screen.h"

namespace {

struct PoseCase {
  OutlinePoint point;
  double angle;
  UpPixel expected;  // pivot (100, 100)
};

// The 90 degree rows pin the direction of the turn: (1, 2) turns to (-2, 1), doubles to (-4, 2)
// and lands on (96, 102). A clockwise turn would land on (104, 98).
TEST(PoseOutline, RotatesDoublesRoundsAndMoves) {
  const PoseCase cases[] = {
      {{0.25, 0}, 0, {101, 100}},                                // 0.5 goes away from zero
      {{-0.25, 0}, 0, {99, 100}},                                // -0.5 likewise
      {{0, 0.75}, 0, {100, 102}},                                // 1.5 -> 2
      {{0, -0.75}, 0, {100, 98}},                                // -1.5 -> -2
      {{1, 2}, 90, {96, 102}},                                   // (x - 2Y, y + 2X)
      {{0.3, -0.7}, 90, {101, 101}},                             // 1.4 and 0.6 before rounding
      {{1, 2}, 180, {98, 96}},                                   // (x - 2X, y - 2Y)
      {{-0.8, 0.1}, 180, {102, 100}}, {{1, 0}, 45, {101, 101}},  // 1.414 each way
  };
  for (const PoseCase& c : cases) {
    // One-point lists with lastIndex 0 pose exactly one point, since the index is inclusive.
    std::array<OutlinePoint, 1> outline{c.point};
    std::array<UpPixel, 1> pixels{};
    PoseOutline(0, {100, 100}, c.angle, outline, pixels);
    EXPECT_EQ(pixels[0].x, c.expected.x) << c.point.x << "," << c.point.y << " @" << c.angle;
    EXPECT_EQ(pixels[0].y, c.expected.y) << c.point.x << "," << c.point.y << " @" << c.angle;
  }
}

TEST(PoseOutline, TouchesOnlyPointsUpToLastIndex) {
  std::array<OutlinePoint, 6> outline{{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}};
  std::array<UpPixel, 6> pixels{};
  // A marker that posing could not produce here: the sixth point, (6, 6), would come out as (12,
  // 12).
  pixels[5] = {-7, -7};
  PoseOutline(4, {0, 0}, 0, outline, pixels);
  EXPECT_EQ(pixels[4].x, 10);
  EXPECT_EQ(pixels[5].x, -7);
  EXPECT_EQ(pixels[5].y, -7);

  // Tilting works in place, so a copy is tilted and the original stays for comparison.
  std::array<OutlinePoint, 6> tilted = outline;
  TiltHeadOutline(tilted, 4);
  EXPECT_NE(tilted[4].x, outline[4].x);
  EXPECT_EQ(tilted[5].x, outline[5].x);
  EXPECT_EQ(tilted[5].y, outline[5].y);
}

// The third point exposes a stray doubling: -2 * 3 must land 6 left of the pivot, not 12.
TEST(ScaleOutline, ScalesWithoutDoublingOrTurning) {
  std::array<OutlinePoint, 3> outline{{{1.25, -0.5}, {0.5, -0.5}, {-2, 3}}};
  std::array<UpPixel, 3> pixels{};
  ScaleOutline(2, {10, 20}, 3, outline, pixels);
  EXPECT_EQ(pixels[0].x, 10 + 4);  // 3.75
  EXPECT_EQ(pixels[0].y, 20 - 2);  // -1.5 away from zero
  EXPECT_EQ(pixels[1].x, 10 + 2);  // 1.5
  EXPECT_EQ(pixels[2].x, 10 - 6);
  EXPECT_EQ(pixels[2].y, 20 + 9);
}

TEST(TiltHeadOutline, TurnsShrinksAndShifts) {
  // The origin shows the shift alone, as turning and shrinking leave it at zero. The point (1, 0)
  // adds the other two steps: 0.8 * cos 100 is about -0.139, giving x 2.511, and 0.8 * sin 100 is
  // about 0.788, giving y 2.670.
  std::array<OutlinePoint, 2> outline{{{0, 0}, {1, 0}}};
  TiltHeadOutline(outline, 1);
  EXPECT_DOUBLE_EQ(outline[0].x, 2.65);
  EXPECT_DOUBLE_EQ(outline[0].y, 1.882);
  EXPECT_NEAR(outline[1].x, 2.511, 0.0005);
  EXPECT_NEAR(outline[1].y, 2.670, 0.0005);
}

// A view of one template with a name for failure messages; the points are not copied.
struct Template {
  const char* name;
  std::span<const OutlinePoint> points;
};

const Template kTemplates[] = {
    {"Hair", HairOutline},
    {"Face", FaceOutline},
    {"CrouchArm", CrouchArmOutline},
    {"CrouchTorso", CrouchTorsoOutline},
    {"CrouchLegs", CrouchLegsOutline},
    {"LeapArm", LeapArmOutline},
    {"LeapTorso", LeapTorsoOutline},
    {"LeapLegs", LeapLegsOutline},
    {"StandArm", StandArmOutline},
    {"StandTorso", StandTorsoOutline},
    {"StandLegs", StandLegsOutline},
    {"SatellitePanel", SatellitePanelOutline},
    {"SatelliteBody", SatelliteBodyOutline},
    {"CoasterCar", CoasterCarOutline},
};

TEST(Templates, AreClosedAndFitALessonOutline) {
  for (const Template& t : kTemplates) {
    // LoadOutline silently drops points that do not fit, so a longer template would lose its
    // closing point.
    EXPECT_LE(t.points.size(), kOutlineCapacity) << t.name;
    EXPECT_EQ(t.points.front().x, t.points.back().x) << t.name;
    EXPECT_EQ(t.points.front().y, t.points.back().y) << t.name;
  }
}

// Two neighbouring parts and the corner points that both must hold for their edges to meet.
struct Joint {
  const char* name;
  std::span<const OutlinePoint> a;
  std::span<const OutlinePoint> b;
  std::vector<OutlinePoint> shared;
};

// The index of `p` in the outline, or -1 when the outline does not hold it.
int IndexOf(std::span<const OutlinePoint> outline, OutlinePoint p) {
  // Compares doubles exactly on purpose: a joint point has to be the same value in both outlines.
  // The first match wins, so the point that opens and closes an outline is found at index 0.
  for (std::size_t i = 0; i < outline.size(); ++i)
    if (outline[i].x == p.x && outline[i].y == p.y) return static_cast<int>(i);
  return -1;
}

// Neighbouring parts posed with the same pivot, scale and angle meet exactly:
// each joint point is in both outlines and lands on the same pixel.
TEST(Templates, JointsMeetWithoutAGap) {
  const std::vector<Joint> joints = {
      {"hair/face", HairOutline, FaceOutline, {{3, 1.2}, {2.45, 1.45}, {2, 1.7}, {1.6, 2.4}}},
      {"face/crouch torso", FaceOutline, CrouchTorsoOutline, {{1.45, 1.45}, {1.5, 1.9}}},
      {"crouch arm/torso", CrouchArmOutline, CrouchTorsoOutline, {{1.45, 1.45}, {0.4, 1.3}}},
      {"crouch arm/legs",
       CrouchArmOutline,
       CrouchLegsOutline,
       {{-0.2, 0}, {-0.5, -0.75}, {-0.5, -1.45}}},
      {"crouch torso/legs",
       CrouchTorsoOutline,
       CrouchLegsOutline,
       {{-1.9, 1}, {-2.55, 0.8}, {-2.95, 0.45}, {-3, 0}}},
      {"leap arm/torso", LeapArmOutline, LeapTorsoOutline, {{1.2, 2}, {0.7, 1.75}, {0.8, 2.45}}},
      {"leap torso/legs",
       LeapTorsoOutline,
       LeapLegsOutline,
       {{-0.25, 0.3}, {-0.75, 0.45}, {-1.65, 0.2}}},
      {"stand arm/torso", StandArmOutline, StandTorsoOutline, {{0.2, 1.15}, {-0.2, 1.8}}},
      {"stand torso/legs",
       StandTorsoOutline,
       StandLegsOutline,
       {{-0.45, 0}, {-0.85, -0.3}, {-1, -0.7}}},
  };
  // The fractional scale and angle put points between pixels, where rounding could pull two parts
  // apart. Each joint point is tried in 4 * 5 = 20 poses.
  const double scales[] = {4, 5, 6, 3.3};
  const double angles[] = {0, 37.5, 90, 150, 233};
  for (const Joint& j : joints) {
    for (OutlinePoint p : j.shared) {
      const int ia = IndexOf(j.a, p);
      const int ib = IndexOf(j.b, p);
      // ASSERT rather than EXPECT, because ia and ib index the pixel arrays below and -1 must not
      // get there.
      ASSERT_GE(ia, 0) << j.name << " (" << p.x << "," << p.y << ")";
      ASSERT_GE(ib, 0) << j.name << " (" << p.x << "," << p.y << ")";
      for (double scale : scales) {
        for (double angle : angles) {
          // Fresh outlines for each pose: ScaleOutlinePoints changes them in place, so reused ones
          // would be scaled again and again.
          Outline a{}, b{};
          PixelOutline pa{}, pb{};
          const int lastA = static_cast<int>(j.a.size()) - 1;
          const int lastB = static_cast<int>(j.b.size()) - 1;
          LoadOutline(a, j.a);
          LoadOutline(b, j.b);
          ScaleOutlinePoints(a, lastA, scale, scale);
          ScaleOutlinePoints(b, lastB, scale, scale);
          PoseOutline(lastA, {300, 200}, angle, a, pa);
          PoseOutline(lastB, {300, 200}, angle, b, pb);
          // No tolerance is needed: equal points go through the same arithmetic with the same
          // pivot, so they round alike.
          EXPECT_EQ(pa[ia].x, pb[ib].x) << j.name << " scale " << scale << " angle " << angle;
          EXPECT_EQ(pa[ia].y, pb[ib].y) << j.name << " scale " << scale << " angle " << angle;
        }
      }
    }
  }
}

}  // namespace

namespace {

// A y-up rectangle from (x1, y1) to (x2, y2) as a closed pixel outline.
PixelOutline Rect(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  // The corners and the closing point take indices 0 to 4, so callers pass lastIndex 4. The
  // remaining entries stay at (0, 0) and would pull the polygon to that corner if they were
  // included.
  PixelOutline p{};
  p[0] = {x1, y1};
  p[1] = {x2, y1};
  p[2] = {x2, y2};
  p[3] = {x1, y2};
  p[4] = {x1, y1};
  return p;
}

TEST(FillOutline, FlipsHeightsToViewportRows) {
  // Starts at a value that is no colour, so the check below fails if the drawing never stores one.
  int colourAfter = -1;
  auto screen = DrawOnFreshScreen([&] {
    FillOutline(Rect(10, 479, 20, 470), 4, Yellow);  // rows 0 to 9
    FillOutline(Rect(30, 0, 40, 9), 4, LightCyan);   // rows 470 to 479
    colourAfter = GetColor();
    Bar(100, 100, 101, 101);  // in the fill style FillOutline left
  });
  EXPECT_EQ(PixelAt(*screen, 15, 0), Yellow);
  EXPECT_EQ(PixelAt(*screen, 15, 9), Yellow);
  // The row just past the edge must stay black, which catches a flip that is off by one.
  EXPECT_EQ(PixelAt(*screen, 15, 10), Black);
  EXPECT_EQ(PixelAt(*screen, 35, 479), LightCyan);
  EXPECT_EQ(PixelAt(*screen, 35, 470), LightCyan);
  EXPECT_EQ(PixelAt(*screen, 35, 469), Black);
  EXPECT_EQ(colourAfter, LightCyan);
  EXPECT_EQ(PixelAt(*screen, 100, 100), LightCyan);
}

TEST(FillOutline, ClipsWhatFallsOutsideTheViewport) {
  // Height 490 flips to row -11 and is cut at row 0; height 470 flips to row 9, the lower edge.
  auto full = DrawOnFreshScreen([] { FillOutline(Rect(10, 490, 20, 470), 4, Yellow); });
  PixelBox box = DrawnBox(*full);
  EXPECT_EQ(box.top, 0);  // heights above 479 lie above the screen
  EXPECT_EQ(box.bottom, 9);

  // The lesson drawing area, 438 rows from screen row 21: heights below 42
  // fall below it.
  auto lesson = DrawOnFreshScreen([] {
    SetViewPort(1, 21, 638, 458, true);
    FillOutline(Rect(10, 60, 20, 20), 4, Yellow);
  });
  box = DrawnBox(*lesson);
  // Height 60 is viewport row 419, and the viewport starts at screen row 21, so the top edge shows
  // at row 440.
  EXPECT_EQ(box.top, 21 + 479 - 60);
  EXPECT_EQ(box.bottom, 458);  // viewport row 437, height 42
  EXPECT_EQ(box.left, 1 + 10);
}

TEST(FillOutline, FillsOnlyPointsUpToLastIndex) {
  auto screen = DrawOnFreshScreen([] {
    // Posing doubles the side of 10 to 20, so from the pivot the square spans 100 to 120 both
    // ways.
    std::array<OutlinePoint, 6> outline{{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {100, 100}}};
    PixelOutline pixels{};
    PoseOutline(4, {100, 100}, 0, outline, pixels);
    // A far-off sixth point: if the fill took it in, the box would stretch well past column 120.
    pixels[5] = {600, 400};
    FillOutline(pixels, 4, White);
  });
  PixelBox box = DrawnBox(*screen);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.right, 120);
  EXPECT_EQ(box.top, 479 - 120);
  EXPECT_EQ(box.bottom, 479 - 100);
}

}  // namespace
