// Page 6, action and reaction: the text page, the diver's leap frame by frame
// over the untouched board, the take-off picture with its two forces and the
// captions, the rising tone, and the page turn.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/cp437.h"
#include "device/graph.h"
#include "drawkit/figure.h"
#include "shell/graphics_page.h"
#include "tests/support/lesson_run.h"

namespace {

using device::Screen;
using lesson_run::Box;
using lesson_run::CountIn;
using lesson_run::Px;

constexpr Box kBoard{20, 211, 100, 240};

// The page as the lesson frames it, with the board and whatever `draw` adds:
// what one frame of the animation should look like.
Screen BoardWith(const std::function<void()>& draw) {
  HeadlessRun run = RunHeadless(
      [&] {
        OpenGraphics();
        OpenLessonPage("An Example of Action and Reaction"_cp);
        SetBkColor(Blue);
        SetColor(Yellow);
        SetFillStyle(LineFill, White);
        Bar(kBoard.x1, kBoard.y1, kBoard.x2, kBoard.y2);
        draw();
        AwaitPageTurn();
        CloseGraph();
      },
      {"PgDn"});
  EXPECT_EQ(run.waits.size(), 1u) << run.errors;
  return run.waits.at(0);
}

// Screen pixels (x, y) of the viewport box.
bool InBox(Box b, int x, int y) {
  return x >= b.x1 + lesson_run::kViewX && x <= b.x2 + lesson_run::kViewX &&
         y >= b.y1 + lesson_run::kViewY && y <= b.y2 + lesson_run::kViewY;
}

// The leap's sixteen poses: pivot (y up) and angle. She flies as a thrown
// body: 16 pixels a step to the right, 18 a step upward at take-off under a
// constant gravity, 220 pixels below the board at the last step; she turns 12
// degrees a step all the way, from upright (30) to upside down (-150) at the
// water: in free flight nothing changes her angular velocity.
struct LeapPose {
  std::int16_t x, y;
  double angle;
};
constexpr std::array<LeapPose, 16> kLeap = {{
    {100, 325, 30},
    {116, 341, 18},
    {132, 352, 6},
    {148, 359, -6},
    {164, 362, -18},
    {180, 361, -30},
    {196, 355, -42},
    {212, 344, -54},
    {228, 330, -66},
    {244, 311, -78},
    {260, 287, -90},
    {276, 259, -102},
    {292, 227, -114},
    {308, 191, -126},
    {324, 150, -138},
    {340, 105, -150},
}};

// The poses follow the kinematics of a throw: the same step to the right
// every step, and second differences of the height all the same, about
// -4.36 pixels a step² (each frame is checked against its pose below).
TEST(ActionReaction, LeapIsAParabola) {
  for (std::size_t i = 1; i < kLeap.size(); ++i)
    EXPECT_EQ(kLeap[i].x - kLeap[i - 1].x, 16) << "step " << i;
  // Each second difference within the rounding to whole pixels; over three
  // steps at a time, the change of step is three times as much.
  auto rise = [](std::size_t i) { return kLeap[i].y - kLeap[i - 1].y; };
  for (std::size_t i = 1; i + 1 < kLeap.size(); ++i)
    EXPECT_NEAR(rise(i + 1) - rise(i), -4.36, 2.0) << "step " << i;
  for (std::size_t i = 1; i + 3 < kLeap.size(); ++i)
    EXPECT_NEAR(rise(i + 3) - rise(i), -13.1, 2.0) << "steps " << i << " to " << i + 3;
  EXPECT_EQ(kLeap.front().x, 100);
  EXPECT_EQ(kLeap.back().x, 340);
  EXPECT_EQ(kLeap.back().y, 105);
  // She keeps turning at one rate, the same every step, from take-off to the
  // water, where she is upside down.
  for (std::size_t i = 1; i < kLeap.size(); ++i)
    EXPECT_EQ(kLeap[i].angle - kLeap[i - 1].angle, -12) << "step " << i;
  EXPECT_EQ(kLeap.front().angle - kLeap.back().angle, 180);
}

// The direction she takes off in, in degrees above the horizontal: her
// velocity at step 0 from the first three poses (a second-order difference).
double TakeOffDegrees() {
  const double vx = kLeap[1].x - kLeap[0].x;
  const double vy = (4.0 * kLeap[1].y - kLeap[2].y - 3.0 * kLeap[0].y) / 2;
  return std::atan2(vy, vx) * 180 / std::acos(-1.0);
}

TEST(ActionReaction, TextPageStatesTheThirdLaw) {
  lesson_run::LessonRun lesson = lesson_run::RunLesson(ActionReactionLesson, 6, "PgDn PgDn");
  ASSERT_GE(lesson.run.waits.size(), 1u) << lesson.run.errors;
  const Screen& text = lesson.run.waits[0];
  ASSERT_EQ(text.mode, device::DisplayMode::Text);
  lesson_run::ExpectCells(
      text, {
                {29, 1, "Action-Reaction Forces"_cp},
                {11, 9, "╔"_cp},
                {66, 17, "╝"_cp},
                {12, 10, "    The  forces  of  action  and  reaction  have   the║"_cp},
                {12, 11, "same magnitude  and opposite directions,  and they act║"_cp},
                {12, 12, "on different objects.  "_cp},
                {12, 13, "    On the next page,  we give  an example of a diver.║"_cp},
                {12, 15, "on  the  board  and  the  board  gives  her a reaction║"_cp},
                {12, 16, "force that propels her into the air and into the pool.║"_cp},
                {12, 24, "Use PgUp key go to last page; use PgDn key go to next page"_cp},
            });
}

// Every frame shows the board and the one pose it drew: each earlier pose was
// erased whole, and the patch that erased it never reached the board.
TEST(ActionReaction, EachFrameShowsOnePoseOnTheIntactBoard) {
  std::vector<Screen> frames;
  lesson_run::LessonRun lesson = lesson_run::RunLesson(
      ActionReactionLesson, 6, "PgDn PgDn", [&](const Screen& s) { frames.push_back(s); });
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  ASSERT_EQ(frames.size(), 2u + kLeap.size());

  std::vector<Screen> expected;
  expected.push_back(BoardWith([] { DrawCrouchingFigure({100, 298}, 1.0, 0.0); }));
  expected.push_back(BoardWith([] { DrawStandingFigure({95, 310}, 1, 0.0); }));
  for (const LeapPose& p : kLeap)
    expected.push_back(BoardWith([&] { DrawLeapingFigure({p.x, p.y}, 1, p.angle); }));
  const Screen bareBoard = BoardWith([] {});

  for (std::size_t f = 0; f < frames.size(); ++f) {
    std::string where;
    EXPECT_EQ(lesson_run::DifferingPixels(frames[f], expected[f], where), 0)
        << "frame " << f << ": " << where;
    where.clear();
    EXPECT_EQ(lesson_run::DifferingPixels(frames[f], bareBoard, where,
                                          [](int x, int y) { return !InBox(kBoard, x, y); }),
              0)
        << "board in frame " << f << ": " << where;
  }
}

TEST(ActionReaction, FinalPictureIsTheTakeOffWithBothForces) {
  lesson_run::LessonRun lesson = lesson_run::RunLesson(ActionReactionLesson, 6, "PgDn PgDn");
  ASSERT_EQ(lesson.run.waits.size(), 2u) << lesson.run.errors;
  const Screen& last = lesson.run.waits[1];
  ASSERT_EQ(last.mode, device::DisplayMode::Graphics);
  EXPECT_EQ(last.palette[0], Blue);

  // Apart from the arrows with their names and the captions, the page is the
  // board and the take-off pose alone: no trace of the leap.
  const Box arrows{40, 165, 190, 265};
  const Box captions{180, 60, 600, 230};
  const Screen takeOff = BoardWith([] { DrawLeapingFigure({100, 321}, 1, 30.0); });
  std::string where;
  EXPECT_EQ(lesson_run::DifferingPixels(
                last, takeOff, where,
                [&](int x, int y) { return InBox(arrows, x, y) || InBox(captions, x, y); }),
            0)
      << where;
  EXPECT_GT(CountIn(last, {40, 100, 140, 215}, {DarkGray}), 20) << "her hair";
  EXPECT_GT(CountIn(last, {40, 100, 140, 215}, {Brown}), 100) << "her leotard";

  // Her push on the board, yellow, from her feet down and back into the
  // board; the board's reaction on her, light cyan, from the board's top
  // beside her feet up and forward. Each shaft runs from its tail (the
  // board's top) to its tip: the reaction's tip is its highest pixel, the
  // push's its lowest (the barbs lie behind the tips).
  const Box pushArea{40, kBoard.y1, 86, 249};  // above the name "action"
  const Box reactionArea{90, 165, 135, kBoard.y1};
  const Box push = lesson_run::ExtentIn(last, pushArea, {Yellow});
  const Box up = lesson_run::ExtentIn(last, reactionArea, {LightCyan});
  EXPECT_EQ(push.y1, kBoard.y1);
  EXPECT_EQ(up.y2, kBoard.y1);
  // Tail and tip of each: the rightmost pixel of the top row and the
  // leftmost of the bottom row, or the other way round.
  auto rowEnd = [&](const Box& area, int y, int colour, bool right) {
    const Box row = lesson_run::ExtentIn(last, {area.x1, y, area.x2, y}, {colour});
    return right ? row.x2 : row.x1;
  };
  const double pushDx =
      rowEnd(pushArea, push.y1, Yellow, true) - rowEnd(pushArea, push.y2, Yellow, false);
  const double pushDy = push.y2 - push.y1;
  const double upDx =
      rowEnd(reactionArea, up.y1, LightCyan, true) - rowEnd(reactionArea, up.y2, LightCyan, false);
  const double upDy = up.y2 - up.y1;
  const double degrees = 180 / std::acos(-1.0);
  // The reaction along her take-off direction (48 degrees above the
  // horizontal, forward), the push the opposite way (48 degrees below it,
  // back), both as long.
  EXPECT_NEAR(std::atan2(upDy, upDx) * degrees, TakeOffDegrees(), 2.0);
  EXPECT_NEAR(std::atan2(upDy, upDx) * degrees, 48.4, 2.0);
  EXPECT_NEAR(std::atan2(pushDy, pushDx) * degrees, 48.4, 2.0);
  EXPECT_NEAR(std::hypot(upDx, upDy), std::hypot(pushDx, pushDy), 2.0);
  EXPECT_NEAR(std::hypot(upDx, upDy), 50, 3.0);
  // Each is two pixels wide: along the shaft every row holds two or more
  // pixels of its colour.
  for (int y = kBoard.y1 + 1; y < push.y2 - 8; ++y)
    EXPECT_GE(CountIn(last, {pushArea.x1, y, pushArea.x2, y}, {Yellow}), 2) << y;
  for (int y = up.y1 + 8; y < kBoard.y1; ++y)
    EXPECT_GE(CountIn(last, {reactionArea.x1, y, reactionArea.x2, y}, {LightCyan}), 2) << y;
  // The reaction shows whole: above the board every pixel of it lies where
  // the take-off pose left the background, none over her legs.
  int overHer = 0, shown = 0;
  for (int y = up.y1; y < kBoard.y1; ++y)
    for (int x = reactionArea.x1; x <= reactionArea.x2; ++x)
      if (Px(last, x, y) == LightCyan) {
        ++shown;
        overHer += Px(takeOff, x, y) != Black;
      }
  EXPECT_GT(shown, 80);
  EXPECT_EQ(overHer, 0);
  // Each arrow is named beside it in its colour: "action" right of the
  // push's tip below the board, "reaction" right of the reaction's shaft.
  EXPECT_GT(CountIn(last, {66, 250, 114, 257}, {Yellow}), 40) << "action";
  EXPECT_GT(CountIn(last, {114, 200, 178, 207}, {LightCyan}), 60) << "reaction";

  // Five yellow caption lines, one sentence whose lines start flush: each is
  // centred on its x with its blanks.
  std::vector<Box> lines;
  for (int y = captions.y1; y <= captions.y2; ++y) {
    const bool inked = CountIn(last, {captions.x1, y, captions.x2, y}, {Yellow}) > 0;
    if (inked && (lines.empty() || lines.back().y2 < y - 1))
      lines.push_back({captions.x1, y, captions.x2, y});
    if (inked) lines.back().y2 = y;
  }
  ASSERT_EQ(lines.size(), 5u);
  for (Box& line : lines) line = lesson_run::ExtentIn(last, line, {Yellow});
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_NEAR(lines[k].y1, 70 + 30 * static_cast<int>(k), 1) << "line " << k;
    EXPECT_NEAR(lines[k].x1, lines[0].x1, 3) << "line " << k;
  }
  EXPECT_EQ(CountIn(last, captions, {Black, Yellow}),
            (captions.x2 - captions.x1 + 1) * (captions.y2 - captions.y1 + 1));
}

