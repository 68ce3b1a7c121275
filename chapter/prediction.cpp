// The prediction page before a lesson's picture and the result line after it.
#include "chapter/prediction.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/progress.h"
#include "device/textfile.h"
#include "shell/answer_selector.h"
#include "shell/data_path.h"
#include "shell/message.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

bool predictionsOn = false;

// The prediction asked for the picture on the screen.
struct Asked {
  bool asked = false;
  bool right = false;
  CpString result;      // what happened, and why
  std::string context;  // "prediction 1.2"
  ResultLinePlace place{0, -1};
};

// The room of a translated question: the box's five rows of 59 columns, and
// two more rows (the box reaching row 11, above the answers) and up to 76
// columns when it needs them.
constexpr int kQuestionWidth = 59;
constexpr int kQuestionRows = 7;
constexpr int kWidestQuestion = 76;
// A translated result line may take a second row, 10 pixels below the first,
// each at most 620 pixels wide.
constexpr int kResultWidth = 620;
constexpr int kResultRowStep = 10;
Asked asked;

// The question box and the answers box, as on a problem page.
void ShowPredictionPage(TextFile& file, int lines, const std::string& context) {
  std::vector<CpString> english;
  for (int line = 0; line < lines; ++line) english.push_back(ReadProblemLine(file));
  const ShownBlock question = MessageBlock(context + "/question", std::move(english),
                                           kQuestionWidth, kQuestionRows, false, kWidestQuestion);
  const int q = question.RowCount();
  // A translation may take two more rows, and be wider (its box centred).
  const int extra = q > 5 ? q - 5 : 0;
  const int left = question.width > kQuestionWidth ? (80 - question.width) / 2 : 10;
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(left, 3, left + 2 + std::max(question.width, kQuestionWidth), 9 + extra);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(31, 3);
  // Translators: the prediction page's heading, on the question box's top
  // edge, at most 58 columns.
  const ShownText heading = Message("prediction page/heading", " Predict, then watch "_cp);
  if (heading.IsTranslated()) GotoXY(std::max(11, 40 - heading.Cells() / 2), 3);
  Write(heading);
  SetTextColors(Yellow, Blue);
  Window(left + 1, 4, 80, 25);
  GotoXY(1, q <= 3 ? 2 : 1);
  for (int row = 0; row < q; ++row) {
    question.WriteRow(row);
    WriteLn();
  }
  // Translators: the title on the answers' box's top edge, at most 58 columns.
  ShowAnswerBox(file, Message("prediction page/answers title", " What will the picture show? "_cp),
                25, context);
}

}  // namespace

void SetPredictionsOn(bool on) { predictionsOn = on; }

bool PredictionsOn() { return predictionsOn; }

std::string PredictionFileName(int chapter, int lesson) {
  return "predict" + std::to_string(chapter) + std::to_string(lesson) + ".tex";
}

ResultLinePlace PredictionResultPlace(int chapter, int lesson) {
  // Bands of plain background on each finished picture, wide enough for the
  // line centred on x (a test checks them); the moments of inertia fill their
  // page's four quarters, so that line stands in the ring's quarter.
  static constexpr ResultLinePlace kChapter1[6] = {{319, -1},  {319, 420}, {319, 400},
                                                   {319, 421}, {319, 415}, {319, 400}};
  static constexpr ResultLinePlace kChapter2[6] = {{319, 380}, {319, 423}, {319, 12},
                                                   {319, 400}, {480, 371}, {319, 400}};
  if (lesson < 1 || lesson > 6) return {0, -1};
  if (chapter == 1) return kChapter1[lesson - 1];
  if (chapter == 2) return kChapter2[lesson - 1];
  return {0, -1};
}

void AskPrediction(int chapter, int lesson) {
  asked = Asked{};
  if (!predictionsOn || PredictionResultPlace(chapter, lesson).y < 0) return;
  TextFile file;
  OpenTextFile(file, DataFileName(PredictionFileName(chapter, lesson).c_str()));
  const int q = ReadTextNumber(file);
  const int e = ReadTextNumber(file);
  const int k = ReadTextNumber(file);
  SkipTextLine(file);
  const std::string context =
      "prediction " + std::to_string(chapter) + "." + std::to_string(lesson);
  ShowPredictionPage(file, q, context);
  const int answer = SelectAnswer();
  CpString result;
  for (int line = 0; line < e; ++line) {
    const CpString text = ReadProblemLine(file);
    if (line == 0) result = text;
  }
  CloseTextFile(file);
  ReportProgress(PredictionAnswered{chapter, lesson, answer, k});
  asked.asked = true;
  asked.right = answer == k;
  asked.result = result;
  asked.context = context;
  asked.place = PredictionResultPlace(chapter, lesson);
}

void ShowPredictionResult() {
  if (!asked.asked) return;
  CpString line = CpString::FromBytes(asked.right ? "Right: " : "Not so: ");
  line += asked.result;
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, TopText);
  SetColor(White);
  // The line is one message with its verdict; a translation is word-wrapped
  // into at most two rows.
  const std::string place =
      asked.context + "/result line, prediction " + (asked.right ? "right" : "wrong");
  const ShownBlock shown = MessageBlock(place, {line}, kResultWidth / 8, 2);
  if (shown.isTranslated) {
    for (int row = 0; row < shown.RowCount(); ++row)
      OutTextXY(asked.place.x, asked.place.y + row * kResultRowStep,
                Utf8Str(shown.translated[static_cast<std::size_t>(row)]));
  } else {
    OutTextXY(asked.place.x, asked.place.y, line);
  }
  Announce(asked.right ? MessageUtf8("prediction/announcement, right", u8"prediction right")
                       : MessageUtf8("prediction/announcement, wrong", u8"prediction wrong"));
}

void ForgetPrediction() { asked = Asked{}; }
