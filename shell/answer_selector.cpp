#include "shell/answer_selector.h"

#include <algorithm>

#include "device/choice_offer.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "shell/keys.h"
#include "shell/message.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

constexpr int kAnswerCount = 4;
// An answer's room: columns 20 to 69.
constexpr int kAnswerWidth = 50;
constexpr int kLabelRow = 24;
constexpr int kLabelColumns[kAnswerCount] = {24, 34, 44, 54};
constexpr CpStr kLabels[kAnswerCount] = {" A "_cp, " B "_cp, " C "_cp, " D "_cp};

void WriteLabel(int answer) {
  const int column = kLabelColumns[answer - 1];
  Window(column, kLabelRow, 80, kLabelRow);
  Write(kLabels[answer - 1]);
}

// "Answer B": what the screen reader says of an answer chosen, and the name of
// its letter to tap.
Utf8String AnswerName(int answer) {
  // Translators: what a screen reader says for the answer chosen.
  switch (answer) {
    case 1:
      return MessageUtf8("answer selector/answer's name", u8"Answer A");
    case 2:
      return MessageUtf8("answer selector/answer's name", u8"Answer B");
    case 3:
      return MessageUtf8("answer selector/answer's name", u8"Answer C");
    default:
      return MessageUtf8("answer selector/answer's name", u8"Answer D");
  }
}

void AnnounceAnswer(int answer) { Announce(Utf8Str(AnswerName(answer))); }

// The answer letters as choices to tap, answer `selection` selected.
device::ChoiceOffer AnswerChoices(int selection) {
  device::ChoiceOffer offer;
  offer.axis = device::ChoiceAxis::LeftRight;
  offer.selected = selection - 1;
  for (int answer = 1; answer <= kAnswerCount; ++answer)
    offer.choices.push_back({AnswerName(answer).bytes(),
                             device::TextCellBox(kLabelColumns[answer - 1], kLabelRow,
                                                 static_cast<int>(kLabels[answer - 1].size()))});
  return offer;
}

}  // namespace

int SelectAnswer() {
  Window(10, 22, 80, 22);
  SetTextColors(Yellow, Red);
  // Translators: the chooser's keys, on row 22 from column 10, at most 70 columns.
  Write(Message("answer selector/keys",
                "Use <- or -> key to select your answer, then press [Return]."_cp));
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
    AnnounceAnswer(selection);
  }
}

void ShowAnswerBox(TextFile& file, const ShownText& title, int titleColumn,
                   const std::string& context) {
  constexpr CpStr kAnswerPrefixes[4] = {"A:      "_cp, "B:      "_cp, "C:      "_cp, "D:      "_cp};
  DrawTextBox(10, 14, 71, 20);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(title.IsTranslated() ? std::max(11, 40 - title.Cells() / 2) : titleColumn, 14);
  Write(title);
  SetTextColors(Yellow, Blue);
  Window(12, 15, 80, 25);
  GotoXY(1, 2);
  for (int answer = 0; answer < kAnswerCount; ++answer) {
    Write(kAnswerPrefixes[answer]);
    const std::string place = context + "/answer " + static_cast<char>('A' + answer);
    const ShownBlock text = MessageBlock(place, {ReadProblemLine(file)}, kAnswerWidth, 1);
    text.WriteRow(0);
    WriteLn();
  }
}
