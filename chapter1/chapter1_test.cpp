#include "chapter1/chapter1.h"

#include <gtest/gtest.h>

#include "device/crt.h"
#include "device/graph.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

// The real chapter 1: the title page, then Newton's laws on page 1.
TEST(ChapterOne, TitlePageThenNewtonsLaws) {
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

}  // namespace
