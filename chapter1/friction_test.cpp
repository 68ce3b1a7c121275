// Page 5, friction on an inclined plane: the text page, the sliding block frame
// by frame, the final picture with its force diagrams and conditions, the tone,
// and the page turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "chapter/picture_settings.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "shell/graphics_page.h"
#include "shell/language.h"
#include "tests/support/lesson_run.h"

namespace {

using device::Screen;
using lesson_run::Box;
using lesson_run::CountIn;
using lesson_run::Px;

constexpr int kSteps = 41;

// What the step-i copy saves and restores, and the block it encloses
// (viewport coordinates).
// The block starts from rest and speeds up uniformly: 200 columns left in 40
// steps, 11 rows down for every 15 columns, along the plane.
int StepX(int i) { return static_cast<int>(std::lround(200.0 * i * i / 1600)); }
int StepQ(int i) { return 11 * StepX(i) / 15; }
Box SavedRect(int i) { return {555 - StepX(i), 51 + StepQ(i), 611 - StepX(i), 91 + StepQ(i)}; }
Box BlockBounds(int i) { return {559 - StepX(i), 52 + StepQ(i), 600 - StepX(i), 89 + StepQ(i)}; }

bool Inside(Box b, int vx, int vy) { return vx >= b.x1 && vx <= b.x2 && vy >= b.y1 && vy <= b.y2; }

// The drawings made after the slide: the two force diagrams and the
// conditions with their explanations.
constexpr Box kLeftDiagram{140, 105, 230, 215};
constexpr Box kRightDiagram{440, 90, 535, 205};
constexpr Box kLegend{150, 25, 490, 40};
constexpr Box kConditions{0, 275, 637, 434};
// The "ß" label, which the block passes over near the end of the slide.
constexpr Box kBetaLabel{385, 215, 415, 245};

// An area shows the same colours in both screens.
int Differences(const Screen& a, const Screen& b, Box area) {
  std::string where;
  return lesson_run::DifferingPixels(a, b, where, [&](int x, int y) {
    return !Inside(area, x - lesson_run::kViewX, y - lesson_run::kViewY);
  });
}

struct SlideRun {
  lesson_run::LessonRun lesson;
  std::vector<Screen> frames;  // the screen at each Delay
};

SlideRun RunPage(const std::string& keys) {
  SlideRun r;
  r.lesson = lesson_run::RunLesson(FrictionLesson, 5, keys,
                                   [&](const Screen& s) { r.frames.push_back(s); });
  return r;
}

TEST(Friction, TextPageShowsTitleAndLines) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_GE(r.lesson.run.waits.size(), 1u);
  const Screen& text = r.lesson.run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  lesson_run::ExpectCells(
      text, {
                {32, 1, "Friction Problem"_cp},
                {11, 8, "╔"_cp},
                {66, 18, "╝"_cp},
                {12, 9, "    On a sliding object the kinetic friction force is"_cp},
                {12, 10, "fk = µk·N, N being the normal force. On an object at"_cp},
                {12, 11, "rest, static friction takes whatever value keeps it at"_cp},
                {12, 12, "rest, up to µs·N: µs·N is only its maximum, so a block"_cp},
                {12, 13, "at rest on a slope tells us only that µs ≥ tan α."_cp},
                {12, 14, "                                                      "_cp},
                {12, 15, "    When a block is on an inclined plane, the friction"_cp},
                {12, 16, "and whether  the object moves or stays at rest depends"_cp},
                {12, 17, "on the angle of inclination of the surface.           "_cp},
                {12, 24, "Use PgUp key go to last page; use PgDn key go to next page"_cp},
            });
  // Rows 9 to 13 say something, and no line runs into the inner box's edge.
  for (int row = 9; row <= 13; ++row)
    EXPECT_NE(lesson_run::Cells(text, 12, row, 54), std::string(54, ' ')) << row;
  for (int row = 9; row <= 17; ++row)
    EXPECT_EQ(lesson_run::Cells(text, 66, row, 1), std::string("║"_cp.bytes())) << row;
}

