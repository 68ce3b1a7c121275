/*
 * Checks the graphics device by drawing through its public calls and then reading the emulated
 * screen's pixel array directly, so expected values are absolute screen points even when a
 * viewport is set. The Graphics fixture resets the device and enters graphics mode before its
 * tests, which can therefore rely on a black screen, white drawing colour and solid white fill.
 * The GraphicsMode tests mostly run a small program through RunHeadless instead, because they look
 * at its exit code and event log. Pixel sets gathered by colour let whole shapes be compared
 * without depending on drawing order.
 */
#include "device/graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "device/crt.h"
#include "device/graph_internal.h"
#include "device/host/host.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using device::TheScreen;

// Shared by all the fixture's tests and installed by address, so it has to outlive them; SetUp
// empties its event list so that events don't carry over from one test to the next.
lesson_run::QuietHost quietHost;

// Takes absolute screen coordinates, row by row at 640 a row, with no range check. A
// viewport-relative point must have the viewport's origin added first: (0, 0) in a viewport
// starting at (1, 21) is read as Px(1, 21).
int Px(int ax, int ay) { return TheScreen().pixels[static_cast<std::size_t>(ay * 640 + ax)]; }

using PixelSet = std::set<std::pair<int, int>>;

// Screen points of colour `colour`.
PixelSet PixelsOf(int colour) {
  PixelSet set;
  // Scans the whole screen whatever the viewport, so a count of 640 * 480 for Black means that
  // nothing at all is drawn.
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (Px(x, y) == colour) set.insert({x, y});
  return set;
}

// Graphics mode entered from the data directory, on a host of the test's own.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host goes in before the device is reset and started, since InitGraph reports an event to
    // it.
    device::InstallHost(&quietHost);
    quietHost.events.clear();
    device::gfx::ResetGraphics();
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
    // Reading the result also resets it to grOk. A fatal failure here keeps the test body from
    // running on a screen that never entered graphics mode.
    ASSERT_EQ(GraphResult(), grOk);
  }
};

TEST_F(Graphics, LineDrawsBothEndsAndTheSamePixelsFromEitherEnd) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Covers a single point, horizontal and vertical lines, shallow and steep slopes, and lines
  // running leftward or upward.
  const Case cases[] = {{10, 10, 10, 10},  {10, 10, 50, 10},    {50, 30, 10, 30},
                        {20, 5, 20, 60},   {10, 10, 60, 35},    {60, 35, 10, 10},
                        {10, 100, 30, 20}, {100, 100, 140, 60}, {200, 50, 203, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    ClearDevice();
    SetColor(Yellow);
    Line(c.x1, c.y1, c.x2, c.y2);
    const PixelSet forward = PixelsOf(Yellow);
    EXPECT_EQ(Px(c.x1, c.y1), Yellow);
    EXPECT_EQ(Px(c.x2, c.y2), Yellow);
    // One pixel for each step along the longer axis: no gaps, no doubles.
    const int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    // From (10, 10) to (60, 35) the longer axis spans 50, so 51 pixels are expected. A gap would
    // give fewer, and two pixels on one step would give more.
    EXPECT_EQ(static_cast<int>(forward.size()), steps);
    // Every pixel lies within half a pixel of the ideal line (along the minor axis).
    for (const auto& [x, y] : forward) {
      const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
      // The cross product divided by the longer span is the distance along the minor axis. For
      // (200, 50) to (203, 90), the pixel (201, 60) gives |40 * 1 - 3 * 10| / 40 = 0.25. The
      // single-point case has both spans zero, and the added 1 keeps it from dividing 0 by 0.
      const double off = std::abs(dy * (x - c.x1) - dx * (y - c.y1)) /
                         std::max(std::abs(dx), std::abs(dy) + (dx == 0 && dy == 0));
      // Exact halves do occur: from (10, 10) to (60, 35) the line rises half a pixel a step, so
      // the odd steps sit midway between two rows. The small tolerance lets those through.
      EXPECT_LE(off, 0.5 + 1e-9) << x << "," << y;
    }
    ClearDevice();
    // Ties are where the two directions could part: a midway point rounded toward the direction of
    // travel would land on a different row when drawn backwards. A line redrawn from its other end
    // must cover the same pixels, for instance to erase it.
    Line(c.x2, c.y2, c.x1, c.y1);
    EXPECT_EQ(PixelsOf(Yellow), forward);
  }
}

