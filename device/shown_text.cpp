/*
 * Rewrites text so that a terminal prints it rather than acts on it. ShownText walks the bytes,
 * asks DecodeUtf8At for one character at a time and picks the escape by the character's class. A
 * length of 0 tells a malformed byte from a real U+0000, which decodes to {0, 1}. The decoder
 * keeps no state, so the caller does the advancing.
 */
#include "device/shown_text.h"

#include <cstdio>
#include <utility>

namespace device {

namespace {}  // namespace

std::pair<char32_t, std::size_t> DecodeUtf8At(std::string_view text, std::size_t i) {
  const auto b0 = static_cast<unsigned char>(text[i]);
  const std::size_t extra = b0 < 0x80             ? 0
                            : (b0 & 0xE0) == 0xC0 ? 1
                            : (b0 & 0xF0) == 0xE0 ? 2
                            : (b0 & 0xF8) == 0xF0 ? 3
                                                  : 4;
  if (extra == 4 || i + extra >= text.size()) return {0, 0};
  // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three continuation
  // bytes.
  char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return {0, 0};
    c = (c << 6) | (b & 0x3F);
  }
  constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
  // An overlong form falls below the least value for its length: C0 AF gives 0x2F, under 0x80.
  if (c < kLeast[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {0, 0};
  return {c, extra + 1};
}

namespace {

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

bool IsDirectionOrBreak(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

// On Windows a backslash is the path separator: shown as it is, unless what
// follows it could read as an escape (x, u, a backslash or a quote). Elsewhere
// every backslash is doubled.
bool PlainSeparator(std::string_view text, std::size_t i) {
#ifdef _WIN32
  const char next = i + 1 < text.size() ? text[i + 1] : '\0';
  return next != 'x' && next != 'u' && next != '\\' && next != '\'';
#else
  (void)text;
  (void)i;
  return false;
#endif
}

}  // namespace

std::string ShownText(std::string_view text, std::size_t maxChars) {
  std::string out;
  std::size_t shown = 0, i = 0;
  for (; i < text.size() && (maxChars == 0 || shown < maxChars); ++shown) {
    const auto [c, length] = DecodeUtf8At(text, i);
    // A malformed byte is stepped over alone, so the byte after it can still start a character.
    const std::size_t take = length == 0 ? 1 : length;
    if (length == 0 || IsControl(c)) {
      for (std::size_t k = 0; k < take; ++k) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(text[i + k]));
        out += hex;
      }
    } else if (IsDirectionOrBreak(c)) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
      out += hex;
    } else if ((c == '\\' && !PlainSeparator(text, i)) || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += text.substr(i, take);
    }
    i += take;
  }
  // Bytes remain only when the limit stopped the loop: "abcd" with 4 gets no suffix, "abcdef"
  // does.
  if (i < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}

}  // namespace device
