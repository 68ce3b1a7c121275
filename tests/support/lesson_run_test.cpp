#include "tests/support/lesson_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/crt.h"
#include "device/graph.h"

namespace {

using namespace lesson_run;

// A text-mode delay, a graphics page with one beep, two keys read (a quote
// and a backslash, which the log escapes), a delay after the first wait, and
// a text-mode delay after CloseGraph.
void Body() {
  Delay(5);
  int driver = Detect, mode = 0;
  InitGraph(driver, mode, ""_cp);
  PutPixel(10, 30, Red);
  Sound(440);
  Delay(20);
  NoSound();
  ReadKey();
  Delay(7);
  ReadKey();
  CloseGraph();
  Delay(3);
}

TEST(LessonRunLog, EventsCarryEveryFieldAndTracesStartAtInitGraph) {
  const HeadlessRun run = RunHeadless(Body, {R"(" \)"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  std::vector<std::string> seen;
  for (const LogEvent& e : Events(run.log)) {
    std::string s = std::to_string(e.t) + " " + e.ev + " " + std::to_string(e.value);
    if (!e.mode.empty()) s += " " + e.mode;
    if (!e.key.empty()) s += " [" + e.key + "]";
    seen.push_back(s);
  }
  const std::vector<std::string> expected = {
      "0 delay 5",          "5 initgraph 0",  "5 sound 440",     "5 delay 20", "25 nosound -1",
      "25 wait 1 graphics", "25 view -1",     "25 key -1 [\"]",  "25 delay 7", "32 wait 2 graphics",
      "32 view -1",         "32 key -1 [\\]", "32 closegraph 0", "32 delay 3", "35 exit 0"};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(TotalDelayMs(Events(run.log)), 35);
  EXPECT_EQ(GraphicsTones(run.log), (std::vector<std::string>{"S440", "D20", "N", "D7", "D3"}));
  EXPECT_EQ(GraphicsPageTrace(run), "S440 D20 N ");
  EXPECT_EQ(CountLines(run.log, R"("ev":"wait")"), 2);
  EXPECT_FALSE(HasLine(run, R"("ev":"sound","hz":441)"));
}

TEST(LessonRunFrames, OnlyGraphicsDelaysShowTheScreenAsItStands) {
  std::vector<int> marks;
  const HeadlessRun run = RunWithFrames(Body, {R"(" \)"}, [&](const device::Screen& s) {
    marks.push_back(Px(s, 10 - kViewX, 30 - kViewY));
  });
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(marks, (std::vector<int>{Red, Red})) << "the 20 and 7 ms delays, not the text ones";
  // The spy passes every event on: the log is the one of a run without it.
  EXPECT_EQ(RunHeadless(Body, {R"(" \)"}).log, run.log);
}

}  // namespace

namespace {

TEST(LessonRunText, CellsReadAsCp437BytesOrAsUtf8) {
  const HeadlessRun run = RunHeadless(
      [] {
        GotoXY(3, 2);
        Write("Órbita, µ ≤ 0,5"_utf8);
        WaitForKey();
      },
      {"Enter"});
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(lesson_run::Utf8Cells(run.waits[0], 3, 2, 15), "Órbita, µ ≤ 0,5");
  EXPECT_EQ(lesson_run::Cells(run.waits[0], 4, 2, 5), "rbita");
}

}  // namespace