TEST_F(Graphics, LineToAdvancesTheCurrentPosition) {
  MoveTo(10, 20);
  LineTo(30, 20);
  EXPECT_EQ(GetX(), 30);
  EXPECT_EQ(GetY(), 20);
  LineTo(30, 40);
  // No colour is set here, so the lines come out in the White that InitGraph leaves as the current
  // colour.
  EXPECT_EQ(Px(10, 20), White);
  EXPECT_EQ(Px(30, 40), White);
  EXPECT_EQ(Px(30, 30), White);
}

// Where the pixels of an elliptic arc lie, quadrant by quadrant (y down).
TEST_F(Graphics, ArcAnglesRunCounterClockwiseFromThreeOClock) {
  // The radii differ so that swapping them would move the expected end points.
  const int xc = 300, yc = 200, rx = 80, ry = 50;
  struct Case {
    int start, end;
    int sx, sy;  // sign of x - xc and y - yc every pixel must have (or 0 on the axis)
    std::pair<int, int> firstEnd, secondEnd;
  };
  const Case cases[] = {
      {0, 90, +1, -1, {xc + rx, yc}, {xc, yc - ry}},
      {90, 180, -1, -1, {xc, yc - ry}, {xc - rx, yc}},
      {180, 270, -1, +1, {xc - rx, yc}, {xc, yc + ry}},
      {270, 360, +1, +1, {xc, yc + ry}, {xc + rx, yc}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    ClearDevice();
    SetColor(LightCyan);
    Ellipse(xc, yc, c.start, c.end, rx, ry);
    const PixelSet arc = PixelsOf(LightCyan);
    ASSERT_FALSE(arc.empty());
    for (const auto& [x, y] : arc) {
      // The product is negative only on the wrong side of the centre. With sx = +1, x = 300 gives
      // 0 and passes, while x = 299 gives -1 and fails; points on the axis belong to both
      // neighbouring quadrants.
      EXPECT_GE((x - xc) * c.sx, 0) << x << "," << y;
      EXPECT_GE((y - yc) * c.sy, 0) << x << "," << y;
    }
    EXPECT_TRUE(arc.count(c.firstEnd));
    EXPECT_TRUE(arc.count(c.secondEnd));
  }
}

TEST_F(Graphics, AnArcFromAnAngleToItselfDrawsNothing) {
  // The version stands for screen changes, so comparing it shows that these calls don't even mark
  // the screen changed, beyond leaving the pixels black.
  const std::uint64_t before = TheScreen().version;
  // 0 and 360 are included because an empty arc must stay distinct from the whole turn that 0 to
  // 360 draws.
  for (const int a : {0, 90, 200, 360}) {
    Ellipse(300, 200, a, a, 60, 30);
    Arc(300, 200, a, a, 40);
    Sector(300, 200, a, a, 60, 30);
    PieSlice(300, 200, a, a, 40);
  }
  EXPECT_EQ(PixelsOf(Black).size(), 640u * 480u);
  EXPECT_EQ(TheScreen().version, before);
}

TEST_F(Graphics, AnEndBelowTheStartRunsOnThrough360) {
  SetColor(Yellow);
  Ellipse(300, 200, 270, 90, 70, 40);
  // 270 to 90 has to equal 270 to 360 together with 0 to 90, including the shared point at angle
  // 0.
  const PixelSet wrapped = PixelsOf(Yellow);
  ClearDevice();
  Ellipse(300, 200, 270, 360, 70, 40);
  Ellipse(300, 200, 0, 90, 70, 40);
  EXPECT_EQ(PixelsOf(Yellow), wrapped);
  for (const auto& point : wrapped) EXPECT_GE(point.first, 300);
}

TEST_F(Graphics, WholeTurnsDrawTheWholeEllipse) {
  SetColor(Green);
  Circle(300, 200, 50);
  const PixelSet circle = PixelsOf(Green);
  // Symmetric about both axes, and every pixel about one radius from the centre.
  for (const auto& [x, y] : circle) {
    // Mirroring about the centre (300, 200) maps x to 600 - x and y to 400 - y.
    EXPECT_TRUE(circle.count({600 - x, y}));
    EXPECT_TRUE(circle.count({x, 400 - y}));
    EXPECT_NEAR(std::hypot(x - 300, y - 200), 50.0, 0.75);
  }
  // Pairs that amount to a full turn in different ways: an end beyond 360, a start at 360 with the
  // end at 0, and a start off the axes.
  for (const auto& [s, e] : {std::pair{0, 360}, {90, 450}, {360, 0}, {45, 405}}) {
    ClearDevice();
    Arc(300, 200, s, e, 50);
    EXPECT_EQ(PixelsOf(Green), circle) << s << " to " << e;
  }
}

TEST_F(Graphics, ViewportMovesTheOriginAndClips) {
  // The viewport is 638 by 438 pixels, so its last local point is (637, 437). The four red pixels
  // below each lie one step outside a different edge.
  SetViewPort(1, 21, 638, 458, true);
  PutPixel(0, 0, Yellow);
  EXPECT_EQ(Px(1, 21), Yellow);
  PutPixel(637, 437, Yellow);
  EXPECT_EQ(Px(638, 458), Yellow);
  PutPixel(638, 100, Red);
  PutPixel(-1, 100, Red);
  PutPixel(100, 438, Red);
  PutPixel(100, -1, Red);
  Line(-50, 200, 700, 200);  // clipped to the viewport's columns
  Bar(600, 400, 700, 500);
  SetColor(LightRed);
  // Centred on the viewport's corner, so just the lower right quarter of the circle falls inside
  // the clip.
  Circle(0, 0, 30);
  EXPECT_TRUE(PixelsOf(Red).empty());
  EXPECT_EQ(Px(1, 221), White);
  EXPECT_EQ(Px(638, 221), White);
  EXPECT_EQ(Px(0, 221), Black);
  EXPECT_EQ(Px(639, 221), Black);
  EXPECT_EQ(Px(638, 458), White);  // the bar's corner, on the viewport's last pixel
  EXPECT_EQ(Px(638, 459), Black);
  EXPECT_EQ(Px(1, 51), LightRed);  // the circle's bottom point, at viewport (0, 30)
  EXPECT_EQ(Px(31, 20), Black);    // the circle crosses row 20 above the viewport
  EXPECT_EQ(Px(31, 22), LightRed);
  for (const auto& [x, y] : PixelsOf(LightRed)) {
    EXPECT_GE(x, 1);
    EXPECT_GE(y, 21);
  }
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 1);
  EXPECT_EQ(view.y2, 458);
  EXPECT_TRUE(view.clip);
  // Without clipping, only the screen's edges hold.
  SetViewPort(1, 21, 638, 458, false);
  // Local (638, 100) is one column past the viewport, but with the origin added it is screen point
  // (639, 121), still on the screen.
  PutPixel(638, 100, Red);
  EXPECT_EQ(Px(639, 121), Red);
}

