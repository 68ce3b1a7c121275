#include <string_view>

#include "device/choice_offer.h"
#include "device/cp437.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/textfile.h"
#include "problems/choosers.h"
#include "shell/keys.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

enum ProblemButton : int {
  btnTryAgain = 1,
  btnNextProblem,
  btnCorrectAnswer,
  btnToMenu,
  btnLastProblem,
  btnGoToProblem,
};

constexpr int kButtonCount = 6;
constexpr int kButtonRow = 25;
constexpr int kButtonColumns[kButtonCount] = {3, 13, 26, 41, 49, 62};
constexpr CpStr kButtonLabels[kButtonCount] = {
    "Try Again"_cp, "Next Problem"_cp, "Correct Answer"_cp,
    "To Menu"_cp,   "Last Problem"_cp, "Go To Problem #"_cp,
};

ShownText ButtonLabel(int button) {
  return Message("problem page/button " + std::to_string(button), kButtonLabels[button - 1]);
}

struct ButtonPlace {
  int column, row;
};

// The labels of `first` to `last` one after another from column 2, two
// blanks apart; the column after the last.
int RowEnd(int first, int last) {
  int column = 2;
  for (int b = first; b <= last; ++b) column += ButtonLabel(b).Cells() + 2;
  return column - 2;
}

// Translated labels that do not fit the last row in one go take two rows,
// three buttons each, the bar's keys rising above them.
bool TwoButtonRows() { return ButtonLabel(1).IsTranslated() && RowEnd(1, kButtonCount) > 80; }

// The English columns; translated labels stand one after another from column
// 2, two blanks apart, on row 25, or on rows 24 and 25.
ButtonPlace PlaceOf(int button) {
  if (!ButtonLabel(1).IsTranslated()) return {kButtonColumns[button - 1], kButtonRow};
  if (!TwoButtonRows()) return {button > 1 ? RowEnd(1, button - 1) + 2 : 2, kButtonRow};
  const int first = button <= 3 ? 1 : 4;
  if (RowEnd(first, first + 2) > 80) device::NoteOverflow("problem page/button");
  return {button == first ? 2 : RowEnd(first, button - 1) + 2,
          button <= 3 ? kButtonRow - 1 : kButtonRow};
}

void WriteButton(int button) {
  const ButtonPlace place = PlaceOf(button);
  Window(place.column, place.row, 80, place.row);
  Write(ButtonLabel(button));
}

// The buttons as choices to tap, button `selection` selected.
device::ChoiceOffer ButtonChoices(int selection) {
  device::ChoiceOffer offer;
  offer.axis = device::ChoiceAxis::LeftRight;
  offer.selected = selection - 1;
  for (int button = 1; button <= kButtonCount; ++button) {
    const ShownText label = ButtonLabel(button);
    const ButtonPlace place = PlaceOf(button);
    offer.choices.push_back(
        {label.Utf8().bytes(), device::TextCellBox(place.column, place.row, label.Cells())});
  }
  return offer;
}

// Covers the button hint exactly (columns 17 to 64 of row 24).
constexpr CpStr kNumberPrompt = "         Please input the problem number:       "_cp;

// The problem-number prompt in yellow on red over the button hint, the rest of
// the row blue, the cursor after the prompt (column 65), where the number is
// echoed as it is typed.
void ShowNumberPrompt() {
  SetTextColors(Yellow, Blue);
  Window(65, 24, 80, 24);
  ClrScr();
  SetTextColors(Yellow, Red);
  // Translators: the prompt for a problem's number, over the keys' hint
  // (columns 17 to 64: 48 columns), the number typed after it.
  const ShownText prompt = Message("problem page/number prompt", kNumberPrompt);
  if (prompt.IsTranslated()) {
    // The row cleared, the prompt from column 2 (at most 70 columns), the
    // number after it.
    SetTextColors(Yellow, Blue);
    Window(1, 24, 80, 24);
    ClrScr();
    SetTextColors(Yellow, Red);
    if (prompt.Cells() > 70) device::NoteOverflow("problem page/number prompt");
    Window(2, 24, 80, 24);
  } else {
    Window(17, 24, 80, 24);
  }
  Write(prompt);
}

}  // namespace

std::int16_t ReadProblemNumber() {
  for (;;) {
    const CpString line = ReadTypedLine(kOfferNumber);
    std::string_view text = line.bytes();
    std::size_t start = 0;
    while (start < text.size() && IsNumberSeparator(text[start])) ++start;
    std::size_t end = start;
    while (end < text.size() && !IsNumberSeparator(text[end])) ++end;
    if (end > start) {
      if (const auto number = ParseWholeNumber(text.substr(start, end - start))) return *number;
    }
    // The line end scrolled the prompt's one-row window away: the prompt is
    // shown again and the next line is typed after it.
    ShowNumberPrompt();
  }
}

void ProblemButtonBar(std::int16_t& n, bool& showExplanation) {
  showExplanation = false;
  Window(17, 24, 80, 25);
  SetTextColors(Yellow, Red);
  // Translators: the buttons' keys, on row 24 from column 17: 63 columns, and
  // row 23 above when it needs a second.
  const ShownText keys =
      Message("problem page/buttons' keys", "Use <- or -> key to select, then press [Return]."_cp);
  if (keys.IsTranslated()) {
    WriteWrapped("problem page/buttons' keys", *keys.translated, 17, TwoButtonRows() ? 23 : 24, 63,
                 2, true);
  } else {
    WriteLn(keys);
  }
  int selection = btnTryAgain;
  for (;;) {
    SetTextColors(Yellow, LightCyan);
    for (int button = 1; button <= kButtonCount; ++button) WriteButton(button);
    SetTextColors(Yellow, Red);
    WriteButton(selection);
    const device::ChoiceOfferScope choices(ButtonChoices(selection));
    KeyEvent key;
    do {
      key = ReadKeyEvent(kOfferChooser);
    } while (key.nav != navLeft && key.nav != navRight && key.nav != navEnter);
    if (key.nav == navEnter) break;
    if (key.nav == navLeft) selection = selection == 1 ? kButtonCount : selection - 1;
    if (key.nav == navRight) selection = selection == kButtonCount ? 1 : selection + 1;
    Announce(ButtonLabel(selection));
  }
  switch (selection) {
    case btnTryAgain:
      break;
    case btnNextProblem:
      ++n;
      break;
    case btnCorrectAnswer:
      showExplanation = true;
      break;
    case btnToMenu:
      n = kMenuProblem;
      break;
    case btnLastProblem:
      --n;
      break;
    case btnGoToProblem:
      ShowNumberPrompt();
      n = ReadProblemNumber();
      break;
  }
}
