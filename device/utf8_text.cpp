/*
 * Builds owned UTF-8 text from CP437 text, numbers and single characters, and turns UTF-8 back
 * into CP437 where that is possible.
 */
#include "device/utf8_text.h"

Utf8String Utf8String::FromCp437(CpStr text) {
  Utf8String s;
  s.bytes_ = cp437::ToUtf8(text.bytes());
  return s;
}

Utf8String Utf8String::FromInt(long value) {
  Utf8String s;
  s.bytes_ = std::to_string(value);
  return s;
}

Utf8String& Utf8String::Append(char32_t c, std::size_t count) {
  std::string one;
  if (c < 0x10000) {
    cp437::AppendUtf8(one, c);
  } else {
    // Four bytes carry 3, 6, 6 and 6 bits: U+1F600 becomes F0 9F 98 80.
    one += static_cast<char>(0xF0 | (c >> 18));
    one += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    one += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    one += static_cast<char>(0x80 | (c & 0x3F));
  }
  for (std::size_t k = 0; k < count; ++k) bytes_ += one;
  return *this;
}

std::optional<CpString> ToCp437(Utf8Str text) {
  CpString out;
  for (const char32_t c : text) {
    const int code = utf8::Cp437CodeOf(c);
    // One character without a code voids the whole result; nothing is replaced or dropped.
    if (code < 0) return std::nullopt;
    out.Append(static_cast<std::uint8_t>(code));
  }
  return out;
}