TEST_F(Graphics, ClearViewPortClearsOnlyTheViewport) {
  SetFillStyle(SolidFill, Cyan);
  Bar(0, 0, 639, 479);
  SetViewPort(100, 100, 199, 149, true);
  // Moved off the origin first, so that the later check of GetX shows that clearing the viewport
  // resets the position.
  MoveTo(5, 5);
  ClearViewPort();
  EXPECT_EQ(Px(100, 100), Black);
  EXPECT_EQ(Px(199, 149), Black);
  EXPECT_EQ(Px(99, 100), Cyan);
  EXPECT_EQ(Px(200, 149), Cyan);
  // Row 150 is the first below the viewport, whose bottom edge is 149.
  EXPECT_EQ(Px(150, 150), Cyan);
  EXPECT_EQ(GetX(), 0);
  // The small viewport is still set, so this also shows that ClearDevice is not limited to it.
  ClearDevice();
  EXPECT_EQ(PixelsOf(Black).size(), 640u * 480u);
}

TEST_F(Graphics, FillPatternsAreAlignedToTheScreen) {
  SetViewPort(1, 21, 638, 458, true);
  SetFillStyle(LineFill, Yellow);
  Bar(10, 0, 30, 20);  // screen rows 21 to 41
  for (int ay = 21; ay <= 41; ++ay) {
    // The pattern phase comes from the screen row: 21 % 4 is 1, so row 21 is lit and rows 22 and
    // 23 are black. Counted from the viewport's top instead, row 22 would be lit, which is why the
    // viewport starts at an odd offset.
    const int expected = (ay % 4 < 2) ? Yellow : Black;
    for (int ax = 11; ax <= 31; ++ax) ASSERT_EQ(Px(ax, ay), expected) << ax << "," << ay;
  }
  // Clear bits paint colour 0 over what was there.
  SetFillStyle(SolidFill, Green);
  Bar(100, 100, 120, 110);
  SetFillStyle(EmptyFill, Green);
  Bar(100, 100, 120, 110);
  EXPECT_EQ(Px(111, 121), Black);
}

