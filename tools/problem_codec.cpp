/*
 * Both directions split the text into lines, copy the first line unchanged and pass every later
 * character through the offset helpers of shell/problem_codec.h. Encoding checks each character
 * before storing it and gives up at the first bad one; decoding checks nothing.
 */
#include "tools/problem_codec.h"

#include <cstdint>
#include <vector>

#include "device/cp437.h"
#include "shell/problem_codec.h"

namespace {

// CR, LF and CR LF each end one line. Empty lines are kept, but a final line end adds none:
// "a\r\n\r\nb" gives "a", "", "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// Writes error only on failure, so callers pass it in empty.
std::string EncodeProblemSource(const std::string& source, std::string& error) {
  const std::vector<std::string> lines = SplitLines(source);
  std::string stored;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (n == 0) {
      for (char c : line) {
        // UTF-8 bytes above 127 fail either way: negative where char is signed, above '~' where it
        // is not.
        if (c < ' ' || c > '~') {
          error = where + "the first line must be plain ASCII";
          return {};
        }
      }
      stored += line;
    } else {
      for (std::size_t i = 0; i < line.size();) {
        const char32_t c = cp437::NextCharacter(line, i);
        const int code = c == cp437::kMalformed ? -1 : cp437::FromUnicode(c);
        if (code < 0) {
          error = where + "a character that CP437 lacks";
          return {};
        }
        if (code < 32 || code == 127) {
          error = where + "a control character";
          return {};
        }
        // For example è, 138 in CP437, would be stored as 10, a line feed.
        if (!IsStorableProblemChar(static_cast<std::uint8_t>(code))) {
          error = where + "a character the offset stores as a line end or text end";
          return {};
        }
        stored += static_cast<char>(StoreProblemChar(static_cast<std::uint8_t>(code)));
      }
    }
    stored += "\r\n";
  }
  return stored;
}

std::string DecodeProblemFile(const std::string& stored) {
  const std::vector<std::string> lines = SplitLines(stored);
  std::string source;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (n == 0) {
      source += lines[n];
    } else {
      for (char c : lines[n]) {
        // The cast keeps stored bytes above 127 from becoming negative.
        cp437::AppendUtf8(source,
                          cp437::kUnicode[RestoreProblemChar(static_cast<std::uint8_t>(c))]);
      }
    }
    source += '\n';
  }
  return source;
}
