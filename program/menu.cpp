#include "program/menu.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "chapter/prediction.h"
#include "chapter1/chapter1.h"
#include "chapter2/chapter2.h"
#include "device/choice_offer.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "intro/introduction.h"
#include "problems/problems.h"
#include "shell/keys.h"
#include "shell/language.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr int kItemCount = 5;
constexpr std::size_t kItemWidth = 50;

struct MenuItem {
  CpStr text;
  CpStr hint;  // the second piece of the hint line
  int hintColumn;
  std::u8string_view name;       // as it is announced when highlighted
  std::u8string_view announced;  // "4 of 5, Problems"
};

constexpr std::array<MenuItem, kItemCount> kItems = {{
    {"1. INTRODUCTION"_cp, " Press [Return] to select \"1\""_cp, 3, u8"Introduction",
     u8"1 of 5, Introduction"},
    {"2. NEWTON'S LAWS OF MOTION"_cp, " Press [Return] to select \"2\""_cp, 3,
     u8"Newton's laws of motion", u8"2 of 5, Newton's laws of motion"},
    {"3. ROTATION MOTION AND RIGID BODY"_cp, " Press [Return] to select \"3\""_cp, 3,
     u8"Rotation motion and rigid body", u8"3 of 5, Rotation motion and rigid body"},
    {"4. PROBLEMS"_cp, " Press [Return] to select \"4\""_cp, 3, u8"Problems", u8"4 of 5, Problems"},
    {"5. QUIT"_cp, " Press [Return] to quit"_cp, 5, u8"Quit", u8"5 of 5, Quit"},
}};

constexpr CpStr kHintStart = "Use up and down arrow keys to select the menu."_cp;

// The menu's texts as messages: tools/extract_messages.py reads them from
// kItems, in these contexts.
ShownText ItemText(int item) {
  return Message("main menu/item " + std::to_string(item), kItems[item - 1].text);
}
ShownText ItemHint(int item) {
  const MenuItem& entry = kItems[item - 1];
  return Message("main menu/hint for item " + std::to_string(item),
                 CpString(kHintStart) + entry.hint);
}
Utf8String ItemName(int item) {
  return MessageUtf8("main menu/name of item " + std::to_string(item), kItems[item - 1].name);
}

// "4 of 5, Problems".
void AnnounceMenuItem(int item) {
  Announce(Utf8Str(MessageUtf8("main menu/announcement of item " + std::to_string(item),
                               kItems[item - 1].announced)));
}

// The items' bars as choices to tap, item `selection` selected.
device::ChoiceOffer MenuChoices(int selection) {
  device::ChoiceOffer offer;
  offer.axis = device::ChoiceAxis::UpDown;
  offer.selected = selection - 1;
  for (int item = 1; item <= kItemCount; ++item) {
    offer.choices.push_back({ItemName(item).bytes(),
                             device::TextCellBox(14, 6 + 2 * item, static_cast<int>(kItemWidth))});
  }
  return offer;
}

// Text already at or over the width comes back unchanged; the test also keeps the unsigned
// subtraction from wrapping.
CpString Padded(CpStr text, std::size_t width) {
  CpString padded(text);
  if (padded.size() < width) padded.Append(' ', width - padded.size());
  return padded;
}

// The text, then blanks up to `width` cells (a translation longer than the
// bar is noted, not cut).
void WritePadded(const ShownText& text, std::size_t width) {
  if (!text.IsTranslated()) {
    Write(Padded(text.english, width));
    return;
  }
  Utf8String padded = *text.translated;
  const int cells = text.Cells();
  if (cells > static_cast<int>(width)) device::NoteOverflow("main menu/item");
  if (cells < static_cast<int>(width)) padded.Append(U' ', width - static_cast<std::size_t>(cells));
  Write(Utf8Str(padded));
}

void RunItem(int item) {
  switch (item) {
    case 1:
      ShowIntroduction();
      break;
    case 2:
      RunChapter(kChapter1);
      break;
    case 3:
      RunChapter(kChapter2);
      break;
    case 4:
      ShowProblems();
      break;
    // Item 5 needs no case, because MainMenu returns before calling this for it.
    default:
      break;
  }
}

// The language's note at the right end of the last row: its column.
int LanguageNoteColumn() {
  const ShownText note = Message("main menu/language note", "Language: English (L)"_cp);
  return std::max(3, 80 - note.Cells());
}

int PredictionsNoteRow() {
  if (device::CurrentLanguage().empty()) return 25;
  const ShownText note = Message("main menu/predictions note",
                                 "Predictions before the pictures are on (P switches them off)"_cp);
  return 3 + note.Cells() + 2 <= LanguageNoteColumn() ? 25 : 22;
}

// P on the menu switches the predictions before the pictures on and off;
// while they are on, the footer's last row says so.
bool IsPredictionsKey(const KeyEvent& key) { return key.ch == 'p' || key.ch == 'P'; }