TEST_F(Graphics, FillPolyOutlinesInTheCurrentColour) {
  const PointType triangle[] = {{100, 100}, {200, 100}, {150, 180}};
  SetColor(White);
  SetFillStyle(SolidFill, Red);
  FillPoly(3, triangle);
  for (const PointType& p : triangle) EXPECT_EQ(Px(p.x, p.y), White);
  EXPECT_EQ(Px(150, 100), White);  // on the top edge
  EXPECT_EQ(Px(125, 140), White);  // on the left edge
  EXPECT_EQ(Px(150, 130), Red);    // inside
  EXPECT_EQ(Px(150, 99), Black);
  EXPECT_EQ(Px(101, 150), Black);  // outside, left of the left edge
  // Only the border and the fill are touched: every red pixel is inside.
  for (const auto& [x, y] : PixelsOf(Red)) {
    EXPECT_GT(y, 100);
    EXPECT_LT(y, 180);
    // The triangle's half width shrinks from 50 at row 100 to 0 at row 180. At row 130 it is 50 *
    // 50 / 80 = 31 in integers, and the added 1 makes up for the truncation under the strict
    // comparison.
    EXPECT_LT(std::abs(x - 150), (180 - y) * 50 / 80 + 1);
  }
}

TEST_F(Graphics, FillPolyFillsByEvenOddRule) {
  // A pentagram: its centre is crossed twice and stays unfilled.
  const PointType star[] = {{200, 100}, {259, 281}, {105, 169}, {295, 169}, {141, 281}};
  SetColor(White);
  SetFillStyle(SolidFill, Blue);
  FillPoly(5, star);
  // Row 200 meets the slanted edges at about x = 148, 167, 233 and 252. The centre comes after two
  // crossings, an even number, so it stays black.
  EXPECT_EQ(Px(200, 200), Black);
  EXPECT_EQ(Px(200, 140), Blue);  // the top point
  EXPECT_EQ(Px(130, 175), Blue);  // the left point
}