TEST(Friction, BlockSlidesDownTheRightPlaneWithoutATrail) {
  SlideRun r = RunPage("PgDn early:PgUp PgDn");
  ASSERT_EQ(r.lesson.run.exitCode, 0) << r.lesson.run.errors;
  ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(kSteps));

  // The page without the sliding block: the first frame, with the part the
  // first block covers taken from the last frame (the two copies are far apart).
  Screen scene = r.frames[0];
  const Box first = SavedRect(0);
  for (int y = first.y1; y <= first.y2; ++y)
    for (int x = first.x1; x <= first.x2; ++x) {
      const int i = (y + lesson_run::kViewY) * 640 + x + lesson_run::kViewX;
      scene.pixels[i] = r.frames[kSteps - 1].pixels[i];
    }
  const int blockSize = CountIn(r.frames[0], SavedRect(0), {LightGray});
  ASSERT_GT(blockSize, 600);

  for (int i = 0; i < kSteps; ++i) {
    const Screen& f = r.frames[i];
    // The whole block, lying on the plane with its top corner P0 at
    // (600 - x, 67 + q), and nothing else changed anywhere on the page.
    EXPECT_EQ(CountIn(f, BlockBounds(i), {LightGray}), blockSize) << "step " << i;
    EXPECT_EQ(Px(f, 600 - StepX(i), 67 + StepQ(i)), Green) << "step " << i;
    EXPECT_EQ(Px(f, 585 - StepX(i), 70 + StepQ(i)), LightGray) << "step " << i;
    std::string where;
    EXPECT_EQ(lesson_run::DifferingPixels(f, scene, where,
                                          [&](int x, int y) {
                                            return Inside(BlockBounds(i), x - lesson_run::kViewX,
                                                          y - lesson_run::kViewY);
                                          }),
              0)
        << "step " << i << ": " << where;
  }
  // The last steps pass over the "ß".
  EXPECT_GT(Differences(r.frames[kSteps - 1], scene, kBetaLabel), 50);
  EXPECT_GT(CountIn(scene, kBetaLabel, {Green}), 40);

  // The final picture: no block left where the slide ended, the "ß" intact,
  // the page outside the diagrams and conditions as it was before the slide.
  ASSERT_EQ(r.lesson.run.waits.size(), 2u);
  const Screen& last = r.lesson.run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  EXPECT_EQ(Differences(last, scene, kBetaLabel), 0);
  EXPECT_EQ(CountIn(last, BlockBounds(kSteps - 1), {LightGray}), 0);
  std::string where;
  EXPECT_EQ(lesson_run::DifferingPixels(last, scene, where,
                                        [&](int x, int y) {
                                          const int vx = x - lesson_run::kViewX;
                                          const int vy = y - lesson_run::kViewY;
                                          return Inside(kLeftDiagram, vx, vy) ||
                                                 Inside(kLegend, vx, vy) ||
                                                 Inside(kRightDiagram, vx, vy) ||
                                                 Inside(kConditions, vx, vy);
                                        }),
            0)
      << where;
  // The block of the diagram stands halfway down the plane, 100 columns left
  // of the top and 73 rows down: every grey pixel on the right plane is
  // inside its bounds, and most of it still shows.
  const Box halfway{459, 125, 500, 162};
  int grey = 0;
  for (int y = 0; y < lesson_run::kViewH; ++y)
    for (int x = 325; x < lesson_run::kViewW; ++x)
      if (Px(last, x, y) == LightGray) {
        ++grey;
        EXPECT_TRUE(Inside(halfway, x, y)) << "at (" << x << ", " << y << ")";
      }
  EXPECT_GT(grey, blockSize * 3 / 4);
  EXPECT_GT(CountIn(last, {150, 140, 210, 180}, {LightGray}), blockSize / 2) << "left block";
  EXPECT_EQ(last.palette[0], Blue);

  // The PgUp typed during the slide was dropped; PgDn turned the page.
  EXPECT_EQ(r.lesson.page, 6);
}

