/*
 * Builds the plain-text view of the screen: from the character cells in text mode, from the drawn
 * texts and the picture's description in graphics mode. Text is trimmed as code page 437 bytes and
 * turned into UTF-8 only when its line is appended. AppendLine sets line breaks between non-empty
 * lines, so a view has no empty line and no break at its end.
 */
#include "device/text_view.h"

#include <algorithm>
#include <vector>

#include "device/describe.h"

namespace device {
namespace {

// The single and double lines, corners and joints of code page 437 (the
// shades and blocks around them are kept).
bool IsBoxDrawing(std::uint8_t code) { return code >= 0xB3 && code <= 0xDA; }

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
    std::string bytes;
    for (int col = 0; col < kTextCols; ++col) {
      const std::uint8_t code = screen.Cell(col, row).ch;
      // A frame character or a 0 becomes a blank instead of vanishing, so the text after it keeps
      // its column.
      bytes += IsBoxDrawing(code) || code == 0 ? ' ' : static_cast<char>(code);
    }
    // On an all-blank row the search gives npos, and npos + 1 wraps to 0: the whole row is erased
    // and AppendLine skips it.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    AppendLine(view, cp437::ToUtf8(bytes));
  }
  return view;
}

std::string GraphicsPageView(std::span<const CpString> drawnTexts, std::u8string_view description) {
  std::string view;
  std::vector<std::string_view> seen;
  for (const CpString& text : drawnTexts) {
    const std::string_view trimmed = TrimBlanks(text.bytes());
    // Compared after trimming, so "  F  " and "F" count as one text.
    if (trimmed.empty() || std::find(seen.begin(), seen.end(), trimmed) != seen.end()) continue;
    seen.push_back(trimmed);
    AppendLine(view, cp437::ToUtf8(trimmed));
  }
  AppendLine(view, std::string_view(reinterpret_cast<const char*>(description.data()),
                                    description.size()));
  return view;
}

std::string TextView() {
  const Screen& screen = TheScreen();
  if (screen.mode == DisplayMode::Text) return TextScreenView(screen);
  return GraphicsPageView(DrawnTexts(), PictureDescription());
}

}  // namespace device