TEST_F(Graphics, FillEllipseAndSectorsFillWithinTheirOutline) {
  SetColor(Yellow);
  SetFillStyle(LineFill, LightGreen);
  FillEllipse(300, 200, 80, 40);
  EXPECT_EQ(Px(380, 200), Yellow);
  EXPECT_EQ(Px(300, 160), Yellow);
  EXPECT_EQ(Px(381, 200), Black);
  EXPECT_EQ(Px(300, 200), LightGreen);  // row 200 is a pattern row that is on
  EXPECT_EQ(Px(300, 202), Black);       // and row 202 one that is off
  // The quarter 0 to 90 only fills the upper right.
  ClearDevice();
  SetColor(White);
  SetFillStyle(SolidFill, Red);
  Sector(300, 200, 0, 90, 80, 40);
  for (const auto& [x, y] : PixelsOf(Red)) {
    EXPECT_GE(x, 300);
    EXPECT_LE(y, 200);
  }
  EXPECT_EQ(Px(330, 185), Red);
  // Its outline: the arc and both radii.
  EXPECT_EQ(Px(340, 200), White);
  EXPECT_EQ(Px(300, 180), White);
  EXPECT_EQ(Px(380, 200), White);
  EXPECT_EQ(Px(300, 160), White);
}

// A disk turned by repainting its three thirds: at every angle the thirds
// cover exactly the filled ellipse, so the next frame leaves nothing behind.
TEST_F(Graphics, SectorsThatMeetCoverExactlyTheWholeEllipse) {
  const int xc = 300, yc = 200;
  // Sizes vary from round to flat and from even to odd radii, since rounding at the shared radii
  // depends on them.
  for (const auto& [rx, ry] : {std::pair{60, 30}, {59, 29}, {20, 10}, {40, 40}, {25, 8}}) {
    SCOPED_TRACE(testing::Message() << rx << " x " << ry);
    ClearDevice();
    SetFillStyle(SolidFill, White);
    FillEllipse(xc, yc, rx, ry);
    // Keeps covered or not for a box two pixels larger than the ellipse, so spill beyond the
    // outline is caught as well as gaps.
    std::vector<bool> whole;
    for (int y = yc - ry - 2; y <= yc + ry + 2; ++y)
      for (int x = xc - rx - 2; x <= xc + rx + 2; ++x) whole.push_back(Px(x, y) != Black);
    for (int s = 0; s < 360; ++s) {
      ClearDevice();
      const int colours[] = {LightGreen, LightBlue, LightRed};
      for (int k = 0; k < 3; ++k) {
        // The start wraps to below 360 but the end may not: s = 300, k = 0 gives 300 to 420, drawn
        // below as 300 to 360 and 0 to 60. When b is exactly 360 the second piece is 0 to 0, which
        // draws nothing.
        const int a = (s + 120 * k) % 360, b = a + 120;
        SetColor(colours[k]);
        SetFillStyle(SolidFill, colours[k]);
        if (b < 360) {
          Sector(xc, yc, a, b, rx, ry);
        } else {
          Sector(xc, yc, a, 360, rx, ry);
          Sector(xc, yc, 0, b - 360, rx, ry);
        }
      }
      // Must advance in the same row and column order in which `whole` was filled, or unrelated
      // pixels would be compared.
      std::size_t i = 0;
      int wrong = 0;
      for (int y = yc - ry - 2; y <= yc + ry + 2; ++y)
        for (int x = xc - rx - 2; x <= xc + rx + 2; ++x) wrong += (Px(x, y) != Black) != whole[i++];
      ASSERT_EQ(wrong, 0) << "at angle " << s;
    }
  }
  // Each third has its share.
  for (const int c : {LightGreen, LightBlue, LightRed}) EXPECT_GT(PixelsOf(c).size(), 40u);
}

TEST_F(Graphics, ASectorWiderThanAHalfTurnLeavesOutTheRest) {
  // Everything but the quarter 0 to 90.
  SetColor(White);
  SetFillStyle(SolidFill, Red);
  // The end lies below the start, so the sector runs from 90 on through 360, a sweep of 270
  // degrees.
  Sector(300, 200, 90, 0, 60, 30);
  EXPECT_EQ(Px(330, 190), Black);
  EXPECT_EQ(Px(270, 190), Red);
  EXPECT_EQ(Px(270, 210), Red);
  EXPECT_EQ(Px(330, 210), Red);
}