// The block, tracked by its grey across the frames, starts from rest and
// speeds up uniformly down the plane: its steps grow, the second differences
// of its position are positive on average and about the same in every part
// of the slide, and it ends where the slide always ended, 200 columns left.
TEST(Friction, SlidingBlockSpeedsUpUniformly) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.frames.size(), static_cast<std::size_t>(kSteps));
  std::vector<int> right;  // the block's rightmost grey column, each frame
  for (const Screen& f : r.frames) {
    const Box b = lesson_run::ExtentIn(f, {325, 0, lesson_run::kViewW - 1, 260}, {LightGray});
    ASSERT_GE(b.x2, 0);
    right.push_back(b.x2);
  }
  EXPECT_EQ(right.front() - right.back(), 200);
  std::vector<int> step;  // columns moved left in each step
  for (int i = 1; i < kSteps; ++i) step.push_back(right[i - 1] - right[i]);
  EXPECT_LE(step.front(), 1) << "it starts from rest";
  EXPECT_GE(step.back(), 9);
  for (int s : step) EXPECT_GE(s, 0);
  // Steps summed over each quarter of the slide grow by about the same
  // amount each quarter: 10 steps x 10 steps x a, a = 1/4 column a step².
  int previous = -1;
  std::vector<int> quarters;
  for (int q = 0; q < 4; ++q) {
    int sum = 0;
    for (int k = 10 * q; k < 10 * q + 10; ++k) sum += step[k];
    quarters.push_back(sum);
    EXPECT_GT(sum, previous) << "quarter " << q;
    previous = sum;
  }
  for (int q = 1; q < 4; ++q) EXPECT_NEAR(quarters[q] - quarters[q - 1], 25, 2) << "quarter " << q;
}

// The glyphs `text` makes at (x, y) in a font and size, on a lesson page in
// the page's own justification: their viewport points.
struct Point {
  int x, y;
};
std::vector<Point> GlyphPoints(CpStr text, int font, int size, int x, int y) {
  std::vector<Point> points;
  RunHeadless([&] {
    OpenGraphics();
    OpenLessonPage(""_cp);
    SetColor(White);
    SetTextStyle(font, HorizDir, size);
    OutTextXY(x, y, text);
    const Screen& s = device::TheScreen();
    for (int vy = 0; vy < lesson_run::kViewH; ++vy)
      for (int vx = 0; vx < lesson_run::kViewW; ++vx)
        if (Px(s, vx, vy) == White) points.push_back({vx, vy});
    CloseGraph();
  });
  return points;
}

