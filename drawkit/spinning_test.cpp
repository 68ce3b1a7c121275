/*
 * Checks the spinning thirds at two levels: the exact pieces sent to the device, and the pictures
 * that result. For the first, RecordPiece takes the place of the device operation and appends to
 * the shared list sent, which PiecesFor empties before each angle. For the second, the disk and
 * ring are drawn on a headless screen, and their pixels, colour and fill style are examined.
 */
#include "drawkit/spinning.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/graph.h"
#include "drawkit/test_screen.h"

namespace {

// One recorded call. The defaulted comparison lets whole lists of pieces be checked with a single
// EXPECT_EQ.
struct Piece {
  int colour, start, end;
  friend bool operator==(const Piece&, const Piece&) = default;
};

// Kept at namespace scope because PieceDrawer is a plain function pointer, so the recorder cannot
// capture a list of its own.
std::vector<Piece> sent;

// Stands in for Sector / Ellipse: notes what the device would be asked to draw.
void RecordPiece(int, int, int startAngle, int endAngle, int, int) {
  // The current colour tells which third the piece belongs to, as DrawSpinningThirds sets it
  // before sending.
  sent.push_back({GetColor(), startAngle, endAngle});
}

std::vector<Piece> PiecesFor(int angle) {
  sent.clear();
  DrawSpinningThirds(RecordPiece, 100, 100, angle, 40, 20);
  return sent;
}

constexpr int G = LightGreen, B = LightBlue, R = LightRed;

TEST(DrawSpinningThirds, SendsEachThirdInItsColourSplitAt360) {
  const struct {
    int angle;
    std::vector<Piece> pieces;
  } cases[] = {
      {0, {{G, 0, 120}, {B, 120, 240}, {R, 240, 360}, {R, 0, 0}}},
      {120, {{G, 120, 240}, {B, 240, 360}, {B, 0, 0}, {R, 0, 120}}},
      {240, {{G, 240, 360}, {G, 0, 0}, {B, 0, 120}, {R, 120, 240}}},
      {300, {{G, 300, 360}, {G, 0, 60}, {B, 60, 180}, {R, 180, 300}}},
      {720, {{G, 0, 120}, {B, 120, 240}, {R, 240, 360}, {R, 0, 0}}},
      {2005, {{G, 205, 325}, {B, 325, 360}, {B, 0, 85}, {R, 85, 205}}},
      {-12, {{G, 348, 360}, {G, 0, 108}, {B, 108, 228}, {R, 228, 348}}},
  };
  RunHeadless(
      [&] {
        for (const auto& c : cases) EXPECT_EQ(PiecesFor(c.angle), c.pieces) << "angle " << c.angle;
      },
      {});
}

TEST(DrawSpinningThirds, OnlyThirdsEndingAt360SendAnEmptyPiece) {
  RunHeadless(
      [] {
        // Covers two full turns on each side of zero, so negative angles pass through the wrap as
        // well.
        for (int angle = -720; angle < 720; ++angle) {
          bool empty = false;
          for (const Piece& p : PiecesFor(angle)) {
            EXPECT_TRUE(p.start >= 0 && p.end <= 360 && p.start <= p.end) << "angle " << angle;
            empty = empty || p.start == p.end;
          }
          // Brings the angle into 0 to 359, negatives included: -12 gives 348. A third ends at
          // exactly 360 when this start is 240 (the first), 120 (the second) or 0 (the third).
          const int s = ((angle % 360) + 360) % 360;
          EXPECT_EQ(empty, s == 0 || s == 120 || s == 240) << "angle " << angle;
        }
      },
      {});
}

TEST(DrawWrappedSector, ComesBackLoweredBy360OnlyWhenSplit) {
  const struct {
    // The last two rows sit on either side of the limit: an end of 360 is split and lowered, an
    // end of 359 is left alone.
    std::int16_t start, end, startAfter, endAfter;
  } cases[] = {{100, 220, 100, 220}, {300, 420, -60, 60}, {240, 360, -120, 0}, {0, 359, 0, 359}};
  RunHeadless(
      [&] {
        int driver = Detect, mode = 0;
        // The real Sector and Ellipse draw here, not the recorder, so graphics mode has to be
        // entered first.
        InitGraph(driver, mode, ""_cp);
        for (const auto& c : cases) {
          std::int16_t s = c.start, e = c.end;
          DrawWrappedSector(320, 240, s, e, 50, 30);
          EXPECT_EQ(s, c.startAfter) << c.start;
          EXPECT_EQ(e, c.endAfter) << c.start;
          // Set again because the sector call may have lowered both angles.
          s = c.start, e = c.end;
          DrawWrappedArc(320, 240, s, e, 50, 30);
          EXPECT_EQ(s, c.startAfter) << c.start;
          EXPECT_EQ(e, c.endAfter) << c.start;
        }
      },
      {});
}

// The disk as a picture: the thirds show where their angles say.
TEST(DrawSpinningDisk, ShowsThreeSolidThirds) {
  auto disk = DrawOnFreshScreen([] { DrawSpinningDisk(320, 240, 0, 100, 60); });
  // Half-way points of each third (y down: 60 degrees is up and to the right).
  EXPECT_EQ(PixelAt(*disk, 320 + 25, 240 - 26), LightGreen);
  // 180 degrees is the middle of the second third, 120 to 240, and 50 is half the x radius.
  EXPECT_EQ(PixelAt(*disk, 320 - 50, 240), LightBlue);
  EXPECT_EQ(PixelAt(*disk, 320 + 25, 240 + 26), LightRed);
  // Two pixels beyond the x radius of 100, so outside the disk.
  EXPECT_EQ(PixelAt(*disk, 320 + 102, 240), Black);
}

TEST(DrawSpinningDisk, EqualAnglesModulo360GiveTheSamePicture) {
  // 2005 is five full turns plus 205, and -12 is one turn short of 348.
  const struct { int angle, same; } cases[] = {{720, 0}, {2005, 205}, {-12, 348}};
  for (const auto& c : cases) {
    auto a = DrawOnFreshScreen([&] { DrawSpinningDisk(320, 240, c.angle, 100, 60); });
    auto b = DrawOnFreshScreen([&] { DrawSpinningDisk(320, 240, c.same, 100, 60); });
    EXPECT_TRUE(a->pixels == b->pixels) << c.angle << " vs " << c.same;
    auto ringA = DrawOnFreshScreen([&] { DrawSpinningRing(320, 240, c.angle, 100, 60); });
    auto ringB = DrawOnFreshScreen([&] { DrawSpinningRing(320, 240, c.same, 100, 60); });
    EXPECT_TRUE(ringA->pixels == ringB->pixels) << c.angle << " vs " << c.same;
  }
}

TEST(DrawSpinningRing, LeavesColourAndSolidFillLightRed) {
  int colour = -1;
  auto screen = DrawOnFreshScreen([&] {
    DrawSpinningRing(320, 240, 37, 60, 30);
    colour = GetColor();
    // Bar paints with the current fill style, so its inside shows which style the ring left.
    Bar(10, 10, 20, 20);
  });
  EXPECT_EQ(colour, LightRed);
  EXPECT_EQ(PixelAt(*screen, 15, 15), LightRed);
  // Outline only: the centre stays empty.
  EXPECT_EQ(PixelAt(*screen, 320, 240), Black);
  EXPECT_EQ(PixelAt(*screen, 380, 240), LightRed);  // 0 degrees lies in the red third (277-397)
}

}  // namespace