TEST_F(Graphics, ImageRoundTripRestoresTheOnScreenPartOnly) {
  struct Case {
    bool lessonViewport;
    int x1, y1, x2, y2;
  };
  const Case cases[] = {
      {false, 100, 100, 140, 130},  // wholly on the screen
      {false, 600, 460, 660, 500},  // past the right and bottom edges
      {false, -20, -10, 10, 5},     // before the left and top edges
      {true, 600, 400, 660, 470},   // past the lesson viewport's clip
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " " << c.lessonViewport);
    SetViewPort(0, 0, 639, 479, true);
    // A picture that differs at every pixel.
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) TheScreen().pixels[y * 640 + x] = (x * 7 + y * 3) % 16;
    // A full copy of the pixels, taken before wiping, to compare against after the image is put
    // back.
    const auto picture = TheScreen().pixels;
    if (c.lessonViewport) SetViewPort(1, 21, 638, 458, true);
    ImageBuffer image(ImageSize(c.x1, c.y1, c.x2, c.y2));
    GetImage(c.x1, c.y1, c.x2, c.y2, image);
    const int w = c.x2 - c.x1 + 1, h = c.y2 - c.y1 + 1;
    // The size and header describe the requested rectangle, even where part of it is off the
    // screen. The first case is 41 by 31, so 4 + 1271 = 1275 bytes, with width and height each
    // stored low byte first.
    EXPECT_EQ(image.Size(), 4u + static_cast<unsigned>(w * h));
    EXPECT_EQ(image.Data()[0] | (image.Data()[1] << 8), w);
    EXPECT_EQ(image.Data()[2] | (image.Data()[3] << 8), h);
    SetFillStyle(SolidFill, Black);
    // Wipes a margin of 5 around the rectangle, so pixels put back outside it would show.
    Bar(c.x1 - 5, c.y1 - 5, c.x2 + 5, c.y2 + 5);
    const auto wiped = TheScreen().pixels;
    PutImage(c.x1, c.y1, image, NormalPut);
    ViewPortType v;
    GetViewSettings(v);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int vx = x - v.x1, vy = y - v.y1;
        // A pixel should return only if it was inside both the rectangle, in viewport coordinates,
        // and the viewport, in screen coordinates. The rest must keep what was there just before
        // PutImage.
        const bool saved = vx >= c.x1 && vx <= c.x2 && vy >= c.y1 && vy <= c.y2 && x <= v.x2 &&
                           y <= v.y2 && x >= v.x1 && y >= v.y1;
        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
        ASSERT_EQ(TheScreen().pixels[i], saved ? picture[i] : wiped[i]) << x << "," << y;
      }
    }
  }
}

TEST_F(Graphics, PutImageElsewhereMovesTheSavedPart) {
  PutPixel(630, 470, Yellow);
  // The rectangle is 20 by 20, but just its first 10 columns and rows are on the screen. Put at
  // (100, 100), the saved part therefore ends at (109, 109).
  ImageBuffer image(ImageSize(630, 470, 649, 489));
  GetImage(630, 470, 649, 489, image);
  ClearDevice();
  SetFillStyle(SolidFill, Blue);
  Bar(0, 0, 639, 479);
  PutImage(100, 100, image, NormalPut);
  EXPECT_EQ(Px(100, 100), Yellow);
  EXPECT_EQ(Px(109, 109), Black);  // saved from screen point (639, 479)
  EXPECT_EQ(Px(110, 110), Blue);   // was off the screen: left alone
  EXPECT_EQ(Px(115, 100), Blue);
  EXPECT_EQ(Px(100, 115), Blue);
}

TEST_F(Graphics, GetImageNeverWritesPastItsBuffer) {
  // One byte short: 4 + 100 - 1 = 103. The marker bytes show that GetImage then stores nothing,
  // neither the header nor a partial picture.
  ImageBuffer small(ImageSize(0, 0, 9, 9) - 1);
  std::fill(small.Data(), small.Data() + small.Size(), 0xAB);
  GetImage(0, 0, 9, 9, small);
  EXPECT_TRUE(std::all_of(small.Data(), small.Data() + small.Size(),
                          [](std::uint8_t b) { return b == 0xAB; }));
  ImageBuffer none;
  GetImage(0, 0, 9, 9, none);  // nothing to store into
  PutImage(0, 0, none, NormalPut);
  EXPECT_EQ(PixelsOf(Black).size(), 640u * 480u);
}