TEST(ActionReaction, ToneRisesFrom130To225WithoutABreak) {
  lesson_run::LessonRun lesson = lesson_run::RunLesson(ActionReactionLesson, 6, "PgDn PgDn");
  ASSERT_EQ(lesson.run.exitCode, 0) << lesson.run.errors;
  std::vector<std::string> expected = {"S130", "D100", "S140", "D100"};
  for (int hz = 150; hz <= 225; hz += 5)
    expected.insert(expected.end(), {"S" + std::to_string(hz), "D100"});
  expected.push_back("N");
  EXPECT_EQ(lesson_run::GraphicsTones(lesson.run.log), expected);
  EXPECT_EQ(lesson_run::TotalDelayMs(lesson_run::Events(lesson.run.log)), 1800);
  EXPECT_EQ(lesson_run::CountLines(lesson.run.log, R"("ev":"closegraph","images":0)"), 1);
}

TEST(ActionReaction, PageTurnsByOneAndKeysDuringTheLeapAreDropped) {
  struct Case {
    const char* keys;
    std::int16_t page;
    std::size_t waits;
  };
  for (const Case& c : {
           Case{"PgDn PgDn", 7, 2},                            // the end of the chapter
           Case{"PgDn PgUp", 5, 2},                            // back to page 5
           Case{"PgUp PgDn", 7, 2},                            // PgUp also leads on to the picture
           Case{"Enter Esc PgDn Esc Enter Space PgUp", 5, 7},  // other keys are ignored
           Case{"PgDn early:PgDn PgUp", 5, 2},  // the PgDn typed during the leap is dropped
       }) {
    lesson_run::LessonRun lesson = lesson_run::RunLesson(ActionReactionLesson, 6, c.keys);
    EXPECT_EQ(lesson.run.exitCode, 0) << c.keys << lesson.run.errors;
    EXPECT_EQ(lesson.run.waits.size(), c.waits) << c.keys;
    EXPECT_EQ(lesson.page, c.page) << c.keys;
  }
}

