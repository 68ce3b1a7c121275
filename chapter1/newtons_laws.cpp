// Chapter 1, page 1: Newton's three laws of motion, one box each.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "chapter/lesson.h"
#include "chapter1/lessons.h"
#include "device/crt.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"
#include "shell/message.h"
#include "shell/text_page.h"

namespace {

constexpr CpStr kTitle = "Newton's Laws of Motion"_cp;

// Each heading lands on its box's top border; rows 10-11 and 15-16 pass over
// the bottom borders untouched.
// Text page: Newton's Laws of Motion
constexpr std::array kTextLines = {
    "Newton's first law of motion: "_cp,
    "   An object at rest stays at rest; an object in"_cp,
    "motion keeps a constant velocity (the same speed in"_cp,
    "the same direction), unless a net external force"_cp,
    "acts on it."_cp,
    ""_cp,
    ""_cp,
    "Newton's second law of motion:"_cp,
    "   The net force F on an object equals its mass m"_cp,
    "times its acceleration a: F = m*a."_cp,
    ""_cp,
    ""_cp,
    "Newton's third law of motion: "_cp,
    "   For every action, there is an equal and opposite"_cp,
    "reaction."_cp,
};

// A translated page: each law's box as tall as its rows (a heading on its top
// edge, a blank row between the boxes), the boxes 52 columns wide as in
// English, or wider when the three would not fit above the footer.
bool DrawTranslatedPage() {
  if (device::CurrentLanguage().empty()) return false;
  const std::vector<std::string> lines = Utf8Lines(kTextLines);
  const std::vector<device::LaidParagraph> paragraphs = device::SplitParagraphs(lines);
  const std::string context = cp437::ToUtf8(kTitle.bytes()) + "/text page";
  std::vector<std::string> texts;
  bool anyTranslated = false;
  for (const device::LaidParagraph& p : paragraphs) {
    const std::optional<Utf8String> t = TranslatedMessage(context, p.message);
    anyTranslated = anyTranslated || t.has_value();
    texts.push_back(t ? t->bytes() : p.message);
  }
  if (!anyTranslated || paragraphs.size() != 6) return false;
  std::vector<std::vector<std::string>> laws;
  int width = 52;
  for (;; width += 2) {
    laws.clear();
    int rows = 0;
    for (std::size_t law = 0; law < 3; ++law) {
      laws.push_back(device::WrapText(texts[2 * law + 1], {width, 3, false}));
      rows += static_cast<int>(laws.back().size()) + 2;
    }
    // From row 5 to row 23: three boxes with their edges and two rows between.
    if (rows + 2 <= 19 || width >= 70) {
      if (rows + 2 > 19) device::NoteOverflow(context);
      break;
    }
  }
  const ShownText title = Message(cp437::ToUtf8(kTitle.bytes()) + "/title", kTitle);
  SetTextColors(Yellow, Blue);
  Window(1, 1, 80, 25);
  ClrScr();
  DrawTextBox(2, 1, 80, 24);
  const int left = std::min(11, (80 - (width + 4)) / 2 + 1);
  int top = 5;
  for (std::size_t law = 0; law < 3; ++law) {
    const int bottom = top + static_cast<int>(laws[law].size()) + 1;
    DrawTextBox(left, top, left + width + 4, bottom);
    Window(left + 2, top, 80, 24);
    if (const auto heading = Utf8Str::Validate(texts[2 * law])) Write(*heading);
    Window(left + 2, top + 1, 80, 24);
    for (const std::string& row : laws[law])
      if (const auto text = Utf8Str::Validate(row)) WriteLn(*text);
    top = bottom + 2;
  }
  Window(1, 1, 80, 25);
  GotoXY(std::max(3, 41 - title.Cells() / 2), 1);
  Write(title);
  return true;
}

}  // namespace

void NewtonsLawsLesson(std::int16_t& page) {
  if (!DrawTranslatedPage()) {
    SetTextColors(Yellow, Blue);
    Window(1, 1, 80, 25);
    ClrScr();
    DrawTextBox(2, 1, 80, 24);
    DrawTextBox(11, 5, 66, 10);
    DrawTextBox(11, 12, 66, 15);
    DrawTextBox(11, 17, 66, 20);
    Window(1, 1, 80, 25);
    GotoXY(28, 1);
    Write(Message(cp437::ToUtf8(kTitle.bytes()) + "/title", kTitle));

    SetTextColors(Yellow, Blue);
    Window(13, 4, 80, 24);
    GotoXY(1, 2);
    for (CpStr line : kTextLines) WriteLn(line);
  }
  EndTextPage(tpeFooterTurn, {}, page);
}
