// UTF-8 text: what the message catalogues hold and what the screens draw
// beside the CP437 strings of cp437.h.
//
// A Utf8Str is a view of bytes known to be well-formed UTF-8 (no overlong
// form, no surrogate, nothing beyond U+10FFFF); a Utf8String owns such bytes.
// Bytes from outside (a catalogue, a file) become one only through Validate,
// and a literal only through `_utf8`, which checks it at compile time:
//   OutTextXY(10, 20, "Fuerza de rozamiento (fricción)"_utf8);
// A CP437 string and its UTF-8 form draw the same pixels and text cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "device/cp437.h"

namespace utf8 {

// Decodes the well-formed character at text[i] and advances i past it, or
// returns cp437::kMalformed (advancing past what was read) when the bytes
// there are not one: a stray continuation byte, a sequence cut short, an
// overlong form, a surrogate or a code point beyond U+10FFFF.
constexpr char32_t Decode(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  const int extra = b0 < 0x80             ? 0
                    : (b0 & 0xE0) == 0xC0 ? 1
                    : (b0 & 0xF0) == 0xE0 ? 2
                    : (b0 & 0xF8) == 0xF0 ? 3
                                          : -1;
  if (extra < 0) {
    ++i;
    return cp437::kMalformed;
  }
  char32_t c = extra == 0 ? b0 : (b0 & (0x3F >> extra));
  for (int k = 1; k <= extra; ++k) {
    if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
      i += k;
      return cp437::kMalformed;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
    return cp437::kMalformed;
  return c;
}

// The CP437 code that shows the character, or -1: control characters are
// their own codes, the rest as cp437::FromUnicode finds them or as the glyph
// a code below 32 shows (☺ is 1, ◙ is 10).
constexpr int Cp437CodeOf(char32_t c) {
  if (c < 0x20) return static_cast<int>(c);
  if (const int code = cp437::FromUnicode(c); code >= 0) return code;
  for (int code = 1; code < 0x20; ++code)
    if (cp437::kUnicode[code] == c) return code;
  return -1;
}

constexpr bool IsWellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size();)
    if (Decode(text, i) == cp437::kMalformed) return false;
  return true;
}

}  // namespace utf8

class Utf8String;

// A view of well-formed UTF-8 text.
class Utf8Str {
 public:
  constexpr Utf8Str() = default;
  Utf8Str(const Utf8String& s);  // NOLINT: a Utf8String is well-formed by construction
  // The bytes as text when they are well-formed UTF-8; none otherwise.
  static constexpr std::optional<Utf8Str> Validate(std::string_view bytes) {
    if (!utf8::IsWellFormed(bytes)) return std::nullopt;
    return Utf8Str(bytes);
  }

  constexpr std::string_view bytes() const { return bytes_; }
  constexpr std::size_t size() const { return bytes_.size(); }  // bytes
  constexpr bool empty() const { return bytes_.empty(); }
  // The part from byte `pos`, `n` bytes long; both ends must fall between two
  // characters (an Iterator's offset(), 0 or size()).
  constexpr Utf8Str substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
    return Utf8Str(bytes_.substr(pos, n));
  }
  friend constexpr bool operator==(Utf8Str a, Utf8Str b) { return a.bytes_ == b.bytes_; }

  // The characters one by one (code points).
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = char32_t;

    constexpr Iterator() = default;
    constexpr char32_t operator*() const {
      std::size_t i = offset_;
      return utf8::Decode(text_, i);
    }
    constexpr Iterator& operator++() {
      utf8::Decode(text_, offset_);
      return *this;
    }
    constexpr Iterator operator++(int) {
      Iterator before = *this;
      ++*this;
      return before;
    }
    // The byte offset of the character it stands on.
    constexpr std::size_t offset() const { return offset_; }
    friend constexpr bool operator==(const Iterator& a, const Iterator& b) {
      return a.offset_ == b.offset_;
    }

   private:
    friend class Utf8Str;
    constexpr Iterator(std::string_view text, std::size_t offset) : text_(text), offset_(offset) {}
    std::string_view text_;
    std::size_t offset_ = 0;
  };
  constexpr Iterator begin() const { return Iterator(bytes_, 0); }
  constexpr Iterator end() const { return Iterator(bytes_, bytes_.size()); }
  // How many characters it holds.
  constexpr std::size_t CharacterCount() const {
    std::size_t n = 0;
    for (auto it = begin(); it != end(); ++it) ++n;
    return n;
  }

 private:
  friend class Utf8String;
  template <cp437::Utf8Literal S>
  friend consteval Utf8Str operator""_utf8();
  constexpr explicit Utf8Str(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes_;
};

// Owned UTF-8 text (a catalogue's message, a text built up at run time).
class Utf8String {
 public:
  Utf8String() = default;
  Utf8String(Utf8Str s) : bytes_(s.bytes()) {}  // NOLINT: same encoding
  static std::optional<Utf8String> Validate(std::string bytes) {
    if (!utf8::IsWellFormed(bytes)) return std::nullopt;
    Utf8String s;
    s.bytes_ = std::move(bytes);
    return s;
  }
  // The UTF-8 form of CP437 text: each byte as the character its glyph shows.
  static Utf8String FromCp437(CpStr text);
  // Decimal digits (and a leading '-').
  static Utf8String FromInt(long value);

  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  Utf8String& operator+=(Utf8Str s) {
    bytes_.append(s.bytes());
    return *this;
  }
  // Appends one character (a code point of at most U+10FFFF that is no surrogate).
  Utf8String& Append(char32_t c, std::size_t count = 1);
  friend bool operator==(const Utf8String& a, const Utf8String& b) = default;

 private:
  std::string bytes_;
};

inline Utf8Str::Utf8Str(const Utf8String& s) : bytes_(s.bytes()) {}

inline Utf8String operator+(Utf8String a, Utf8Str b) { return a += b; }

// The CP437 form of the text, when every character has a CP437 code (as
// utf8::Cp437CodeOf finds it); none otherwise.
std::optional<CpString> ToCp437(Utf8Str text);

template <cp437::Utf8Literal S>
consteval Utf8Str operator""_utf8() {
  const std::string_view bytes(S.text, sizeof(S.text) - 1);
  if (!utf8::IsWellFormed(bytes)) throw "malformed UTF-8 in a _utf8 literal";
  return Utf8Str(bytes);
}