void DrawPredictionsNote() {
  if (!PredictionsOn()) return;
  SetTextColors(Green, DarkGray);
  // Beside a translation's language note it rises to row 22 when the two do
  // not fit the last row together.
  // Translators: the main menu's last row while predictions are on, from
  // column 3; the language's note shares the row's right end.
  const ShownText note = Message("main menu/predictions note",
                                 "Predictions before the pictures are on (P switches them off)"_cp);
  if (PredictionsNoteRow() == 25) {
    Window(3, 25, 80, 25);
    Write(note);
  } else {
    WriteWrapped("main menu/predictions note", note.Utf8(), 3, 22, 76, 2, true);
  }
}

void TogglePredictions() {
  SetPredictionsOn(!PredictionsOn());
  Announce(Utf8Str(PredictionsOn() ? MessageUtf8("main menu/announcement", u8"Predictions on")
                                   : MessageUtf8("main menu/announcement", u8"Predictions off")));
}

// L on the menu changes the language among those installed (the pseudo-
// locale of the tests left out); while it is not English, the last row says
// which is in force, in that language, at its right end.
bool IsLanguageKey(const KeyEvent& key) { return key.ch == 'l' || key.ch == 'L'; }

void DrawLanguageNote() {
  if (device::CurrentLanguage().empty()) return;
  // Translators: the main menu's last row, at its right end, while this
  // language is in force: its name and the key that changes it; at most 30
  // columns.
  const ShownText note = Message("main menu/language note", "Language: English (L)"_cp);
  const int column = LanguageNoteColumn();
  if (note.Cells() > 77) device::NoteOverflow("main menu/language note");
  SetTextColors(Green, DarkGray);
  Window(column, 25, 80, 25);
  Write(note);
}

void ChangeLanguage() {
  std::vector<std::string> languages{""};
  for (const std::string& code : InstalledLanguages())
    if (code.rfind("qps", 0) != 0 || code == device::CurrentLanguage()) languages.push_back(code);
  const auto at = std::find(languages.begin(), languages.end(), device::CurrentLanguage());
  const std::size_t next =
      at == languages.end() ? 0 : (at - languages.begin() + 1) % languages.size();
  UseLanguage(languages[next]);
  Announce(Utf8Str(Utf8String::Validate(LanguageName()).value_or(Utf8String())));
}

}  // namespace

void DrawMainMenu() {
  SetTextColors(Cyan, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  Window(34, 2, 80, 25);
  SetTextColors(Black, Red);
  // Translators: the main menu's heading, centred on row 2.
  const ShownText heading = Message("main menu/heading", "MAIN  MENU"_cp);
  if (heading.IsTranslated()) Window(std::max(1, 39 - heading.Cells() / 2), 2, 80, 25);
  WriteLn(heading);
  Window(14, 8, 80, 25);
  SetTextColors(Yellow, LightCyan);
  for (int i = 0; i < kItemCount; ++i) {
    WritePadded(ItemText(i + 1), kItemWidth);
    WriteLn();
    if (i + 1 < kItemCount) WriteLn();
  }
}

void HighlightMenuItem(int item) {
  const MenuItem& entry = kItems[item - 1];
  const int row = 6 + 2 * item;
  SetTextColors(Yellow, Red);
  Window(14, row, 80, row + 2);
  // Item 3's highlighted bar is one cell wider than the others.
  WritePadded(ItemText(item), item == 3 ? kItemWidth + 1 : kItemWidth);
  SetTextColors(Green, DarkGray);
  const ShownText hint = ItemHint(item);
  if (!hint.IsTranslated()) {
    Window(entry.hintColumn, 24, 80, 25);
    WriteLn(hint);
    return;
  }
  // A translation centred on row 24, or on rows 23 and 24 when it needs two.
  const std::vector<std::string> rows = device::WrapText(hint.translated->bytes(), {78, 0, false});
  if (rows.size() > 2) device::NoteOverflow("main menu/hint");
  int hintRow = rows.size() > 1 ? 23 : 24;
  for (const std::string& text : rows) {
    const auto shown = Utf8Str::Validate(text);
    if (!shown || hintRow > 24) break;
    Window(std::max(1, 41 - device::TextCells(text) / 2), hintRow++, 80, 25);
    Write(*shown);
  }
}

void MainMenu() {
  int selection = 1;
  for (;;) {
    DrawMainMenu();
    HighlightMenuItem(selection);
    DrawPredictionsNote();
    DrawLanguageNote();
    KeyEvent key;
    {
      const device::ChoiceOfferScope choices(MenuChoices(selection));
      key = ReadKeyEvent(kOfferMenu);
    }
    if (IsPredictionsKey(key)) {
      TogglePredictions();
    } else if (IsLanguageKey(key)) {
      ChangeLanguage();
    } else if (key.nav == navEnter) {
      if (selection == kItemCount) return;
      RunItem(selection);
    } else if (key.nav == navUp) {
      selection = selection == 1 ? kItemCount : selection - 1;
      AnnounceMenuItem(selection);
    } else if (key.nav == navDown) {
      selection = selection == kItemCount ? 1 : selection + 1;
      AnnounceMenuItem(selection);
    }
  }
}
