// Page 2, the car and its box: the text page, the two animations frame by
// frame, the final picture, the tones, and the page turn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "shell/graphics_page.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using device::Screen;

using namespace lesson_run;

// Runs page 2 with the key script, showing every animation frame to onFrame;
// `page` receives the page number the lesson left.
HeadlessRun RunPage(const std::string& keys, std::int16_t& page, const FrameFn& onFrame = {}) {
  LessonRun lesson = RunLesson(FirstLawExampleLesson, 2, keys, onFrame);
  page = lesson.page;
  return std::move(lesson.run);
}

TEST(FirstLawExample, TextPageShowsTitleTextAndPrompt) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page);
  ASSERT_GE(run.waits.size(), 1u);
  const Screen& text = run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  ExpectCells(text, {{23, 1, "An Example of First Law of Motion"_cp},
                     {11, 6, "  When you travel in a car, you can find Newton's first"_cp},
                     {11, 7, "law at work, seen from the road. When the car accelerates,"_cp},
                     {11, 19, "  An environment  in which Newton's  first law holds true"_cp},
                     {11, 20, "is called an inertial coordinate system."_cp},
                     {24, 24, "push any key for the next page"_cp},
                     {9, 5, "╔"_cp},
                     {70, 21, "╝"_cp}});
  // No line runs into the inner box's right edge.
  for (int row = 6; row <= 20; ++row)
    EXPECT_EQ(Cells(text, 70, row, 1), std::string("║"_cp.bytes())) << row;
  ExpectCells(text, {{11, 8, "you fall back relative to the car, or feel your seat"_cp},
                     {11, 12, "forward, because you tend to remain in motion until a net"_cp},
                     {11, 14, "  The next page shows it from the road. When a car"_cp},
                     {11, 15, "accelerates, an unsecured box on its roof stays where it"_cp},
                     {11, 16, "was (it falls back only relative to the car); when a"_cp},
                     {11, 17, "moving car stops suddenly, the box moves on forwards."_cp}});
  // Rows 7 to 17 hold the rest of the twelve lines, row 18 stays empty.
  for (int row = 7; row <= 17; ++row)
    EXPECT_NE(Cells(text, 11, row, 58), std::string(58, ' ')) << row;
  EXPECT_EQ(Cells(text, 11, 18, 58), std::string(58, ' '));
}

