#include <span>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/progress.h"
#include "device/textfile.h"
#include "problems/answer_feedback.h"
#include "problems/choosers.h"
#include "problems/problems.h"
#include "shell/answer_selector.h"
#include "shell/data_path.h"
#include "shell/keys.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

// The question box grows below its five rows for a longer question; a
// three-line question is set one row lower, in the middle of the box.
std::vector<CpString> ShowQuestion(TextFile& file, std::int16_t n, int q) {
  const int extra = q >= 6 ? q - 5 : 0;
  const int firstRow = q == 3 ? 2 : 1;
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(10, 3, 71, 9 + extra);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(35, 3);
  Write("Problem  "_cp);
  Write(n);
  SetTextColors(Yellow, Blue);
  Window(11, 4, 80, 25);
  GotoXY(1, firstRow);
  std::vector<CpString> lines;
  for (int line = 0; line < q; ++line) {
    lines.push_back(ReadProblemLine(file));
    WriteLn(lines.back());
  }
  return lines;
}

constexpr CpStr kAnswersTitle = "The possible answers are: "_cp;

// The four answers, their text from column 20 of rows 16 to 19.
AnswerTexts ShowAnswers(TextFile& file) { return ShowAnswerBox(file, kAnswersTitle, 27); }

// After a correct answer: Enter for the explanation, Home for the menu, any
// other key for the next problem.
void AfterCorrectAnswer(std::int16_t& n, bool& showExplanation) {
  WriteLn("CONGRATULATIONS, your answer is correct"_cp);
  Announce(u8"correct");
  SetTextColors(Yellow, Red);
  Window(2, 24, 80, 25);
  Write("Enter key for explanation, Home key for main menu,"_cp);
  WriteLn(" Other keys for next problem"_cp);
  const KeyEvent key = ReadKeyEvent({.home = true, .enter = true, .any = true});
  if (key.nav == navHome) {
    n = kHomeProblem;
  } else if (key.nav == navEnter) {
    showExplanation = true;
  } else {
    ++n;
  }
}

// What a reader hears as the explanation opens: its title, then its lines
// as one text.
CpString ExplanationReading(std::span<const CpString> lines) {
  CpString text = "The explanation is:"_cp;
  for (const CpString& line : lines) {
    text.Append(' ');
    text += line;
  }
  return text;
}

// The explanation box below the question, e rows inside, then the key that
// decides the next problem.
void ShowExplanation(TextFile& file, std::int16_t& n, int e) {
  ReportProgress(ExplanationShown{n});
  Window(1, 13, 80, 25);
  SetTextColors(Yellow, Blue);
  ClrScr();
  DrawTextBox(8, 12, 73, 13 + e);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(27, 12);
  WriteLn("   The Explanation Is:   "_cp);
  SetTextColors(Yellow, Blue);
  Window(9, 13, 80, 25);
  std::vector<CpString> lines;
  for (int line = 0; line < e; ++line) {
    lines.push_back(ReadProblemLine(file));
    WriteLn(lines.back());
  }
  ReadScreen(ExplanationReading(lines));
  SetTextColors(Yellow, Red);
  Window(1, 24, 80, 25);
  Write("PgUp key for last problem, Home key for main menu,"_cp);
  WriteLn("  Other keys for next problem"_cp);
  const KeyEvent key = ReadKeyEvent({.pgUp = true, .home = true, .any = true});
  if (key.nav == navHome) {
    n = kHomeProblem;
  } else if (key.nav == navPgUp) {
    --n;
  } else {
    ++n;
  }
}

// The feedback on a wrong answer, in white on the blue of the page, in the
// free rows under the judgement; a line longer than the rows' width is cut
// there. It is read out after the judgement.
void ShowAnswerFeedback(const AnswerFeedback& feedback) {
  SetTextColors(White, Blue);
  Window(kFeedbackColumn, kFeedbackRow, 80, kFeedbackRow + kFeedbackLines - 1);
  CpString spoken;
  for (int line = 0; line < kFeedbackLines; ++line) {
    const CpStr text = CpStr(feedback.lines[line]).substr(0, kFeedbackWidth);
    GotoXY(1, line + 1);
    Write(text);
    if (!text.empty() && !spoken.empty()) spoken.Append(' ');
    spoken += text;
  }
  Announce(spoken);
  SetTextColors(Yellow, Blue);
}

}  // namespace

void ShowProblem(std::int16_t& n) {
  TextFile file;
  OpenTextFile(file, DataFileName(ProblemFileName(n).c_str()));
  const int q = ReadTextNumber(file);
  const int e = ReadTextNumber(file);
  const int k = ReadTextNumber(file);
  SkipTextLine(file);

  const std::vector<CpString> question = ShowQuestion(file, n, q);
  const AnswerTexts answers = ShowAnswers(file);
  CpString heading = "Problem "_cp;
  heading += CpString::FromBytes(std::to_string(n));
  ReadScreen(AnswerPageReading(heading, question, kAnswersTitle, answers));
  ReportProgress(ProblemShown{n});
  const int answer = SelectAnswer(answers);
  const std::optional<AnswerFeedback> feedback =
      answer == k ? std::nullopt : ReadAnswerFeedback(n, answer);
  ReportProgress(ProblemAnswered{n, answer, k, feedback ? std::string_view(feedback->tag) : ""});

  Window(6, 14, 80, 25);
  SetTextColors(Yellow, Blue);
  ClrScr();
  Write("Your answer is: "_cp);
  CpString letter;
  letter.Append(static_cast<std::uint8_t>('A' + answer - 1));
  WriteLn(letter);

  bool showExplanation = false;
  if (answer == k) {
    AfterCorrectAnswer(n, showExplanation);
  } else {
    WriteLn("Sorry, your answer is incorrect."_cp);
    Announce(u8"incorrect");
    if (feedback) ShowAnswerFeedback(*feedback);
    ProblemButtonBar(n, showExplanation);
  }
  if (showExplanation) ShowExplanation(file, n, e);
  CloseTextFile(file);
}
