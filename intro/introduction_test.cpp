/*
 * Runs the introduction pages without a terminal and compares the screens they draw with expected
 * characters and colours. A test fills a directory of its own with FixtureDir, may overwrite or
 * remove a file there, and then plays a string of keys through RunIntroduction. The run keeps one
 * screen for each wait for a key, taken before that key acts, so n page turns that end the
 * introduction leave n screens in run.waits. Files must be in their final state before the run,
 * except where a test changes one on purpose between two pages.
 */
#include "intro/introduction.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device/graph.h"
#include "device/host/screen.h"
#include "device/textfile.h"
#include "shell/data_path.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Columns and rows count from 1 here, as in GotoXY and Window, while Screen::Cell counts from 0.
const device::TextCell& At(const device::Screen& s, int col, int row) {
  return s.Cell(col - 1, row - 1);
}

std::string Text(const device::Screen& s, int col, int row, int length) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>(At(s, col + i, row).ch);
  return text;
}

// The text area of a page: columns 9-76 of a row, trailing blanks removed.
std::string Row(const device::Screen& s, int row) {
  std::string text = Text(s, 9, row, 68);
  // On a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // text is erased and an empty row compares equal to "".
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Binary mode keeps CR, LF and 0x1A bytes as given. The stream is a temporary that closes at the
// end of the statement, so the bytes are written out before the next page opens the file.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A data directory with three small introduction files whose lines name their
// page and line ("p1 l1" ...), CR LF line ends.
fs::path FixtureDir(const std::string& name) {
  // The process id keeps test processes running side by side apart, and the name does the same for
  // the tests within one process.
  const fs::path dir =
      fs::temp_directory_path() / ("kinetra_intro_" + std::to_string(::getpid())) / name;
  fs::create_directories(dir);
  for (int page = 1; page <= 3; ++page) {
    std::string bytes;
    // Page 3 shows only 15 lines and page 2 replaces its 16th, so the sixteenth line of those two
    // files must not turn up on the screen.
    for (int line = 1; line <= 16; ++line)
      bytes += "p" + std::to_string(page) + " l" + std::to_string(line) + "\r\n";
    WriteFile(dir / ("intr" + std::to_string(page) + ".tex"), bytes);
  }
  return dir;
}

HeadlessRun RunIntroduction(const fs::path& dir, const std::string& keys) {
  return RunHeadless(
      [] {
        // The data path has to be set before the first page, which finds its file through
        // DataFileName.
        InitDataPath();
        ShowIntroduction();
      },
      {keys, dir.string()});
}

TEST(IntroductionTest, PagesTurnWithPgUpAndPgDnAndEndPastEitherEnd) {
  const fs::path dir = FixtureDir("paging");
  struct Case {
    const char* keys;
    std::vector<std::string> firstLines;  // row 5 at each wait
  };
  // Each key answers one wait, so a case lists as many first lines as keys. In the second case the
  // pages run 1, 2, 1, 2, 3 and the last PgDn makes the page 4, which ends the loop.
  const Case cases[] = {
      {"PgUp", {"p1 l1"}},
      {"PgDn PgUp PgDn PgDn PgDn", {"p1 l1", "p2 l1", "p1 l1", "p2 l1", "p3 l1"}},
      {"PgDn PgDn PgUp PgUp PgUp", {"p1 l1", "p2 l1", "p3 l1", "p2 l1", "p1 l1"}},
  };
  for (const Case& c : cases) {
    const HeadlessRun run = RunIntroduction(dir, c.keys);
    EXPECT_EQ(run.exitCode, 0) << c.keys << run.errors;
    // Must stop the test on a mismatch, since the loop below indexes firstLines by wait.
    ASSERT_EQ(run.waits.size(), c.firstLines.size()) << c.keys;
    for (std::size_t i = 0; i < run.waits.size(); ++i)
      EXPECT_EQ(Row(run.waits[i], 5), c.firstLines[i]) << c.keys << " wait " << i;
  }
}

TEST(IntroductionTest, PageLayout) {
  const fs::path dir = FixtureDir("layout");
  const HeadlessRun run = RunIntroduction(dir, "PgDn PgDn PgDn");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 3u);
  // Lines that come from the file: page 2 has 15 of them, because its 16th row holds the author
  // line.
  const int shownLines[3] = {16, 15, 15};
  for (int page = 1; page <= 3; ++page) {
    const device::Screen& s = run.waits[page - 1];
    const std::string p = "p" + std::to_string(page);
    EXPECT_EQ(Text(s, 30, 1, 12), "INTRODUCTION") << page;
    // The heading takes columns 30 to 41, so the frame's double line (205 in CP437) must go on at
    // columns 29 and 42. 201 and 188 are its upper left and lower right corners.
    EXPECT_EQ(At(s, 29, 1).ch, 205) << page;
    EXPECT_EQ(At(s, 42, 1).ch, 205) << page;
    EXPECT_EQ(At(s, 2, 1).ch, 201) << page;
    EXPECT_EQ(At(s, 79, 24).ch, 188) << page;
    EXPECT_EQ(Text(s, 12, 24, 58), "Use PgUp key go to last page; use PgDn key go to next page");
    EXPECT_EQ(At(s, 12, 24).fg, Green);
    EXPECT_EQ(At(s, 12, 24).bg, Black);
    for (int line = 1; line <= shownLines[page - 1]; ++line) {
      EXPECT_EQ(Row(s, 4 + line), p + " l" + std::to_string(line)) << page;
      EXPECT_EQ(At(s, 9, 4 + line).fg, Yellow);
      EXPECT_EQ(At(s, 9, 4 + line).bg, Blue);
    }
    // Column 8 lies just left of the text window, and column 80 right of the frame, where the
    // page's blue still has to reach.
    EXPECT_EQ(At(s, 8, 5).ch, ' ');
    EXPECT_EQ(At(s, 80, 10).bg, Blue);
  }
  // Page 2: the file's 16th line is replaced by the author line on row 20;
  // page 3 shows 15 lines, so row 20 stays empty.
  const std::string author = Text(run.waits[1], 9, 20, 64);
  // The author line is five blanks and 59 more characters, 64 in all. From column 9 it ends on
  // column 72, which leaves column 73 blank.
  EXPECT_EQ(author.substr(0, 5), "     ");
  EXPECT_NE(author[5], ' ');
  EXPECT_NE(author[63], ' ');
  EXPECT_EQ(At(run.waits[1], 73, 20).ch, ' ');
  EXPECT_EQ(Row(run.waits[2], 20), "");
}

