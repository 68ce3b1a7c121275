/*
 * Finds the translation of the program's texts and sends either it or the English to the screen,
 * the graphics page or the announcements. A shown text or block keeps its CP437 English beside an
 * optional UTF-8 translation, and the output calls choose by whether the translation is there. A
 * failed lookup and a translation that does not validate as UTF-8 both lead back to the English,
 * so callers handle neither. Longer texts are first wrapped into rows measured in cells.
 */
#include "shell/message.h"

#include <algorithm>

#include "device/crt.h"
#include "device/describe.h"
#include "device/graph.h"
#include "device/messages.h"
#include "device/text_layout.h"

Utf8String ShownText::Utf8() const {
  return translated ? *translated : Utf8String::FromCp437(english);
}

// CP437 takes one byte a character, so the English size is its width; UTF-8 bytes have to be
// counted as cells.
int ShownText::Cells() const {
  return translated ? device::TextCells(translated->bytes()) : static_cast<int>(english.size());
}

std::optional<Utf8String> TranslatedMessage(std::string_view context, std::string_view id) {
  const std::string* text = device::FindTranslation(context, id);
  if (!text) return std::nullopt;
  return Utf8String::Validate(*text);
}

ShownText Message(std::string_view context, CpStr english) {
  ShownText shown{CpString(english), std::nullopt};
  // With no language set the lookup and the conversion to UTF-8 are skipped.
  if (!device::CurrentLanguage().empty())
    shown.translated = TranslatedMessage(context, cp437::ToUtf8(english.bytes()));
  return shown;
}

Utf8String MessageUtf8(std::string_view context, std::u8string_view english) {
  const std::string_view id(reinterpret_cast<const char*>(english.data()), english.size());
  if (std::optional<Utf8String> text = TranslatedMessage(context, id)) return *text;
  return Utf8String::Validate(std::string(id)).value_or(Utf8String());
}

std::vector<std::string> Utf8Lines(std::span<const CpStr> lines) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (CpStr line : lines) out.push_back(cp437::ToUtf8(line.bytes()));
  return out;
}

// The explicit Utf8Str or CpStr selects the overload for that encoding.
void Write(const ShownText& text) {
  if (text.translated) {
    Write(Utf8Str(*text.translated));
  } else {
    Write(CpStr(text.english));
  }
}

void WriteLn(const ShownText& text) {
  if (text.translated) {
    WriteLn(Utf8Str(*text.translated));
  } else {
    WriteLn(CpStr(text.english));
  }
}

void OutTextXY(int x, int y, const ShownText& text) {
  if (text.translated) {
    OutTextXY(x, y, Utf8Str(*text.translated));
  } else {
    OutTextXY(x, y, CpStr(text.english));
  }
}

int TextWidth(const ShownText& text) {
  return text.translated ? TextWidth(Utf8Str(*text.translated)) : TextWidth(CpStr(text.english));
}

void Announce(const ShownText& text) {
  if (text.translated) {
    Announce(Utf8Str(*text.translated));
  } else {
    Announce(CpStr(text.english));
  }
}

void DescribePicture(Utf8Str text) {
  // The char8_t view selects the other overload; passing `text` itself would call this function
  // again.
  DescribePicture(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.bytes().data()), text.size()));
}

void DescribePictureStart(Utf8Str text) {
  DescribePictureStart(
      std::u8string_view(reinterpret_cast<const char8_t*>(text.bytes().data()), text.size()));
}

int ShownBlock::RowCount() const {
  return static_cast<int>(isTranslated ? translated.size() : english.size());
}

void ShownBlock::WriteRow(int i) const {
  // A row outside the block writes nothing, so a caller may ask for more rows than there are.
  if (i < 0 || i >= RowCount()) return;
  if (isTranslated) {
    Write(Utf8Str(translated[static_cast<std::size_t>(i)]));
  } else {
    Write(CpStr(english[static_cast<std::size_t>(i)]));
  }
}

Utf8String ShownBlock::Spoken() const {
  Utf8String spoken;
  for (int i = 0; i < RowCount(); ++i) {
    const Utf8String row = isTranslated
                               ? translated[static_cast<std::size_t>(i)]
                               : Utf8String::FromCp437(english[static_cast<std::size_t>(i)]);
    // Empty rows are skipped before the space is added: "A", "", "B" gives "A B".
    if (row.empty()) continue;
    if (!spoken.empty()) spoken.Append(' ');
    spoken += row;
  }
  return spoken;
}

ShownBlock MessageBlock(std::string_view context, std::vector<CpString> english, int width,
                        int maxRows, bool justify, int maxWidth, int roomRows) {
  ShownBlock block;
  block.english = std::move(english);
  if (device::CurrentLanguage().empty()) return block;
  std::vector<std::string> lines;
  for (const CpString& line : block.english) lines.push_back(cp437::ToUtf8(line.bytes()));
  // The catalogue id is rebuilt from the hand-laid lines, so changing their wording loses the
  // translation until the catalogue has the new id.
  const std::string id = device::JoinLaidLines(lines, device::LaidWidth(lines));
  const std::optional<Utf8String> text = TranslatedMessage(context, id);
  if (!text) return block;
  std::vector<std::string> rows = device::WrapText(text->bytes(), {width, 0, justify});
  // From width 30 with maxWidth 35 this tries 32, 34, then 35, and stops at the first that fits
  // maxRows. With the default maxWidth of 0 a positive width is never widened.
  while (static_cast<int>(rows.size()) > maxRows && width < maxWidth) {
    width = std::min(maxWidth, width + 2);
    rows = device::WrapText(text->bytes(), {width, 0, justify});
  }
  block.width = width;
  // With maxRows 4 and roomRows 6, five rows pass unnoted and seven are noted. Noting drops
  // nothing: the block keeps all its rows, so the caller must mind RowCount().
  if (static_cast<int>(rows.size()) > std::max(maxRows, roomRows) ||
      device::WidestRow(rows) > width)
    device::NoteOverflow(context);
  block.isTranslated = true;
  block.message = *text;
  // A row that fails validation becomes an empty one, which keeps the later rows at their index.
  for (const std::string& row : rows)
    block.translated.push_back(Utf8String::Validate(row).value_or(Utf8String()));
  return block;
}

void WriteWrapped(std::string_view context, Utf8Str text, int column, int row, int width,
                  int maxRows, bool upward) {
  const std::vector<std::string> rows = device::WrapText(text.bytes(), {width, 0, false});
  const int count = static_cast<int>(rows.size());
  if (count > maxRows || device::WidestRow(rows) > width) device::NoteOverflow(context);
  // Upward from row 20, three rows start at 18. Seven rows with maxRows 5 start at 16, and the
  // first five are written.
  int at = upward ? row - std::min(count, maxRows) + 1 : row;
  for (int i = 0; i < count && i < maxRows; ++i, ++at) {
    const std::optional<Utf8Str> shown = Utf8Str::Validate(rows[static_cast<std::size_t>(i)]);
    // A new one-row window puts the cursor at `column` for each row. It reaches to column 80, so
    // `width` limits the wrapping, not the writing.
    Window(column, at, 80, at);
    if (shown) Write(*shown);
  }
}