TEST(FirstLawExample, CarAndBoxMoveWithoutTrailOrOverlap) {
  std::vector<int> carPixels, boxPixels;
  std::vector<Box> boxExtents;
  Screen firstFrame;
  bool haveFirst = false;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space early:PgUp PgDn", page, [&](const Screen& s) {
    if (!haveFirst) firstFrame = s, haveFirst = true;
    carPixels.push_back(Count(s, {Brown, DarkGray}));
    boxPixels.push_back(Count(s, {LightGreen}));
    boxExtents.push_back(Extent(s, {LightGreen}));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(carPixels.size(), 51u + 63u) << "one delay a step";

  // The car as captured: where the lesson says it stands.
  const Box car = Extent(firstFrame, {Brown, DarkGray});
  EXPECT_EQ(car.x1, 38);
  EXPECT_EQ(car.x2, 176);
  EXPECT_EQ(car.y1, 43);
  EXPECT_EQ(car.y2, 91);
  const int carSize = carPixels[0];
  const int boxSize = 21 * 11;
  ASSERT_GT(carSize, 2000);

  // Every frame shows each car and each box whole, exactly once: no copy
  // covers a car, and no copy leaves a trail.
  for (std::size_t f = 0; f < carPixels.size(); ++f) {
    const int cars = f < 51 ? 1 : 2;
    EXPECT_EQ(carPixels[f], cars * carSize) << "frame " << f;
    EXPECT_EQ(boxPixels[f], cars * boxSize) << "frame " << f;
  }
  // In the first animation the box keeps its x and sinks no lower than y 82
  // (image top 70).
  for (std::size_t f = 0; f < 51; ++f) {
    EXPECT_EQ(boxExtents[f].x1, 100) << "frame " << f;
    EXPECT_EQ(boxExtents[f].x2, 120) << "frame " << f;
    EXPECT_LE(boxExtents[f].y1, 82) << "frame " << f;
  }

  // The final picture: both cars with their image at x 320, the first box
  // behind the first car at (80, 70), the second in front of the second car at
  // (545, 294), nothing else of them.
  ASSERT_EQ(run.waits.size(), 2u);
  const Screen& last = run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  EXPECT_TRUE(SameBlock(last, 320, 43, firstFrame, 20, 43, 161, 58));
  EXPECT_TRUE(SameBlock(last, 320, 263, firstFrame, 20, 43, 161, 58));
  EXPECT_TRUE(SameBlock(last, 80, 70, firstFrame, 80, 20, 41, 23));
  EXPECT_TRUE(SameBlock(last, 545, 294, firstFrame, 80, 20, 41, 23));
  EXPECT_EQ(Count(last, {Brown, DarkGray}), 2 * carSize);
  EXPECT_EQ(Count(last, {LightGreen}), 2 * boxSize);
  EXPECT_EQ(last.palette[0], Blue);
  // The four caption lines, in yellow, between and below the cars.
  for (int top : {140, 180, 350, 390})
    EXPECT_GT(CountIn(last, {0, top, kViewW - 1, top + 15}, {Yellow}), 50) << "caption at " << top;
  EXPECT_EQ(Count(last, {Yellow}), CountIn(last, {0, 139, kViewW - 1, 420}, {Yellow}));

  // The PgUp typed during the animation was dropped; PgDn turned the page.
  EXPECT_EQ(page, 3);
}

// Once off the roof, each box moves under gravity alone: it falls from rest
// with one constant acceleration, the same for both boxes, its drop growing
// with the square of the time, and keeps the speed sideways it had: none for
// the first, whose car drove off from under it, the car's 10 pixels a step for
// the second, through the car's stop and all the way down to the road.
TEST(FirstLawExample, BoxesFallUnderGravityKeepingTheirSpeedSideways) {
  // The box of the first stage and the box of the second, at each frame.
  std::vector<Box> upper, lower;
  auto boxes = [&](const Screen& s) {
    upper.push_back(ExtentIn(s, {0, 0, kViewW - 1, 130}, {LightGreen}));
    lower.push_back(ExtentIn(s, {0, 220, kViewW - 1, kViewH - 1}, {LightGreen}));
  };
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page, boxes);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(upper.size(), 51u + 63u);
  ASSERT_EQ(run.waits.size(), 2u);
  boxes(run.waits[1]);
  // The drive-off's step i (-20 to 30) moves car and box after its delay, so
  // the next step's frame shows it (the last step's, the final picture); the
  // stop's step i (1 to 63) moves them before its delay.
  auto firstBox = [&](int i) { return upper[i <= 29 ? i + 21 : upper.size() - 1]; };
  auto secondBox = [&](int i) { return lower[50 + i]; };

  constexpr double kGravity = 0.45;  // rows a step², both boxes
  struct Fall {
    const char* name;
    std::function<Box(int)> box;
    int from, lastStep, restTop, landedTop;
  };
  for (const Fall& fall : {Fall{"behind the car", firstBox, 5, 30, 32, 82},
                           Fall{"in front of the car", secondBox, 31, 63, 252, 306}}) {
    auto top = [&](int n) { return fall.box(fall.from + n).y1; };
    EXPECT_EQ(top(0), fall.restTop) << fall.name;
    EXPECT_EQ(fall.box(fall.from - 1).y1, fall.restTop) << fall.name << ": on the roof before";
    // On the parabola of a fall from rest until it reaches the road, then
    // lying there.
    int landed = -1;
    for (int n = 1; fall.from + n <= fall.lastStep; ++n) {
      const double free = fall.restTop + kGravity * n * n / 2;
      if (free < fall.landedTop) {
        EXPECT_NEAR(top(n), free, 0.5) << fall.name << ", step " << n;
      } else {
        if (landed < 0) landed = n;
        EXPECT_EQ(top(n), fall.landedTop) << fall.name << ", step " << n;
      }
    }
    EXPECT_GT(landed, 0) << fall.name << " reaches the road";
    // Faster and faster: the second differences of the drop, summed over
    // four steps at a time, are about 16 g = 7 rows² every time.
    for (int n = 4; n + 4 < landed; n += 4) {
      const int second = (top(n + 4) - top(n)) - (top(n) - top(n - 4));
      EXPECT_GE(second, 6) << fall.name << ", steps " << n - 4 << " to " << n + 4;
      EXPECT_LE(second, 8) << fall.name << ", steps " << n - 4 << " to " << n + 4;
    }
  }
  // The first box never moves sideways. The second keeps the car's 10 pixels
  // a step through the car's stop (step 30), off the roof and down to the
  // road, where it stops, its image at x 545.
  for (int i = 5; i <= 30; ++i) EXPECT_EQ(firstBox(i).x1, 100) << "step " << i;
  for (int i = 2; i <= 46; ++i)
    EXPECT_EQ(secondBox(i).x1 - secondBox(i - 1).x1, 10) << "step " << i;
  for (int i = 47; i <= 63; ++i) EXPECT_EQ(secondBox(i).x1, 565) << "step " << i;
}