TEST(IntroductionTest, OtherKeysLeaveThePageUnchanged) {
  const HeadlessRun run = RunIntroduction(FixtureDir("keys"), "Esc Enter Down Home a PgUp");
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The five keys that turn no page each lead to one more wait on the same page, and PgUp answers
  // the sixth.
  ASSERT_EQ(run.waits.size(), 6u);
  for (std::size_t i = 1; i < run.waits.size(); ++i)
    EXPECT_EQ(run.waits[i].cells, run.waits[0].cells) << i;
}

TEST(IntroductionTest, LongLinesWrapAndPushTheFollowingLinesDown) {
  const fs::path dir = FixtureDir("wrap");
  // The change of letter marks where a row or the line should break: 68 characters fill a row, and
  // 255 are kept of a line.
  const std::string line80 = std::string(68, 'a') + std::string(12, 'b');
  const std::string line300 = std::string(255, 'd') + std::string(45, 'e');
  WriteFile(dir / "intr1.tex", line80 + "\r\nafter80\r\n");
  WriteFile(dir / "intr3.tex", line300 + "\r\nafter300\r\n");
  // A line that fills its rows to the last column exactly adds no empty row.
  const std::string line68(68, 'f'), line136 = std::string(68, 'g') + std::string(68, 'h');
  WriteFile(dir / "intr2.tex", line68 + "\r\nafter68\r\n" + line136 + "\r\nafter136\r\n" +
                                   std::string(67, 'i') + "\r\nafter67\r\n");
  const HeadlessRun run = RunIntroduction(dir, "PgDn PgDn PgDn");
  ASSERT_EQ(run.waits.size(), 3u);
  const device::Screen& page2 = run.waits[1];
  const std::string page2Rows[] = {line68,
                                   "after68",
                                   std::string(68, 'g'),
                                   std::string(68, 'h'),
                                   "after136",
                                   std::string(67, 'i'),
                                   "after67",
                                   ""};
  // The file has six lines and the fourth row belongs to the third of them, so they take rows 5 to
  // 11. Row 12 is a read past the end of the file, which gives an empty line.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Row(page2, 5 + i), page2Rows[i]) << "row " << 5 + i;
  // Only the 136-character line takes a second row: the author line is pushed
  // from row 20 to row 21.
  EXPECT_EQ(Text(page2, 9, 21, 10), "     About");
  const device::Screen& page1 = run.waits[0];
  EXPECT_EQ(Row(page1, 5), std::string(68, 'a'));
  EXPECT_EQ(Row(page1, 6), std::string(12, 'b'));
  EXPECT_EQ(Row(page1, 7), "after80");
  // Column 77 is the first one past the window: wrapped text must neither reach it nor touch the
  // frame (186) at column 79.
  EXPECT_EQ(At(page1, 77, 5).ch, ' ');
  EXPECT_EQ(At(page1, 79, 5).ch, 186);
  // 255 characters fill three rows and 51 columns of a fourth; the rest of
  // the line is skipped.
  const device::Screen& page3 = run.waits[2];
  // Page 3's 15 lines take 18 rows here, 5 to 22, so the cursor ends on row 23, still inside the
  // window that ends at row 24.
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(Row(page3, row), std::string(68, 'd')) << row;
  EXPECT_EQ(Row(page3, 8), std::string(51, 'd'));
  EXPECT_EQ(Row(page3, 9), "after300");
  EXPECT_EQ(At(page3, 2, 1).ch, 201);  // nothing scrolled
}

