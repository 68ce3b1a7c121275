/*
 * Runs the problem page with scripted keys against small problem files and checks its screens cell
 * by cell, along with the problem number or exit code it ends with. A test either keeps the files
 * its fixture directory starts with or overwrites some through WriteFile before calling
 * RunProblem. The saved screens follow the page's own order: the answer selector first, one more
 * for each key pressed there, then the judgement, then the explanation if it was asked for.
 * Columns and rows are counted from 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device/graph.h"
#include "device/host/screen.h"
#include "problems/problem_test_fixture.h"
#include "problems/problems.h"
#include "shell/data_path.h"
#include "tests/support/headless_run.h"

namespace {

using namespace problem_test;

TEST(ProblemPageTest, QuestionAndAnswersLayout) {
  const fs::path dir = FixtureDir("layout");
  struct Case {
    int q;
    int firstRow;   // of the question
    int boxBottom;  // of the question box
  };
  // The question window starts on row 4, and only three lines start one row lower. The box ends on
  // row 9 up to five lines and gains a row for each further one: 6 lines end it on row 10, 8 on
  // row 12.
  const Case cases[] = {{1, 4, 9}, {2, 4, 9},  {3, 5, 9}, {4, 4, 9},
                        {5, 4, 9}, {6, 4, 10}, {8, 4, 12}};
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (int i = 1; i <= c.q; ++i) lines.push_back("question line " + std::to_string(i));
    for (const char* answer : {"first", "second", "third", "fourth"}) lines.push_back(answer);
    // The header holds the counts of question and explanation lines and the key; the word after
    // them must be skipped. With key 1, the first Enter is a correct answer and Home then leaves
    // the page.
    WriteFile(ProblemPath(dir, 7), StoredProblem(std::to_string(c.q) + " 0 1 anything", lines));
    const ProblemRun r = RunProblem(dir, 7, "Enter Home");
    ASSERT_GE(r.run.waits.size(), 1u) << r.run.errors;
    const device::Screen& s = r.run.waits[0];
    const std::string what = "q = " + std::to_string(c.q);
    // The heading takes ten columns for a one-digit number, so the eleventh cell must still be the
    // box's top edge, character 205.
    EXPECT_EQ(Text(s, 35, 3, 11), "Problem  7" + std::string(1, static_cast<char>(205))) << what;
    EXPECT_EQ(At(s, 35, 3).fg, Black);
    EXPECT_EQ(At(s, 35, 3).bg, Red);
    // The box characters of code page 437: 201 and 187 are the upper corners, 200 and 188 the
    // lower ones, 186 the side. The page passes 71 as the right bound, and the corner stands in
    // column 70.
    EXPECT_EQ(At(s, 10, 3).ch, 201) << what;
    EXPECT_EQ(At(s, 70, 3).ch, 187) << what;
    EXPECT_EQ(At(s, 10, c.boxBottom).ch, 200) << what;
    EXPECT_EQ(At(s, 70, c.boxBottom).ch, 188) << what;
    EXPECT_EQ(At(s, 10, c.boxBottom - 1).ch, 186) << what;
    for (int i = 1; i <= c.q; ++i)
      EXPECT_EQ(Row(s, 11, c.firstRow + i - 1), "question line " + std::to_string(i)) << what;
    // The answers box and its four answers.
    EXPECT_EQ(Text(s, 27, 14, 26), "The possible answers are: ") << what;
    EXPECT_EQ(At(s, 10, 14).ch, 201);
    EXPECT_EQ(At(s, 70, 20).ch, 188);
    EXPECT_EQ(Row(s, 12, 16), "A:      first");
    EXPECT_EQ(Row(s, 20, 17), "second");
    EXPECT_EQ(Text(s, 12, 18, 8), "C:      ");
    EXPECT_EQ(Row(s, 20, 19), "fourth");
    EXPECT_EQ(At(s, 20, 19).fg, Yellow);
    EXPECT_EQ(At(s, 20, 19).bg, Blue);
    EXPECT_EQ(At(s, 1, 1).bg, Blue);
    // The selector's hint and labels, A selected.
    EXPECT_EQ(Text(s, 10, 22, 60), "Use <- or -> key to select your answer, then press [Return].");
    // The hint's 60 characters end in column 69, so column 70 is blue again.
    EXPECT_EQ(At(s, 10, 22).bg, Red);
    EXPECT_EQ(At(s, 69, 22).fg, Yellow);
    EXPECT_EQ(At(s, 70, 22).bg, Blue);
  }
  // A three-line question leaves row 4 empty.
  WriteFile(ProblemPath(dir, 7), StoredProblem("3 0 1", {"one", "two", "three"}));
  const ProblemRun r = RunProblem(dir, 7, "Enter Home");
  ASSERT_GE(r.run.waits.size(), 1u);
  EXPECT_EQ(Row(r.run.waits[0], 11, 4).substr(0, 59), "");
  // The three lines stand on rows 5 to 7, leaving row 8 empty too: the text is centred in the
  // box's five rows.
  EXPECT_EQ(Row(r.run.waits[0], 11, 8), "");
}

TEST(ProblemPageTest, HeadingOfATwoDigitProblem) {
  const ProblemRun r = RunProblem(FixtureDir("heading"), 16, "Enter Home");
  ASSERT_GE(r.run.waits.size(), 1u);
  // A second digit takes one more cell of the top edge: the red heading now ends in column 45 and
  // the edge resumes in 46.
  EXPECT_EQ(Text(r.run.waits[0], 35, 3, 11), "Problem  16");
  EXPECT_EQ(At(r.run.waits[0], 45, 3).bg, Red);
  EXPECT_EQ(At(r.run.waits[0], 46, 3).ch, 205);
}

TEST(ProblemPageTest, AnswerSelectorMovesWrapsAndIgnoresOtherKeys) {
  const fs::path dir = FixtureDir("selector");
  struct Case {
    const char* keys;  // up to the Enter that chooses
    char chosen;
  };
  // Five Lefts from A pass D, C, B and A and end on D, so the wrap is crossed twice.
  const Case cases[] = {
      {"Enter", 'A'},
      {"Left Enter", 'D'},
      {"Left Right Enter", 'A'},
      {"Right Right Enter", 'C'},
      {"Left Left Left Left Left Enter", 'D'},
      {"Right Right Right Right Enter", 'A'},
      {"Up Down PgUp Esc a Home Enter", 'A'},
  };
  for (const Case& c : cases) {
    // Most choices here are wrong, and the button bar ignores Home. The test therefore reads only
    // the judgement line of the last screen, which stays in view on both paths, and leaves the
    // next number alone.
    const ProblemRun r = RunProblem(dir, 3, std::string(c.keys) + " Home");
    ASSERT_GE(r.run.waits.size(), 2u) << c.keys;
    const device::Screen& after = r.run.waits.back();
    EXPECT_EQ(Row(after, 6, 14), std::string("Your answer is: ") + c.chosen) << c.keys;
  }
  // The labels: magenta on black, the selected one yellow; ignored keys redraw nothing.
  const ProblemRun r = RunProblem(dir, 3, "Right Up Esc Enter Home");
  // One wait for each token: A selected, B selected, the same after Up and after Esc, and the
  // judgement after Enter.
  ASSERT_EQ(r.run.waits.size(), 5u);
  const int columns[4] = {24, 34, 44, 54};
  const std::string labels[4] = {" A ", " B ", " C ", " D "};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Text(r.run.waits[0], columns[i], 24, 3), labels[i]);
    // A label is three cells wide with its letter in the middle, so the colour is read one column
    // in. Columns 23 and 27 below lie just outside the first label.
    EXPECT_EQ(At(r.run.waits[0], columns[i] + 1, 24).fg, i == 0 ? Yellow : Magenta) << i;
    EXPECT_EQ(At(r.run.waits[0], columns[i] + 1, 24).bg, Black) << i;
    EXPECT_EQ(At(r.run.waits[1], columns[i] + 1, 24).fg, i == 1 ? Yellow : Magenta) << i;
  }
  EXPECT_EQ(At(r.run.waits[0], 23, 24).bg, Blue);
  EXPECT_EQ(At(r.run.waits[0], 27, 24).bg, Blue);
  EXPECT_EQ(r.run.waits[2].cells, r.run.waits[1].cells);
  EXPECT_EQ(r.run.waits[3].cells, r.run.waits[1].cells);
}

TEST(ProblemPageTest, AfterACorrectAnswer) {
  const fs::path dir = FixtureDir("correct");
  struct Case {
    int n;
    const char* key;
    int next;
  };
  // Enter is left out because it opens the explanation instead of choosing a problem. Past 16 the
  // page simply counts on to 17.
  const Case cases[] = {{5, "Home", 21}, {5, "PgDn", 6}, {5, "Esc", 6}, {16, "Space", 17}};
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, c.n, std::string("Right Enter ") + c.key);
    EXPECT_EQ(r.run.exitCode, 0) << c.key << r.run.errors;
    EXPECT_EQ(r.next, c.next) << c.key;
    // Two waits at the selector, for Right and Enter, and one under the judgement.
    ASSERT_EQ(r.run.waits.size(), 3u) << c.key;
    const device::Screen& s = r.run.waits[2];
    EXPECT_EQ(Row(s, 6, 14), "Your answer is: B");
    EXPECT_EQ(Row(s, 6, 15), "CONGRATULATIONS, your answer is correct");
    EXPECT_EQ(At(s, 6, 15).bg, Blue);
    EXPECT_EQ(Text(s, 1, 24, 80),
              " Enter key for explanation, Home key for main menu, Other keys for next problem ");
    // The message is 78 characters from column 2, so red ends in column 79 and column 1 keeps the
    // page's blue.
    EXPECT_EQ(At(s, 2, 24).bg, Red);
    EXPECT_EQ(At(s, 79, 24).bg, Red);
    EXPECT_EQ(At(s, 1, 24).bg, Blue);
    // Everything from row 14 down was cleared: no answers box, no labels.
    EXPECT_EQ(Row(s, 1, 16), "");
    EXPECT_EQ(Row(s, 1, 20), "");
    EXPECT_EQ(Row(s, 1, 22), "");
    // Clearing starts at row 14, so the question above must survive the judgement.
    EXPECT_EQ(Row(s, 11, 4), "question " + std::to_string(c.n) + ".1");
  }
}

TEST(ProblemPageTest, ExplanationAfterACorrectAnswer) {
  const fs::path dir = FixtureDir("explanation");
  struct Case {
    int n;
    const char* key;
    int next;
  };
  // Enter has no meaning of its own once the explanation is shown: it counts as another key and
  // goes from 4 to 5. PgUp on problem 1 gives 0.
  const Case cases[] = {
      {1, "PgUp", 0}, {4, "PgUp", 3}, {4, "Home", 21}, {4, "Enter", 5}, {16, "PgDn", 17}};
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, c.n, std::string("Right Enter Enter ") + c.key);
    EXPECT_EQ(r.run.exitCode, 0) << r.run.errors;
    EXPECT_EQ(r.next, c.next) << c.n << " " << c.key;
    ASSERT_EQ(r.run.waits.size(), 4u);
    const device::Screen& s = r.run.waits[3];
    const std::string p = std::to_string(c.n);
    EXPECT_EQ(At(s, 8, 12).ch, 201);
    EXPECT_EQ(At(s, 72, 12).ch, 187);
    EXPECT_EQ(At(s, 8, 13).ch, 186);
    EXPECT_EQ(At(s, 72, 14).ch, 186);
    // The box's lower edge is on row 13 plus the number of explanation lines, here 13 + 2 = 15.
    EXPECT_EQ(At(s, 8, 15).ch, 200);
    EXPECT_EQ(At(s, 72, 15).ch, 188);
    EXPECT_EQ(Text(s, 27, 12, 25), "   The Explanation Is:   ");
    EXPECT_EQ(At(s, 27, 12).bg, Red);
    EXPECT_EQ(At(s, 27, 12).fg, Black);
    EXPECT_EQ(Row(s, 9, 13), "explanation " + p + ".1");
    EXPECT_EQ(Row(s, 9, 14), "explanation " + p + ".2");
    EXPECT_EQ(Text(s, 1, 24, 80),
              "PgUp key for last problem, Home key for main menu,  Other keys for next problem ");
    EXPECT_EQ(At(s, 1, 24).bg, Red);
    EXPECT_EQ(At(s, 80, 24).bg, Blue);
    // Rows 13 to 25 were cleared; the question box above stays.
    EXPECT_EQ(Row(s, 1, 16), "");
    EXPECT_EQ(Row(s, 1, 25), "");
    EXPECT_EQ(Row(s, 11, 4), "question " + p + ".1");
    EXPECT_EQ(At(s, 10, 9).ch, 200);
  }
}

TEST(ProblemPageTest, AnExplanationOfNoLinesIsAnEmptyBox) {
  const fs::path dir = FixtureDir("noexplanation");
  // The file has one line more than its counts call for: one question and four answers use up
  // five, and with no explanation lines the sixth is never read.
  WriteFile(ProblemPath(dir, 2), StoredProblem("1 0 1", {"q", "a", "b", "c", "d", "never shown"}));
  const ProblemRun r = RunProblem(dir, 2, "Enter Enter PgDn");
  EXPECT_EQ(r.next, 3);
  ASSERT_EQ(r.run.waits.size(), 3u);
  const device::Screen& s = r.run.waits[2];
  EXPECT_EQ(At(s, 8, 12).ch, 201);
  // With no lines inside, the lower edge falls on row 13, directly under the title row.
  EXPECT_EQ(At(s, 8, 13).ch, 200);
  EXPECT_EQ(At(s, 72, 13).ch, 188);
  EXPECT_EQ(Row(s, 1, 14), "");
  EXPECT_EQ(Text(s, 1, 24, 4), "PgUp");
}

TEST(ProblemPageTest, FilesShorterThanTheirCountsOrCutByCtrlZ) {
  const fs::path dir = FixtureDir("short");
  // The header promises three question lines, four answers and two explanation lines, but only one
  // line follows. Reads past the end give empty lines, and the layout still goes by the counts:
  // the text starts on row 5 and the explanation box ends on row 15.
  WriteFile(ProblemPath(dir, 1), StoredProblem("3 2 1", {"only line"}));
  std::string cut = StoredProblem("2 2 4", {"first", "second", "A text"});
  cut.insert(cut.size() - 4, 1, '\x1a');  // inside "A text": its end and all after are lost
  // Cutting three characters drops the stand-alone header x and its line end, so just the five
  // text lines are appended. They lie behind the Ctrl-Z and must not appear.
  cut += StoredProblem("x", {"B text", "C text", "D text", "e1", "e2"}).substr(3);
  WriteFile(ProblemPath(dir, 2), cut);
  {
    const ProblemRun r = RunProblem(dir, 1, "Enter Enter PgDn");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.errors;
    EXPECT_EQ(r.next, 2);
    ASSERT_EQ(r.run.waits.size(), 3u);
    EXPECT_EQ(Row(r.run.waits[0], 11, 5), "only line");
    EXPECT_EQ(Row(r.run.waits[0], 11, 6), "");
    EXPECT_EQ(Row(r.run.waits[0], 12, 16), "A:");
    EXPECT_EQ(Row(r.run.waits[0], 12, 19), "D:");
    EXPECT_EQ(Row(r.run.waits[2], 9, 13), "");
    EXPECT_EQ(At(r.run.waits[2], 8, 15).ch, 200);
  }
  {
    // The key is 4, so Left wraps from A to D and Enter answers correctly; the next Enter opens
    // the explanation, whose two lines are blank.
    const ProblemRun r = RunProblem(dir, 2, "Left Enter Enter PgDn");
    EXPECT_EQ(r.run.exitCode, 0) << r.run.errors;
    ASSERT_EQ(r.run.waits.size(), 4u);
    const device::Screen& s = r.run.waits[0];
    EXPECT_EQ(Row(s, 11, 4), "first");
    EXPECT_EQ(Row(s, 11, 5), "second");
    EXPECT_EQ(Row(s, 12, 16), "A:      A te");
    EXPECT_EQ(Row(s, 12, 17), "B:");
    EXPECT_EQ(Row(s, 9, 13), "");
    EXPECT_EQ(Row(r.run.waits[3], 9, 13), "");
    EXPECT_EQ(Row(r.run.waits[3], 9, 14), "");
  }
}

TEST(ProblemPageTest, LongStoredLinesWrapAtTheScreenEdgeAndAreCut) {
  const fs::path dir = FixtureDir("long");
  // A stored line is cut after 255 characters. The last 45 are a different letter, so they would
  // show if they were kept or taken for the next line.
  const std::string line300 = std::string(255, 'x') + std::string(45, 'y');
  WriteFile(ProblemPath(dir, 1), StoredProblem("2 0 1", {line300, "next", "a", "b", "c", "d"}));
  const ProblemRun r = RunProblem(dir, 1, "Enter Home");
  ASSERT_GE(r.run.waits.size(), 1u);
  const device::Screen& s = r.run.waits[0];
  // 255 characters from column 11: three rows of 70, then 45.
  for (int row = 4; row <= 6; ++row) EXPECT_EQ(Row(s, 11, row), std::string(70, 'x')) << row;
  EXPECT_EQ(Row(s, 11, 7), std::string(45, 'x'));
  // The rest of the long line was skipped up to its end, so the second question line follows on
  // the row after the wrapped text.
  EXPECT_EQ(Row(s, 11, 8), "next");
  EXPECT_EQ(At(s, 10, 5).ch, 186);
}

TEST(ProblemPageTest, MissingOrMalformedFilesEndTheProgramBeforeThePage) {
  const fs::path dir = FixtureDir("broken");
  fs::remove(ProblemPath(dir, 3));
  // Each header breaks at its second number: a letter after the digit, a sign without digits, and
  // 40000, which is above the signed 16-bit limit of 32767.
  WriteFile(ProblemPath(dir, 4), "2 2x 1\r\n");
  WriteFile(ProblemPath(dir, 5), "2 - 1\r\n");
  WriteFile(ProblemPath(dir, 6), "2 40000 1\r\n");
  struct Case {
    int n;
    int exitCode;
  };
  // Code 2 stands for a file that is not found and 106 for text that is no valid number.
  for (const Case c : {Case{3, 2}, Case{4, 106}, Case{5, 106}, Case{6, 106}}) {
    const ProblemRun r = RunProblem(dir, c.n, "Enter Home");
    EXPECT_EQ(r.run.exitCode, c.exitCode) << c.n;
    // The file is opened and its header read before anything is drawn, so the run must end without
    // waiting for a key.
    EXPECT_TRUE(r.run.waits.empty()) << c.n;
    EXPECT_NE(r.run.errors.find(ProblemPath(dir, c.n).substr(ProblemPath(dir, c.n).size() - 10)),
              std::string::npos)
        << r.run.errors;
    // No wait saved a screen, so the live one is read: no question box was begun, and the error
    // message stands somewhere among its 2000 cells.
    const device::Screen& s = device::TheScreen();
    EXPECT_EQ(At(s, 10, 3).ch, ' ') << c.n;
    EXPECT_NE(Text(s, 1, 1, 80 * 25).find("Runtime error " + std::to_string(c.exitCode)),
              std::string::npos)
        << c.n;
  }
}

}  // namespace