// The viewport points the glyphs of `text` make at (x, y) in a font and size,
// on a lesson page in its own justification.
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
    for (int vy = 0; vy < kViewH; ++vy)
      for (int vx = 0; vx < kViewW; ++vx)
        if (Px(s, vx, vy) == White) points.push_back({vx, vy});
    CloseGraph();
  });
  return points;
}

// Seen from the road the first box never moves backward: the text page and
// the caption say what the road sees (the box stays where it was, the car
// moves off under it), and falling back, the passenger's or the box's, is
// said to be relative to the car, where it is said at all.
TEST(FirstLawExample, TextsSayWhatTheRoadSees) {
  std::vector<int> boxLeft;
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page, [&](const Screen& s) {
    boxLeft.push_back(ExtentIn(s, {0, 0, kViewW - 1, 130}, {LightGreen}).x1);
  });
  ASSERT_EQ(run.waits.size(), 2u) << run.errors;
  for (std::size_t f = 0; f < 51; ++f) EXPECT_EQ(boxLeft[f], 100) << "frame " << f;

  const Screen& text = run.waits[0];
  std::string words;
  for (int row = 6; row <= 20; ++row) words += Cells(text, 11, row, 58) + " ";
  EXPECT_NE(words.find("stays where it"), std::string::npos) << words;
  for (const char* fall : {"falls back", "fall back", "falling back", "thrown back"}) {
    for (std::size_t at = words.find(fall); at != std::string::npos;
         at = words.find(fall, at + 1)) {
      const bool relative = words.find("relative to the car", at) < at + 40;
      EXPECT_TRUE(relative) << "\"" << fall << "\" said of the road: " << words;
    }
  }

  // The drive-off's caption, in yellow, as the road sees it; the old one,
  // which had the box fall backwards, is not there.
  const Screen& last = run.waits[1];
  struct Line {
    CpStr text;
    int y;
    bool shown;
  };
  for (const Line& l : {Line{"    A car accelerates; an unsecured box on its roof"_cp, 140, true},
                        Line{"stays where it was as the car moves off under it.  "_cp, 180, true},
                        Line{"the car will fall backwards.                     "_cp, 180, false}}) {
    const std::vector<Point> glyphs = GlyphPoints(l.text, SansSerifFont, 1, 300, l.y);
    ASSERT_GT(glyphs.size(), 100u);
    int missing = 0;
    for (const Point& p : glyphs) missing += Px(last, p.x, p.y) != Yellow;
    if (l.shown) {
      EXPECT_EQ(missing, 0) << l.text.bytes();
    } else {
      EXPECT_GT(missing, 0) << l.text.bytes();
    }
  }
}

