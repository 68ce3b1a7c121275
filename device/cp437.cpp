// CP437 bytes as UTF-8 text, for snapshots, logs and messages.
#include "device/cp437.h"

namespace cp437 {

std::string ToUtf8(std::uint8_t code) {
  const char32_t c = kUnicode[code];
  std::string out;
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
  return out;
}

std::string ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) out += ToUtf8(static_cast<std::uint8_t>(byte));
  return out;
}

}  // namespace cp437
