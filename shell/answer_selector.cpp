/*
 * Shows the four answers of a question and runs the loop that picks one. Answers are numbered from
 * 1 to 4, while the column and label tables count from 0, so the helpers subtract one.
 * SelectAnswer repaints the labels on each round, offers the same cells for tapping, and announces
 * the new letter after a move. ShowAnswerBox reads the next four lines of its file, so the file
 * must already stand at the first answer.
 */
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

// "Answer B".
void AnnounceAnswer(int answer) {
  std::u8string text = u8"Answer ";
  text += static_cast<char8_t>(u8'A' + answer - 1);
  Announce(text);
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

int SelectAnswer() {
  Window(10, 22, 80, 22);
  SetTextColors(Yellow, Red);
  Write("Use <- or -> key to select your answer, then press [Return]."_cp);
  int selection = 1;
  for (;;) {
    SetTextColors(Magenta, DarkGray);
    for (int answer = 1; answer <= kAnswerCount; ++answer) WriteLabel(answer);
    SetTextColors(Yellow, DarkGray);
    // Painted over its plain label from the loop above, which has also removed the highlight of
    // the previous choice.
    WriteLabel(selection);
    // Lives for one round of the loop, so a changed selection gets an offer of its own.
    const device::ChoiceOfferScope choices(AnswerChoices(selection));
    KeyEvent key;
    do {
      key = ReadKeyEvent(kOfferChooser);
    } while (key.nav != navLeft && key.nav != navRight && key.nav != navEnter);
    if (key.nav == navEnter) return selection;
    // The choice wraps at both ends: Left from 1 gives 4, and Right from 4 gives 1.
    if (key.nav == navLeft) selection = selection == 1 ? kAnswerCount : selection - 1;
    if (key.nav == navRight) selection = selection == kAnswerCount ? 1 : selection + 1;
    AnnounceAnswer(selection);
  }
}

void ShowAnswerBox(TextFile& file, CpStr title, int titleColumn) {
  constexpr CpStr kAnswerPrefixes[4] = {"A:      "_cp, "B:      "_cp, "C:      "_cp, "D:      "_cp};
  DrawTextBox(10, 14, 71, 20);
  // Back to the full screen, so that `titleColumn` and row 14 count from the screen's corner and
  // not from the box.
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(titleColumn, 14);
  Write(title);
  SetTextColors(Yellow, Blue);
  // The prefixes are eight characters wide and fill columns 12 to 19, which puts the answer text
  // at column 20. Row 2 of this window is screen row 16.
  Window(12, 15, 80, 25);
  GotoXY(1, 2);
  for (CpStr prefix : kAnswerPrefixes) {
    Write(prefix);
    WriteLn(ReadProblemLine(file));
  }
}
