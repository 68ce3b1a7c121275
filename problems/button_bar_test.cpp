/*
 * Plays scripted keys through the problem page and checks what follows a wrong answer: the number
 * handed back, the look of the bar, and how the number prompt treats typed lines. Each test gives
 * RunProblem a fixture directory, a starting problem and a key string, then reads the returned
 * number and the screens saved at the waits for a key. With one wait for each key token, waits[0]
 * is the answer selector, waits[1] the fresh bar, and waits[i] shows the page just before token i
 * is taken, counting from 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/graph.h"
#include "problems/problem_test_fixture.h"

namespace {

using namespace problem_test;

// Every fixture problem's key is B: Enter at once answers A, which is wrong.
TEST(ButtonBarTest, EachButtonDecidesTheNextProblem) {
  const fs::path dir = FixtureDir("buttons");
  struct Case {
    const char* what;
    int n;
    const char* keys;  // after the wrong answer
    int next;
    bool explanation;
  };
  // The selection starts at button 1 and wraps among six: two Lefts go 1, 6, 5, which is Last
  // Problem. The page does not clamp its result, so problem 16 leads to 17 and problem 1 to 0.
  // After Correct Answer it is the key pressed at the explanation that decides the number.
  const Case cases[] = {
      {"Try Again", 5, "Enter", 5, false},
      {"Next Problem", 5, "Right Enter", 6, false},
      {"Next Problem on 16", 16, "Right Enter", 17, false},
      {"Correct Answer, then PgUp", 5, "Right Right Enter PgUp", 4, true},
      {"Correct Answer, then Home", 5, "Right Right Enter Home", 21, true},
      {"Correct Answer, then another key", 5, "Right Right Enter Esc", 6, true},
      {"To Menu", 5, "Right Right Right Enter", 20, false},
      {"Last Problem", 5, "Right Right Right Right Enter", 4, false},
      {"Last Problem on 1", 1, "Left Left Enter", 0, false},
      {"Right past the last button wraps to Try Again", 5,
       "Right Right Right Right Right Right Enter", 5, false},
      {"the keypad's 4 and 6 are Left and Right, its digits type the number", 5,
       "KP6 KP4 KP4 Enter KP1 KP2 Enter", 12, false},
      {"keys other than Left, Right and Enter change nothing", 5,
       "Up Down PgUp Esc Home a Right Enter", 6, false},
  };
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, c.n, std::string("Enter ") + c.keys);
    EXPECT_EQ(r.run.exitCode, 0) << c.what << r.run.errors;
    EXPECT_EQ(r.next, c.next) << c.what;
    // Guards back() below: the answer and the bar are two waits at least.
    ASSERT_GE(r.run.waits.size(), 2u) << c.what;
    const device::Screen& last = r.run.waits.back();
    // Comparing with the flag also proves that the explanation title is absent after the other
    // buttons.
    EXPECT_EQ(Text(last, 27, 12, 25) == "   The Explanation Is:   ", c.explanation) << c.what;
    if (c.explanation) {
      EXPECT_EQ(Row(last, 9, 13), "explanation " + std::to_string(c.n) + ".1") << c.what;
    }
  }
}

TEST(ButtonBarTest, LabelsColoursAndSelection) {
  // Six tokens give six waits: selector, fresh bar, then the bar after Left, Up, Esc and Right.
  // The last Enter falls on Try Again, so the problem stays 5.
  const ProblemRun r = RunProblem(FixtureDir("bar"), 5, "Enter Left Up Esc Right Enter");
  ASSERT_EQ(r.run.waits.size(), 6u);
  const device::Screen& s = r.run.waits[1];
  EXPECT_EQ(Row(s, 6, 14), "Your answer is: A");
  EXPECT_EQ(Row(s, 6, 15), "Sorry, your answer is incorrect.");
  EXPECT_EQ(Text(s, 17, 24, 48), "Use <- or -> key to select, then press [Return].");
  // The hint's 48 characters fill columns 17 to 64; the cells on either side must keep the blue of
  // the page.
  EXPECT_EQ(At(s, 17, 24).bg, Red);
  EXPECT_EQ(At(s, 64, 24).fg, Yellow);
  EXPECT_EQ(At(s, 16, 24).bg, Blue);
  EXPECT_EQ(At(s, 65, 24).bg, Blue);
  struct Button {
    int column;
    const char* label;
  };
  const Button buttons[6] = {{3, "Try Again"}, {13, "Next Problem"}, {26, "Correct Answer"},
                             {41, "To Menu"},  {49, "Last Problem"}, {62, "Go To Problem #"}};
  for (int i = 0; i < 6; ++i) {
    const std::string label = buttons[i].label;
    const int col = buttons[i].column;
    EXPECT_EQ(Text(s, col, 25, static_cast<int>(label.size())), label);
    EXPECT_EQ(At(s, col, 25).fg, Yellow) << label;
    // The bar passes LightCyan as background, yet the cell holds Cyan: a text background has no
    // intensity bit, so 11 becomes 3.
    EXPECT_EQ(At(s, col, 25).bg, i == 0 ? Red : Cyan) << label;
    EXPECT_EQ(At(s, col + static_cast<int>(label.size()) - 1, 25).bg, i == 0 ? Red : Cyan) << label;
    EXPECT_EQ(At(s, col - 1, 25).bg, Blue) << label;
    EXPECT_EQ(At(r.run.waits[2], col, 25).bg, i == 5 ? Red : Cyan) << label;  // after Left
  }
  // Up and Esc redraw nothing; Right wraps from the last button to the first.
  EXPECT_EQ(r.run.waits[3].cells, r.run.waits[2].cells);
  EXPECT_EQ(r.run.waits[4].cells, r.run.waits[2].cells);
  EXPECT_EQ(At(r.run.waits[5], 3, 25).bg, Red);
  EXPECT_EQ(At(r.run.waits[5], 62, 25).bg, Cyan);
  EXPECT_EQ(r.next, 5);
}

TEST(ButtonBarTest, GoToProblemTakesTheTypedNumber) {
  const fs::path dir = FixtureDir("goto");
  struct Case {
    const char* typed;  // key tokens of the lines typed at the prompt
    int next;
  };
  // Only the first word of a line counts, and it must be a whole number in the signed 16-bit
  // range. 5x, 99999 and a lone minus are refused, so the prompt waits on until 7. Accepted
  // numbers come back unchecked against the problem set, hence 0, 17 and -3.
  const Case cases[] = {
      {"type:5 Enter", 5},
      {"type:16 Enter", 16},
      {"type:0 Enter", 0},
      {"type:17 Enter", 17},
      {"type:-3 Enter", -3},
      {"Space Space type:12 Space type:rest Enter", 12},
      {"Enter Enter type:9 Enter", 9},
      {"type:abc Enter type:5x Enter type:99999 Enter type:- Enter type:7 Enter", 7},
      {"type:1 Backspace type:2 Enter", 2},
      {"KP5 Enter", 5},
      {"KP1 KP6 Enter", 16},
      {"KP1 Backspace KP9 Enter", 9},
  };
  for (const Case& c : cases) {
    const ProblemRun r = RunProblem(dir, 5, std::string("Enter Left Enter ") + c.typed);
    EXPECT_EQ(r.run.exitCode, 0) << c.typed << r.run.errors;
    EXPECT_EQ(r.next, c.next) << c.typed;
  }
}

TEST(ButtonBarTest, TheProblemNumberPrompt) {
  const ProblemRun r =
      RunProblem(FixtureDir("prompt"), 5, "Enter Left Enter type:ab Enter type:8 Enter");
  EXPECT_EQ(r.next, 8);
  ASSERT_EQ(r.run.waits.size(), 7u);
  const device::Screen& prompt = r.run.waits[3];
  EXPECT_EQ(Text(prompt, 17, 24, 48), "         Please input the problem number:       ");
  EXPECT_EQ(At(prompt, 17, 24).bg, Red);
  EXPECT_EQ(At(prompt, 64, 24).bg, Red);
  EXPECT_EQ(At(prompt, 65, 24).ch, ' ');
  // The screen counts its cursor from 0, the page from 1. The prompt is 48 characters wide from
  // column 17, so typing starts at 65.
  EXPECT_EQ(prompt.cursorCol + 1, 65);
  EXPECT_EQ(prompt.cursorRow + 1, 24);
  EXPECT_TRUE(prompt.cursorShown);
  // The buttons stay while the number is typed.
  EXPECT_EQ(Text(prompt, 62, 25, 15), "Go To Problem #");
  EXPECT_EQ(Text(r.run.waits[4], 65, 24, 2), "ab");
  // A line that is no number: the prompt is shown again as it was, and the
  // next line is typed after it.
  const device::Screen& again = r.run.waits[5];
  EXPECT_EQ(again.cells, prompt.cells);
  EXPECT_EQ(again.cursorCol + 1, 65);
  EXPECT_EQ(again.cursorRow + 1, 24);
  EXPECT_EQ(Text(r.run.waits[6], 65, 24, 1), "8");
}

TEST(ButtonBarTest, ThePromptIsShownAgainAfterEveryLineThatIsNoNumber) {
  const ProblemRun r = RunProblem(FixtureDir("prompt_again"), 5,
                                  "Enter Left Enter Enter type:12x Enter Space Enter "
                                  "type:abcdefghijklmnopqrstuvwxyz Enter type:3 Enter");
  EXPECT_EQ(r.next, 3);
  // Waits: the answer, the bar twice, then one a token typed at the prompt.
  ASSERT_EQ(r.run.waits.size(), 12u);
  // The prompt as first shown is the reference. The even waits below each follow an Enter that
  // ended a refused line: empty, 12x, a blank, and the alphabet.
  const device::Screen& first = r.run.waits[3];
  for (std::size_t wait : {4u, 6u, 8u, 10u}) {
    const device::Screen& s = r.run.waits[wait];
    EXPECT_EQ(s.cells, first.cells) << "wait " << wait;
    EXPECT_EQ(s.cursorCol + 1, 65) << "wait " << wait;
    EXPECT_EQ(s.cursorRow + 1, 24) << "wait " << wait;
  }
  // A line longer than the rest of the row (16 columns) wraps in the one-row
  // window, scrolling the prompt away; it comes back whole all the same.
  EXPECT_EQ(Text(r.run.waits[9], 17, 24, 10), "qrstuvwxyz");
}

}  // namespace
