/*
 * Runs the chapter headless on scripted keys and checks the screens captured where it waits for a
 * key: the title page by counting coloured pixels in bands of rows, page 1 by its text cells. The
 * introduction's wording is checked by drawing each line alone and looking for its points on the
 * title page.
 */
#include "chapter1/chapter1.h"

#include <gtest/gtest.h>

#include <vector>

#include "device/crt.h"
#include "device/graph.h"
#include "shell/graphics_page.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

// The real chapter 1: the title page, then Newton's laws on page 1.
TEST(ChapterOne, TitlePageThenNewtonsLaws) {
  // Esc leaves the title page; PgUp on page 1 then makes the page 0, which ends the run after two
  // waits.
  HeadlessRun run = RunHeadless([] { RunChapter(kChapter1); }, {"Esc PgUp"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 2u);
  const device::Screen& title = run.waits[0];
  EXPECT_EQ(title.mode, device::DisplayMode::Graphics);
  EXPECT_EQ(title.palette[0], LightGreen);
  auto count = [&](int colour, int top, int bottom) {
    int n = 0;
    for (int y = top; y <= bottom; ++y)
      for (int x = 0; x < 640; ++x) n += title.pixels[y * 640 + x] == colour;
    return n;
  };
  EXPECT_GT(count(Red, 40, 200), 0);    // the heading
  EXPECT_GT(count(Red, 220, 400), 0);   // the introduction
  EXPECT_GT(count(Blue, 440, 479), 0);  // the prompt
  EXPECT_EQ(count(Blue, 0, 430), 0);
  EXPECT_EQ(run.waits[1].mode, device::DisplayMode::Text);
  EXPECT_EQ(lesson_run::Cells(run.waits[1], 28, 1, 23), "Newton's Laws of Motion");
}

// The red points a line of the title page's introduction makes on its own.
std::vector<int> LinePixels(CpStr line, int y) {
  std::vector<int> points;
  RunHeadless([&] {
    OpenGraphics();
    SetColor(Red);
    SetTextStyle(TriplexFont, HorizDir, 3);
    OutTextXY(80, y, line);
    const device::Screen& s = device::TheScreen();
    // Points are indices y * 640 + x, so they can be looked up directly in another screen's
    // pixels.
    for (int i = 0; i < 640 * 480; ++i)
      if (s.pixels[i] == Red) points.push_back(i);
    CloseGraph();
  });
  return points;
}

// The introduction's second line ends its first sentence with a full stop.
TEST(ChapterOne, TitlePageIntroductionReadsAsSentences) {
  HeadlessRun run = RunHeadless([] { RunChapter(kChapter1); }, {"Esc PgUp"});
  ASSERT_GE(run.waits.size(), 1u);
  const device::Screen& title = run.waits[0];
  auto missing = [&](CpStr line, int y) {
    const std::vector<int> points = LinePixels(line, y);
    // A line that drew nothing would have no points to miss and would pass unnoticed.
    EXPECT_FALSE(points.empty());
    int n = 0;
    for (int i : points) n += title.pixels[i] != Red;
    return n;
  };
  EXPECT_EQ(missing("In this part, we will study Newton's laws"_cp, 220), 0);
  EXPECT_EQ(missing("of motion. We also study concepts of weight"_cp, 260), 0);
  // The same line with a comma must not fit, which shows the comparison can tell one punctuation
  // mark from another.
  EXPECT_GT(missing("of motion, We also study concepts of weight"_cp, 260), 0);
  EXPECT_EQ(missing("and mass, universal gravitation, friction,"_cp, 300), 0);
  EXPECT_EQ(missing("action and reaction."_cp, 340), 0);
}

}  // namespace
