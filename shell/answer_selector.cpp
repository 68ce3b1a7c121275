#include "shell/answer_selector.h"

#include <algorithm>
#include <vector>

#include "device/choice_offer.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "shell/keys.h"
#include "shell/message.h"
#include "shell/problem_file.h"
#include "shell/text_page.h"

namespace {

constexpr int kAnswerCount = 4;
// An answer's room: columns 20 to 69; a translation's up to column 77 and
// two rows.
constexpr int kAnswerWidth = 50;
constexpr int kWidestAnswer = 58;
constexpr int kAnswerRows = 2;
constexpr int kHighestAnswerBox = 12;
int answerBoxTop = 14;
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
  // Translators: the chooser's keys, on row 22 from column 10: 70 columns, and
  // a second row when it needs one.
  const ShownText keys = Message("answer selector/keys",
                                 "Use <- or -> key to select your answer, then press [Return]."_cp);
  if (keys.IsTranslated()) {
    WriteWrapped("answer selector/keys", *keys.translated, 10, 22, 70, 2);
  } else {
    Write(keys);
  }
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
  std::vector<ShownBlock> answers;
  int rows = 0;
  for (int answer = 0; answer < kAnswerCount; ++answer) {
    const std::string place = context + "/answer " + static_cast<char>('A' + answer);
    answers.push_back(MessageBlock(place, {ReadProblemLine(file)}, kAnswerWidth, 1, false,
                                   kWidestAnswer, kAnswerRows));
    if (answers.back().RowCount() > kAnswerRows) device::NoteOverflow(place);
    rows += answers.back().RowCount();
  }
  // English: rows 16 to 19 of the box on rows 14 to 20. A translation's
  // answers may be wider and take two rows each; the box then starts higher
  // (never above row 12), its first row no longer blank.
  const bool blankFirst = rows <= kAnswerCount;
  const int inside = rows + (blankFirst ? 1 : 0);
  answerBoxTop = std::max(kHighestAnswerBox, std::min(14, 20 - inside - 1));
  const int bottom = std::max(20, answerBoxTop + inside + 1);
  if (bottom > 21) device::NoteOverflow(context + "/answers");
  int widest = kAnswerWidth;
  for (const ShownBlock& a : answers) widest = std::max(widest, a.width);
  DrawTextBox(10, answerBoxTop, widest > kAnswerWidth ? 80 : 71, bottom);
  Window(1, 1, 80, 25);
  SetTextColors(Black, Red);
  GotoXY(title.IsTranslated() ? std::max(11, 40 - title.Cells() / 2) : titleColumn, answerBoxTop);
  Write(title);
  SetTextColors(Yellow, Blue);
  Window(12, answerBoxTop + 1, 80, 25);
  GotoXY(1, blankFirst ? 2 : 1);
  for (int answer = 0; answer < kAnswerCount; ++answer) {
    const ShownBlock& text = answers[static_cast<std::size_t>(answer)];
    Write(kAnswerPrefixes[answer]);
    for (int row = 0; row < text.RowCount(); ++row) {
      if (row > 0) Write("        "_cp);
      text.WriteRow(row);
      WriteLn();
    }
    if (text.RowCount() == 0) WriteLn();
  }
}

int AnswerBoxTop() { return answerBoxTop; }
