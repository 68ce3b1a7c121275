/*
 * Checks the arrow, label and thick-line drawing against exact pixels. Barb geometry is compared
 * as plain numbers without drawing; the other tests draw inside a callback handed to
 * DrawOnFreshScreen, then read the returned screen by single pixels or by the box around what was
 * drawn. Drawing state such as the colour or text height is captured inside the callback, after
 * the call under test.
 */
#include "drawkit/arrows.h"

#include <gtest/gtest.h>

#include "device/graph.h"
#include "drawkit/test_screen.h"

namespace {

// b1 is the barb at the shaft angle minus 0.2 radians, b2 the one at plus 0.2; swapped barbs would
// draw the same head but fail here.
struct BarbCase {
  int x1, y1, x2, y2;
  BarbPoint b1, b2;
};

// Whichever way the shaft runs, both barbs lie behind the tip: up, down,
// right and left, and slanted.
TEST(ArrowBarbs, StepBackFromTheTip) {
  // Pointing up, the angle is -1.570796 and b1 uses -1.770796: 8 times its cosine and sine round
  // to -2 and -8, which taken from the tip (160, 60) give (162, 68). Leftward shafts also need the
  // half turn added when x1 > x2.
  const BarbCase cases[] = {
      {160, 100, 160, 60, {162, 68}, {158, 68}},  // vertical, pointing up
      {160, 60, 160, 100, {158, 92}, {162, 92}},  // vertical, pointing down
      {50, 50, 50, 50, {52, 58}, {48, 58}},       // one point: drawn as pointing up
      {0, 0, 100, 0, {92, 2}, {92, -2}},          // right
      {100, 0, 0, 0, {8, -2}, {8, 2}},            // left
      {0, 0, 30, 40, {24, 35}, {27, 33}},         // slanted down-right
      {50, 20, 10, 60, {14, 53}, {17, 56}},       // slanted down-left
  };
  for (const BarbCase& c : cases) {
    ArrowHead head = ArrowBarbs(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(head.b1.x, c.b1.x) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(head.b1.y, c.b1.y) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(head.b2.x, c.b2.x) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
    EXPECT_EQ(head.b2.y, c.b2.y) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

// An arrow up, one down with DrawArrow and one down with DrawDownArrow: each
// head behind its tip, nothing beyond it.
TEST(DrawArrow, DrawsShaftAndBarbLinesInTheCurrentColour) {
  auto screen = DrawOnFreshScreen([] {
    SetColor(White);
    DrawArrow(160, 100, 160, 60);
    SetColor(LightRed);
    DrawArrow(320, 100, 320, 140);
    SetColor(Yellow);
    DrawDownArrow(480, 100, 480, 140);
  });
  const struct {
    int x, y, colour;
  } lit[] = {{160, 100, White},    {160, 60, White},     {162, 68, White},     {158, 68, White},
             {320, 140, LightRed}, {318, 132, LightRed}, {322, 132, LightRed}, {480, 140, Yellow},
             {478, 132, Yellow},   {482, 132, Yellow}};
  for (const auto& p : lit) EXPECT_EQ(PixelAt(*screen, p.x, p.y), p.colour) << p.x << "," << p.y;
  for (int x = 316; x <= 324; ++x)
    for (int y = 141; y <= 150; ++y) EXPECT_EQ(PixelAt(*screen, x, y), Black) << x << "," << y;
  // The sides are the outer barbs, 160 - 2 and 480 + 2; top and bottom are the tips, so a barb
  // drawn past a tip would stretch the box.
  PixelBox box = DrawnBox(*screen);
  EXPECT_EQ(box.left, 158);
  EXPECT_EQ(box.right, 482);
  EXPECT_EQ(box.top, 60);
  EXPECT_EQ(box.bottom, 140);
}

TEST(DrawThickLine, DoublesAboveWhenFlatAndLeftWhenSteep) {
  const struct {
    const char* name;
    int x1, y1, x2, y2;
    int onX, onY;    // a pixel of the second stroke
    int offX, offY;  // the pixel on the other side, left alone
  } cases[] = {
      {"45 degrees", 100, 100, 110, 110, 105, 104, 104, 105},
      {"horizontal", 100, 100, 120, 100, 110, 99, 110, 101},
      {"vertical", 100, 100, 100, 120, 99, 110, 101, 110},
      {"steep", 100, 100, 104, 120, 101, 110, 103, 110},
      {"single point", 100, 100, 100, 100, 100, 99, 99, 100},
  };
  // At 45 degrees and for a single point the two extents are equal, which counts as flat: (105,
  // 105) is doubled at (105, 104).
  for (const auto& c : cases) {
    int colourLeft = -1;
    auto screen = DrawOnFreshScreen([&] {
      DrawThickLine(c.x1, c.y1, c.x2, c.y2, LightCyan);
      colourLeft = GetColor();
    });
    EXPECT_EQ(PixelAt(*screen, c.onX, c.onY), LightCyan) << c.name;
    EXPECT_EQ(PixelAt(*screen, c.offX, c.offY), Black) << c.name;
    EXPECT_EQ(colourLeft, LightCyan) << c.name;
  }
}

TEST(DrawVectorLetter, DrawsTheHalfArrowAndLeavesTheSmallDefaultFont) {
  int heightAfter = 0;
  auto screen = DrawOnFreshScreen([&] {
    SetTextStyle(TriplexFont, HorizDir, 3);
    SetTextJustify(CenterText, TopText);
    SetColor(White);
    DrawVectorLetter('g', 200, 100);
    heightAfter = TextHeight("M"_cp);
  });
  // The height of 8 shows that the size 3 Triplex style set before the call has been replaced.
  EXPECT_EQ(heightAfter, 8);
  for (int x = 195; x <= 205; ++x) EXPECT_EQ(PixelAt(*screen, x, 100), White) << x;
  EXPECT_EQ(PixelAt(*screen, 200, 97), White);  // the barb's far end
  EXPECT_EQ(PixelAt(*screen, 194, 100), Black);
  EXPECT_EQ(PixelAt(*screen, 206, 100), Black);
}

TEST(DrawVectorBar, DrawsABarWithOneBarbAtItsRightEnd) {
  auto screen = DrawOnFreshScreen([] {
    SetColor(White);
    DrawVectorBar(300, 50, 5);
  });
  PixelBox box = DrawnBox(*screen);
  EXPECT_EQ(box.left, 295);
  EXPECT_EQ(box.right, 305);
  EXPECT_EQ(box.top, 47);
  EXPECT_EQ(box.bottom, 50);
  // The box alone would also fit a barb starting elsewhere on row 47; this pixel fixes its far
  // end.
  EXPECT_EQ(PixelAt(*screen, 300, 47), White);
}

}  // namespace