TEST(IntroductionTest, ShortAndEmptyFilesShowEmptyRows) {
  const fs::path dir = FixtureDir("short");
  WriteFile(dir / "intr3.tex", "");
  // A lone CR and a lone LF each end a line, and 0x1A ends the text, so "four" and "five" must not
  // show. The literal is split because the f of "four" would otherwise be read as another hex
  // digit of the escape.
  WriteFile(dir / "intr1.tex", std::string("one\rtwo\nthree\x1a"
                                           "four\r\nfive\r\n"));
  const HeadlessRun run = RunIntroduction(dir, "PgDn PgDn PgDn");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  ASSERT_EQ(run.waits.size(), 3u);
  EXPECT_EQ(Row(run.waits[0], 5), "one");
  EXPECT_EQ(Row(run.waits[0], 6), "two");
  EXPECT_EQ(Row(run.waits[0], 7), "three");
  for (int row = 8; row <= 23; ++row) EXPECT_EQ(Row(run.waits[0], row), "") << row;
  const device::Screen& page3 = run.waits[2];
  EXPECT_EQ(Text(page3, 30, 1, 12), "INTRODUCTION");
  EXPECT_EQ(At(page3, 2, 1).ch, 201);
  // The U begins the footer, so the page got as far as its wait even with nothing to read.
  EXPECT_EQ(At(page3, 12, 24).ch, 'U');
  for (int row = 5; row <= 19; ++row) {
    EXPECT_EQ(Row(page3, row), "") << row;
    EXPECT_EQ(At(page3, 9, row).bg, Blue) << row;
  }
}

TEST(IntroductionTest, EachPageIsReadAfreshWhenShown) {
  const fs::path dir = FixtureDir("reread");
  const HeadlessRun run = RunHeadless(
      [&] {
        InitDataPath();
        std::int16_t page = 1;
        // IntroPage1 shows its page whatever the value of page, so the second call draws it again
        // although the first PgDn has raised page to 2.
        IntroPage1(page);
        WriteFile(dir / "intr1.tex", "changed\r\n");
        IntroPage1(page);
      },
      {"PgDn PgDn", dir.string()});
  ASSERT_EQ(run.waits.size(), 2u);
  EXPECT_EQ(Row(run.waits[0], 5), "p1 l1");
  EXPECT_EQ(Row(run.waits[1], 5), "changed");
}

TEST(IntroductionTest, AMissingFileEndsTheProgramAfterTheHeading) {
  const fs::path dir = FixtureDir("missing");
  fs::remove(dir / "intr2.tex");
  const HeadlessRun run = RunIntroduction(dir, "PgDn PgDn");
  EXPECT_EQ(run.exitCode, 2);
  // Only page 1 waits. The box and heading of page 2 are drawn before its file is opened, and the
  // failed open ends the program there, so the second PgDn is not used.
  EXPECT_EQ(run.waits.size(), 1u);
  EXPECT_NE(run.errors.find("intr2.tex"), std::string::npos) << run.errors;
  // The screen as the program left it: page 2's box and heading, no text.
  const device::Screen& s = device::TheScreen();
  // No wait recorded page 2, so its screen is taken from the device itself.
  EXPECT_EQ(Text(s, 30, 1, 12), "INTRODUCTION");
  EXPECT_EQ(At(s, 2, 1).ch, 201);
  EXPECT_NE(Text(s, 1, 1, 80 * 25).find("Runtime error 2"), std::string::npos);
  EXPECT_EQ(Row(s, 5).find("p2"), std::string::npos);
  EXPECT_NE(At(s, 12, 24).ch, 'U');
}

// The introduction files themselves: CR LF lines, as many as their pages
// show, and each one shown on a row of its own.
TEST(IntroductionTest, TheIntroductionTextsFitTheirPages) {
  // Page 2's file holds 15 lines, since the author line supplies the sixteenth.
  const int counts[3] = {16, 15, 15};
  const HeadlessRun run = RunIntroduction(KINETRA_DATA_DIR, "PgDn PgDn PgDn");
  ASSERT_EQ(run.waits.size(), 3u);
  for (int page = 1; page <= 3; ++page) {
    const std::string name = "intr" + std::to_string(page) + ".tex";
    std::ifstream in(fs::path(KINETRA_DATA_DIR) / name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int lines = 0;
    // The last line needs its CR LF too: the loop ends only when start lands exactly on the end of
    // the bytes.
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      ASSERT_NE(end, std::string::npos) << name << ": lines end in CR LF";
      ++lines;
      std::string line = bytes.substr(start, end - start);
      line.erase(line.find_last_not_of(' ') + 1);
      // A line longer than 68 characters would fail here, as it would wrap and push the later ones
      // down.
      EXPECT_EQ(Row(run.waits[page - 1], 4 + lines), line) << name << " line " << lines;
      start = end + 2;
    }
    EXPECT_EQ(lines, counts[page - 1]) << name;
    // The row after the text must be empty: row 21 for page 1, row 20 for page 3, and row 21 for
    // page 2, whose row 20 holds the author line.
    EXPECT_EQ(Row(run.waits[page - 1], 5 + counts[page - 1] + (page == 2 ? 1 : 0)), "") << name;
  }
  EXPECT_EQ(Text(run.waits[1], 9, 20, 64).substr(0, 10), "     About");
}

}  // namespace