// With her push and its angle set she flies as a thrown body: tracked frame
// by frame, her flight to the water lasts t = (vy + √(vy² + 2gh)) / g, h the
// water's 3.19 m below the board, and she goes vx·t out, her last frame at
// the water, no further (the picture's 69 pixels a metre; a 100 ms step
// shows 80 ms of flight); the water is drawn on every frame.
TEST(ActionReactionSettings, TheFlightFollowsTheTakeOff) {
  using namespace lesson_run;
  const struct {
    // From the finished picture: 0.25 m/s a step from 4.35 (the first to 4.25
    // or 4.5), then 5° from 48° (the first to 45° or 50°).
    const char* keys;
    double speed, angle;
  } cases[] = {
      {"S Right Right Right Right Right Right Down Left Left Left Enter", 5.75, 35},
      {"S Left Left Left Left Left Left Left Left Left Down Right Right Right Right Right Enter",
       2.25, 70},
      {"S Left Left Left Left Left Left Down Left Left Left Left Left Left Enter", 3.0, 20},
  };
  constexpr int kTodaysFrames = 18;
  const double step = std::sqrt(4.3556 / (9.8 * 69));  // s of flight a frame
  std::vector<double> travels;
  std::vector<double> laws;
  for (const auto& c : cases) {
    std::vector<double> xs;
    std::vector<Box> waterRows;
    int frame = 0;
    RunWithFrames(
        [] {
          std::int16_t page = 6;
          while (page == 6) ActionReactionLesson(page);
        },
        {std::string("PgDn ") + c.keys},
        [&](const Screen& s) {
          if (frame++ < kTodaysFrames) return;
          const Box b = ExtentIn(s, {0, 0, kViewW - 1, 430}, {Yellow, Brown});
          xs.push_back((b.x1 + b.x2) / 2.0);
          // The water, the height of her fall below the board's top.
          waterRows.push_back(ExtentIn(s, {0, 0, kViewW - 1, kViewH - 1}, {Cyan}));
        });
    for (const Box& w : waterRows) {
      EXPECT_EQ(w.y1, 211 + 220) << c.angle;
      EXPECT_GE(w.x2 - w.x1, 600) << c.angle;
    }
    const double a = c.angle * 3.14159265358979 / 180;
    const double vx = c.speed * std::cos(a), vy = c.speed * std::sin(a);
    const double t = (vy + std::sqrt(vy * vy + 2 * 9.8 * 220 / 69.0)) / 9.8;
    // One frame at take-off and one a step until she has reached the water.
    EXPECT_EQ(static_cast<int>(xs.size()), static_cast<int>(std::ceil(t / step)) + 1) << c.angle;
    ASSERT_GE(xs.size(), 2U);
    travels.push_back(xs.back() - xs.front());
    // The last frame shows her as she reaches the water, t after take-off.
    laws.push_back(vx * 69 * t);
  }
  // She has turned half round by her last frame whatever the throw, so her
  // figure's middle stands as far from her pivot in every flight: each
  // travel is its law's and that one same offset, to a pixel.
  const double offset = travels[0] - laws[0];
  for (std::size_t k = 1; k < travels.size(); ++k)
    EXPECT_NEAR(travels[k] - laws[k], offset, 1.5)
        << cases[k].speed << " m/s at " << cases[k].angle;
  EXPECT_GT(laws[0] - laws[1], 200);
}

