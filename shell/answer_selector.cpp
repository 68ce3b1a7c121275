#include "shell/answer_selector.h"

#include "device/choice_offer.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "shell/keys.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

constexpr int kAnswerCount = 4;
constexpr int kLabelRow = 24;
constexpr int kLabelColumns[kAnswerCount] = {24, 34, 44, 54};
constexpr CpStr kLabels[kAnswerCount] = {" A "_cp, " B "_cp, " C "_cp, " D "_cp};

void WriteLabel(int answer) {
  const int column = kLabelColumns[answer - 1];
  Window(column, kLabelRow, 80, kLabelRow);
  Write(kLabels[answer - 1]);
}

// Blanks around the text dropped, runs of blanks that lined it up made one.
CpString Tidy(CpStr text) {
  CpString tidy;
  bool blank = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint8_t c = text[i];
    if (c == ' ') {
      blank = !tidy.empty();
      continue;
    }
    if (blank) tidy.Append(' ');
    blank = false;
    tidy.Append(c);
  }
  return tidy;
}

// "Answer B", and for a reader "Answer B: 3 m/s²".
void AnnounceAnswer(int answer, const AnswerTexts& answers) {
  std::u8string text = u8"Answer ";
  text += static_cast<char8_t>(u8'A' + answer - 1);
  const CpString said = Tidy(answers[answer - 1]);
  if (said.empty()) {
    Announce(text);
    return;
  }
  const std::string utf8 = cp437::ToUtf8(said.bytes());
  std::u8string full = text + u8": ";
  full.append(utf8.begin(), utf8.end());
  Announce(text, full);
}

// The answer letters as choices to tap, answer `selection` selected.
device::ChoiceOffer AnswerChoices(int selection) {
  device::ChoiceOffer offer;
  offer.axis = device::ChoiceAxis::LeftRight;
  offer.selected = selection - 1;
  for (int answer = 1; answer <= kAnswerCount; ++answer)
    offer.choices.push_back({std::string("Answer ") + static_cast<char>('A' + answer - 1),
                             device::TextCellBox(kLabelColumns[answer - 1], kLabelRow,
                                                 static_cast<int>(kLabels[answer - 1].size()))});
  return offer;
}

}  // namespace

int SelectAnswer(const AnswerTexts& answers) {
  Window(10, 22, 80, 22);
  SetTextColors(Yellow, Red);
  Write("Use <- or -> key to select your answer, then press [Return]."_cp);
  int selection = 1;
  for (;;) {
    SetTextColors(Magenta, DarkGray);
    for (int answer = 1; answer <= kAnswerCount; ++answer) WriteLabel(answer);
    SetTextColors(Yellow, DarkGray);
    WriteLabel(selection);
    const device::ChoiceOfferScope choices(AnswerChoices(selection));
    KeyEvent key;
    do {
      key = ReadKeyEvent(kOfferChooser);
    } while (key.nav != navLeft && key.nav != navRight && key.nav != navEnter);
    if (key.nav == navEnter) return selection;
    if (key.nav == navLeft) selection = selection == 1 ? kAnswerCount : selection - 1;
    if (key.nav == navRight) selection = selection == kAnswerCount ? 1 : selection + 1;
    AnnounceAnswer(selection, answers);
  }
}

AnswerTexts ShowAnswerBox(TextFile& file, CpStr title, int titleColumn) {
  constexpr CpStr kAnswerPrefixes[4] = {"A:      "_cp, "B:      "_cp, "C:      "_cp, "D:      "_cp};
  DrawTextBox(10, 14, 71, 20);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(titleColumn, 14);
  Write(title);
  SetTextColors(Yellow, Blue);
  Window(12, 15, 80, 25);
  GotoXY(1, 2);
  AnswerTexts answers;
  for (int i = 0; i < 4; ++i) {
    Write(kAnswerPrefixes[i]);
    answers[i] = ReadProblemLine(file);
    WriteLn(answers[i]);
  }
  return answers;
}

CpString AnswerPageReading(CpStr heading, std::span<const CpString> question, CpStr boxTitle,
                           const AnswerTexts& answers) {
  CpString joined;
  for (const CpString& line : question) {
    joined += line;
    joined.Append(' ');
  }
  CpString reading = Tidy(heading);
  reading += ". "_cp;
  reading += Tidy(joined);
  reading.Append(' ');
  reading += Tidy(boxTitle);
  for (int i = 0; i < 4; ++i) {
    reading.Append(' ');
    reading.Append(static_cast<std::uint8_t>('A' + i));
    reading += ": "_cp;
    const CpString answer = Tidy(answers[i]);
    reading += answer;
    // An answer that ends a sentence of its own keeps its stop.
    const std::uint8_t last = answer.empty() ? ' ' : answer.bytes().back();
    if (last != '.' && last != '?' && last != '!') reading.Append(i == 3 ? '.' : ';');
  }
  return reading;
}
