#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "device/crt.h"
#include "device/graph.h"
#include "device/host/screen.h"
#include "tests/support/headless_run.h"

namespace {

// The characters of screen row `row` (1-based), columns x1..x2 (1-based).
std::string Row(const device::Screen& screen, int row, int x1, int x2) {
  std::string text;
  for (int col = x1; col <= x2; ++col) text += static_cast<char>(screen.Cell(col - 1, row - 1).ch);
  return text;
}

std::string Row(int row, int x1, int x2) { return Row(device::TheScreen(), row, x1, x2); }

TEST(Console, WritingWrapsAtTheWindowEdgeAndScrollsOnlyTheWindow) {
  const HeadlessRun run = RunHeadless([] {
    ClrScr();
    for (int row = 1; row <= 25; ++row) {
      GotoXY(9, row);
      Write("|.....|"_cp);  // columns 9 and 15 frame the window below
    }
    Window(10, 5, 14, 7);  // 5 columns, 3 rows
    TextBackground(Blue);
    Write("abcdefghij"_cp);
    EXPECT_EQ(WhereX(), 1);  // wrapped at once after the last column
    EXPECT_EQ(WhereY(), 3);
    WriteLn("klm"_cp);  // the line end past the last row scrolls
    Write("n"_cp);
  });
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(Row(4, 9, 15), "|.....|");
  EXPECT_EQ(Row(5, 9, 15), "|fghij|");
  EXPECT_EQ(Row(6, 9, 15), "|klm..|");
  EXPECT_EQ(Row(7, 9, 15), "|n    |");
  EXPECT_EQ(Row(8, 9, 15), "|.....|");
  const device::Screen& screen = device::TheScreen();
  EXPECT_EQ(screen.Cell(13, 6).bg, Blue);   // the scrolled-in row: current background
  EXPECT_EQ(screen.Cell(14, 6).bg, Black);  // column 15 is outside
  EXPECT_EQ(screen.Cell(10, 3).bg, Black);  // the row above was never scrolled
}

TEST(Console, GotoXYOutsideTheWindowAndImpossibleWindowsAreIgnored) {
  const HeadlessRun run = RunHeadless([] {
    Window(10, 5, 20, 10);
    GotoXY(3, 2);
    for (auto [x, y] : {std::pair{0, 1}, {12, 1}, {1, 0}, {1, 7}, {-3, 2}}) {
      GotoXY(x, y);
      EXPECT_EQ(WhereX(), 3) << x << "," << y;
      EXPECT_EQ(WhereY(), 2) << x << "," << y;
    }
    GotoXY(11, 6);  // the window's last cell
    EXPECT_EQ(WhereX(), 11);
    EXPECT_EQ(WhereY(), 6);
    for (auto [x1, y1, x2, y2] : {std::tuple{0, 1, 10, 10},
                                  {1, 0, 10, 10},
                                  {1, 1, 81, 25},
                                  {1, 1, 80, 26},
                                  {5, 5, 4, 10},
                                  {5, 5, 10, 4}})
      Window(x1, y1, x2, y2);
    EXPECT_EQ(WhereX(), 11);  // no window took effect: the cursor did not go home
    Write("x"_cp);            // the window's last cell: wraps and scrolls at once
    Window(1, 25, 80, 25);    // one row is a window
    Write("y"_cp);
  });
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(device::TheScreen().Cell(19, 8).ch, 'x');
  EXPECT_EQ(device::TheScreen().Cell(19, 9).ch, ' ');
  EXPECT_EQ(device::TheScreen().Cell(0, 24).ch, 'y');
}

TEST(Console, BackgroundCountsByItsLowThreeBitsAndClrScrFillsTheWindow) {
  struct Case {
    int background, shown;
  };
  for (const Case c : {Case{0, 0}, {7, 7}, {8, 0}, {11, 3}, {15, 7}}) {
    RunHeadless([&] {
      TextColor(Yellow);
      TextBackground(c.background);
      Window(3, 2, 4, 3);
      ClrScr();
      Write("a"_cp);
    });
    const device::Screen& screen = device::TheScreen();
    EXPECT_EQ(screen.Cell(2, 1).bg, c.shown) << c.background;
    EXPECT_EQ(screen.Cell(2, 1).fg, Yellow);
    EXPECT_EQ(screen.Cell(2, 1).ch, 'a');
    EXPECT_EQ(screen.Cell(3, 2).bg, c.shown) << "cleared window cell";
    EXPECT_EQ(screen.Cell(3, 2).ch, ' ');
    EXPECT_EQ(screen.Cell(4, 2).bg, 0) << "outside the window";
  }
}

TEST(Console, ReadLnEchoesEditsWithBackspaceAcrossAWrapAndEndsTheLine) {
  CpString line;
  const HeadlessRun run = RunHeadless(
      [&] {
        Window(1, 1, 5, 25);
        Write("ab"_cp);
        line = ReadLn();
        Write("z"_cp);
      },
      {"type:cdef Backspace Backspace Backspace Backspace Backspace type:XY Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // "cdef" ran from column 3 to column 1 of row 2; five Backspaces take back only
  // the four typed characters, never the "ab" written before.
  EXPECT_EQ(line.bytes(), "XY");
  EXPECT_EQ(Row(1, 1, 5), "abXY ");
  EXPECT_EQ(Row(2, 1, 5), "z    ");
  ASSERT_EQ(run.waits.size(), 8u);  // one wait a token
  EXPECT_TRUE(run.waits[0].cursorShown);
  EXPECT_EQ(run.waits[0].cursorCol, 2);
  EXPECT_EQ(Row(run.waits[1], 2, 1, 5), "f    ");  // after the wrap, before the Backspaces
  EXPECT_FALSE(device::TheScreen().cursorShown);
  EXPECT_NE(std::find(run.log.begin(), run.log.end(),
                      R"({"t":0,"ev":"wait","n":1,"mode":"text","keys":"Line"})"),
            run.log.end());
}

TEST(Console, ReadLnKeepsAtMost255CharactersOfMoreTyped) {
  CpString line;
  const std::string half(150, 'x');
  const HeadlessRun run = RunHeadless([&] { line = ReadLn(); },
                                      {"type:" + half + " type:" + half + " Backspace y Enter"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(line.bytes(), std::string(254, 'x') + "y");
  // 255 echoed characters: rows 1-3 full, 15 on row 4, the line end below.
  EXPECT_EQ(Row(4, 1, 16), std::string(14, 'x') + "y ");
  EXPECT_EQ(Row(5, 1, 1), " ");
  EXPECT_EQ(WhereY(), 5);
}

TEST(Console, TheKeypadTypesDigitsIntoALineAndCursorKeysAfterIt) {
  CpString line;
  bool numLockAfter = true;
  BiosKey after;
  const HeadlessRun run = RunHeadless(
      [&] {
        SetNumLock(false);  // as the key reader leaves it
        line = ReadLn();
        numLockAfter = NumLockOn();
        after = ReadKey();
      },
      {"KP4 KP2 KP7 Backspace KP0 Enter KP8"});
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(line.bytes(), "420");
  EXPECT_FALSE(numLockAfter);
  EXPECT_EQ(after.ch, 0);  // keypad 8 is Up again
  EXPECT_EQ(after.scan, 0x48);
}

}  // namespace
