#include "tools/problem_codec.h"

#include <cstdint>
#include <vector>

#include "device/cp437.h"
#include "problems/problem_codec.h"

namespace {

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

// Decodes one UTF-8 sequence at text[i] and advances i; -1 when malformed.
long NextCodePoint(const std::string& text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = b0 < 0x80             ? 0
              : (b0 & 0xE0) == 0xC0 ? 1
              : (b0 & 0xF0) == 0xE0 ? 2
              : (b0 & 0xF8) == 0xF0 ? 3
                                    : -1;
  if (extra < 0) {
    ++i;
    return -1;
  }
  long c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return -1;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string EncodeProblemSource(const std::string& source, std::string& error) {
  const std::vector<std::string> lines = SplitLines(source);
  std::string stored;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string& line = lines[n];
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    if (n == 0) {
      for (char c : line) {
        if (c < ' ' || c > '~') {
          error = where + "the first line must be plain ASCII";
          return {};
        }
      }
      stored += line;
    } else {
      for (std::size_t i = 0; i < line.size();) {
        const long c = NextCodePoint(line, i);
        const int code = c < 0 ? -1 : cp437::FromUnicode(static_cast<char32_t>(c));
        if (code < 0) {
          error = where + "a character that CP437 lacks";
          return {};
        }
        if (code < 32 || code == 127) {
          error = where + "a control character";
          return {};
        }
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
        AppendUtf8(source, cp437::kUnicode[RestoreProblemChar(static_cast<std::uint8_t>(c))]);
      }
    }
    source += '\n';
  }
  return source;
}