TEST(Friction, DiagramsAndConditionsInTheirFontsAndColours) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.lesson.run.waits.size(), 2u);
  const Screen& last = r.lesson.run.waits[1];
  // Whether the glyphs are all there in the colour (`shown`), or not all.
  struct Label {
    CpStr text;
    int font, size, x, y, colour;
    bool shown;
  };
  for (const Label& l : {
           // The angle labels.
           Label{"α"_cp, SansSerifFont, 2, 100, 220, Green, true},
           Label{"ß"_cp, SansSerifFont, 2, 400, 220, Green, true},
           Label{"ß"_cp, SansSerifFont, 1, 400, 220, Green, false},
           // The forces' names in the default font, their subscripts in
           // the small one at size 4.
           Label{"W"_cp, DefaultFont, 1, 168, 203, Red, true},
           Label{"W"_cp, DefaultFont, 1, 146, 173, LightRed, true},
           Label{"x"_cp, SmallFont, 4, 153, 174, LightRed, true},
           Label{"W"_cp, DefaultFont, 1, 214, 181, LightRed, true},
           Label{"y"_cp, SmallFont, 4, 221, 182, LightRed, true},
           Label{"N"_cp, DefaultFont, 1, 150, 114, White, true},
           Label{"f"_cp, DefaultFont, 1, 200, 132, LightGreen, true},
           Label{"s"_cp, DefaultFont, 1, 207, 134, LightGreen, true},
           Label{"s"_cp, SmallFont, 4, 207, 133, LightGreen, false},
           Label{"W"_cp, DefaultFont, 1, 468, 184, Red, true},
           Label{"W"_cp, DefaultFont, 1, 446, 159, LightRed, true},
           Label{"x"_cp, SmallFont, 4, 453, 160, LightRed, true},
           Label{"W"_cp, DefaultFont, 1, 514, 158, LightRed, true},
           Label{"y"_cp, SmallFont, 4, 521, 159, LightRed, true},
           Label{"N"_cp, DefaultFont, 1, 450, 98, White, true},
           Label{"f"_cp, DefaultFont, 1, 498, 111, LightGreen, true},
           Label{"k"_cp, SmallFont, 4, 505, 112, LightGreen, true},
           Label{"x along the plane, y across it"_cp, DefaultFont, 1, 320, 30, LightRed, true},
           // The conditions, the subscripts and the explanations, centred on
           // their x with their blanks.
           Label{"α ≤ arctan (µ )"_cp, SansSerifFont, 2, 160, 280, Yellow, true},
           Label{"arctan (µ ) < ß"_cp, SansSerifFont, 2, 470, 280, Yellow, true},
           Label{"s"_cp, DefaultFont, 1, 228, 300, Yellow, true},
           Label{"k"_cp, DefaultFont, 1, 490, 300, Yellow, true},
           Label{"maximum static friction ≥ W "_cp, SansSerifFont, 2, 160, 360, Yellow, true},
           Label{"maximum static friction ≥ W"_cp, SansSerifFont, 2, 160, 360, Yellow, false},
           Label{"kinetic friction force < W "_cp, SansSerifFont, 2, 475, 360, Yellow, true},
           Label{"kinetic friction force ≤ W "_cp, SansSerifFont, 2, 475, 360, Yellow, false},
           Label{"If a block slides down the plane,"_cp, SansSerifFont, 2, 480, 330, Yellow, true},
           Label{"then the block accelerates."_cp, SansSerifFont, 2, 477, 390, Yellow, true},
           Label{"x"_cp, DefaultFont, 1, 296, 372, Yellow, true},
           Label{"x"_cp, DefaultFont, 1, 594, 372, Yellow, true},
       }) {
    const std::vector<Point> glyph = GlyphPoints(l.text, l.font, l.size, l.x, l.y);
    ASSERT_FALSE(glyph.empty()) << l.text.bytes();
    int missing = 0;
    for (const Point& p : glyph)
      if (Px(last, p.x, p.y) != l.colour) ++missing;
    if (l.shown) {
      EXPECT_EQ(missing, 0) << l.text.bytes() << " at (" << l.x << ", " << l.y << ")";
    } else {
      EXPECT_GT(missing, 0) << l.text.bytes() << " at (" << l.x << ", " << l.y << ")";
    }
  }
  // The planes and the angle marks.
  struct Dot {
    int x, y, colour;
  };
  for (const Dot& d :
       {Dot{50, 250, Green}, Dot{175, 250, Green}, Dot{300, 250, Green}, Dot{300, 100, Green},
        Dot{350, 250, Green}, Dot{600, 250, Green}, Dot{600, 67, Green}, Dot{475, 159, Green},
        Dot{88, 238, Green}, Dot{80, 240, Black}, Dot{389, 242, Green}, Dot{85, 231, Green},
        Dot{385, 231, Green}, Dot{301, 99, Black}}) {
    EXPECT_EQ(Px(last, d.x, d.y), d.colour) << "at (" << d.x << ", " << d.y << ")";
  }
  // The weight arrows point down, the friction arrows up the planes.
  EXPECT_EQ(Px(last, 178, 203), Red);
  EXPECT_EQ(Px(last, 182, 203), Red);
  EXPECT_EQ(Px(last, 478, 184), Red);
  EXPECT_EQ(Px(last, 482, 184), Red);
  EXPECT_EQ(Px(last, 202, 147), LightGreen);
  EXPECT_EQ(Px(last, 500, 126), LightGreen);
  // The normal forces point out of the planes, perpendicular to them, as long
  // as the weight's components across them.
  EXPECT_EQ(Px(last, 158, 124), White);
  EXPECT_EQ(Px(last, 169, 142), White);
  EXPECT_EQ(Px(last, 458, 108), White);
  EXPECT_EQ(Px(last, 469, 124), White);
}

// The ink box of glyph points.
Box InkBox(const std::vector<Point>& points) {
  Box b{lesson_run::kViewW, lesson_run::kViewH, -1, -1};
  for (const Point& p : points) {
    b.x1 = std::min(b.x1, p.x), b.y1 = std::min(b.y1, p.y);
    b.x2 = std::max(b.x2, p.x), b.y2 = std::max(b.y2, p.y);
  }
  return b;
}

