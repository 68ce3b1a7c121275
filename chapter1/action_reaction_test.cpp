// Page 6, action and reaction: the text page, the diver's leap frame by frame
// over the untouched board, the take-off picture with its two forces and the
// captions, the rising tone, and the page turn.
#include <gtest/gtest.h>

#include <array>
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
// constant gravity, 220 pixels below the board at the last step; she turns 15
// degrees a step to -135 (step 11).
struct LeapPose {
  std::int16_t x, y;
  double angle;
};
constexpr std::array<LeapPose, 16> kLeap = {{
    {100, 325, 30},
    {116, 341, 15},
    {132, 352, 0},
    {148, 359, -15},
    {164, 362, -30},
    {180, 361, -45},
    {196, 355, -60},
    {212, 344, -75},
    {228, 330, -90},
    {244, 311, -105},
    {260, 287, -120},
    {276, 259, -135},
    {292, 227, -135},
    {308, 191, -135},
    {324, 150, -135},
    {340, 105, -135},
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
  const Box arrows{70, 155, 175, 280};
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

  // Her push on the board, yellow, from her feet down through the board; the
  // board's reaction on her, light cyan, up beside her legs from the board's
  // top. Each is two pixels wide: along the shaft, clear of the board and the
  // head, a row holds two pixels of its colour.
  const Box shafts{70, 155, 103, 280};
  const Box down = lesson_run::ExtentIn(last, {70, 241, 100, 280}, {Yellow});
  EXPECT_EQ(down.y2, 261);
  const Box up = lesson_run::ExtentIn(last, shafts, {LightCyan});
  EXPECT_EQ(up.y1, 161);
  EXPECT_EQ(up.y2, 211);
  EXPECT_EQ(Px(last, 80, 261), Yellow);
  EXPECT_EQ(Px(last, 79, 261), Yellow);
  EXPECT_EQ(Px(last, 102, 161), LightCyan);
  EXPECT_EQ(Px(last, 101, 161), LightCyan);
  for (int y = 241; y <= 250; ++y) EXPECT_EQ(CountIn(last, {70, y, 100, y}, {Yellow}), 2) << y;
  for (int y = 172; y <= 211; ++y)
    EXPECT_EQ(CountIn(last, {shafts.x1, y, shafts.x2, y}, {LightCyan}), 2) << y;
  // The reaction shows whole: above the board every pixel of it lies where
  // the take-off pose left the background, none over her legs.
  int overHer = 0, shown = 0;
  for (int y = up.y1; y < kBoard.y1; ++y)
    for (int x = shafts.x1; x <= shafts.x2; ++x)
      if (Px(last, x, y) == LightCyan) {
        ++shown;
        overHer += Px(takeOff, x, y) != Black;
      }
  EXPECT_GT(shown, 100);
  EXPECT_EQ(overHer, 0);
  // Each arrow is named beside it in its colour: "action" right of the push
  // below the board, "reaction" right of the reaction's tip.
  EXPECT_GT(CountIn(last, {86, 250, 134, 257}, {Yellow}), 40) << "action";
  EXPECT_GT(CountIn(last, {108, 165, 172, 172}, {LightCyan}), 60) << "reaction";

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

}  // namespace