TEST_F(Graphics, ImageBuffersAreCountedWhileHeld) {
  // Counts are compared with this starting value, so the test doesn't depend on buffers held
  // elsewhere in the process.
  const int base = ImagesTaken();
  {
    ImageBuffer a(ImageSize(0, 0, 9, 9));
    ImageBuffer b(100);
    EXPECT_EQ(ImagesTaken(), base + 2);
    // A move hands over the buffer, so the count stays the same and the source no longer holds
    // one.
    ImageBuffer c(std::move(a));
    EXPECT_FALSE(a.Taken());
    EXPECT_EQ(ImagesTaken(), base + 2);
    b = std::move(c);  // b's own buffer goes
    EXPECT_EQ(ImagesTaken(), base + 1);
    b.Release();
    EXPECT_EQ(ImagesTaken(), base);
    // Releasing twice must not count down twice.
    b.Release();
    EXPECT_EQ(ImagesTaken(), base);
    ImageBuffer d(10);
  }
  EXPECT_EQ(ImagesTaken(), base);
  EXPECT_EQ(ImageSize(10, 20, 10, 20), 5u);
  // The corners may come in either order: 30 down to 10 and 40 down to 20 are both 21 pixels.
  EXPECT_EQ(ImageSize(30, 40, 10, 20), 4u + 21u * 21u);
}

TEST_F(Graphics, BackgroundColourIsPaletteEntryZero) {
  PutPixel(5, 5, Black);
  SetBkColor(Blue);
  EXPECT_EQ(TheScreen().palette[0], Blue);
  EXPECT_EQ(GetBkColor(), Blue);
  // The pixel keeps index 0; what changes is the colour the palette shows for it.
  EXPECT_EQ(Px(5, 5), 0);
  EXPECT_EQ(TheScreen().palette[Blue], Blue);
  // A new graphics session starts from the standard palette.
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, CpStr::FromBytes(KINETRA_DATA_DIR));
  EXPECT_EQ(TheScreen().palette[0], Black);
}

TEST_F(Graphics, InitGraphStartsFromTheDefaultState) {
  // State is moved off its defaults first, so the checks after InitGraph can't pass merely because
  // nothing had changed. The trailing separator in the path also exercises the other form of
  // directory prefix.
  SetViewPort(10, 10, 100, 100, false);
  SetColor(Red);
  SetFillStyle(LineFill, Green);
  MoveTo(5, 5);
  PutPixel(3, 3, Red);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, CpStr::FromBytes(std::string(KINETRA_DATA_DIR) + "/"));
  EXPECT_EQ(GraphResult(), grOk);
  ViewPortType view;
  GetViewSettings(view);
  EXPECT_EQ(view.x1, 0);
  EXPECT_EQ(view.x2, 639);
  EXPECT_EQ(view.y2, 479);
  EXPECT_TRUE(view.clip);
  EXPECT_EQ(GetColor(), White);
  EXPECT_EQ(GetX(), 0);
  EXPECT_EQ(PixelsOf(Black).size(), 640u * 480u);
  Bar(0, 0, 3, 3);
  EXPECT_EQ(Px(0, 2), White);  // solid white fill
  EXPECT_EQ(TheScreen().mode, device::DisplayMode::Graphics);
  EXPECT_EQ(GetMaxX(), 639);
  EXPECT_EQ(GetMaxY(), 479);
  EXPECT_EQ(GetMaxColor(), 15);
}