// Each subscript x follows its W at the foot of the letter, not a letter's
// width away over the line below; every name in the diagrams stands clear of
// the blocks, the arrows and the other names.
TEST(Friction, SubscriptsFollowTheirLettersAndForceNamesStandClear) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.lesson.run.waits.size(), 2u);
  const Screen& last = r.lesson.run.waits[1];
  struct Subscript {
    CpStr line;  // ends in its W (and the blank the page centres with it)
    int lineX;
    int subX, subY;
    CpStr next;  // the line below
    int nextX;
  };
  for (const Subscript& c : {Subscript{"maximum static friction ≥ W "_cp, 160, 296, 372,
                                       "the block remains at rest."_cp, 140},
                             Subscript{"kinetic friction force < W "_cp, 475, 594, 372,
                                       "then the block accelerates."_cp, 477}}) {
    const Box line = InkBox(GlyphPoints(c.line, SansSerifFont, 2, c.lineX, 360));
    const Box sub = InkBox(GlyphPoints("x"_cp, DefaultFont, 1, c.subX, c.subY));
    const Box next = InkBox(GlyphPoints(c.next, SansSerifFont, 2, c.nextX, 390));
    // The W is the line's last ink; the x starts one or two columns after it,
    // with its top at the W's foot, clear above the line below.
    EXPECT_GE(sub.x1 - line.x2, 1) << c.line.bytes();
    EXPECT_LE(sub.x1 - line.x2, 3) << c.line.bytes();
    EXPECT_GE(sub.y1, line.y2 - 3) << c.line.bytes();
    EXPECT_LE(sub.y1, line.y2 + 1) << c.line.bytes();
    EXPECT_LT(sub.y2, next.y1) << c.line.bytes();
  }
  // Each name with its subscript: within a pixel round its ink there is only
  // its own ink and the background.
  struct Name {
    CpStr letter;
    CpStr subscript;
    int x, y, colour;
  };
  for (const Name& n : {
           Name{"W"_cp, ""_cp, 168, 203, Red},
           Name{"W"_cp, "x"_cp, 146, 173, LightRed},
           Name{"W"_cp, "y"_cp, 214, 181, LightRed},
           Name{"N"_cp, ""_cp, 150, 114, White},
           Name{"f"_cp, "s"_cp, 200, 132, LightGreen},
           Name{"W"_cp, ""_cp, 468, 184, Red},
           Name{"W"_cp, "x"_cp, 446, 159, LightRed},
           Name{"W"_cp, "y"_cp, 514, 158, LightRed},
           Name{"N"_cp, ""_cp, 450, 98, White},
           Name{"f"_cp, "k"_cp, 498, 111, LightGreen},
       }) {
    std::vector<Point> ink = GlyphPoints(n.letter, DefaultFont, 1, n.x, n.y);
    if (!n.subscript.bytes().empty()) {
      const bool s = n.subscript.bytes() == "s";
      const std::vector<Point> sub = s ? GlyphPoints(n.subscript, DefaultFont, 1, n.x + 7, n.y + 2)
                                       : GlyphPoints(n.subscript, SmallFont, 4, n.x + 7, n.y + 1);
      ink.insert(ink.end(), sub.begin(), sub.end());
    }
    const Box box = InkBox(ink);
    const Box around{box.x1 - 1, box.y1 - 1, box.x2 + 1, box.y2 + 1};
    const int area = (around.x2 - around.x1 + 1) * (around.y2 - around.y1 + 1);
    EXPECT_EQ(CountIn(last, around, {n.colour}), static_cast<int>(ink.size()))
        << n.letter.bytes() << n.subscript.bytes() << " at " << n.x;
    EXPECT_EQ(CountIn(last, around, {n.colour, Black}), area)
        << n.letter.bytes() << n.subscript.bytes() << " at " << n.x;
  }
}

