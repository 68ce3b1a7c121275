#include <algorithm>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/progress.h"
#include "device/textfile.h"
#include "problems/answer_feedback.h"
#include "problems/choosers.h"
#include "problems/problems.h"
#include "shell/answer_selector.h"
#include "shell/data_path.h"
#include "shell/keys.h"
#include "shell/message.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

// The room of a translated question and explanation (English fits its own).
// A longer one is laid out wider, in a box up to columns 2 to 79.
constexpr int kQuestionWidth = 59;
constexpr int kQuestionRows = 7;  // the box reaches row 11, above the answers
constexpr int kExplanationWidth = 63;
constexpr int kExplanationRows = 10;     // the box from row 12 reaches row 23, above the keys
constexpr int kTallestExplanation = 19;  // the box rising to row 3 over the question
constexpr int kWidestText = 76;

std::string ProblemContext(std::int16_t n, std::string_view place) {
  return "problem " + std::to_string(n) + "/" + std::string(place);
}

std::vector<CpString> ReadProblemLines(TextFile& file, int count) {
  std::vector<CpString> lines;
  for (int line = 0; line < count; ++line) lines.push_back(ReadProblemLine(file));
  return lines;
}

// The question box grows below its five rows for a longer question; a
// three-line question is set one row lower, in the middle of the box.
// Returns what a reader hears of it: its heading and the question.
struct QuestionShown {
  Utf8String heading, question;
};
QuestionShown ShowQuestion(TextFile& file, std::int16_t n, int lines) {
  const ShownBlock question =
      MessageBlock(ProblemContext(n, "question"), ReadProblemLines(file, lines), kQuestionWidth,
                   kQuestionRows, false, kWidestText);
  const int q = question.RowCount();
  const int extra = q >= 6 ? q - 5 : 0;
  const int firstRow = q == 3 ? 2 : 1;
  // A wider translation's box is centred.
  const int left = question.width > kQuestionWidth ? (80 - question.width) / 2 : 10;
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(left, 3, left + 2 + std::max(question.width, kQuestionWidth) - 1 + 1, 9 + extra);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(35, 3);
  // Translators: the problem page's heading before the problem's number, on
  // the question box's top edge from column 35.
  const ShownText heading = Message("problem page/heading", "Problem  "_cp);
  if (heading.IsTranslated()) GotoXY(std::max(11, 39 - heading.Cells() / 2), 3);
  Write(heading);
  Write(n);
  SetTextColors(Yellow, Blue);
  Window(left + 1, 4, 80, 25);
  GotoXY(1, firstRow);
  for (int row = 0; row < q; ++row) {
    question.WriteRow(row);
    WriteLn();
  }
  Utf8String said = heading.Utf8();
  said += Utf8String::FromCp437(CpString::FromBytes(std::to_string(n)));
  return {said, question.Spoken()};
}

// The four answers, their text from column 20 of rows 16 to 19; returns the
// answer box's title and the answers' texts, for a reader.
AnswerTexts ShowAnswers(TextFile& file, std::int16_t n, Utf8String& boxTitle) {
  // Translators: the title on the answers' box's top edge, at most 58 columns.
  const ShownText title = Message("problem page/answers title", "The possible answers are: "_cp);
  boxTitle = title.Utf8();
  return ShowAnswerBox(file, title, 27, "problem " + std::to_string(n));
}

std::u8string_view U8(const Utf8String& text) {
  return {reinterpret_cast<const char8_t*>(text.bytes().data()), text.bytes().size()};
}

// After a correct answer: Enter for the explanation, Home for the menu, any
// other key for the next problem.
void AfterCorrectAnswer(std::int16_t& n, bool& showExplanation) {
  // Translators: the judgement of a right answer, at most 74 columns.
  WriteLn(Message("problem page/right answer", "CONGRATULATIONS, your answer is correct"_cp));
  Announce(MessageUtf8("problem page/announcement, right answer", u8"correct"));
  SetTextColors(Yellow, Red);
  Window(2, 24, 80, 25);
  // Translators: the keys after a right answer, on the last row but one, at
  // most 78 columns.
  const ShownText keys = Message("problem page/keys after a right answer",
                                 "Enter key for explanation, Home key for main menu,"
                                 " Other keys for next problem"_cp);
  if (keys.IsTranslated()) {
    WriteWrapped("problem page/keys after a right answer", *keys.translated, 2, 24, 78, 2);
  } else {
    Write("Enter key for explanation, Home key for main menu,"_cp);
    WriteLn(" Other keys for next problem"_cp);
  }
  const KeyEvent key = ReadKeyEvent({.home = true, .enter = true, .any = true});
  if (key.nav == navHome) {
    n = kHomeProblem;
  } else if (key.nav == navEnter) {
    showExplanation = true;
  } else {
    ++n;
  }
}

