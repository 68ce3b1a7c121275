/*
 * Gives the current screen as plain lines of UTF-8. TextView chooses by display mode: the cells of
 * a text screen, or the texts drawn on a graphics page followed by its description. Both ways
 * build the result through AppendLine, which drops empty lines and writes the separator before a
 * line, so the view never ends in one because of it.
 */
#include "device/text_view.h"

#include <algorithm>
#include <vector>

#include "device/describe.h"

namespace device {
namespace {

// The single and double lines, corners and joints of code page 437 (the
// shades and blocks around them are kept).
bool IsBoxDrawing(TextGlyph glyph) { return glyph >= 0xB3 && glyph <= 0xDA; }

void AppendLine(std::string& view, std::string_view line) {
  if (line.empty()) return;
  if (!view.empty()) view += '\n';
  view += line;
}

std::string_view TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TextScreenView(const Screen& screen) {
  std::string view;
  for (int row = 0; row < kTextRows; ++row) {
    std::string line;
    for (int col = 0; col < kTextCols; ++col) {
      const TextGlyph glyph = screen.Cell(col, row).ch;
      // A blank takes the glyph's place, so that words on either side of a frame line stay apart.
      line += IsBoxDrawing(glyph) || glyph == 0 ? std::string(" ") : TextGlyphUtf8(glyph);
    }
    // For an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0: the whole row is
    // erased and AppendLine skips it.
    line.erase(line.find_last_not_of(' ') + 1);
    AppendLine(view, line);
  }
  return view;
}

namespace {
// GraphicsPageView of the UTF-8 texts the page drew.
std::string PageView(std::span<const Utf8String> drawnTexts, std::u8string_view description) {
  std::string view;
  // Views into drawnTexts, which must stay unchanged while this runs.
  std::vector<std::string_view> seen;
  for (const Utf8String& text : drawnTexts) {
    const std::string_view trimmed = TrimBlanks(text.bytes());
    // Compared after trimming, so " OK" and "OK" count as one text.
    if (trimmed.empty() || std::find(seen.begin(), seen.end(), trimmed) != seen.end()) continue;
    seen.push_back(trimmed);
    AppendLine(view, trimmed);
  }
  AppendLine(view, std::string_view(reinterpret_cast<const char*>(description.data()),
                                    description.size()));
  return view;
}
}  // namespace

std::string GraphicsPageView(std::span<const CpString> drawnTexts, std::u8string_view description) {
  std::vector<Utf8String> utf8;
  for (const CpString& text : drawnTexts) utf8.push_back(Utf8String::FromCp437(text));
  return PageView(utf8, description);
}

std::string TextView() {
  const Screen& screen = TheScreen();
  if (screen.mode == DisplayMode::Text) return TextScreenView(screen);
  return PageView(DrawnTexts(), PictureDescription());
}

}  // namespace device
