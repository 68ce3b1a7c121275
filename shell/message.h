// The program's texts through the message catalogue (device/messages.h).
//
// A text written in the code is a message: Message("context", "English"_cp)
// gives what the screen shows, the English exactly as laid out by hand when
// the language in force is English or has no translation of it, its
// translation otherwise. tools/extract_messages.py finds every such call (and
// the `// Translators:` comment lines just above it) for po/kinetra.pot.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/cp437.h"
#include "device/utf8_text.h"

// A text as the screen shows it.
struct ShownText {
  CpString english;                      // as the program lays it out by hand
  std::optional<Utf8String> translated;  // the language's, when it has one

  bool IsTranslated() const { return translated.has_value(); }
  // The text as UTF-8, translated or English.
  Utf8String Utf8() const;
  // Its width in cells (one a character).
  int Cells() const;
};

// The text shown for `english` in `context`.
ShownText Message(std::string_view context, CpStr english);
// The same for an English text kept in UTF-8 (announcements, descriptions).
Utf8String MessageUtf8(std::string_view context, std::u8string_view english);
// The translation of a message id (UTF-8, as the POT holds it), if any.
std::optional<Utf8String> TranslatedMessage(std::string_view context, std::string_view id);

// Hand-laid English lines as UTF-8 strings, one a line (for the layout).
std::vector<std::string> Utf8Lines(std::span<const CpStr> lines);

// The text screen's and the graphics page's calls, for a shown text.
void Write(const ShownText& text);
void WriteLn(const ShownText& text);
void OutTextXY(int x, int y, const ShownText& text);
int TextWidth(const ShownText& text);
void Announce(const ShownText& text);
void DescribePicture(Utf8Str text);
void DescribePictureStart(Utf8Str text);

// A block of English lines laid out by hand (a question, an explanation, a
// feedback pair) as the screen shows it: the English lines as they are, or the
// translation of the block (JoinLaidLines's message) word-wrapped into the
// room; a translation that needs more than `maxRows` rows or a word wider
// than the room is noted as an overflow (device::NoteOverflow).
struct ShownBlock {
  std::vector<CpString> english;
  std::vector<Utf8String> translated;  // the rows, when translated
  bool isTranslated = false;
  int width = 0;       // the width the translation was laid out in
  Utf8String message;  // the translation whole

  int RowCount() const;
  // Writes row i (0 up) at the cursor, without a line end.
  void WriteRow(int i) const;
  // The whole block as one text for an announcement.
  Utf8String Spoken() const;
};
// A translation that needs more rows is laid out wider, two columns at a
// time, up to `maxWidth` (when given).
// `roomRows` (when given) is the most rows the screen can give the block,
// beyond the `maxRows` it is widened to avoid.
ShownBlock MessageBlock(std::string_view context, std::vector<CpString> english, int width,
                        int maxRows, bool justify = false, int maxWidth = 0, int roomRows = 0);

// Writes a translated text word-wrapped into rows of `width` cells from
// `column`: from `row` down, or, when `upward`, with its last row on `row`
// and the rows it needs above. More than `maxRows` rows are noted as an
// overflow (and not written). Leaves the window on the last row written.
void WriteWrapped(std::string_view context, Utf8Str text, int column, int row, int width,
                  int maxRows, bool upward = false);