// The values of the two forces say which acts on which: V on today's picture
// puts each under its name ("action", "reaction"), in its arrow's colour, with
// nothing else; the replay with settings names them beside their arrows, "her
// on the board … N" (yellow, down and back) and "board on her … N" (light
// cyan, up and forward), in the 8-pixel font: 23 and 19 characters.
TEST(ActionReactionSettings, EachForceSaysWhoPushesWhom) {
  using namespace lesson_run;
  LessonRun today = RunLesson(ActionReactionLesson, 6, "PgDn V");
  ASSERT_GE(today.run.waits.size(), 3u) << today.run.errors;
  const Screen& values = today.run.waits.back();
  EXPECT_EQ(CountIn(values, {0, 0, 300, 20}, {LightCyan, Yellow}), 0) << "a value with no arrow";
  const Box reaction = ExtentIn(values, {110, 206, 190, 222}, {LightCyan});
  EXPECT_NEAR((reaction.x1 + reaction.x2) / 2.0, 146, 2) << "under reaction";
  const Box action = ExtentIn(values, {40, 256, 140, 272}, {Yellow});
  EXPECT_NEAR((action.x1 + action.x2) / 2.0, 90, 2) << "under action";

  const HeadlessRun replay = RunWithFrames(
      [] {
        std::int16_t page = 6;
        while (page == 6) ActionReactionLesson(page);
      },
      {"PgDn S Right Enter"}, {});
  ASSERT_GE(replay.waits.size(), 5u) << replay.errors;
  const Screen& forces = replay.waits.back();
  // 4.5 m/s at 48°: 1163 N, the labels under and over the arrows' ends.
  const Box herOnBoard = ExtentIn(forces, {0, 248, 300, 262}, {Yellow});
  EXPECT_NEAR(herOnBoard.x2 - herOnBoard.x1 + 1, 23 * 8 - 1, 3);
  const Box boardOnHer = ExtentIn(forces, {100, 160, 300, 175}, {LightCyan});
  EXPECT_NEAR(boardOnHer.x2 - boardOnHer.x1 + 1, 19 * 8 - 1, 3);
}

}  // namespace
