/*
 * Runs the main menu as a loop that repaints the whole screen for each key, waits, then acts on
 * the key. One table of items supplies the drawn text, the hint, the announcement and the tappable
 * choices. Items are numbered from 1 while the table counts from 0, and item n sits on row 6 + 2n
 * in the drawing, the highlight and the tap boxes alike, so a layout change must touch all three.
 */
#include "program/menu.h"

#include <array>

#include "chapter/prediction.h"
#include "chapter1/chapter1.h"
#include "chapter2/chapter2.h"
#include "device/choice_offer.h"
#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "intro/introduction.h"
#include "problems/problems.h"
#include "shell/keys.h"
#include "shell/text_page.h"

namespace {

constexpr int kItemCount = 5;
constexpr std::size_t kItemWidth = 50;

struct MenuItem {
  CpStr text;
  CpStr hint;  // the second piece of the hint line
  int hintColumn;
  std::u8string_view name;  // as it is announced when highlighted
};

constexpr std::array<MenuItem, kItemCount> kItems = {{
    {"1. INTRODUCTION"_cp, " Press [Return] to select \"1\""_cp, 3, u8"Introduction"},
    {"2. NEWTON'S LAWS OF MOTION"_cp, " Press [Return] to select \"2\""_cp, 3,
     u8"Newton's laws of motion"},
    {"3. ROTATION MOTION AND RIGID BODY"_cp, " Press [Return] to select \"3\""_cp, 3,
     u8"Rotation motion and rigid body"},
    {"4. PROBLEMS"_cp, " Press [Return] to select \"4\""_cp, 3, u8"Problems"},
    {"5. QUIT"_cp, " Press [Return] to quit"_cp, 5, u8"Quit"},
}};

// "4 of 5, Problems".
void AnnounceMenuItem(int item) {
  // One character holds each number, so this works only up to nine items.
  std::u8string text(1, static_cast<char8_t>(u8'0' + item));
  text += u8" of ";
  text += static_cast<char8_t>(u8'0' + kItemCount);
  text += u8", ";
  text += kItems[item - 1].name;
  Announce(text);
}

// The items' bars as choices to tap, item `selection` selected.
device::ChoiceOffer MenuChoices(int selection) {
  device::ChoiceOffer offer;
  offer.axis = device::ChoiceAxis::UpDown;
  offer.selected = selection - 1;
  for (int item = 1; item <= kItemCount; ++item) {
    const std::u8string_view name = kItems[item - 1].name;
    offer.choices.push_back({std::string(name.begin(), name.end()),
                             device::TextCellBox(14, 6 + 2 * item, static_cast<int>(kItemWidth))});
  }
  return offer;
}

constexpr CpStr kHintStart = "Use up and down arrow keys to select the menu."_cp;

// Text already at or over the width comes back unchanged; the test also keeps the unsigned
// subtraction from wrapping.
CpString Padded(CpStr text, std::size_t width) {
  CpString padded(text);
  if (padded.size() < width) padded.Append(' ', width - padded.size());
  return padded;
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

// P on the menu switches the predictions before the pictures on and off;
// while they are on, the footer's last row says so.
bool IsPredictionsKey(const KeyEvent& key) { return key.ch == 'p' || key.ch == 'P'; }

// Drawing nothing is enough when predictions are off, since DrawMainMenu has already cleared the
// row.
void DrawPredictionsNote() {
  if (!PredictionsOn()) return;
  SetTextColors(Green, DarkGray);
  Window(3, 25, 80, 25);
  Write("Predictions before the pictures are on (P switches them off)"_cp);
}

void TogglePredictions() {
  SetPredictionsOn(!PredictionsOn());
  Announce(PredictionsOn() ? u8"Predictions on" : u8"Predictions off");
}

}  // namespace

void DrawMainMenu() {
  SetTextColors(Cyan, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  Window(34, 2, 80, 25);
  SetTextColors(Black, Red);
  WriteLn("MAIN  MENU"_cp);
  Window(14, 8, 80, 25);
  SetTextColors(Yellow, LightCyan);
  for (int i = 0; i < kItemCount; ++i) {
    WriteLn(Padded(kItems[i].text, kItemWidth));
    // The blank line gives the two-row step: items 1 to 5 land on rows 8, 10, 12, 14 and 16.
    if (i + 1 < kItemCount) WriteLn();
  }
}

// Paints over the plain menu and restores no earlier highlight, so DrawMainMenu must run first.
// The item must be 1 to 5, as the index is unchecked.
void HighlightMenuItem(int item) {
  const MenuItem& entry = kItems[item - 1];
  const int row = 6 + 2 * item;
  SetTextColors(Yellow, Red);
  Window(14, row, 80, row + 2);
  // Item 3's highlighted bar is one cell wider than the others.
  Write(Padded(entry.text, item == 3 ? kItemWidth + 1 : kItemWidth));
  SetTextColors(Green, DarkGray);
  Window(entry.hintColumn, 24, 80, 25);
  WriteLn(CpString(kHintStart) + entry.hint);
}

// The selection outlives the item it runs, so coming back from item 4 highlights item 4 again.
void MainMenu() {
  int selection = 1;
  for (;;) {
    DrawMainMenu();
    HighlightMenuItem(selection);
    DrawPredictionsNote();
    KeyEvent key;
    {
      // The inner block withdraws the choices once a key arrives, before any item opens its own
      // screens.
      const device::ChoiceOfferScope choices(MenuChoices(selection));
      key = ReadKeyEvent(kOfferMenu);
    }
    if (IsPredictionsKey(key)) {
      TogglePredictions();
    } else if (key.nav == navEnter) {
      if (selection == kItemCount) return;
      RunItem(selection);
    } else if (key.nav == navUp) {
      // Wraps at the ends: up from 1 gives 5, and down from 5 gives 1.
      selection = selection == 1 ? kItemCount : selection - 1;
      AnnounceMenuItem(selection);
    } else if (key.nav == navDown) {
      selection = selection == kItemCount ? 1 : selection + 1;
      AnnounceMenuItem(selection);
    }
  }
}
