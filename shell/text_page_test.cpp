/*
 * Runs the text-mode helpers under scripted keys and checks the screens they leave. RunHeadless
 * plays the keys into a lambda and keeps one screen for each key wait, so a test must reach a wait
 * before it has anything to inspect. The checks then read single cells by 1-based column and row.
 */
#include "shell/text_page.h"

#include <gtest/gtest.h>

#include "device/crt.h"
#include "device/graph.h"
#include "shell/keys.h"
#include "tests/support/headless_run.h"
#include "tests/support/lesson_run.h"

namespace {

using lesson_run::At;

TEST(DrawTextBox, FramesOneColumnNarrowerThanTheRectangle) {
  const HeadlessRun run = RunHeadless(
      [] {
        SetTextColors(LightGray, Black);
        Window(1, 1, 80, 25);
        ClrScr();
        DrawTextBox(2, 1, 80, 24);
        // Without this wait run.waits would stay empty and the frame could not be examined.
        ReadKeyEvent();
      },
      {"Enter"});
  ASSERT_EQ(run.waits.size(), 1u);
  const device::Screen& s = run.waits[0];
  EXPECT_EQ(At(s, 2, 1).ch, 201);
  EXPECT_EQ(At(s, 79, 1).ch, 187);
  EXPECT_EQ(At(s, 2, 24).ch, 200);
  EXPECT_EQ(At(s, 79, 24).ch, 188);
  EXPECT_EQ(At(s, 3, 1).ch, 205);
  EXPECT_EQ(At(s, 78, 24).ch, 205);
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(At(s, 2, row).ch, 186) << row;
    EXPECT_EQ(At(s, 79, row).ch, 186) << row;
    // Blank because of ClrScr above; the box leaves its inside alone.
    EXPECT_EQ(At(s, 40, row).ch, ' ') << row;
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(At(s, 80, row).ch, ' ') << row;
  // The window never scrolled: row 25 is still blank and row 1 still the top edge.
  EXPECT_EQ(At(s, 2, 25).ch, ' ');
}

TEST(WaitPageKey, OnlyPageKeysTurnAndNothingIsRedrawn) {
  // No clamping to a page range: PgUp takes 1 to 0, PgDn takes 6 to 7.
  std::int16_t pages[2] = {1, 6};
  const HeadlessRun run = RunHeadless(
      [&] {
        Window(1, 1, 80, 25);
        ClrScr();
        WaitPageKey(pages[0]);
        WaitPageKey(pages[1]);
      },
      {"Esc Enter Up PgUp PgDn"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(pages[0], 0);
  EXPECT_EQ(pages[1], 7);
  // The first call takes Esc, Enter, Up and PgUp; the second takes only PgDn.
  ASSERT_EQ(run.waits.size(), 5u);
  // Stops before wait 4, which belongs to the second call.
  for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(run.waits[i].cells, run.waits[0].cells) << i;
  // The footer: columns 12-69 of row 24, green on black.
  const device::Screen& s = run.waits[0];
  EXPECT_EQ(At(s, 12, 24).ch, 'U');
  EXPECT_EQ(At(s, 69, 24).ch, 'e');
  EXPECT_EQ(At(s, 12, 24).fg, Green);
  EXPECT_EQ(At(s, 12, 24).bg, Black);
}

}  // namespace