TEST(FirstLawExample, TonesAndDelays) {
  std::int16_t page = 0;
  HeadlessRun run = RunPage("Space PgDn", page);
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> expected;
  for (int i = -20; i <= 30; ++i) {  // drive-off: idle low, then high
    expected.insert(expected.end(), {i < 0 ? "S100" : "S500", "D20", "N"});
  }
  for (int i = 1; i <= 63; ++i) {  // together at 500 Hz, braking at 50 Hz
    expected.insert(expected.end(), {i <= 30 ? "S500" : "S50", "D20", "N"});
  }
  EXPECT_EQ(GraphicsTones(run.log), expected);
  EXPECT_EQ(CountLines(run.log, R"("ev":"closegraph","images":0)"), 1);
}

TEST(FirstLawExample, PageTurnsByOne) {
  for (const auto& [keys, after] :
       {std::pair{"Space PgUp", 1}, std::pair{"Space PgDn", 3}, std::pair{"PgUp PgDn", 3}}) {
    std::int16_t page = 0;
    HeadlessRun run = RunPage(keys, page);
    EXPECT_EQ(run.exitCode, 0) << keys << run.errors;
    EXPECT_EQ(run.waits.size(), 2u) << keys;
    EXPECT_EQ(page, after) << keys;
  }
}

// With its settings changed the car starts at the acceleration set, and the
// box is carried by static friction while that is no more than µs·g, else it
// slides with kinetic friction, µs·g, behind the car: tracked frame by frame
// at the picture's 115 pixels a metre and 20 ms a step (g = 0.45 pixels a
// step²).
TEST(FirstLawExampleSettings, TheBoxRidesWhileTheStartNeedsNoMoreThanStaticFriction) {
  // Settings from the finished picture: the start (Left from sudden: 10,
  // 9, ...), then Down Down to µs (Right: 0.05 a step).
  const struct {
    const char* what;
    const char* keys;
    double start;  // m/s²
    double box;    // the box's acceleration while on the roof, m/s²
  } cases[] = {
      {"start 2 m/s², µs 0.30: the box rides",
       "S Left Left Left Left Left Left Left Left Left "
       "Down Down Right Right Right Right Right Right Enter",
       2, 2},
      {"start 6 m/s², µs 0.30: the box slides at µs·g",
       "S Left Left Left Left Left Down Down "
       "Right Right Right Right Right Right Enter",
       6, 0.30 * 9.8},
  };
  constexpr double kPixelsPerStep2 = 0.45 / 9.8;  // a metre a second²
  constexpr int kTodaysFrames = 51 + 63;
  for (const auto& c : cases) {
    std::vector<Box> cars, boxes;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 2;
          while (page == 2) FirstLawExampleLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const Screen& s) {
          if (frame++ < kTodaysFrames) return;
          cars.push_back(ExtentIn(s, {0, 0, kViewW - 1, 106}, {Brown, DarkGray}));
          boxes.push_back(ExtentIn(s, {0, 0, kViewW - 1, 106}, {LightGreen}));
        });
    ASSERT_GT(cars.size(), 50U) << c.what;
    // Frame 20 is step 0, the car's start.
    const auto moved = [](const std::vector<Box>& b, int step) {
      return static_cast<double>(b[20 + step].x1 - b[20].x1);
    };
    for (int step : {10, 20}) {
      const double law = c.start * kPixelsPerStep2 * step * step / 2;
      EXPECT_NEAR(moved(cars, step), law, std::max(0.03 * law, 0.6)) << c.what << " car " << step;
      const double boxLaw = c.box * kPixelsPerStep2 * step * step / 2;
      EXPECT_NEAR(moved(boxes, step), boxLaw, std::max(0.03 * boxLaw, 0.6))
          << c.what << " box " << step;
      EXPECT_EQ(boxes[20 + step].y1, 32) << c.what << ": on the roof at step " << step;
    }
  }
}

