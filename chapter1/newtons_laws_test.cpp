#include <gtest/gtest.h>

#include <string>

#include "chapter1/lessons.h"
#include "device/graph.h"
#include "tests/support/headless_run.h"

namespace {

// Screen text from column `col` (1-based) on row `row`, CP437 bytes.
std::string RowText(const device::Screen& s, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += static_cast<char>(s.Cell(c - 1, row - 1).ch);
  return text;
}

std::string Repeat(char c, int n) { return std::string(static_cast<std::size_t>(n), c); }

const char kH = '\xCD';  // ═

HeadlessRun ShowPage(const char* keys, std::int16_t& page) {
  return RunHeadless([&page] { NewtonsLawsLesson(page); }, {keys});
}

TEST(NewtonsLawsLesson, ShowsTheThreeLawsInTheirBoxes) {
  std::int16_t page = 1;
  HeadlessRun run = ShowPage("PgDn", page);
  ASSERT_EQ(run.waits.size(), 1u);
  const device::Screen& s = run.waits[0];
  const struct {
    int row, col;
    std::string text;
  } expected[] = {
      // The title over the outer box's top border.
      {1, 2, "\xC9" + Repeat(kH, 25) + "Newton's Laws of Motion" + Repeat(kH, 28) + "\xBB"},
      // Headings over their boxes' top borders: a one-cell gap after the
      // first and third colons.
      {5, 11, "\xC9\xCDNewton's first law of motion: " + Repeat(kH, 22) + "\xBB"},
      {6, 11, "\xBA    An object at rest stays at rest; an object in"},
      {7, 11, "\xBA motion keeps a constant velocity (the same speed in"},
      {8, 11, "\xBA the same direction), unless a net external force"},
      {9, 11, "\xBA acts on it." + Repeat(' ', 41) + "\xBA"},
      {10, 11, "\xC8" + Repeat(kH, 53) + "\xBC"},
      {11, 2, "\xBA" + Repeat(' ', 76) + "\xBA"},
      {12, 11, "\xC9\xCDNewton's second law of motion:" + Repeat(kH, 22) + "\xBB"},
      {13, 11, "\xBA    The net force F on an object equals its mass m"},
      {14, 11, "\xBA times its acceleration a: F = m*a."},
      {15, 11, "\xC8" + Repeat(kH, 53) + "\xBC"},
      {17, 11, "\xC9\xCDNewton's third law of motion: " + Repeat(kH, 22) + "\xBB"},
      {18, 11, "\xBA    For every action, there is an equal and opposite"},
      {19, 11, "\xBA reaction."},
      {20, 11, "\xC8" + Repeat(kH, 53) + "\xBC"},
      // The footer over the outer box's bottom border.
      {24, 2,
       "\xC8" + Repeat(kH, 9) + "Use PgUp key go to last page; use PgDn key go to next page" +
           Repeat(kH, 9) + "\xBC"},
  };
  for (const auto& e : expected)
    EXPECT_EQ(RowText(s, e.row, e.col, static_cast<int>(e.text.size())), e.text) << "row " << e.row;
  EXPECT_EQ(RowText(s, 7, 63, 4), "n \xBA ");  // the longest line ends before the box's right edge
  EXPECT_EQ(s.Cell(79, 0).ch, ' ');            // column 80 is never written

  // Yellow on blue, the footer green on black.
  EXPECT_EQ(s.Cell(20, 6).fg, Yellow);
  EXPECT_EQ(s.Cell(20, 6).bg, Blue);
  EXPECT_EQ(s.Cell(79, 24).bg, Blue);
  EXPECT_EQ(s.Cell(11, 23).fg, Green);
  EXPECT_EQ(s.Cell(11, 23).bg, Black);
}

TEST(NewtonsLawsLesson, PageKeysTurnThePageAndOthersAreIgnored) {
  const struct {
    const char* keys;
    std::int16_t pageAfter;
    std::size_t waits;
  } cases[] = {
      {"PgUp", 0, 1},  // leaves the chapter
      {"PgDn", 2, 1},
      {"Esc Enter Down a F1 PgDn", 2, 6},
  };
  for (const auto& c : cases) {
    std::int16_t page = 1;
    HeadlessRun run = ShowPage(c.keys, page);
    EXPECT_EQ(run.exitCode, 0) << c.keys;
    EXPECT_EQ(page, c.pageAfter) << c.keys;
    ASSERT_EQ(run.waits.size(), c.waits) << c.keys;
    for (const device::Screen& s : run.waits)
      EXPECT_TRUE(s.cells == run.waits[0].cells) << c.keys << ": the page stays as it was";
  }
}

}  // namespace
