// The prediction page before a lesson's picture and the result line after it.
#include "chapter/prediction.h"

#include <string>
#include <vector>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/progress.h"
#include "device/textfile.h"
#include "shell/answer_selector.h"
#include "shell/data_path.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

bool predictionsOn = false;

// The prediction asked for the picture on the screen.
struct Asked {
  bool asked = false;
  bool right = false;
  CpString result;  // what happened, and why
  ResultLinePlace place{0, -1};
};
Asked asked;

constexpr CpStr kPredictionTitle = " Predict, then watch "_cp;
constexpr CpStr kPredictionAnswersTitle = " What will the picture show? "_cp;

// The question box and the answers box, as on a problem page; what a reader
// hears as it opens.
CpString ShowPredictionPage(TextFile& file, int q, AnswerTexts& answers) {
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(10, 3, 71, 9);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(31, 3);
  Write(kPredictionTitle);
  SetTextColors(Yellow, Blue);
  Window(11, 4, 80, 25);
  GotoXY(1, q <= 3 ? 2 : 1);
  std::vector<CpString> lines;
  for (int line = 0; line < q; ++line) {
    lines.push_back(ReadProblemLine(file));
    WriteLn(lines.back());
  }
  answers = ShowAnswerBox(file, kPredictionAnswersTitle, 25);
  return AnswerPageReading(kPredictionTitle, lines, kPredictionAnswersTitle, answers);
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
  AnswerTexts answers;
  ReadScreen(ShowPredictionPage(file, q, answers));
  const int answer = SelectAnswer(answers);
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
  asked.place = PredictionResultPlace(chapter, lesson);
}

void ShowPredictionResult() {
  if (!asked.asked) return;
  CpString line = CpString::FromBytes(asked.right ? "Right: " : "Not so: ");
  line += asked.result;
  SetTextStyle(DefaultFont, HorizDir, 1);
  SetTextJustify(CenterText, TopText);
  SetColor(White);
  OutTextXY(asked.place.x, asked.place.y, line);
  const std::string said = cp437::ToUtf8(line.bytes());
  Announce(asked.right ? u8"prediction right" : u8"prediction wrong",
           std::u8string_view(reinterpret_cast<const char8_t*>(said.data()), said.size()));
}

void ForgetPrediction() { asked = Asked{}; }