// The subscript s of fs is legible: the small font's s at size 4 closes into
// an 8 (its two bowls shut on both sides, as the 8 beside it shows), so the
// s drawn is the default font's, whose bowls stay open.
TEST(Friction, TheSubscriptSOfStaticFrictionReadsAsAnS) {
  // The rows of a glyph's ink box with ink at both its left and its right
  // edge: an 8 has them at its bowls' middles, an open s none.
  auto closedRows = [](const std::vector<Point>& ink) {
    const Box b = InkBox(ink);
    int closed = 0;
    for (int y = b.y1; y <= b.y2; ++y) {
      bool left = false, right = false;
      for (const Point& p : ink) {
        left |= p.y == y && p.x == b.x1;
        right |= p.y == y && p.x == b.x2;
      }
      closed += left && right;
    }
    return closed;
  };
  const std::vector<Point> small = GlyphPoints("s"_cp, SmallFont, 4, 207, 133);
  const std::vector<Point> eight = GlyphPoints("8"_cp, SmallFont, 4, 207, 133);
  const std::vector<Point> drawn = GlyphPoints("s"_cp, DefaultFont, 1, 207, 134);
  EXPECT_GE(closedRows(small), closedRows(eight)) << "the small s looks like an 8";
  EXPECT_EQ(closedRows(drawn), 0);

  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.lesson.run.waits.size(), 2u);
  const Screen& last = r.lesson.run.waits[1];
  int missing = 0;
  for (const Point& p : drawn) missing += Px(last, p.x, p.y) != LightGreen;
  EXPECT_EQ(missing, 0);
}

// Each angle mark runs from the base to its plane: the arc, radius 40 round
// the foot, ends at the angle the plane drawn rises at (measured on the
// picture, from its foot to the highest green pixel of its upper end's
// column), to the nearest degree: 31° (31.0°) and 36° (36.2°).
TEST(Friction, AngleMarksEndOnTheirPlanes) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.lesson.run.waits.size(), 2u);
  const Screen& last = r.lesson.run.waits[1];
  struct Plane {
    int footX, topX;
  };
  for (const Plane& p : {Plane{50, 300}, Plane{350, 600}}) {
    constexpr int kBase = 250;
    int top = 40;
    while (top < kBase && Px(last, p.topX, top) != Green) ++top;
    const double degrees = std::atan2(kBase - top, p.topX - p.footX) * 180.0 / 3.14159265358979;
    const int mark = static_cast<int>(std::lround(degrees));
    // The plane, the base and the arc of that angle, alone on the page.
    HeadlessRun alone = RunHeadless(
        [&] {
          OpenGraphics();
          OpenLessonPage(""_cp);
          SetColor(Green);
          Line(p.footX, kBase, p.footX + 250, kBase);
          Line(p.footX, kBase, p.topX, top);
          Arc(p.footX, kBase, 0, mark, 40);
          AwaitPageTurn();
          CloseGraph();
        },
        {"PgDn"});
    ASSERT_EQ(alone.waits.size(), 1u) << alone.errors;
    // Round the foot, between radius 35 and 45, the picture is that.
    int differing = 0;
    for (int y = kBase - 45; y <= kBase; ++y)
      for (int x = p.footX; x <= p.footX + 45; ++x) {
        const double r2 = (x - p.footX) * (x - p.footX) + (y - kBase) * (y - kBase);
        if (r2 < 35 * 35 || r2 > 45 * 45) continue;
        differing += (Px(last, x, y) == Green) != (Px(alone.waits[0], x, y) == Green);
      }
    EXPECT_EQ(differing, 0) << "the mark at the foot " << p.footX << ", plane at " << degrees
                            << " degrees";
  }
}

TEST(Friction, OneToneAStepOfTheSlide) {
  SlideRun r = RunPage("PgDn PgDn");
  ASSERT_EQ(r.lesson.run.exitCode, 0) << r.lesson.run.errors;
  std::vector<std::string> expected;
  for (int i = 0; i < kSteps; ++i) expected.insert(expected.end(), {"S400", "D50", "N"});
  EXPECT_EQ(lesson_run::GraphicsTones(r.lesson.run.log), expected);
  EXPECT_EQ(lesson_run::TotalDelayMs(lesson_run::Events(r.lesson.run.log)), 2050);
  EXPECT_EQ(lesson_run::CountLines(r.lesson.run.log, R"("ev":"closegraph","images":0)"), 1);
  EXPECT_EQ(lesson_run::CountLines(r.lesson.run.log, R"("ev":"closegraph")"), 1);
}