// On a frictionless roof (µs 0, today's value) nothing acts on the box
// sideways whatever the car does: while the car brakes gradually, or after a
// gradual start, the box keeps its speed on the roof until it leaves it, and
// never comes to rest on it.
TEST(FirstLawExampleSettings, OnAFrictionlessRoofTheBoxKeepsItsSpeed) {
  const struct {
    const char* what;
    const char* keys;
    Box band;
    int roofTop;
    double boxSpeed;  // pixels a step while on the roof
  } cases[] = {
      {"braking 4 m/s², µs 0: the box goes on at 10 pixels a step",
       "S Down Left Left Left Left Left Left Left Enter",
       {0, 222, kViewW - 1, 326},
       252,
       10},
      {"start 1 m/s², µs 0: the box stays where it was, at rest",
       "S Left Left Left Left Left Left Left Left Left Left Enter",
       {0, 0, kViewW - 1, 106},
       32,
       0},
  };
  constexpr int kTodaysFrames = 51 + 63;
  for (const auto& c : cases) {
    std::vector<Box> cars, boxes;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 2;
          while (page == 2) FirstLawExampleLesson(page);
        },
        {std::string("Space ") + c.keys},
        [&](const Screen& s) {
          if (frame++ < kTodaysFrames) return;
          cars.push_back(ExtentIn(s, c.band, {Brown, DarkGray}));
          boxes.push_back(ExtentIn(s, c.band, {LightGreen}));
        });
    int braking = 0;  // frame pairs in which the car changes its speed under the box on the roof
    bool fell = false;
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      if (boxes[i].y1 != c.roofTop) {
        fell = fell || boxes[i].y1 > c.roofTop;
        continue;
      }
      if (boxes[i - 1].y1 != c.roofTop) continue;
      const int carMoved = cars[i].x1 - cars[i - 1].x1;
      const int boxMoved = boxes[i].x1 - boxes[i - 1].x1;
      if (carMoved == boxMoved) continue;
      ++braking;
      EXPECT_NEAR(boxMoved, c.boxSpeed, 0.6) << c.what << ", frame " << i;
    }
    EXPECT_GE(braking, 5) << c.what;
    EXPECT_TRUE(fell) << c.what << ": the box leaves the roof";
  }
}

// G plots each scene's speeds against its own time, in its own panel, never
// joined across the scenes: with a start of 1 m/s² on a frictionless roof the
// box stays at rest while the car speeds up (the upper panel: nothing of the
// box above v = 0); the braking scene's panel starts at t = 0 with car and
// box at 4.35 m/s (10 pixels a step).
TEST(FirstLawExampleSettings, EachSceneHasItsOwnSpeedGraph) {
  const HeadlessRun run = RunWithFrames(
      [] {
        std::int16_t page = 2;
        while (page == 2) FirstLawExampleLesson(page);
      },
      {"Space G S Left Left Left Left Left Left Left Left Left Left Enter"}, {});
  ASSERT_GE(run.waits.size(), 14u) << run.errors;
  const Screen& s = run.waits.back();
  // The upper panel, x 460 to 620, v 0 to 5 m/s over rows 205 to 125.
  EXPECT_GT(CountIn(s, {461, 125, 620, 204}, {LightRed}), 50) << "the car speeding up";
  EXPECT_EQ(CountIn(s, {461, 125, 620, 203}, {LightGreen}), 0) << "the box, at rest";
  // The lower panel, v 0 to 5 m/s over rows 410 to 352.
  const int row = 410 - static_cast<int>(std::lround(4.35 / 5 * 58));
  EXPECT_GT(CountIn(s, {461, row - 1, 470, row + 1}, {LightRed, LightGreen}), 0)
      << "the braking scene from t = 0 at 4.35 m/s";
  EXPECT_GT(CountIn(s, {461, 352, 620, 408}, {LightGreen}), 20) << "the box going on";
}

}  // namespace
