// Code page 437 text: the single-byte character set of the screen.
//
// Every string the program shows is a sequence of CP437 bytes. Source files are
// UTF-8, so strings are written readably and converted at compile time with the
// `_cp` literal:  OutTextXY(10, 20, "µ = 0.25, α = 30°"_cp);
// A character that CP437 lacks is a compile error. Plain `const char*` strings do
// not convert to `CpStr`, so UTF-8 bytes can never reach the screen by accident.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace cp437 {

// The Unicode character shown for each CP437 code (0-31 and 127 as the VGA
// glyphs they draw).
inline constexpr char32_t kUnicode[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
    0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC, 0x0020, 0x0021, 0x0022, 0x0023,
    0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B,
    0x003C, 0x003D, 0x003E, 0x003F, 0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F, 0x0050, 0x0051, 0x0052, 0x0053,
    0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B,
    0x006C, 0x006D, 0x006E, 0x006F, 0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2,
    0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2,
    0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566,
    0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0,
    0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A,
    0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The CP437 code of a Unicode character, or -1. Printable ASCII maps to itself;
// a few look-alikes are accepted as the CP437 glyph a reader expects
// (Greek small beta as ß, micro sign and Greek mu both as µ).
constexpr int FromUnicode(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return static_cast<int>(c);
  if (c == 0x03B2) return 0xE1;  // β drawn as ß
  if (c == 0x03BC) return 0xE6;  // μ drawn as µ
  if (c == 0x2126) return 0xEA;  // Ω sign
  for (int code = 0x7F; code < 256; ++code)
    if (kUnicode[code] == c) return code;
  return -1;
}

// UTF-8 text of one CP437 code, as snapshots and logs show it.
std::string ToUtf8(std::uint8_t code);
std::string ToUtf8(std::string_view bytes);
// Appends the UTF-8 form of a character (below U+10000, as CP437's are).
void AppendUtf8(std::string& out, char32_t c);

// Reading UTF-8 at run time (typed keys, source files).
inline constexpr char32_t kMalformed = 0xFFFFFFFF;
// The character at text[i], advancing i past it; kMalformed (advancing past
// the bytes that were read) when the sequence is broken or cut short.
char32_t NextCharacter(std::string_view text, std::size_t& i);
// The one character a text holds; 0 when it holds none, more than one or a
// malformed one.
char32_t SingleCharacter(std::string_view text);

template <std::size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input yields -1.
constexpr char32_t DecodeUtf8(const char* text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b0 = byte(i);
  if (b0 < 0x80) return ++i, b0;
  int extra = (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
  if (extra < 0) throw "malformed UTF-8 in a _cp literal";
  char32_t c = b0 & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) throw "malformed UTF-8 in a _cp literal";
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  i += extra + 1;
  return c;
}

template <Utf8Literal S>
constexpr std::size_t EncodedLength() {
  std::size_t n = 0;
  for (std::size_t i = 0; i + 1 < sizeof(S.text);) {
    DecodeUtf8(S.text, i);
    ++n;
  }
  return n;
}

template <Utf8Literal S>
struct Encoded {
  static constexpr std::size_t kLength = EncodedLength<S>();
  static constexpr std::array<char, kLength + 1> Make() {
    std::array<char, kLength + 1> out{};
    std::size_t n = 0;
    for (std::size_t i = 0; i + 1 < sizeof(S.text);) {
      int code = FromUnicode(DecodeUtf8(S.text, i));
      if (code < 0) throw "a character in a _cp literal has no CP437 code";
      out[n++] = static_cast<char>(code);
    }
    return out;
  }
  static constexpr std::array<char, kLength + 1> kBytes = Make();
};

}  // namespace cp437

class CpString;

// A view of CP437 bytes. Built from a `_cp` literal, a CpString, or explicitly
// from bytes known to be CP437 (file contents, typed input).
class CpStr {
 public:
  constexpr CpStr() = default;
  static constexpr CpStr FromBytes(std::string_view bytes) { return CpStr(bytes); }
  CpStr(const CpString& s);  // NOLINT: a CpString is CP437 by construction

  constexpr std::string_view bytes() const { return bytes_; }
  constexpr std::size_t size() const { return bytes_.size(); }
  constexpr bool empty() const { return bytes_.empty(); }
  constexpr std::uint8_t operator[](std::size_t i) const {
    return static_cast<std::uint8_t>(bytes_[i]);
  }
  constexpr CpStr substr(std::size_t pos, std::size_t n = std::string_view::npos) const {
    return CpStr(bytes_.substr(pos, n));
  }
  friend constexpr bool operator==(CpStr a, CpStr b) { return a.bytes_ == b.bytes_; }

 private:
  constexpr explicit CpStr(std::string_view bytes) : bytes_(bytes) {}
  std::string_view bytes_;
};

// An owned CP437 string (built up at run time: numbers, file lines, typed input).
class CpString {
 public:
  CpString() = default;
  CpString(CpStr s) : bytes_(s.bytes()) {}  // NOLINT: same encoding
  static CpString FromBytes(std::string bytes) {
    CpString s;
    s.bytes_ = std::move(bytes);
    return s;
  }
  // Decimal digits (and a leading '-') are the same in CP437 and ASCII.
  static CpString FromInt(long value) { return FromBytes(std::to_string(value)); }

  const std::string& bytes() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  bool empty() const { return bytes_.empty(); }
  CpString& operator+=(CpStr s) {
    bytes_.append(s.bytes());
    return *this;
  }
  CpString& Append(std::uint8_t code, std::size_t count = 1) {
    bytes_.append(count, static_cast<char>(code));
    return *this;
  }
  friend bool operator==(const CpString& a, const CpString& b) = default;

 private:
  std::string bytes_;
};

inline CpStr::CpStr(const CpString& s) : bytes_(s.bytes()) {}

inline CpString operator+(CpString a, CpStr b) { return a += b; }

template <cp437::Utf8Literal S>
constexpr CpStr operator""_cp() {
  return CpStr::FromBytes(
      std::string_view(cp437::Encoded<S>::kBytes.data(), cp437::Encoded<S>::kLength));
}