TEST(Friction, PageTurnsByOne) {
  struct Case {
    const char* keys;
    std::size_t waits;
    int after;
  };
  for (const Case& c : {
           Case{"PgUp PgUp", 2, 4},
           Case{"PgDn PgDn", 2, 6},
           Case{"PgUp PgDn", 2, 6},
           // Other keys are taken and ignored on both pages.
           Case{"Esc Enter Space PgDn Esc Enter Left a PgUp", 9, 4},
       }) {
    SlideRun r = RunPage(c.keys);
    EXPECT_EQ(r.lesson.run.exitCode, 0) << c.keys << r.lesson.run.errors;
    EXPECT_EQ(r.lesson.run.waits.size(), c.waits) << c.keys;
    EXPECT_EQ(r.lesson.page, c.after) << c.keys;
  }
}

// With its settings changed (S, the values, Enter) the picture plays one plane
// at the angle set; the block, tracked frame by frame, stays at rest while
// tan α ≤ µs and else slides with a = g (sin α - µk cos α), at the picture's
// 68 pixels a metre and 50 ms a step.
TEST(FrictionSettings, TheBlockFollowsTheLawOfTheValuesSet) {
  const struct {
    const char* what;
    const char* keys;  // from the finished picture
    double angle, muk;
    bool slides;
  } cases[] = {
      {"steeper, 44°, µk 0.50", "S Right Right Right Right Enter", 44, 0.50, true},
      {"50°, µk 0.20",
       "S Right Right Right Right Right Right Right Down Down Left Left Left Left "
       "Left Left Enter",
       50, 0.20, true},
      {"gentler, 30°: tan α 0.58 ≤ µs 0.65", "S Left Left Left Enter", 30, 0.50, false},
  };
  constexpr int kTodaysFrames = 41;
  for (const auto& c : cases) {
    std::vector<std::pair<double, double>> centres;  // the block's, frame by frame
    int frame = 0;
    // The lesson entered again for each replay, as its chapter does.
    lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 5;
          while (page == 5) FrictionLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const Screen& s) {
          if (frame++ < kTodaysFrames) return;
          double sx = 0, sy = 0;
          int n = 0;
          for (int y = 0; y < lesson_run::kViewH; ++y)
            for (int x = 0; x < lesson_run::kViewW; ++x)
              if (Px(s, x, y) == LightGray) sx += x, sy += y, ++n;
          if (n > 0) centres.emplace_back(sx / n, sy / n);
        });
    ASSERT_GT(centres.size(), 20U) << c.what;
    const auto along = [&](std::size_t i) {
      return std::hypot(centres[i].first - centres[0].first, centres[i].second - centres[0].second);
    };
    const double a = c.angle * 3.14159265358979 / 180;
    if (!c.slides) {
      for (std::size_t i = 0; i < centres.size(); ++i) EXPECT_LT(along(i), 0.5) << c.what;
      continue;
    }
    // The law, in pixels a step²: g (sin α - µk cos α) × 68 px/m × (0.05 s)².
    const double law = 9.8 * (std::sin(a) - c.muk * std::cos(a)) * 68 * 0.05 * 0.05;
    // The distance grows as a t²/2: read a from the frame furthest along
    // before the foot (the last frame stands at it).
    const std::size_t i = centres.size() - 3;
    const double measured = 2 * along(i) / static_cast<double>(i * i);
    EXPECT_NEAR(measured, law, 0.03 * law) << c.what;
    // And the middle of the slide too: uniform acceleration.
    const std::size_t m = i / 2;
    EXPECT_NEAR(2 * along(m) / static_cast<double>(m * m), law, 0.05 * law) << c.what;
  }
}