TEST(GraphicsMode, MissingDriverLeavesTextModeAndIsReported) {
  const HeadlessRun run = RunHeadless([] {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "no/such/directory/"_cp);
    EXPECT_EQ(TheScreen().mode, device::DisplayMode::Text);
    EXPECT_EQ(GraphResult(), grFileNotFound);
    EXPECT_EQ(GraphResult(), grOk);  // reading it resets it
    // Nothing drawn in text mode reaches the screen; the text stays.
    Write("Graphics error"_cp);
    // Copied after the text is written, so the drawing calls that follow are measured against a
    // screen in use.
    const device::Screen before = TheScreen();
    Line(0, 0, 100, 100);
    FillEllipse(50, 50, 20, 20);
    device::gfx::Plot(3, 3, White);
    CloseGraph();
    EXPECT_EQ(GetPixel(50, 50), 0);
    EXPECT_EQ(TheScreen().mode, device::DisplayMode::Text);
    EXPECT_TRUE(TheScreen().pixels == before.pixels);
    EXPECT_EQ(TheScreen().Cell(0, 0).ch, 'G');
  });
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_GE(run.log.size(), 1u);
  EXPECT_NE(run.log[0].find("\"ev\":\"initgraph\",\"result\":-3"), std::string::npos) << run.log[0];
  // CloseGraph was called without graphics mode having been entered, so it must leave no event in
  // the log.
  for (const std::string& line : run.log) EXPECT_EQ(line.find("closegraph"), std::string::npos);
  EXPECT_EQ(std::string(GraphErrorMsg(grFileNotFound).bytes()),
            "Device driver file not found (VGA16.DRV)");
  EXPECT_EQ(std::string(GraphErrorMsg(grOk).bytes()), "No error");
}

TEST(GraphicsMode, ABrokenDriverFileIsNotAMissingOne) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "kinetra_graph_test_driver";
  fs::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete before
  // InitGraph reads it.
  std::ofstream(dir / kDriverFileName) << "not a driver";
  const HeadlessRun run = RunHeadless([&] {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, CpStr::FromBytes(dir.string()));
    EXPECT_EQ(GraphResult(), grInvalidDriver);
    EXPECT_EQ(TheScreen().mode, device::DisplayMode::Text);
  });
  fs::remove_all(dir);
  EXPECT_EQ(run.exitCode, 0);
}

TEST(GraphicsMode, CloseGraphReportsHeldImagesAndReturnsToABlankTextScreen) {
  const HeadlessRun run = RunHeadless([] {
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, ""_cp);  // the run's current directory is the data directory
    EXPECT_EQ(GraphResult(), grOk);
    // Still in scope when CloseGraph runs, which is why the logged event must count one image.
    ImageBuffer held(ImageSize(0, 0, 9, 9));
    Bar(0, 0, 100, 100);
    CloseGraph();
    EXPECT_EQ(TheScreen().mode, device::DisplayMode::Text);
    for (const device::TextCell& cell : TheScreen().cells) {
      ASSERT_EQ(cell.ch, ' ');
      ASSERT_EQ(cell.fg, 7);
      ASSERT_EQ(cell.bg, 0);
    }
  });
  EXPECT_EQ(run.exitCode, 0);
  // The lines are joined because the test fixes what is logged, not on which line it appears.
  std::string log;
  for (const std::string& line : run.log) log += line + "\n";
  EXPECT_NE(log.find("\"ev\":\"initgraph\",\"result\":0"), std::string::npos) << log;
  EXPECT_NE(log.find("\"ev\":\"closegraph\",\"images\":1"), std::string::npos) << log;
}

TEST(GraphicsMode, JoinPathAddsTheSeparatorOnlyWhenNeeded) {
  // An empty prefix must yield the bare name, which is looked up in the current directory; a
  // separator added here would point at the root instead.
  EXPECT_EQ(device::gfx::JoinPath("", "VGA16.DRV"), "VGA16.DRV");
  EXPECT_EQ(device::gfx::JoinPath("data/", "VGA16.DRV"), "data/VGA16.DRV");
  EXPECT_EQ(device::gfx::JoinPath("/work/data", "TRIP.CHR"), "/work/data/TRIP.CHR");
}

}  // namespace
