// CP437 bytes as UTF-8 text, for snapshots, logs and messages.
#include "device/cp437.h"

namespace cp437 {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // µ (U+00B5) takes this branch: 0xC0 | 2 gives 0xC2, then 0x80 | 0x35 gives 0xB5.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, kUnicode[code]);
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  // Only a starting size: a box-drawing byte such as 0xC9 becomes three bytes, so the text can
  // outgrow it.
  out.reserve(bytes.size());
  for (char byte : bytes) out += ToUtf8(static_cast<std::uint8_t>(byte));
  return out;
}

// Needs i < text.size(), since the lead byte is read unchecked; SingleCharacter tests for empty
// text first.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  const int extra = b0 < 0x80             ? 0
                    : (b0 & 0xE0) == 0xC0 ? 1
                    : (b0 & 0xF0) == 0xE0 ? 2
                    : (b0 & 0xF8) == 0xF0 ? 3
                                          : -1;
  if (extra < 0) {
    ++i;
    return kMalformed;
  }
  // The mask drops the length marker from the lead byte: 0xE2 has extra 2, so 0x0F keeps 0x2.
  char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      // Stops on the offending byte instead of past it, so the next call reads that byte as a
      // possible start.
      i += k;
      return kMalformed;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

char32_t SingleCharacter(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t i = 0;
  const char32_t c = NextCharacter(text, i);
  // "ab" leaves i at 1, short of the size 2, and so counts as no single character.
  return c == kMalformed || i != text.size() ? 0 : c;
}

}  // namespace cp437
