#include "program/menu.h"

#include <gtest/gtest.h>

#include <string>

#include "device/graph.h"
#include "program/program.h"
#include "tests/support/headless_run.h"

namespace {

// Row `row` (1-based) of a text snapshot as a string of 80 characters.
std::string Row(const device::Screen& s, int row) {
  std::string text;
  for (int col = 0; col < 80; ++col) text += static_cast<char>(s.Cell(col, row - 1).ch);
  return text;
}

// The highlighted item: the one whose text cells are on red.
int Highlighted(const device::Screen& s) {
  int found = 0;
  for (int item = 1; item <= 5; ++item)
    if (s.Cell(13, 6 + 2 * item - 1).bg == Red) found = found ? -1 : item;
  return found;
}

TEST(MainMenu, DrawsTheItemsAndTheHint) {
  const HeadlessRun run = RunHeadless(MainMenu, {"Enter"});
  ASSERT_FALSE(run.waits.empty());
  const device::Screen& s = run.waits[0];
  EXPECT_EQ(Row(s, 2).substr(33, 10), "MAIN  MENU");
  EXPECT_EQ(s.Cell(33, 1).fg, Black);
  EXPECT_EQ(s.Cell(33, 1).bg, Red);
  const char* items[] = {"1. INTRODUCTION", "2. NEWTON'S LAWS OF MOTION",
                         "3. ROTATION MOTION AND RIGID BODY", "4. PROBLEMS", "5. QUIT"};
  for (int i = 0; i < 5; ++i) {
    const int row = 8 + 2 * i;
    EXPECT_EQ(Row(s, row).substr(13, std::string(items[i]).size()), items[i]);
    // The colour bar spans columns 14 to 63; the rest of the row is blue.
    const int bar = i == 0 ? Red : Cyan;
    EXPECT_EQ(s.Cell(13, row - 1).bg, bar) << row;
    EXPECT_EQ(s.Cell(62, row - 1).bg, bar) << row;
    EXPECT_EQ(s.Cell(63, row - 1).bg, Blue) << row;
    EXPECT_EQ(s.Cell(12, row - 1).bg, Blue) << row;
    EXPECT_EQ(s.Cell(13, row).bg, Blue) << "row between items " << row + 1;
  }
  EXPECT_EQ(s.Cell(13, 7).fg, Yellow);
  EXPECT_EQ(Row(s, 24).substr(2, 75),
            "Use up and down arrow keys to select the menu. Press [Return] to select \"1\"");
  EXPECT_EQ(s.Cell(2, 23).fg, Green);
  EXPECT_EQ(s.Cell(2, 23).bg, Black);
}

TEST(MainMenu, UpAndDownWrapAndOtherKeysChangeNothing) {
  // Wait 1: item 1. Up -> 5, Down -> 1, Down -> 2, then keys that change nothing.
  const HeadlessRun run =
      RunHeadless(MainMenu, {"Up Down Down Esc Home PgUp x F1 Alt+Q Up Up Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const int expected[] = {1, 5, 1, 2, 2, 2, 2, 2, 2, 2, 1, 5};
  ASSERT_EQ(run.waits.size(), std::size(expected));
  for (std::size_t i = 0; i < run.waits.size(); ++i)
    EXPECT_EQ(Highlighted(run.waits[i]), expected[i]) << "wait " << i + 1;
  // Item 5's hint starts two columns further right, and item 3's bar is wider.
  EXPECT_EQ(Row(run.waits[1], 24).substr(4, 69),
            "Use up and down arrow keys to select the menu. Press [Return] to quit");
  EXPECT_EQ(run.waits[1].Cell(2, 23).ch, ' ');
}

TEST(MainMenu, ItemThreeBarReachesColumn64) {
  const HeadlessRun run = RunHeadless(MainMenu, {"Down Down Up Up Up Enter"});
  ASSERT_GE(run.waits.size(), 3u);
  EXPECT_EQ(run.waits[2].Cell(63, 11).bg, Red);
  EXPECT_EQ(run.waits[1].Cell(63, 9).bg, Blue);
}

TEST(Program, QuitLeavesABlackScreenAndExitsZero) {
  const HeadlessRun run = RunHeadless(KinetraProgram, {"Space Up Enter"});
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  const device::Screen& s = device::TheScreen();
  for (int row = 0; row < 25; ++row)
    for (int col = 0; col < 80; ++col) {
      ASSERT_EQ(s.Cell(col, row).ch, ' ');
      ASSERT_EQ(s.Cell(col, row).bg, Black);
    }
}

}  // namespace