// The explanation box below the question, e rows inside, then the key that
// decides the next problem.
void ShowExplanation(TextFile& file, std::int16_t& n, int lines) {
  ReportProgress(ExplanationShown{n});
  const ShownBlock explanation =
      MessageBlock(ProblemContext(n, "explanation"), ReadProblemLines(file, lines),
                   kExplanationWidth, kExplanationRows, false, kWidestText, kTallestExplanation);
  const int e = explanation.RowCount();
  if (e > kTallestExplanation) device::NoteOverflow(ProblemContext(n, "explanation"));
  // A translation that needs more rows than the English box has takes them
  // above it, over the question; a wider one is centred.
  const int top = e > kExplanationRows ? std::max(3, 12 - (e - kExplanationRows)) : 12;
  const int left = explanation.width > kExplanationWidth ? (80 - explanation.width) / 2 - 1 : 8;
  const int right = left + std::max(explanation.width, kExplanationWidth) + 2;
  Window(1, top + 1, 80, 25);
  SetTextColors(Yellow, Blue);
  ClrScr();
  DrawTextBox(left, top, right, top + 1 + e);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(27, top);
  // Translators: the title on the explanation box's top edge, at most 60 columns.
  const ShownText title = Message("problem page/explanation title", "   The Explanation Is:   "_cp);
  if (title.IsTranslated()) GotoXY(std::max(left + 1, 40 - title.Cells() / 2), top);
  WriteLn(title);
  SetTextColors(Yellow, Blue);
  Window(left + 1, top + 1, 80, 25);
  for (int row = 0; row < e; ++row) {
    explanation.WriteRow(row);
    WriteLn();
  }
  // What a reader hears as it opens: its title, then its text.
  // Translators: what a screen reader says before an explanation's text, as
  // it opens (not shown on the screen).
  Utf8String reading =
      MessageUtf8("problem page/explanation, for a reader", u8"The explanation is:");
  reading.Append(' ');
  reading += TidyForReading(explanation.Spoken());
  ReadScreen(U8(reading));
  SetTextColors(Yellow, Red);
  Window(1, 24, 80, 25);
  // Translators: the keys under an explanation, on the last row but one, at
  // most 79 columns.
  const ShownText keys = Message("problem page/keys after the explanation",
                                 "PgUp key for last problem, Home key for main menu,"
                                 "  Other keys for next problem"_cp);
  if (keys.IsTranslated()) {
    WriteWrapped("problem page/keys after the explanation", *keys.translated, 1, 24, 79, 2);
  } else {
    Write("PgUp key for last problem, Home key for main menu,"_cp);
    WriteLn("  Other keys for next problem"_cp);
  }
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
void ShowAnswerFeedback(std::int16_t n, int answer, const AnswerFeedback& feedback) {
  SetTextColors(White, Blue);
  const ShownBlock translated = MessageBlock(
      ProblemContext(n, std::string("feedback on answer ") + static_cast<char>('A' + answer - 1)),
      {feedback.lines[0], feedback.lines[1]}, static_cast<int>(kFeedbackWidth),
      kTranslatedFeedbackLines);
  if (translated.isTranslated) {
    // A translation takes up to four rows, word-wrapped, never cut.
    Window(kFeedbackColumn, kFeedbackRow, 80, kFeedbackRow + kTranslatedFeedbackLines - 1);
    for (int row = 0; row < translated.RowCount() && row < kTranslatedFeedbackLines; ++row) {
      GotoXY(1, row + 1);
      translated.WriteRow(row);
    }
    Announce(Utf8Str(translated.Spoken()));
    SetTextColors(Yellow, Blue);
    return;
  }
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

  const QuestionShown question = ShowQuestion(file, n, q);
  Utf8String boxTitle;
  const AnswerTexts answers = ShowAnswers(file, n, boxTitle);
  ReadScreen(U8(AnswerPageReading(question.heading, question.question, boxTitle, answers)));
  ReportProgress(ProblemShown{n});
  const int answer = SelectAnswer(answers);
  const std::optional<AnswerFeedback> feedback =
      answer == k ? std::nullopt : ReadAnswerFeedback(n, answer);
  ReportProgress(ProblemAnswered{n, answer, k, feedback ? std::string_view(feedback->tag) : ""});

  SetTextColors(Yellow, Blue);
  if (AnswerBoxTop() < 14) {
    // A translation's answers box rose above row 14.
    Window(1, AnswerBoxTop(), 80, 13);
    ClrScr();
  }
  Window(6, 14, 80, 25);
  ClrScr();
  // Translators: before the letter of the answer chosen, at most 70 columns.
  Write(Message("problem page/your answer", "Your answer is: "_cp));
  CpString letter;
  letter.Append(static_cast<std::uint8_t>('A' + answer - 1));
  WriteLn(letter);

  bool showExplanation = false;
  if (answer == k) {
    AfterCorrectAnswer(n, showExplanation);
  } else {
    // Translators: the judgement of a wrong answer, at most 74 columns.
    WriteLn(Message("problem page/wrong answer", "Sorry, your answer is incorrect."_cp));
    Announce(MessageUtf8("problem page/announcement, wrong answer", u8"incorrect"));
    if (feedback) ShowAnswerFeedback(n, answer, *feedback);
    ProblemButtonBar(n, showExplanation);
  }
  if (showExplanation) ShowExplanation(file, n, e);
  CloseTextFile(file);
}