// µk never exceeds µs, on the footer as in the motion: stepping it up stops at
// µs, and lowering µs below it takes it down too, so the value shown is the
// one the block slides with (the log's settings, as the footer draws them).
TEST(FrictionSettings, MuKNeverShowsMoreThanMuS) {
  const struct {
    const char* keys;  // from the finished picture: µs 0.65, µk 0.50, 0.05 a step
    const char* muk;   // the log's last word on it, and the footer's text
  } cases[] = {
      {"S Down Down Right Right Right Right Right Right Enter",
       "\"value\":0.65,\"low\":0.05,"
       "\"high\":0.65,\"step\":0.05,"
       "\"text\":\"µk 0.65\""},
      {"S Down Left Left Left Left Left Left Left Left Left Left Left Enter",
       "\"value\":0.10,\"low\":0.05,\"high\":0.10,\"step\":0.05,\"text\":\"µk 0.10\""},
  };
  for (const auto& c : cases) {
    const HeadlessRun run = lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 5;
          while (page == 5) FrictionLesson(page);
        },
        {std::string("PgDn ") + c.keys}, {});
    std::string last;
    for (const std::string& line : run.log)
      if (line.find("\"name\":\"muk\"") != std::string::npos) last = line;
    EXPECT_NE(last.find(std::string("\"name\":\"muk\",") + c.muk), std::string::npos) << last;
  }
}

// With V and G both on, the graph's panel never cuts into a vector's value: at
// 30° the static friction's "fs 4.9 N" (light green, 8 letters of the 8-pixel
// font) stands whole beside the block, in the finished replay and when V and G
// are drawn on the finished picture.
TEST(FrictionSettings, TheGraphLeavesTheValuesWhole) {
  for (const char* keys : {"V G S Left Left Left Enter", "S Left Left Left Enter V G"}) {
    const HeadlessRun run = lesson_run::RunWithFrames(
        [] {
          std::int16_t page = 5;
          while (page == 5) FrictionLesson(page);
        },
        {std::string("PgDn ") + keys}, {});
    ASSERT_FALSE(run.waits.empty()) << run.errors;
    const lesson_run::Box label =
        lesson_run::ExtentIn(run.waits.back(), {385, 130, 500, 160}, {LightGreen});
    EXPECT_EQ(label.x2 - label.x1 + 1, 8 * 8 - 1) << keys;
  }
}

// On today's picture G draws the right block's speed graph in the room
// between the planes: nothing of the picture (its planes, blocks, diagrams
// and their names, the conditions, nor V's values over it) is covered or
// changed, only background, and the graph is drawn there; in Spanish too.
TEST(FrictionSettings, TodaysGraphCoversNothingOfThePicture) {
  const struct {
    const char* without;
    const char* with;
    const char* language;
  } cases[] = {
      {"PgDn", "PgDn G", ""},
      {"PgDn V", "PgDn V G", ""},
      {"PgDn V", "PgDn V G", "es"},
  };
  const auto finished = [](const char* keys, const char* language) {
    const HeadlessRun run = lesson_run::RunWithFrames(
        [&] {
          // A run its key script cut short on a finished picture leaves
          // that picture's extras (its clean copy under V and G).
          chapter_internal::ForgetExtras();
          UseLanguage(language);
          std::int16_t page = 5;
          while (page == 5) FrictionLesson(page);
        },
        {keys}, {});
    UseLanguage("");
    return run.waits.empty() ? Screen{} : run.waits.back();
  };
  for (const auto& c : cases) {
    const Screen picture = finished(c.without, c.language);
    const Screen graphed = finished(c.with, c.language);
    ASSERT_EQ(graphed.mode, device::DisplayMode::Graphics) << c.with;
    int covered = 0;
    int drawn = 0;
    for (int vy = 0; vy < lesson_run::kViewH; ++vy)
      for (int vx = 0; vx < lesson_run::kViewW; ++vx) {
        if (Px(picture, vx, vy) == Px(graphed, vx, vy)) continue;
        if (Px(picture, vx, vy) == Black) {
          ++drawn;
        } else if (covered++ < 5) {
          ADD_FAILURE() << c.with << " " << c.language << ": the graph covers (" << vx << ", " << vy
                        << ")";
        }
      }
    EXPECT_EQ(covered, 0) << c.with << " " << c.language;
    // Its axes alone are 100 and 90 pixels long.
    EXPECT_GT(drawn, 190) << c.with << " " << c.language;
  }
}

}  // namespace
